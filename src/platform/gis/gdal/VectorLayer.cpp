/*
 * Reads one layer of a GIS vector file through GDAL into features in a setup's projection, lists
 * the layers of a file, and writes layers out through temporary files renamed into place. Reading
 * checks the file and any companion files that exist with the fileio guards, then opens it with a
 * fixed driver list. It picks a layer, takes the source CRS from the request or the layer, and
 * turns each feature into one 2D part of the requested shape before transforming its vertices.
 * Writing picks a driver from the path's ending and writes either one dataset or one file per
 * layer. GDAL registers once per process, and while a QuietErrors lives, GDAL's messages are kept
 * as error text.
 */
#include "gis/VectorLayer.h"

#include "fileio/ShownText.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <cpl_vsi.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <memory>
#include <mutex>

namespace gis {
namespace {

// The formats a user's layer is read from; GDAL's other drivers (URLs, databases, archives)
// are never tried on a user's file.
const char* const kReadDrivers[] = {"GPKG",     "ESRI Shapefile", "GeoJSON", "GeoJSONSeq",
                                    "KML",      "LIBKML",         "FlatGeobuf", "CSV",
                                    nullptr};

// Both OpenVector and WriteLayers call this before they touch a driver; call_once lets concurrent
// first callers register the drivers only once.
void RegisterOnce() {
    static std::once_flag once;
    std::call_once(once, [] { GDALAllRegister(); });
}

// GDAL's messages are taken as results, never printed on standard error.
class QuietErrors {
public:
    // Resetting the last error keeps a message left from an earlier call from reaching Last(); a
    // guard nested inside another pops back to the outer handler on destruction.
    QuietErrors() {
        CPLPushErrorHandler(CPLQuietErrorHandler);
        CPLErrorReset();
    }
    ~QuietErrors() { CPLPopErrorHandler(); }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;
    // Returns an empty string when GDAL holds no message, so callers append ": why" only when
    // there is one.
    static std::string Last() {
        const char* m = CPLGetLastErrorMsg();
        return m && *m ? std::string(m) : std::string();
    }
};

// Closing goes through GDALClose whenever a DatasetPtr is dropped, including on every early return
// of the readers and writers.
struct DatasetCloser {
    void operator()(GDALDataset* ds) const { GDALClose(ds); }
};
using DatasetPtr = std::unique_ptr<GDALDataset, DatasetCloser>;

std::string Quoted(const std::string& path) { return "'" + fileio::ShownName(path) + "'"; }

// Only ASCII letters change; other bytes pass through as they are.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// A dot counts only in the last path component: "a.d/file" gives "", "dir/roads.SHP" gives "shp",
// "x.tar.gz" gives "gz".
std::string Extension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return Lower(path.substr(dot + 1));
}

// lstat does not follow links, so a dangling symlink still counts as existing and is handed to the
// guards.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The file and the files GDAL opens beside it (a shapefile's parts, SQLite's journals):
// each must pass the guards, so that a FIFO among them cannot hang the reader.
std::string CheckGuards(const std::string& path) {
    // Index 0 is the file itself and is always checked; the other names are checked only where
    // they exist.
    std::vector<std::string> names{path};
    const std::string ext = Extension(path);
    // For "/d/roads.shp" the stem is "/d/roads", so the side files become "/d/roads.shx",
    // "/d/roads.SHX" and so on.
    const std::string stem = ext.empty() ? path : path.substr(0, path.size() - ext.size() - 1);
    if (ext == "shp")
        for (const char* side : {"shx", "dbf", "prj", "cpg", "qix", "sbn", "sbx"}) {
            names.push_back(stem + "." + side);
            std::string upper = side;
            // The side names hold only lowercase letters, so subtracting 'a' and adding 'A' gives
            // their uppercase forms, e.g. "dbf" to "DBF".
            for (char& c : upper)
                c = static_cast<char>(c - 'a' + 'A');
            names.push_back(stem + "." + upper);
        }
    if (ext == "csv")
        for (const char* side : {"csvt", "prj", "CSVT", "PRJ"})
            names.push_back(stem + "." + side);
    // The journal suffixes go on the full name, e.g. "x.gpkg-wal", as SQLite-based formats name
    // them.
    for (const char* journal : {"-wal", "-shm", "-journal"})
        names.push_back(path + journal);
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0 && !Exists(names[i]))
            continue;
        fileio::InFile in;
        // The first name that fails the guards ends the check, and its reason is prefixed with
        // that name.
        if (auto failure = in.Open(names[i], kGisFiles))
            return Quoted(names[i]) + " " + failure->Text();
    }
    return {};
}

