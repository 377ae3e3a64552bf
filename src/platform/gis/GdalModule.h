// The part of the GIS layers that calls GDAL lives in a module of its own,
// lib/mudsetup/modules/libmudsetup-gdal.so, loaded the first time a layer or a raster is
// read or written: linked in, GDAL and the hundred libraries it brings cost every start of
// the editor and of the command line about 30 MB and 75 ms, most of them never used.
#pragma once

#include "RasterLayer.h"
#include "VectorLayer.h"

#include <cstddef>
#include <string>
#include <vector>

namespace gis {

// What the module gives. A module of another version, or built from another form of this
// table, is refused, not called.
struct GdalFunctions {
    std::size_t size;  // sizeof(GdalFunctions)
    const char* version;  // MUDSETUP_VERSION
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
inline constexpr const char* kGdalEntry = "mudsetup_gdal_functions";

// The module's functions, loaded on the first call; null with the reason when no module of
// this build is found in lib/mudsetup/modules in the folder of the program (or of the Python
// package's extension) or above it.
const GdalFunctions* Gdal(std::string* error);

// Where the module is looked for from the folder of a program: that folder and each one
// above it, in order, each with lib/mudsetup/modules/ appended.
std::vector<std::string> GdalModuleCandidates(const std::string& programFolder);

}  // namespace gis
