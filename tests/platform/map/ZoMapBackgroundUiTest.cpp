// Background maps on the map: a raster in longitude and latitude is drawn beneath the mesh
// in the map's projection, at its opacity and in its order; the layers follow the setup.
#include "../gis/RasterTestFile.h"
#include "projection/ZoMapProjection.h"
#include "map/ZoMapBackgrounds.h"
#include "map/ZoMapView.h"

#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Backgrounds : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("settings"));
        file = dir.filePath("quadrants.tif");
        ASSERT_TRUE(rastertest::WriteQuadrants(file.toStdString()));
        CZoMapBackgrounds::Instance().SetSetup(dir.filePath("a.setup"));
    }
    void TearDown() override { CZoMapBackgrounds::Instance().SetSetup(QString()); }
    QImage Draw(CZoMapView& view) {
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        view.Render(p);
        return image;
    }
    QTemporaryDir dir;
    QString file;
};

TEST_F(Backgrounds, ARasterInAnotherCrsIsDrawnWhereItsCoordinatesSay) {
    CZoMapBackgrounds& layers = CZoMapBackgrounds::Instance();
    QString error;
    ASSERT_TRUE(layers.Add(file, "UTM-32", &error)) << error.toStdString();
    CZoMapView view;
    view.resize(600, 400);
    view.SetProjection("UTM-32");
    view.SetBackgrounds(layers.Pictures("UTM-32"));
    ASSERT_EQ(view.Backgrounds().size(), 1u);
    view.SetViewRect(view.Backgrounds()[0].world);
    const QImage image = Draw(view);
    for (int q = 0; q < 4; ++q) {
        double x = 0, y = 0;
        rastertest::QuadrantMiddle(q, x, y);
        ASSERT_TRUE(CZoMapProjection("LONG/LAT", "UTM-32").Transform(x, y));
        EXPECT_EQ(image.pixel(view.ToPixel(x, y).toPoint()), rastertest::kColours[q]) << "quadrant " << q;
    }
    // Half opaque: the map's own background shows through.
    layers.SetOpacity(0, 0.5);
    view.SetBackgrounds(layers.Pictures("UTM-32"));
    double x = 0, y = 0;
    rastertest::QuadrantMiddle(0, x, y);
    ASSERT_TRUE(CZoMapProjection("LONG/LAT", "UTM-32").Transform(x, y));
    const QColor half = Draw(view).pixelColor(view.ToPixel(x, y).toPoint());
    EXPECT_NEAR(half.red(), (255 + 236) / 2, 3);
    EXPECT_NEAR(half.green(), 236 / 2, 3);
}

TEST_F(Backgrounds, LayersAreKeptPerSetupInOrderAndABadFileIsRefused) {
    CZoMapBackgrounds& layers = CZoMapBackgrounds::Instance();
    QSignalSpy changed(&layers, &CZoMapBackgrounds::changed);
    QString error;
    EXPECT_FALSE(layers.Add(dir.filePath("none.tif"), "UTM-32", &error));
    EXPECT_TRUE(error.contains("does not exist")) << error.toStdString();
    EXPECT_TRUE(layers.Layers().empty());
    const QString second = dir.filePath("second.tif");
    ASSERT_TRUE(rastertest::WriteQuadrants(second.toStdString()));
    ASSERT_TRUE(layers.Add(file, "UTM-32", &error));
    ASSERT_TRUE(layers.Add(second, "UTM-32", &error));
    layers.SetOpacity(1, 0.25);
    layers.Move(1, -1);
    EXPECT_EQ(changed.size(), 4);
    ASSERT_EQ(layers.Layers().size(), 2u);
    EXPECT_EQ(layers.Layers()[0].file, second);
    EXPECT_DOUBLE_EQ(layers.Layers()[0].opacity, 0.25);

    // Another setup has none; the first gets its own back, in order.
    layers.SetSetup(dir.filePath("b.setup"));
    EXPECT_TRUE(layers.Layers().empty());
    layers.SetSetup(dir.filePath("a.setup"));
    ASSERT_EQ(layers.Layers().size(), 2u);
    EXPECT_EQ(layers.Layers()[0].file, second);
    EXPECT_EQ(layers.Layers()[1].file, file);
    EXPECT_DOUBLE_EQ(layers.Layers()[0].opacity, 0.25);
    // Saved under a new name, the setup keeps them.
    layers.SetupSavedAs(dir.filePath("c.setup"));
    layers.SetSetup(dir.filePath("c.setup"));
    EXPECT_EQ(layers.Layers().size(), 2u);
    layers.Remove(0);
    layers.SetSetup(dir.filePath("c.setup"));
    ASSERT_EQ(layers.Layers().size(), 1u);
    EXPECT_EQ(layers.Layers()[0].file, file);
    // A file gone since is left off the map with its reason.
    ASSERT_TRUE(QFile::remove(file));
    layers.SetPictureSide(512); // another picture size: read again
    QStringList errors;
    EXPECT_TRUE(layers.Pictures("UTM-32", &errors).empty());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("quadrants.tif")) << errors[0].toStdString();
    layers.SetPictureSide(4096);
}