// error must not be null; on failure it is set and a null pointer comes back.
DatasetPtr OpenVector(const std::string& path, std::string* error) {
    RegisterOnce();
    // The guards run before GDAL touches any path, so GDAL never opens a name they refuse.
    if (std::string why = CheckGuards(path); !why.empty()) {
        *error = why;
        return nullptr;
    }
    QuietErrors quiet;
    CPLStringList options;
    // Extension lowers its result, so "DATA.CSV" gets these options too.
    if (Extension(path) == "csv") {
        // A CSV's geometry: x/y (or lon/lat) columns, or a WKT column.
        options.AddNameValue("X_POSSIBLE_NAMES", "x,easting,lon,long,longitude");
        options.AddNameValue("Y_POSSIBLE_NAMES", "y,northing,lat,latitude");
        options.AddNameValue("GEOM_POSSIBLE_NAMES", "wkt,geometry,geom,the_geom");
        options.AddNameValue("KEEP_GEOM_COLUMNS", "NO");
        options.AddNameValue("AUTODETECT_TYPE", "YES");
    }
    // The folder is not listed on opening (a folder of many files costs nothing); the
    // drivers still find their own companion files. Set for this thread and this open only.
    const std::string before = CPLGetThreadLocalConfigOption("GDAL_DISABLE_READDIR_ON_OPEN", "");
    CPLSetThreadLocalConfigOption("GDAL_DISABLE_READDIR_ON_OPEN", "EMPTY_DIR");
    // kReadDrivers limits which drivers may claim the file, and the flags open it read-only as
    // vector data.
    GDALDataset* ds = GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY,
                                        kReadDrivers, options.List(), nullptr);
    CPLSetThreadLocalConfigOption("GDAL_DISABLE_READDIR_ON_OPEN", before.empty() ? nullptr : before.c_str());
    if (!ds) {
        const std::string why = QuietErrors::Last();
        *error = Quoted(path) +
                 " is not a GIS layer file that can be read (GeoPackage, Shapefile, GeoJSON, "
                 "KML, FlatGeobuf, CSV)" +
                 (why.empty() ? std::string() : ": " + why);
    }
    // When Open failed this wraps a null pointer, which callers test.
    return DatasetPtr(ds);
}

// An authority and code give e.g. "EPSG:4326"; otherwise the CRS's own name, or fixed wording when
// it has none.
std::string CrsText(const OGRSpatialReference& srs) {
    const char* auth = srs.GetAuthorityName(nullptr);
    const char* code = srs.GetAuthorityCode(nullptr);
    if (auth && code)
        return std::string(auth) + ":" + code;
    const char* name = srs.GetName();
    return name ? std::string(name) : std::string("a CRS without a name");
}

// The layer's CRS; null where it states none, also where it states GeoPackage's "undefined"
// placeholders (srs_id 0 and -1), which say no more than a missing one.
const OGRSpatialReference* StatedSrs(OGRLayer& layer) {
    // A CRS with an authority code is kept as it is; one without is dropped only when its name
    // starts with "undefined" in any case, e.g. "Undefined geographic SRS".
    const OGRSpatialReference* srs = layer.GetSpatialRef();
    if (!srs || srs->GetAuthorityCode(nullptr))
        return srs;
    const char* name = srs->GetName();
    return name && Lower(name).rfind("undefined", 0) == 0 ? nullptr : srs;
}

// A registry string or "EPSG:n" as a spatial reference in x/y (easting, longitude first)
// order; false for anything else, so that no file or URL is ever read for a CRS.
bool SrsOf(const std::string& projection, OGRSpatialReference& srs) {
    const int epsg = EpsgOfProjection(projection);
    // A non-positive code means the string named no usable EPSG code, so nothing else is tried to
    // build the reference.
    if (epsg <= 0)
        return false;
    QuietErrors quiet;
    if (srs.importFromEPSG(epsg) != OGRERR_NONE)
        return false;
    // Traditional GIS order makes the x arrays eastings or longitudes even for codes such as
    // EPSG:4326 that state latitude first.
    srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    return true;
}

