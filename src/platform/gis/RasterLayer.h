// Background maps: a raster file (a GeoTIFF, or any raster GDAL reads that states its
// coordinate reference system) reprojected into the setup's projection as a picture of
// bounded size, made from the file's overviews where it has them. The map draws the picture
// scaled; the file is not read again while the map is panned or zoomed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gis {

struct RasterPicture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb; // premultiplied 0xAARRGGBB, rows from the top
    // What the picture covers, in the projection it was made for.
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    // The raster's own cell size in that projection: finer pictures show nothing more.
    double cell = 0;
};

// The longer side of a picture unless asked otherwise: fine enough for a screen at the
// whole raster's extent, 64 MB at most.
inline constexpr int kRasterPictureSide = 4096;

// Reads the raster at path into the projection (a registry string: "UTM-32", "LONG/LAT",
// "EPSG:n"), at most maxSide pixels on its longer side. The file passes the file guards
// first. One band is grey (or indices into its colour table), three are red, green and
// blue, a fourth is alpha; other data types are stretched to their range. Cells outside the
// raster and its no-data cells are transparent. False with the reason when the file cannot
// be read, has no coordinate reference system or cannot be transformed.
bool ReadRasterPicture(const std::string& path, const std::string& projection, int maxSide,
                       RasterPicture& picture, std::string* error);

// The part of the raster in a window of the projection as a picture of width x height,
// each pixel the nearest cell: for a map zoomed in closer than the whole raster's picture
// shows. Parts of the window outside the raster are transparent.
struct RasterWindow {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    int width = 0, height = 0;
};
bool ReadRasterWindow(const std::string& path, const std::string& projection,
                      const RasterWindow& window, RasterPicture& picture, std::string* error);

} // namespace gis
