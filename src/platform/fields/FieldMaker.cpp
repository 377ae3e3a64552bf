/*
 * Builds one value per mesh node or element from a base value, scattered points and polygon
 * layers. MakeField first checks the base. It then takes the already loaded mesh, or reads the
 * mesh file, and reads points and polygons through ReadPoints, ReadPolygons and ReadFeatures,
 * passing each value through the optional check. Next it fills the values with the base,
 * interpolates the points over them and paints the polygons last, so polygons override points.
 * ApplyDescription, PaintDescribed and Describe convert between FieldOptions and a stored
 * FieldDescription, and DeclaredCheck builds the check from a keyword's declared range.
 */
#include "FieldMaker.h"

#include "gis/VectorLayer.h"
#include "host/KeywordReference.h"
#include "mesh/MeshIndex.h"
#include "mesh/MeshReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace fields {
namespace {

// Lower-cases byte by byte; the lambda takes unsigned char so that tolower stays defined for bytes
// above 127.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Returns the lower-cased text after the last dot, or "" when there is no dot or the last dot lies
// in a folder name. For "data/v1.2/pts" the slash at 9 follows the dot at 7, giving "", while
// "a/B.XYZ" gives "xyz".
std::string Extension(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && slash > dot))
        return "";
    return Lower(path.substr(dot + 1));
}

// A layer's features with the value of each from its attribute.
bool ReadFeatures(const std::string& text, gis::Shape shape, const std::string& valueField,
                  const std::string& projection, const std::string& crs,
                  gis::LayerContents* contents, std::vector<double>* values, std::string* error) {
    // The value attribute is mandatory because each feature's number is read from it; the message
    // names points or polygons after the shape.
    if (valueField.empty()) {
        *error = text + ": give the field that holds the " + gis::ShapeWord(shape, false) +
                 "s' values (--value-field)";
        return false;
    }
    // Layers are always transformed into the mesh's coordinates, so a projection from the mesh or
    // the options is required before anything is read.
    if (projection.empty()) {
        *error = "the mesh states no projection, so the layer " + text +
                 " cannot be transformed into its coordinates; give it with --projection";
        return false;
    }
    gis::LayerRequest request;
    // Splits the FILE[:LAYER] text into the file path and the layer name.
    gis::SplitFileAndLayer(text, &request.path, &request.layer);
    request.shape = shape;
    request.allowHoles = true;
    request.projection = projection;
    request.statedCrs = crs;
    // The value attribute is requested as the feature's name, so every value arrives as text in
    // f.name and is parsed below.
    request.nameField = valueField;
    if (!gis::ReadLayer(request, contents, error))
        return false;
    for (const gis::Feature& f : contents->features) {
        const auto v = datafile::ParseNumber(f.name);
        // The first feature whose text is not a finite number stops the read; the message gives
        // its feature number and either its text or "has no value" when the field is empty.
        if (!v || !std::isfinite(*v)) {
            *error = "layer '" + contents->layer + "' of " + request.path + ": feature " +
                     std::to_string(f.number) +
                     (f.name.empty() ? " has no value" : " has " + datafile::ShowText(f.name)) +
                     " in field '" + valueField + "', not a number";
            return false;
        }
        // The values stay parallel to contents->features, and the callers index both with the same
        // i.
        values->push_back(*v);
    }
    return true;
}

// Formats numbers the same way for every message and title.
std::string Number(double v) {
    return gis::NumberText(v);
}

} // namespace

// Matches are exact and case-sensitive; on an unknown word the output is left unchanged and false
// is returned. The same holds for the two parsers below.
bool ParseLocation(const std::string& word, Location* location) {
    if (word == "nodes")
        *location = Location::Nodes;
    else if (word == "elements")
        *location = Location::Elements;
    else
        return false;
    return true;
}

bool ParseMethod(const std::string& word, Method* method) {
    if (word == "linear")
        *method = Method::Linear;
    else if (word == "nearest")
        *method = Method::Nearest;
    else if (word == "idw")
        *method = Method::InverseDistance;
    else
        return false;
    return true;
}