// {"a", "b"} joins to "a, b"; an empty list gives "none", which reads well in the error messages.
std::string JoinNames(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names)
        s += (s.empty() ? "" : ", ") + n;
    return s.empty() ? std::string("none") : s;
}

// "a multi-point of 3 parts", "a 3D point (z = 5)", "a polygon with 2 holes".
const char* Article(Shape s) { return s == Shape::Point ? "a point" : s == Shape::Line ? "a line" : "a polygon"; }

std::string TypeName(const OGRGeometry& g) {
    // wkbFlatten drops the Z/M flags, so a 3D point is still named "point"; types without a case
    // get GDAL's own name in lowercase.
    switch (wkbFlatten(g.getGeometryType())) {
    case wkbPoint: return "point";
    case wkbLineString: return "line";
    case wkbPolygon: return "polygon";
    case wkbMultiPoint: return "multi-point";
    case wkbMultiLineString: return "multi-line";
    case wkbMultiPolygon: return "multi-polygon";
    case wkbGeometryCollection: return "geometry collection";
    default: return Lower(OGRGeometryTypeToName(wkbFlatten(g.getGeometryType())));
    }
}

// The one shape a geometry stands for, or why it does not.
struct Taken {
    // Points into the geometry given, or into its only part, so it is valid only while the feature
    // that owns that geometry lives.
    const OGRGeometry* single = nullptr;
    // Empty whenever single is set; otherwise a phrase that follows "feature N".
    std::string refusal;
};

// A single shape of the wanted type is taken as is, and a multi-type of one part gives that part.
// Otherwise a refusal comes back: a 3-part multi-polygon wanted as a polygon gives "is a
// multi-polygon of 3 parts; ...", and a point wanted as a polygon gives "is a point, not a
// polygon".
Taken SinglePart(const OGRGeometry& g, Shape shape) {
    const OGRwkbGeometryType flat = wkbFlatten(g.getGeometryType());
    const OGRwkbGeometryType want = shape == Shape::Point  ? wkbPoint
                                    : shape == Shape::Line ? wkbLineString
                                                           : wkbPolygon;
    if (flat == want)
        return {&g, {}};
    const OGRwkbGeometryType multi = OGR_GT_GetCollection(want);
    if (flat == multi) {
        // The flat type equals a multi-type here, so the geometry is a collection and the downcast
        // holds.
        const auto& c = *g.toGeometryCollection();
        if (c.getNumGeometries() == 1)
            return {c.getGeometryRef(0), {}};
        return {nullptr, "is a " + TypeName(g) + " of " + std::to_string(c.getNumGeometries()) +
                             " parts; one " + ShapeWord(shape, false) + " a feature is taken"};
    }
    return {nullptr, "is a " + TypeName(g) + ", not " + Article(shape)};
}

void AddVertices(const OGRSimpleCurve& c, std::vector<double>& x, std::vector<double>& y,
                 bool ring) {
    int n = c.getNumPoints();
    // A ring's closing vertex is dropped: a closed ring of 5 points yields 4 vertices, and
    // Geometry closes rings again on writing. The n > 1 test keeps a one-point ring unchanged.
    if (ring && n > 1 && c.getX(0) == c.getX(n - 1) && c.getY(0) == c.getY(n - 1))
        --n;
    for (int i = 0; i < n; ++i) {
        x.push_back(c.getX(i));
        y.push_back(c.getY(i));
    }
}

// The first z other than 0, if any.
bool NonZeroZ(const OGRGeometry& g, double* z) {
    // A geometry without Z is 2D; one with Z values that are all 0 is treated as 2D too.
    if (!g.Is3D())
        return false;
    OGREnvelope3D e;
    g.getEnvelope(&e);
    if (e.MinZ == 0 && e.MaxZ == 0)
        return false;
    *z = e.MinZ != 0 ? e.MinZ : e.MaxZ;
    return true;
}

