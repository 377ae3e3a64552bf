// What calls GDAL is the module libmudsetup-gdal.so (common/Modules.h), loaded the first time
// a layer or a raster is read or written.
#pragma once

#include "RasterLayer.h"
#include "VectorLayer.h"
#include "common/Modules.h"

#include <string>
#include <vector>

namespace gis {

struct GdalFunctions {
    modules::TableHead head;
    bool (*readRasterPicture)(const std::string& path, const std::string& projection,
                              int maxSide, RasterPicture& picture, std::string* error);
    bool (*readRasterWindow)(const std::string& path, const std::string& projection,
                             const RasterWindow& window, RasterPicture& picture,
                             std::string* error);
    bool (*readLayer)(const LayerRequest& request, LayerContents* contents, std::string* error);
    bool (*listLayers)(const std::string& path, std::vector<LayerInfo>* layers,
                       std::string* error);
    bool (*writeLayers)(const std::string& path, const std::string& projection,
                        const std::vector<OutLayer>& layers, std::vector<std::string>* written,
                        std::string* error);
};

inline constexpr const char* kGdalModuleName = "libmudsetup-gdal.so";

// The module's functions, loaded on the first call; null with the reason when no module of
// this build is found.
const GdalFunctions* Gdal(std::string* error);

}  // namespace gis
