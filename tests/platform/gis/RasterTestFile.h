// A small GeoTIFF written through GDAL for the tests: 64 x 64 cells in longitude and latitude
// (WGS 84) over the estuary, in four quadrants of one colour each.
#pragma once

#include <gdal.h>
#include <ogr_srs_api.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rastertest {

inline constexpr double kWest = 8.80, kEast = 9.12, kSouth = 53.80, kNorth = 53.96;
// Quadrant colours: north-west, north-east, south-west, south-east.
inline constexpr std::uint32_t kColours[4] = {0xffff0000, 0xff00c000, 0xff0000ff, 0xffc8c800};

// The middle of a quadrant, in longitude and latitude.
inline void QuadrantMiddle(int quadrant, double& lon, double& lat) {
    lon = quadrant % 2 == 0 ? kWest + (kEast - kWest) / 4 : kEast - (kEast - kWest) / 4;
    lat = quadrant < 2 ? kNorth - (kNorth - kSouth) / 4 : kSouth + (kNorth - kSouth) / 4;
}

// False when GDAL could not write it. Without withCrs the file states no CRS.
inline bool WriteQuadrants(const std::string& path, bool withCrs = true) {
    GDALAllRegister();
    GDALDriverH driver = GDALGetDriverByName("GTiff");
    if (!driver)
        return false;
    const int n = 64;
    GDALDatasetH ds = GDALCreate(driver, path.c_str(), n, n, 3, GDT_Byte, nullptr);
    if (!ds)
        return false;
    double transform[6] = {kWest, (kEast - kWest) / n, 0, kNorth, 0, -(kNorth - kSouth) / n};
    GDALSetGeoTransform(ds, transform);
    if (withCrs) {
        OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
        OSRImportFromEPSG(srs, 4326);
        GDALSetSpatialRef(ds, srs);
        OSRDestroySpatialReference(srs);
    }
    bool ok = true;
    for (int band = 0; band < 3; ++band) {
        std::vector<unsigned char> cells(n * n);
        for (int row = 0; row < n; ++row)
            for (int col = 0; col < n; ++col) {
                const int quadrant = (row < n / 2 ? 0 : 2) + (col < n / 2 ? 0 : 1);
                cells[static_cast<size_t>(row * n + col)] =
                    static_cast<unsigned char>(kColours[quadrant] >> (16 - 8 * band));
            }
        ok = ok && GDALRasterIO(GDALGetRasterBand(ds, band + 1), GF_Write, 0, 0, n, n, cells.data(), n, n,
                                GDT_Byte, 0, 0) == CE_None;
    }
    GDALClose(ds);
    return ok;
}

} // namespace rastertest