// The first field in order that matches wins: an exact name, or with anyCase also a match ignoring
// ASCII case. -1 means none.
int FieldIndex(OGRFeatureDefn& defn, const std::string& name, bool anyCase) {
    for (int i = 0; i < defn.GetFieldCount(); ++i) {
        const std::string n = defn.GetFieldDefn(i)->GetNameRef();
        if (n == name || (anyCase && Lower(n) == Lower(name)))
            return i;
    }
    return -1;
}

OGRLayer* ChooseLayer(GDALDataset& ds, const std::string& file, const std::string& name,
                      std::string* error) {
    // All names are gathered first, only so the error messages can list them.
    std::vector<std::string> names;
    for (int i = 0; i < ds.GetLayerCount(); ++i)
        names.push_back(ds.GetLayer(i)->GetName());
    if (!name.empty()) {
        if (OGRLayer* l = ds.GetLayerByName(name.c_str()))
            return l;
        *error = Quoted(file) + " has no layer '" + name + "'; its layers: " +
                 JoinNames(names);
        return nullptr;
    }
    // With no name asked for, only a file of exactly one layer succeeds; three layers a, b and c
    // give "holds 3 layers (a, b, c); name one as FILE:LAYER".
    if (names.size() == 1)
        return ds.GetLayer(0);
    *error = names.empty() ? Quoted(file) + " holds no layer"
                           : Quoted(file) + " holds " + std::to_string(names.size()) +
                                 " layers (" + JoinNames(names) + "); name one as FILE:LAYER";
    return nullptr;
}

}  // namespace