// A checkerboard of single 10 m cells in UTM zone 32, 512 cells a side from (500000,
// 5900000): red where column and row add up to an even number, blue where odd.
bool WriteCheckerboard(const std::string& path) {
    GDALDriverH driver = GDALGetDriverByName("GTiff");
    const int n = 512;
    GDALDatasetH ds =
        driver ? GDALCreate(driver, path.c_str(), n, n, 3, GDT_Byte, nullptr) : nullptr;
    if (!ds)
        return false;
    double transform[6] = {500000, 10, 0, 5900000 + 10 * n, 0, -10};
    GDALSetGeoTransform(ds, transform);
    OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
    OSRImportFromEPSG(srs, 32632);
    GDALSetSpatialRef(ds, srs);
    OSRDestroySpatialReference(srs);
    bool ok = true;
    for (int band = 0; band < 3; ++band) {
        std::vector<unsigned char> cells(static_cast<size_t>(n) * n);
        for (int row = 0; row < n; ++row)
            for (int col = 0; col < n; ++col)
                cells[static_cast<size_t>(row) * n + col] =
                    (row + col) % 2 ? (band == 2 ? 255 : 0) : (band == 0 ? 255 : 0);
        ok = ok && GDALRasterIO(GDALGetRasterBand(ds, band + 1), GF_Write, 0, 0, n, n, cells.data(),
                                n, n, GDT_Byte, 0, 0) == CE_None;
    }
    GDALClose(ds);
    return ok;
}

TEST_F(Backgrounds, ZoomedInPastItsPictureTheMapShowsTheFilesOwnCells) {
    const QString board = dir.filePath("board.tif");
    ASSERT_TRUE(WriteCheckerboard(board.toStdString()));
    CZoMapBackgrounds& layers = CZoMapBackgrounds::Instance();
    layers.SetPictureSide(64); // a cell in eight: all of one colour
    QString error;
    ASSERT_TRUE(layers.Add(board, "UTM-32", &error)) << error.toStdString();
    CZoMapView view;
    view.resize(600, 400);
    view.SetProjection("UTM-32");
    view.SetBackgrounds(layers.Pictures("UTM-32"));
    ASSERT_EQ(view.Backgrounds().size(), 1u);
    EXPECT_DOUBLE_EQ(view.Backgrounds()[0].cell, 10);
    // The middles of cell (200, 300) from the top left, and of its right-hand neighbour.
    const double x = 500000 + 10 * 200 + 5, y = 5900000 + 10 * (512 - 300) - 5;
    const QRgb odd = qRgb(0, 0, 255), even = qRgb(255, 0, 0);
    view.SetViewRect(QRectF(x - 150, y - 100, 300, 200));
    const QImage enlarged = Draw(view);
    EXPECT_EQ(enlarged.pixel(view.ToPixel(x, y).toPoint()),
              enlarged.pixel(view.ToPixel(x + 10, y).toPoint()));
    QTRY_COMPARE(Draw(view).pixel(view.ToPixel(x + 10, y).toPoint()), odd);
    const QImage fine = Draw(view);
    EXPECT_EQ(fine.pixel(view.ToPixel(x, y).toPoint()), even);
    EXPECT_EQ(fine.pixel(view.ToPixel(x + 10, y + 10).toPoint()), even);
    // Zoomed out again, the picture of the whole raster as before.
    view.SetViewRect(view.Backgrounds()[0].world);
    EXPECT_EQ(Draw(view), [&] {
        CZoMapView plain;
        plain.resize(600, 400);
        plain.SetProjection("UTM-32");
        plain.SetBackgrounds(layers.Pictures("UTM-32"));
        plain.SetViewRect(plain.Backgrounds()[0].world);
        return Draw(plain);
    }());
    layers.SetPictureSide(4096);
}

} // namespace