// "linear" is not accepted here, since this rule applies only beyond the points' hull.
bool ParseOutside(const std::string& word, Outside* outside) {
    if (word == "nearest")
        *outside = Outside::Nearest;
    else if (word == "idw")
        *outside = Outside::InverseDistance;
    else
        return false;
    return true;
}

// Chooses a reader by extension: .xyz through ReadXyz, .csv and .txt as rows of exactly three
// numbers, and anything else as a GIS point layer. Whatever the source, an empty result or any
// non-finite x, y or value is refused, with points numbered from 1.
bool ReadPoints(const std::string& path, const std::string& valueField,
                const std::string& projection, const std::string& crs, Points* points,
                std::string* error) {
    *points = Points{};
    const std::string ext = Extension(path);
    if (ext == "xyz") {
        const auto fault =
            datafile::ReadXyz(path, [&](double x, double y, double z, std::string_view) {
                points->x.push_back(x);
                points->y.push_back(y);
                points->value.push_back(z);
            });
        if (fault) {
            *error = fault->ToString();
            return false;
        }
    } else if (ext == "csv" || ext == "txt") {
        datafile::CsvReader csv;
        if (const auto fault = csv.Open(path)) {
            *error = fault->ToString();
            return false;
        }
        while (csv.Next()) {
            const std::vector<double>& row = csv.Values();
            // A row with times, or with any count of numbers other than three, fails with the file
            // and its line number.
            if (csv.HasTimes() || row.size() != 3) {
                *error = path + ":" + std::to_string(csv.Line()) +
                         ": a point is a row of three numbers: x, y and its value";
                return false;
            }
            points->x.push_back(row[0]);
            points->y.push_back(row[1]);
            points->value.push_back(row[2]);
        }
        // The loop also ends when the reader meets a fault, so the fault is checked after it.
        if (csv.Fault()) {
            *error = csv.Fault()->ToString();
            return false;
        }
    } else {
        gis::LayerContents contents;
        std::vector<double> values;
        if (!ReadFeatures(path, gis::Shape::Point, valueField, projection, crs, &contents, &values,
                          error))
            return false;
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Each point feature's position is taken from the first coordinate of the feature.
            points->x.push_back(contents.features[i].x.front());
            points->y.push_back(contents.features[i].y.front());
            points->value.push_back(values[i]);
        }
    }
    if (points->Size() == 0) {
        *error = path + ": the file holds no points";
        return false;
    }
    for (std::size_t i = 0; i < points->Size(); ++i)
        if (!std::isfinite(points->x[i]) || !std::isfinite(points->y[i]) ||
            !std::isfinite(points->value[i])) {
            *error = path + ": point " + std::to_string(i + 1) +
                     " is not three finite numbers (x, y, value)";
            return false;
        }
    return true;
}

// Moves each feature's rings and holes out of the local contents into a Polygon that carries the
// parsed value. Polygons are cleared first, so a failed read leaves them empty.
bool ReadPolygons(const std::string& path, const std::string& valueField,
                  const std::string& projection, const std::string& crs,
                  std::vector<Polygon>* polygons, std::string* error) {
    polygons->clear();
    gis::LayerContents contents;
    std::vector<double> values;
    if (!ReadFeatures(path, gis::Shape::Polygon, valueField, projection, crs, &contents, &values,
                      error))
        return false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        gis::Feature& f = contents.features[i];
        polygons->push_back(Polygon{std::move(f.x), std::move(f.y), std::move(f.holeX),
                                    std::move(f.holeY), values[i]});
    }
    return true;
}