// The steps run in order, and the first failure returns false with *error set: open, choose the
// layer, source CRS, target CRS, transformation, name field, then each feature. One bad feature
// fails the whole read.
bool ReadLayer(const LayerRequest& request, LayerContents* contents, std::string* error) {
    *contents = LayerContents{};
    contents->file = request.path;
    DatasetPtr ds = OpenVector(request.path, error);
    if (!ds)
        return false;
    OGRLayer* layer = ChooseLayer(*ds, request.path, request.layer, error);
    if (!layer)
        return false;
    QuietErrors quiet;
    contents->layer = layer->GetName();
    const std::string where = "layer '" + contents->layer + "' of " + Quoted(request.path);

    OGRSpatialReference source;
    // A CRS given in the request overrides whatever the layer states; without either the read
    // stops.
    if (!request.statedCrs.empty()) {
        if (!SrsOf(request.statedCrs, source)) {
            *error = "'" + request.statedCrs + "' is not a CRS that can be used: give EPSG:N";
            return false;
        }
        contents->crs = request.statedCrs;
    } else if (const OGRSpatialReference* own = StatedSrs(*layer)) {
        // The layer's CRS is copied so the axis strategy can be set without changing the layer's
        // own object.
        source = *own;
        source.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        contents->crs = CrsText(source);
    } else {
        *error = where + " states no coordinate reference system; give it with --crs EPSG:N";
        return false;
    }
    OGRSpatialReference target;
    if (!SrsOf(request.projection, target)) {
        *error = request.projection.empty()
                     ? std::string("the setup states no projection to transform into")
                     : "the projection '" + request.projection + "' is not known to PROJ";
        return false;
    }
    std::unique_ptr<OGRCoordinateTransformation> transform(
        OGRCreateCoordinateTransformation(&source, &target));
    if (!transform) {
        *error = where + ": no transformation from " + contents->crs + " to " +
                 request.projection + " (" + QuietErrors::Last() + ")";
        return false;
    }

    OGRFeatureDefn& defn = *layer->GetLayerDefn();
    for (int i = 0; i < defn.GetFieldCount(); ++i)
        contents->fields.push_back(defn.GetFieldDefn(i)->GetNameRef());
    int nameIndex = -1;
    // A field named in the request must exist with exact case. Otherwise, unless noNames is set, a
    // field called "name" in any case is used if present, and features stay unnamed if it is not.
    if (!request.nameField.empty()) {
        nameIndex = FieldIndex(defn, request.nameField, false);
        if (nameIndex < 0) {
            *error = where + " has no field '" + request.nameField + "'; its fields: " +
                     JoinNames(contents->fields);
            return false;
        }
    } else if (!request.noNames) {
        nameIndex = FieldIndex(defn, "name", true);
    }

    // Reading starts from the first feature, so feature numbers count from 1 in file order.
    layer->ResetReading();
    int number = 0;
    for (auto& feature : *layer) {
        ++number;
        // The limit is tested before the feature is looked at, so the feature numbered
        // kMaxFeatures + 1 is the one that ends the read.
        if (number > kMaxFeatures) {
            *error = where + " holds more than " + std::to_string(kMaxFeatures) +
                     " features; no list of a setup takes that many";
            return false;
        }
        const std::string which = where + ": feature " + std::to_string(number);
        const OGRGeometry* g = feature->GetGeometryRef();
        if (!g || g->IsEmpty()) {
            *error = which + " has no geometry";
            return false;
        }
        double z = 0;
        if (NonZeroZ(*g, &z)) {
            *error = which + " is 3D (z = " + NumberText(z) + "); only 2D " +
                     ShapeWord(request.shape) + " are taken";
            return false;
        }
        Taken taken = SinglePart(*g, request.shape);
        if (!taken.single) {
            *error = which + " " + taken.refusal;
            return false;
        }
        Feature f;
        f.number = number;
        // An unset or null name field leaves the feature's name empty.
        if (nameIndex >= 0 && feature->IsFieldSetAndNotNull(nameIndex))
            f.name = feature->GetFieldAsString(nameIndex);
        const OGRGeometry& s = *taken.single;
        if (request.shape == Shape::Point) {
            f.x.push_back(s.toPoint()->getX());
            f.y.push_back(s.toPoint()->getY());
        } else if (request.shape == Shape::Line) {
            AddVertices(*s.toLineString(), f.x, f.y, false);
        } else {
            const OGRPolygon& p = *s.toPolygon();
            // The polygon is refused only when it has holes and the request does not allow them;
            // allowed holes fill holeX and holeY in parallel, one entry per ring.
            if (p.getNumInteriorRings() > 0 && !request.allowHoles) {
                *error = which + " is a polygon with " + std::to_string(p.getNumInteriorRings()) +
                         (p.getNumInteriorRings() == 1 ? " hole" : " holes") +
                         "; an area is one ring";
                return false;
            }
            AddVertices(*p.getExteriorRing(), f.x, f.y, true);
            for (int r = 0; r < p.getNumInteriorRings(); ++r) {
                f.holeX.emplace_back();
                f.holeY.emplace_back();
                AddVertices(*p.getInteriorRing(r), f.holeX.back(), f.holeY.back(), true);
            }
        }
        // Empty arrays count as converted; otherwise GDAL's Transform returns non-zero when it
        // succeeds, and the arrays are changed in place.
        auto convert = [&](std::vector<double>& x, std::vector<double>& y) {
            return x.empty() ||
                   transform->Transform(x.size(), x.data(), y.data()) != 0;
        };
        bool ok = convert(f.x, f.y);
        for (size_t r = 0; ok && r < f.holeX.size(); ++r)
            ok = convert(f.holeX[r], f.holeY[r]);
        // A non-finite coordinate in the outer vertices after transforming also counts as a failed
        // transformation.
        for (size_t i = 0; ok && i < f.x.size(); ++i)
            ok = std::isfinite(f.x[i]) && std::isfinite(f.y[i]);
        if (!ok) {
            *error = which + " cannot be transformed from " + contents->crs + " to " +
                     request.projection;
            return false;
        }
        // A feature is added only after every check has passed.
        contents->features.push_back(std::move(f));
    }
    return true;
}

