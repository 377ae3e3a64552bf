// GIS vector layers through GDAL/OGR: points, lines and polygons read with their coordinate
// reference system and transformed into a projection of the registry, and layers written
// for a GIS. No OGR type appears here, so that callers need not include GDAL.
#pragma once

#include "fileio/GuardedFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gis {

// GeoPackages of aerial surveys run large; GDAL reads only the features asked for.
inline constexpr fileio::FileKind kGisFiles{"GIS files", 64 * fileio::kGB};
// No list of the setup takes more (the lists' own bound).
inline constexpr std::int64_t kMaxFeatures = 100000;

enum class Shape { Point, Line, Polygon };
// "points", "lines", "polygons" (plural) or "point", "line", "polygon".
const char* ShapeWord(Shape shape, bool plural = true);

// One feature as taken: a point, a line's vertices, or a polygon's ring (open: the closing
// vertex that repeats the first is left out). Holes only where the request allows them.
struct Feature {
    int number = 0;  // from 1, in the layer's order
    std::string name;  // the name field's value; empty without one
    std::vector<double> x, y;
    std::vector<std::vector<double>> holeX, holeY;
};

struct LayerRequest {
    std::string path;
    std::string layer;  // empty: the file's only layer
    Shape shape = Shape::Point;
    bool allowHoles = false;
    // The registry string (CZoMapProjection) the coordinates are wanted in.
    std::string projection;
    // "EPSG:n" or a registry string: the layer's CRS when it states none (or states another).
    std::string statedCrs;
    // The field the names come from; empty: a field called "name" in any case, if any.
    std::string nameField;
    bool noNames = false;  // no names at all, whatever the fields
};

struct LayerContents {
    std::string file, layer;
    std::string crs;  // as the layer states it ("EPSG:4326") or as stated by the request
    std::vector<std::string> fields;
    std::vector<Feature> features;
};

// The features of a layer in the request's projection. False, with what was found, for a
// file the guards or GDAL refuse, a layer that is not there (or not named among several),
// a layer without a CRS and none stated, and a feature that is empty, multi-part, 3D
// (z other than 0), a polygon with holes (unless allowed) or of another shape.
bool ReadLayer(const LayerRequest& request, LayerContents* contents, std::string* error);

struct LayerInfo {
    std::string name;
    std::string geometry;  // OGR's name of the layer's type: "Point", "Line String"...
    std::int64_t features = -1;
    std::vector<std::string> fields;
    std::string crs;  // empty when the layer states none
};
// Every layer of a file, for choosing one.
bool ListLayers(const std::string& path, std::vector<LayerInfo>* layers, std::string* error);

// "FILE:LAYER" apart: the whole text is the file when a file of that name exists, or when
// no ':' follows the last '/'.
void SplitFileAndLayer(const std::string& text, std::string* file, std::string* layer);

// The EPSG code of "EPSG:n" or of a registry string; 0 when none.
int EpsgOfProjection(const std::string& projection);

// A layer to write: every feature a point (one vertex), a line, or a polygon (ring and
// holes), with one text per field (empty: null; numbers as the shortest text).
struct OutField {
    enum Type { Integer, Real, String };
    std::string name;
    Type type = String;
};
struct OutFeature {
    std::vector<double> x, y;
    std::vector<std::vector<double>> holeX, holeY;
    std::vector<std::string> values;
};
struct OutLayer {
    std::string name;
    Shape shape = Shape::Point;
    std::vector<OutField> fields;
    std::vector<OutFeature> features;
};

// Writes the layers in projection (its CRS stated) with the OGR driver the file's ending
// names. A format that holds one layer a file (Shapefile, GeoJSON, FlatGeobuf) gets one file
// per layer, named STEM_LAYER.EXT. Every file goes to a temporary beside its target and is
// renamed into place once the dataset is closed whole. written: the files made.
bool WriteLayers(const std::string& path, const std::string& projection,
                 const std::vector<OutLayer>& layers, std::vector<std::string>* written,
                 std::string* error);

// The shortest text that reads back to the same double.
std::string NumberText(double v);

}  // namespace gis