bool MakeField(const FieldOptions& o, FieldResult* result, std::string* error) {
    *result = FieldResult{};
    // Finiteness is tested before the caller's check, so the check only ever sees finite numbers.
    if (!std::isfinite(o.base)) {
        *error = "the base value must be a finite number";
        return false;
    }
    if (o.check)
        if (const std::string problem = o.check(o.base); !problem.empty()) {
            *error = "the base value " + Number(o.base) + ": " + problem;
            return false;
        }
    // A mesh already loaded by the caller takes precedence; the file named by o.mesh is read only
    // when none is given.
    MeshReadResult read;
    read.mesh = o.loadedMesh;
    if (!read.mesh)
        read = ReadMeshFile(o.mesh);
    if (!read.mesh) {
        *error = read.error;
        return false;
    }
    result->mesh = read.mesh;
    const CMesh& mesh = *read.mesh;
    // The mesh's own projection wins; o.projection applies only when the mesh file states none.
    const std::string projection = mesh.projection.empty() ? o.projection : mesh.projection;
    if (!o.points.empty()) {
        if (!ReadPoints(o.points, o.valueField, projection, o.crs, &result->points, error))
            return false;
        // Every point's value is checked, and the first refused value is reported with its number
        // and position.
        if (o.check)
            for (std::size_t i = 0; i < result->points.Size(); ++i)
                if (const std::string problem = o.check(result->points.value[i]);
                    !problem.empty()) {
                    *error = o.points + ": point " + std::to_string(i + 1) + " (" +
                             Number(result->points.x[i]) + ", " + Number(result->points.y[i]) +
                             ") has the value " + Number(result->points.value[i]) + ": " + problem;
                    return false;
                }
    }
    if (!o.polygons.empty()) {
        if (!ReadPolygons(o.polygons, o.valueField, projection, o.crs, &result->polygons, error))
            return false;
        if (o.check)
            for (std::size_t i = 0; i < result->polygons.size(); ++i)
                if (const std::string problem = o.check(result->polygons[i].value);
                    !problem.empty()) {
                    *error = o.polygons + ": polygon " + std::to_string(i + 1) + " has the value " +
                             Number(result->polygons[i].value) + ": " + problem;
                    return false;
                }
    }

    const bool onNodes = o.location == Location::Nodes;
    // The values start at the base, one per node or one per element.
    result->values.assign(onNodes ? mesh.NodeCount() : mesh.ElementCount(), o.base);
    result->title =
        std::string("field on ") + (onNodes ? "nodes" : "elements") + ": base " + Number(o.base);
    // Interpolate writes every target, so when points are given the base value survives nowhere;
    // the polygons then overwrite some of those values.
    if (result->points.Size() > 0) {
        std::vector<double> x, y;
        Positions(mesh, o.location, &x, &y);
        const InterpolationCounts counts =
            Interpolate(result->points, x, y, o.method, o.outside, &result->values);
        result->title += "; points " + o.points + " (" + DescribeMethod(o.method, o.outside) + ")";
        // The inside count is meaningful only for the linear method, which alone uses the hull.
        if (o.method == Method::Linear)
            result->notes.push_back(
                std::to_string(counts.inside) + " of " + std::to_string(x.size()) + " " +
                (onNodes ? "nodes" : "elements") + " lie inside the points' hull");
        if (counts.duplicates)
            result->notes.push_back(
                std::to_string(counts.duplicates) +
                " points repeat an earlier point's position; the first is taken");
    }
    // Polygons are painted after the points so that their values override them; the element index
    // is built once here and passed to Paint.
    if (!result->polygons.empty()) {
        const CMeshIndex index(mesh);
        std::vector<std::size_t> painted;
        Paint(mesh, &index, o.location, result->polygons, &result->values, &painted);
        result->title +=
            "; polygons " + o.polygons + " (value from '" + o.valueField + "', later over earlier)";
        // Paint records how many targets each polygon took. For counts {5, 0, 2}, one polygon took
        // none, so the note reads "1 of 3 polygons cover no …".
        const std::size_t none =
            static_cast<std::size_t>(std::count(painted.begin(), painted.end(), 0u));
        if (none)
            result->notes.push_back(std::to_string(none) + " of " + std::to_string(painted.size()) +
                                    " polygons cover no " +
                                    (onNodes ? "node" : "element's centre"));
    }
    return true;
}

