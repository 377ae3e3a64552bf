// Figures of the map: each format written offscreen at the size asked for, whatever the
// window's size, with the labels, the legend, the scale bar and a north arrow; the view on
// screen is left as it was.
#include "mesh/MeshReader.h"
#include "map/ZoMapFigure.h"
#include "map/ZoMapView.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

struct Figure : ::testing::Test {
    void SetUp() override {
        static const MeshReadResult r = ReadMeshFile(MUD_SOURCE_DIR "/examples/estuary.2dm");
        ASSERT_TRUE(r.mesh) << r.error;
        // A small window: the figure's size is its own.
        view.resize(420, 300);
        view.SetMesh(r.mesh);
        view.FitToMesh();
        const int lines = view.AddOverlay("Open boundaries", Qt::red);
        const MeshBoundary& sea = r.mesh->boundaries[0];
        std::vector<double> x, y;
        for (int n : sea.nodes)
            x.push_back(r.mesh->x[n]), y.push_back(r.mesh->y[n]);
        ASSERT_TRUE(view.AddPolyline(lines, 1, "Sea boundary", x, y, "UTM-32"));
        const int points = view.AddOverlay("Sources", QColor(230, 120, 0));
        ASSERT_TRUE(view.AddPoint(points, 1, "Cuxhaven harbour", 8.72, 53.87, "LONG/LAT"));
    }
    CZoMapView view;
};

TEST_F(Figure, EachFormatIsWrittenAtItsSizeWithTheLabels) {
    const QRectF before = view.ViewRect();
    ZoMapFigureOptions options;
    options.size = QSize(1500, 1000);
    options.dpi = 200;
    QString error;

    const QByteArray png = ZoMapFigureBytes(view, "png", options, &error);
    ASSERT_FALSE(png.isEmpty()) << error.toStdString();
    const QImage image = QImage::fromData(png, "PNG");
    ASSERT_EQ(image.size(), options.size);
    EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 200, 1);
    // The mesh's colours, and the legend, scale bar and arrow drawn for the figure.
    int water = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4) {
            const QColor c = image.pixelColor(x, y);
            water += c.blue() > c.red() + 40;
        }
    EXPECT_GT(water, 2000);
    EXPECT_FALSE(view.NorthArrowRect().isNull());
    EXPECT_FALSE(view.LegendRect().intersects(view.NorthArrowRect()));
    EXPECT_FALSE(view.ScaleBarRect().intersects(view.NorthArrowRect()));
    EXPECT_FALSE(view.ScaleBarText().isEmpty());
    EXPECT_TRUE(view.LabelTexts().contains("Sea boundary"));
    EXPECT_TRUE(view.LabelTexts().contains("Cuxhaven harbour"));
    // The window's view is untouched.
    EXPECT_EQ(view.ViewRect(), before);

    const QByteArray svg = ZoMapFigureBytes(view, "svg", options, &error);
    ASSERT_FALSE(svg.isEmpty()) << error.toStdString();
    QXmlStreamReader xml(svg);
    QStringList texts;
    int polygons = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("text"))
            texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        else if (xml.isStartElement() && (xml.name() == QLatin1String("polygon") || xml.name() == QLatin1String("path")))
            ++polygons;
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(texts.contains("Sea boundary"));
    EXPECT_TRUE(texts.contains("Cuxhaven harbour"));
    EXPECT_TRUE(texts.contains("N"));
    EXPECT_TRUE(texts.contains("Bed level"));
    // The mesh as shapes, not a picture.
    EXPECT_GT(polygons, static_cast<int>(view.Mesh()->ElementCount()));

    const QByteArray pdf = ZoMapFigureBytes(view, "pdf", options, &error);
    ASSERT_FALSE(pdf.isEmpty()) << error.toStdString();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    // 1500 x 1000 pixels at 200 dpi: 540 x 360 points.
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 540.000000 360.000000]"));
}

TEST_F(Figure, SizesAndFormatsOutsideTheRangeAreRefused) {
    EXPECT_EQ(ZoMapFigureFormat("a/b.SVG"), "svg");
    EXPECT_EQ(ZoMapFigureFormat("b.jpg"), "");
    QString error;
    ZoMapFigureOptions options;
    options.size = QSize(10, 500);
    EXPECT_TRUE(ZoMapFigureBytes(view, "png", options, &error).isEmpty());
    EXPECT_TRUE(error.contains("16")) << error.toStdString();
    options.size = QSize(20000, 20000);
    EXPECT_FALSE(ZoMapFigureProblem(options).isEmpty());
    options.size = QSize(300, 200);
    EXPECT_TRUE(ZoMapFigureBytes(view, "jpg", options, &error).isEmpty());
    // A folder in the way is not replaced.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("map.png"));
    EXPECT_FALSE(ZoWriteMapFigure(view, dir.filePath("map.png"), options, &error));
    EXPECT_TRUE(ZoWriteMapFigure(view, dir.filePath("small.png"), options, &error)) << error.toStdString();
    EXPECT_EQ(QImage(dir.filePath("small.png")).size(), QSize(300, 200));
}

} // namespace
