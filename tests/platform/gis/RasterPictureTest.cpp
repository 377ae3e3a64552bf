// Background rasters: a GeoTIFF in longitude and latitude lands in the map's UTM projection
// where its coordinates say, at any picture size; files GDAL cannot place are refused.
#include "RasterTestFile.h"
#include "gis/RasterLayer.h"
#include "projection/ZoMapProjection.h"

#include <gdal.h>
#include <ogr_srs_api.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct RasterPictures : ::testing::Test {
    void SetUp() override {
        dir = fs::temp_directory_path() / ("mud-raster-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        file = (dir / "quadrants.tif").string();
        ASSERT_TRUE(rastertest::WriteQuadrants(file));
    }
    void TearDown() override { fs::remove_all(dir); }
    // The picture's cell at a point of the map's projection.
    static std::uint32_t CellAt(const gis::RasterPicture& p, double x, double y) {
        const int col = static_cast<int>((x - p.xMin) / (p.xMax - p.xMin) * p.width);
        const int row = static_cast<int>((p.yMax - y) / (p.yMax - p.yMin) * p.height);
        if (col < 0 || row < 0 || col >= p.width || row >= p.height)
            return 0;
        return p.argb[static_cast<size_t>(row) * static_cast<size_t>(p.width) + static_cast<size_t>(col)];
    }
    fs::path dir;
    std::string file;
};

TEST_F(RasterPictures, AnotherCrsLandsAtItsCoordinatesAtAnySize) {
    // Zone 32 holds the raster near its middle; in zone 31 the raster is turned by some
    // degrees, and the corners of its rectangle lie outside it.
    for (const std::string projection : {"UTM-32", "UTM-31"})
        for (int side : {4096, 24}) {
            gis::RasterPicture picture;
            std::string error;
            ASSERT_TRUE(gis::ReadRasterPicture(file, projection, side, picture, &error)) << error;
            EXPECT_LE(std::max(picture.width, picture.height), side);
            ASSERT_EQ(picture.argb.size(), static_cast<size_t>(picture.width) * picture.height);
            // About 21 km by 18 km.
            EXPECT_NEAR(picture.xMax - picture.xMin, 21000, 3500);
            EXPECT_NEAR(picture.yMax - picture.yMin, 18000, 3500);
            for (int q = 0; q < 4; ++q) {
                double x = 0, y = 0;
                rastertest::QuadrantMiddle(q, x, y);
                ASSERT_TRUE(CZoMapProjection("LONG/LAT", projection).Transform(x, y));
                EXPECT_EQ(CellAt(picture, x, y), rastertest::kColours[q])
                    << projection << " quadrant " << q << " side " << side;
            }
            if (projection == "UTM-31") {
                EXPECT_EQ(picture.argb.front() >> 24, 0u);
            }
        }
    // Already in longitude and latitude: the extent is the file's.
    gis::RasterPicture same;
    std::string error;
    ASSERT_TRUE(gis::ReadRasterPicture(file, "LONG/LAT", 4096, same, &error)) << error;
    EXPECT_NEAR(same.xMin, rastertest::kWest, 1e-6);
    EXPECT_NEAR(same.yMax, rastertest::kNorth, 1e-6);
}

// A band of heights (floating point) is drawn grey, darker for lower; nothing is written
// beside the file.
TEST_F(RasterPictures, OtherDataTypesAreStretchedToGrey) {
    const std::string heights = (dir / "heights.tif").string();
    GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), heights.c_str(), 32, 32, 1, GDT_Float32, nullptr);
    ASSERT_NE(ds, nullptr);
    double transform[6] = {rastertest::kWest, 0.01, 0, rastertest::kNorth, 0, -0.005};
    GDALSetGeoTransform(ds, transform);
    OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
    OSRImportFromEPSG(srs, 4326);
    GDALSetSpatialRef(ds, srs);
    OSRDestroySpatialReference(srs);
    std::vector<float> cells(32 * 32);
    for (int row = 0; row < 32; ++row)
        for (int col = 0; col < 32; ++col)
            cells[static_cast<size_t>(row * 32 + col)] = col < 16 ? -20.0f : 5.0f;
    ASSERT_EQ(GDALRasterIO(GDALGetRasterBand(ds, 1), GF_Write, 0, 0, 32, 32, cells.data(), 32, 32, GDT_Float32, 0,
                           0),
              CE_None);
    GDALClose(ds);

    gis::RasterPicture picture;
    std::string error;
    ASSERT_TRUE(gis::ReadRasterPicture(heights, "LONG/LAT", 4096, picture, &error)) << error;
    const std::uint32_t low = CellAt(picture, rastertest::kWest + 0.05, rastertest::kNorth - 0.08);
    const std::uint32_t high = CellAt(picture, rastertest::kWest + 0.27, rastertest::kNorth - 0.08);
    EXPECT_EQ(low >> 24, 255u);
    EXPECT_EQ(low & 0xff, (low >> 8) & 0xff); // grey
    EXPECT_LT(low & 0xff, high & 0xff);
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find(".aux.xml"), std::string::npos) << entry.path();
}

TEST_F(RasterPictures, FilesThatCannotBePlacedAreRefusedWithTheReason) {
    gis::RasterPicture picture;
    std::string error;
    const std::string bare = (dir / "bare.tif").string();
    ASSERT_TRUE(rastertest::WriteQuadrants(bare, false));
    EXPECT_FALSE(gis::ReadRasterPicture(bare, "UTM-32", 256, picture, &error));
    EXPECT_NE(error.find("coordinate reference system"), std::string::npos) << error;
    // The file guards answer before GDAL: a folder, a missing file.
    EXPECT_FALSE(gis::ReadRasterPicture(dir.string(), "UTM-32", 256, picture, &error));
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
    EXPECT_FALSE(gis::ReadRasterPicture((dir / "none.tif").string(), "UTM-32", 256, picture, &error));
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
    const std::string text = (dir / "text.tif").string();
    FILE* f = std::fopen(text.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("not a raster\n", f);
    std::fclose(f);
    EXPECT_FALSE(gis::ReadRasterPicture(text, "UTM-32", 256, picture, &error));
    EXPECT_FALSE(error.empty());
    // A projection without an EPSG code.
    EXPECT_FALSE(gis::ReadRasterPicture(file, "MERCATOR", 256, picture, &error));
    EXPECT_EQ(picture.width, 0);
}

} // namespace
