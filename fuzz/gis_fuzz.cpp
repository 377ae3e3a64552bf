// Any bytes as a GIS layer (GeoJSON text, or whatever GDAL's drivers make of it), read
// behind the file guards as points, lines and polygons: each is taken or refused with a
// message, never a crash, and what is taken is finite and of the shape asked for. GDAL's own
// parsers are not instrumented here; this covers what the product does with their results.
#include "gis/VectorLayer.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

void Require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

const std::string& Path() {
    static const std::string path = "/tmp/gis_fuzz_" + std::to_string(::getpid()) + ".geojson";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(Path().c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    std::vector<gis::LayerInfo> layers;
    std::string error;
    if (!gis::ListLayers(Path(), &layers, &error))
        Require(!error.empty(), "a file refused without a reason");
    for (gis::Shape shape : {gis::Shape::Point, gis::Shape::Line, gis::Shape::Polygon}) {
        gis::LayerRequest request;
        request.path = Path();
        request.shape = shape;
        request.allowHoles = shape == gis::Shape::Polygon;
        request.projection = "UTM-32";
        request.statedCrs = "EPSG:4326";
        gis::LayerContents contents;
        error.clear();
        if (!gis::ReadLayer(request, &contents, &error)) {
            Require(!error.empty(), "a layer refused without a reason");
            continue;
        }
        for (const gis::Feature& feature : contents.features) {
            Require(feature.x.size() == feature.y.size() && !feature.x.empty(), "a feature without coordinates");
            Require(shape != gis::Shape::Point || feature.x.size() == 1, "a point of several vertices");
            for (std::size_t i = 0; i < feature.x.size(); ++i)
                Require(std::isfinite(feature.x[i]) && std::isfinite(feature.y[i]), "a coordinate not finite");
        }
    }
    std::remove(Path().c_str());
    return 0;
}
