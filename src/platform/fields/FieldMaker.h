// A mesh data file's field made from files, as `mudsetup datafile new qrdu --mesh` and the
// Python package make it: the mesh, polygons from a GIS layer with a value per polygon,
// scattered points from a point file, a CSV or a GIS layer, their values checked before
// anything is computed.
#pragma once

#include "FieldDescription.h"
#include "MeshField.h"

#include "datafile/DataFile.h"
#include "mesh/Mesh.h"

#include <functional>
#include <string>
#include <vector>

namespace fields {

struct FieldOptions {
    std::string mesh;
    MeshPtr loadedMesh; // the mesh itself where it is read already; mesh then only names it
    Location location = Location::Elements;
    double base = 0;
    std::string polygons;   // FILE[:LAYER], a polygon layer
    std::string points;     // .xyz, .csv or .txt (x, y, value), else FILE[:LAYER]
    std::string valueField; // the attribute that holds the values of a layer's features
    Method method = Method::Linear;
    Outside outside = Outside::Nearest;
    std::string crs; // "EPSG:n": the layers' CRS where they state none
    // The mesh's projection (a registry string or "EPSG:n") where its file states none, as a
    // .2dm never does: the layers are transformed into it.
    std::string projection;
    // Why a value may not be taken, or "" when it may (base, polygons and points alike).
    std::function<std::string(double)> check;
};

struct FieldResult {
    MeshPtr mesh;
    std::vector<double> values; // one per node or element
    std::string title;          // what made the field, for the file's title
    std::vector<std::string> notes;
    Points points;
    std::vector<Polygon> polygons;
};

// False with the first fault: a file that cannot be read, a layer without a CRS (and none
// given) or a mesh without a projection to transform it into, a feature without a value,
// a value the check refuses.
bool MakeField(const FieldOptions& options, FieldResult* result, std::string* error);

// The header of a one-step mesh data file that holds the field as item.
datafile::Header FieldHeader(const FieldResult& field, Location location,
                             const datafile::Item& item, std::int64_t start);

// Scattered points with a value each from a file (see FieldOptions::points). projection:
// where GIS layers' coordinates are wanted.
bool ReadPoints(const std::string& path, const std::string& valueField,
                const std::string& projection, const std::string& crs, Points* points,
                std::string* error);
bool ReadPolygons(const std::string& path, const std::string& valueField,
                  const std::string& projection, const std::string& crs,
                  std::vector<Polygon>* polygons, std::string* error);

// "nodes"/"elements", "linear"/"nearest"/"idw", "nearest"/"idw" as the command line and
// Python take them; false for another word.
bool ParseLocation(const std::string& word, Location* location);
bool ParseMethod(const std::string& word, Method* method);
bool ParseOutside(const std::string& word, Outside* outside);

// The check of a keyword's declared range: path names the keyword
// ("MUD_TRANSPORT_MODULE/BED/LAYER_1/EROSION/constant_value") or the section of a value that
// varies in the domain, whose constant_value is taken. unitType: the keyword's.
bool DeclaredCheck(const std::string& path, std::function<std::string(double)>* check,
                   long* unitType, std::string* error);

// The options that make a description's field (its points named from folder), with
// FieldOptions' other members (mesh, crs, check) left to the caller; its own polygons are
// painted by PaintDescribed once the rest is made.
void ApplyDescription(const FieldDescription& d, const std::string& folder, FieldOptions* o);
// Paints d's polygons over the field made with o, after o.check has taken each polygon's
// value; name: how d is called in the error ("FIELD.qrdu.field: polygon 2 has ...").
bool PaintDescribed(const FieldDescription& d, const FieldOptions& o, const std::string& name,
                    FieldResult* field, std::string* error);
// What made the field, to keep beside it in folder: o's values and the polygons it took.
FieldDescription Describe(const FieldOptions& o, const FieldResult& field, const std::string& folder);

} // namespace fields
