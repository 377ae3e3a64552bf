/*
 * Forwards each GIS read or write to the function table of the GDAL module. The table is fetched
 * on every call through Gdal and modules::TableOf, by module name, table name and the text that
 * begins the error. When the table cannot be had, each wrapper returns false and does not call the
 * module. Otherwise it returns the module's result and error unchanged.
 */
#include "GdalModule.h"

namespace gis {
namespace {

// Runs call only when the table exists. Gdal has already written the reason into error when it
// returns null.
template <typename Call>
bool Forward(std::string* error, Call call) {
    const GdalFunctions* f = Gdal(error);
    return f && call(*f);
}

}  // namespace

const GdalFunctions* Gdal(std::string* error) {
    return modules::TableOf<GdalFunctions>(nullptr, kGdalModuleName, "mudsetup_gdal_functions",
                                           "GIS layers and rasters need GDAL: ", error);
}

bool ReadRasterPicture(const std::string& path, const std::string& projection, int maxSide,
                       RasterPicture& picture, std::string* error) {
    return Forward(error, [&](const GdalFunctions& f) {
        return f.readRasterPicture(path, projection, maxSide, picture, error);
    });
}

bool ReadRasterWindow(const std::string& path, const std::string& projection,
                      const RasterWindow& window, RasterPicture& picture, std::string* error) {
    return Forward(error, [&](const GdalFunctions& f) {
        return f.readRasterWindow(path, projection, window, picture, error);
    });
}

bool ReadLayer(const LayerRequest& request, LayerContents* contents, std::string* error) {
    return Forward(error, [&](const GdalFunctions& f) { return f.readLayer(request, contents, error); });
}

bool ListLayers(const std::string& path, std::vector<LayerInfo>* layers, std::string* error) {
    return Forward(error, [&](const GdalFunctions& f) { return f.listLayers(path, layers, error); });
}

bool WriteLayers(const std::string& path, const std::string& projection,
                 const std::vector<OutLayer>& layers, std::vector<std::string>* written,
                 std::string* error) {
    return Forward(error, [&](const GdalFunctions& f) {
        return f.writeLayers(path, projection, layers, written, error);
    });
}

}  // namespace gis