// Describes a file holding a single step that begins at start, with one item and a count equal to
// the number of values.
datafile::Header FieldHeader(const FieldResult& field, Location location,
                             const datafile::Item& item, std::int64_t start) {
    datafile::Header h;
    h.kind = datafile::Kind::MeshData;
    h.kindWord = "qrdu";
    h.title = field.title;
    h.time.start = start;
    h.time.step = 1;
    h.time.steps = 1;
    h.items.push_back(item);
    h.location = location == Location::Nodes ? datafile::MeshLocation::Nodes
                                             : datafile::MeshLocation::Elements;
    h.count = static_cast<std::int64_t>(field.values.size());
    return h;
}

// Searches the keyword reference for the path's pattern. An exact match ends the search at once. A
// match on pattern + "/constant_value" is kept while the search continues in case an exact match
// follows, so a section's path resolves to its constant_value keyword.
bool DeclaredCheck(const std::string& path, std::function<std::string(double)>* check,
                   long* unitType, std::string* error) {
    const std::string pattern = KeywordPathPattern(path);
    const KeywordEntry* found = nullptr;
    for (const KeywordEntry& e : KeywordReference()) {
        const std::string full = e.FullPath();
        if (full == pattern || full == pattern + "/constant_value") {
            found = &e;
            if (full == pattern)
                break;
        }
    }
    if (!found) {
        *error = "'" + path + "' names no keyword of a setup (see mudsetup keywords)";
        return false;
    }
    // The entry is copied, and the lambda captures that copy by value, so the check holds its own
    // entry.
    const KeywordEntry entry = *found;
    *unitType = entry.unitType;
    *check = [entry](double value) { return DeclaredValueProblem(entry, value); };
    return true;
}

// Polygons are cleared so that MakeField reads no polygon file; the description's own polygons are
// painted later by PaintDescribed. The points path is resolved against folder.
void ApplyDescription(const FieldDescription& d, const std::string& folder, FieldOptions* o) {
    o->location = d.location;
    o->base = d.base;
    o->method = d.method;
    o->outside = d.outside;
    o->points = ResolveInFolder(d.points, folder);
    o->valueField = d.valueField;
    o->polygons.clear();
}

bool PaintDescribed(const FieldDescription& d, const FieldOptions& o, const std::string& name,
                    FieldResult* field, std::string* error) {
    if (d.polygons.empty())
        return true;
    // All polygons are checked before any is painted, so a refused value leaves the field
    // unchanged.
    for (std::size_t i = 0; o.check && i < d.polygons.size(); ++i)
        if (const std::string why = o.check(d.polygons[i].value); !why.empty()) {
            *error = name + ": polygon " + std::to_string(i + 1) + " has the value " +
                     Number(d.polygons[i].value) + ": " + why;
            return false;
        }
    // A null index makes Paint build its own index from the mesh.
    Paint(*field->mesh, nullptr, o.location, d.polygons, &field->values);
    const std::size_t n = d.polygons.size();
    field->title += "; " + std::to_string(n) + (n == 1 ? " polygon" : " polygons") +
                    " (later over earlier)";
    // The painted polygons are appended to the field so that Describe records them with the rest.
    field->polygons.insert(field->polygons.end(), d.polygons.begin(), d.polygons.end());
    return true;
}

// Stores the points path relative to folder and keeps the value field only when there are points.
// Polygons are stored with their values, file-read and described ones alike, so they need no
// attribute name.
FieldDescription Describe(const FieldOptions& o, const FieldResult& field, const std::string& folder) {
    FieldDescription d;
    d.location = o.location;
    d.base = o.base;
    d.method = o.method;
    d.outside = o.outside;
    d.points = RelativeToFolder(o.points, folder);
    if (!d.points.empty())
        d.valueField = o.valueField;
    d.polygons = field.polygons;
    return d;
}

} // namespace fields