// The list is cleared first. TRUE asks each layer for an exact count, which GDAL may get by
// scanning the layer when the format stores none. crs stays empty for a layer that states none.
bool ListLayers(const std::string& path, std::vector<LayerInfo>* layers, std::string* error) {
    layers->clear();
    DatasetPtr ds = OpenVector(path, error);
    if (!ds)
        return false;
    QuietErrors quiet;
    for (int i = 0; i < ds->GetLayerCount(); ++i) {
        OGRLayer* l = ds->GetLayer(i);
        LayerInfo info;
        info.name = l->GetName();
        info.geometry = OGRGeometryTypeToName(l->GetGeomType());
        info.features = l->GetFeatureCount(TRUE);
        OGRFeatureDefn* defn = l->GetLayerDefn();
        for (int f = 0; f < defn->GetFieldCount(); ++f)
            info.fields.push_back(defn->GetFieldDefn(f)->GetNameRef());
        if (const OGRSpatialReference* srs = StatedSrs(*l))
            info.crs = CrsText(*srs);
        layers->push_back(std::move(info));
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Writing

namespace {

// A fixed table covers the common endings first. For others, the first driver in the manager's
// order that can create vector data and lists the ending wins. ext is already lowercase, and an
// empty result means no driver fits.
std::string DriverOfEnding(const std::string& ext) {
    if (ext == "gpkg") return "GPKG";
    if (ext == "shp") return "ESRI Shapefile";
    if (ext == "geojson" || ext == "json") return "GeoJSON";
    if (ext == "fgb") return "FlatGeobuf";
    if (ext == "kml") return "KML";
    if (ext == "csv") return "CSV";
    if (ext == "gml") return "GML";
    if (ext == "sqlite") return "SQLite";
    // Any other vector format that names its ending.
    GDALDriverManager* m = GetGDALDriverManager();
    for (int i = 0; i < m->GetDriverCount(); ++i) {
        GDALDriver* d = m->GetDriver(i);
        const char* vector = d->GetMetadataItem(GDAL_DCAP_VECTOR);
        const char* create = d->GetMetadataItem(GDAL_DCAP_CREATE);
        const char* exts = d->GetMetadataItem(GDAL_DMD_EXTENSIONS);
        if (!vector || !create || !exts)
            continue;
        // GDAL's extension list is space-separated, e.g. "gml xml", and each word is compared in
        // lowercase.
        const CPLStringList words(CSLTokenizeString(exts));
        for (int w = 0; w < words.size(); ++w)
            if (Lower(words[w]) == ext)
                return d->GetDescription();
    }
    return {};
}

// Combined with the process id, this makes each temporary stem distinct between calls and between
// processes writing into the same folder.
std::atomic<int> g_temporaries{0};

// Renames every file the dataset made from the temporary's stem to the target's.
bool MoveIntoPlace(const std::vector<std::string>& files, const std::string& tmpStem,
                   const std::string& stem, std::vector<std::string>* written, std::string* error) {
    for (const std::string& f : files) {
        // Names outside the temporary stem, or already gone, are skipped. "dir/.roads.tmp42_0.dbf"
        // with stem "dir/roads" becomes "dir/roads.dbf".
        if (f.rfind(tmpStem, 0) != 0 || !Exists(f))
            continue;
        const std::string to = stem + f.substr(tmpStem.size());
        // A failed rename stops at once; files renamed before it stay at their targets.
        if (std::rename(f.c_str(), to.c_str()) != 0) {
            *error = "cannot write '" + to + "': " + std::strerror(errno);
            return false;
        }
        if (written)
            written->push_back(to);
    }
    return true;
}

// The files in tmpStem's folder whose names begin with its name.
std::vector<std::string> FilesOf(const std::string& tmpStem) {
    const size_t slash = tmpStem.find_last_of('/');
    // dir keeps its trailing slash, so joined names need no separator; with no slash the current
    // folder "." is read.
    const std::string dir = slash == std::string::npos ? std::string() : tmpStem.substr(0, slash + 1);
    const std::string prefix = tmpStem.substr(dir.size());
    std::vector<std::string> files;
    if (DIR* d = ::opendir(dir.empty() ? "." : dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::string_view(e->d_name).starts_with(prefix))
                files.push_back(dir + e->d_name);
        ::closedir(d);
    }
    // Sorting makes the rename order, and so the order of the written names, the same for the same
    // set of files.
    std::sort(files.begin(), files.end());
    return files;
}

// Only files under the temporary stem are removed, and failures to remove are ignored.
void RemoveAll(const std::vector<std::string>& files, const std::string& tmpStem) {
    for (const std::string& f : files)
        if (f.rfind(tmpStem, 0) == 0)
            std::remove(f.c_str());
}

bool SetValue(OGRFeature& f, int index, const OutField& field, const std::string& value) {
    // An empty value writes a null field. Numbers are parsed leniently: "12abc" gives 12 and text
    // with no digits gives 0.
    if (value.empty()) {
        f.SetFieldNull(index);
        return true;
    }
    if (field.type == OutField::Integer)
        f.SetField(index, static_cast<GIntBig>(std::strtoll(value.c_str(), nullptr, 10)));
    else if (field.type == OutField::Real)
        f.SetField(index, std::strtod(value.c_str(), nullptr));
    else
        f.SetField(index, value.c_str());
    return true;
}

std::unique_ptr<OGRGeometry> Geometry(const OutLayer& layer, const OutFeature& of) {
    // A point without coordinates is written at (0, 0).
    if (layer.shape == Shape::Point)
        return std::make_unique<OGRPoint>(of.x.empty() ? 0 : of.x[0], of.y.empty() ? 0 : of.y[0]);
    if (layer.shape == Shape::Line) {
        auto line = std::make_unique<OGRLineString>();
        line->setPoints(static_cast<int>(of.x.size()), of.x.data(), of.y.data());
        return line;
    }
    auto polygon = std::make_unique<OGRPolygon>();
    auto ring = [](const std::vector<double>& x, const std::vector<double>& y) {
        auto r = std::make_unique<OGRLinearRing>();
        r->setPoints(static_cast<int>(x.size()), x.data(), y.data());
        // closeRings adds back the closing vertex that AddVertices dropped on reading, so a ring
        // of 4 vertices is stored with 5.
        r->closeRings();
        return r;
    };
    // The outer ring goes first and the holes follow it; addRingDirectly takes ownership of each
    // ring.
    polygon->addRingDirectly(ring(of.x, of.y).release());
    for (size_t h = 0; h < of.holeX.size(); ++h)
        polygon->addRingDirectly(ring(of.holeX[h], of.holeY[h]).release());
    return polygon;
}

bool WriteDataset(GDALDriver& driver, const std::string& target,
                  const OGRSpatialReference& srs, const std::vector<const OutLayer*>& layers,
                  std::vector<std::string>* written, std::string* error) {
    // The target must be a regular file or a new name.
    struct stat st {};
    // stat follows links; a name that exists but is not a regular file (a folder, a FIFO) is
    // refused, while a missing name is fine.
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        *error = "cannot write '" + target + "': it is not a regular file";
        return false;
    }
    const size_t slash = target.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = target.substr(dir.size());
    const std::string ext = Extension(base);
    const std::string stem = target.substr(0, target.size() - (ext.empty() ? 0 : ext.size() + 1));
    // For "out/roads.gpkg" in process 4242 with counter 0, tmpStem is "out/.roads.tmp4242_0", tmp
    // is "out/.roads.tmp4242_0.gpkg" and stem is "out/roads". The temporary sits in the target's
    // folder, so rename works within one filesystem.
    const std::string tmpStem = dir + "." + base.substr(0, base.size() - (ext.empty() ? 0 : ext.size() + 1)) +
                                ".tmp" + std::to_string(::getpid()) + "_" +
                                std::to_string(g_temporaries++);
    const std::string tmp = tmpStem + (ext.empty() ? "" : "." + ext);

    QuietErrors quiet;
    // Zero size and bands, with GDT_Unknown, make a vector-only dataset.
    DatasetPtr ds(driver.Create(tmp.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    if (!ds) {
        *error = "cannot write '" + target + "': " + QuietErrors::Last();
        return false;
    }
    // The dataset is closed before its files are listed and removed, so the driver holds none of
    // them open.
    auto fail = [&](const std::string& why) {
        ds.reset();
        RemoveAll(FilesOf(tmpStem), tmpStem);
        *error = "cannot write '" + target + "': " + why;
        return false;
    };
    for (const OutLayer* l : layers) {
        const OGRwkbGeometryType type = l->shape == Shape::Point  ? wkbPoint
                                        : l->shape == Shape::Line ? wkbLineString
                                                                  : wkbPolygon;
        CPLStringList options;
        // CSV keeps each geometry as a WKT column.
        if (EQUAL(driver.GetDescription(), "CSV"))
            options.AddNameValue("GEOMETRY", "AS_WKT");
        OGRSpatialReference layerSrs(srs);
        OGRLayer* out = ds->CreateLayer(l->name.c_str(), &layerSrs, type, options.List());
        if (!out)
            return fail("layer '" + l->name + "': " + QuietErrors::Last());
        for (const OutField& fd : l->fields) {
            OGRFieldDefn def(fd.name.c_str(), fd.type == OutField::Integer ? OFTInteger64
                                              : fd.type == OutField::Real  ? OFTReal
                                                                           : OFTString);
            if (out->CreateField(&def) != OGRERR_NONE)
                return fail("field '" + fd.name + "': " + QuietErrors::Last());
        }
        // Where each field landed: a driver may keep some apart (KML's name and description)
        // or change their names, so the places are asked for, not assumed.
        std::vector<int> index;
        for (const OutField& fd : l->fields)
            index.push_back(out->GetLayerDefn()->GetFieldIndex(fd.name.c_str()));
        // One transaction a layer: GeoPackage writes at disk speed instead of a sync a row.
        const bool transaction = out->StartTransaction() == OGRERR_NONE;
        for (const OutFeature& of : l->features) {
            OGRFeature f(out->GetLayerDefn());
            // Values beyond the declared fields are ignored; fields without a value stay unset.
            for (size_t i = 0; i < l->fields.size() && i < of.values.size(); ++i)
                if (index[i] >= 0)
                    SetValue(f, index[i], l->fields[i], of.values[i]);
            // The feature takes ownership of the geometry.
            f.SetGeometryDirectly(Geometry(*l, of).release());
            if (out->CreateFeature(&f) != OGRERR_NONE)
                return fail("layer '" + l->name + "': " + QuietErrors::Last());
        }
        if (transaction && out->CommitTransaction() != OGRERR_NONE)
            return fail("layer '" + l->name + "': " + QuietErrors::Last());
    }
    ds->FlushCache(true);
    // The error state is cleared before closing, so the check below sees only failures raised
    // while the driver finishes its files.
    CPLErrorReset();
    GDALClose(ds.release());
    // Every file the driver made (a shapefile's .prj is not among its own list).
    std::vector<std::string> files = FilesOf(tmpStem);
    if (CPLGetLastErrorType() == CE_Failure) {
        RemoveAll(files, tmpStem);
        *error = "cannot write '" + target + "': " + QuietErrors::Last();
        return false;
    }
    // The main file first, as the user named it.
    std::stable_partition(files.begin(), files.end(), [&](const std::string& f) { return f == tmp; });
    if (!MoveIntoPlace(files, tmpStem, stem, written, error)) {
        // A fresh listing removes whatever was not yet renamed; targets already renamed stay.
        RemoveAll(FilesOf(tmpStem), tmpStem);
        return false;
    }
    return true;
}

}  // namespace

// written is cleared first and then lists every file put in place, including those of a call that
// fails later.
bool WriteLayers(const std::string& path, const std::string& projection,
                 const std::vector<OutLayer>& layers, std::vector<std::string>* written,
                 std::string* error) {
    RegisterOnce();
    if (written)
        written->clear();
    const std::string ext = Extension(path);
    const std::string name = DriverOfEnding(ext);
    GDALDriver* driver = name.empty() ? nullptr : GetGDALDriverManager()->GetDriverByName(name.c_str());
    if (!driver) {
        *error = "cannot write '" + path + "': no GIS vector format ends in '." + ext +
                 "' (give .gpkg, .shp, .geojson, .fgb, .kml...)";
        return false;
    }
    OGRSpatialReference srs;
    if (!SrsOf(projection, srs)) {
        *error = projection.empty() ? std::string("the setup states no projection")
                                    : "the projection '" + projection + "' is not known to PROJ";
        return false;
    }
    // A driver that holds one layer per file gets one file per layer: "out/roads.shp" with layers
    // a and b gives "out/roads_a.shp" and "out/roads_b.shp". The first failure stops the loop, and
    // files already written stay.
    const char* multi = driver->GetMetadataItem(GDAL_DCAP_MULTIPLE_VECTOR_LAYERS);
    std::vector<const OutLayer*> all;
    for (const OutLayer& l : layers)
        all.push_back(&l);
    if (multi && CPLTestBool(multi))
        return WriteDataset(*driver, path, srs, all, written, error);
    // A driver was found, so ext is not empty here and the stem cuts off ".ext" exactly.
    const std::string stem = path.substr(0, path.size() - ext.size() - 1);
    for (const OutLayer* l : all)
        if (!WriteDataset(*driver, stem + "_" + l->name + "." + ext, srs, {l}, written, error))
            return false;
    return true;
}

}  // namespace gis
