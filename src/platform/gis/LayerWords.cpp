// What the layers' callers need without GDAL: the words, the EPSG codes and the numbers of
// the messages, and where a layer's name starts in "FILE:LAYER".
#include "VectorLayer.h"

#include "projection/ZoMapProjection.h"

#include <sys/stat.h>

#include <charconv>

namespace gis {
namespace {

// lstat counts a symbolic link as existing even when its target does not exist.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

// The switch covers every Shape. The empty string is returned only for a value outside the enum.
const char* ShapeWord(Shape shape, bool plural) {
    switch (shape) {
    case Shape::Point: return plural ? "points" : "point";
    case Shape::Line: return plural ? "lines" : "line";
    case Shape::Polygon: return plural ? "polygons" : "polygon";
    }
    return "";
}

int EpsgOfProjection(const std::string& projection) {
    // A name from the projection registry gives the EPSG code of its entry. An id that has no
    // entry falls through to the "EPSG:n" parse below.
    if (const int id = CZoMapProjection::ProjectionStringToID(projection))
        for (const ProjectionEntry& e : CZoMapProjection::Entries())
            if (e.id == id)
                return e.epsg;
    // The length test allows 1 to 9 characters after "EPSG:", which always fit an int. from_chars
    // rejects a leading '+', and n > 0 rejects "-5" and "0". "EPSG:4326" gives 4326, and
    // "EPSG:43a" gives 0.
    if (projection.rfind("EPSG:", 0) != 0 || projection.size() == 5 || projection.size() > 14)
        return 0;
    int n = 0;
    const char* first = projection.data() + 5;
    const char* last = projection.data() + projection.size();
    const auto [end, ec] = std::from_chars(first, last, n);
    return ec == std::errc() && end == last && n > 0 ? n : 0;
}

void SplitFileAndLayer(const std::string& text, std::string* file, std::string* layer) {
    *file = text;
    layer->clear();
    // The last colon splits the text, so "a:b:c" gives file "a:b" and layer "c".
    const size_t colon = text.find_last_of(':');
    // A path that exists is a file as written, even when it holds a colon.
    if (colon == std::string::npos || Exists(text))
        return;
    const size_t slash = text.find_last_of('/');
    // A slash after the colon puts the colon inside a directory name, as in "/d/x:y/roads.shp", so
    // there is no layer.
    if (slash != std::string::npos && slash > colon)
        return;
    *file = text.substr(0, colon);
    *layer = text.substr(colon + 1);
}

std::string NumberText(double v) {
    char buf[64];
    // to_chars without a format writes the shortest text that reads back as the same double. "?"
    // is returned only when it does not fit.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

}  // namespace gis
