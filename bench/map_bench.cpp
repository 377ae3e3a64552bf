// Frame times of the map on a mesh of a million elements, at full extent and zoomed in,
// each frame after a pan (or a zoom step) so that no frame merely repeats the one before;
// then the same with a background map of 20,000 x 20,000 cells beneath (a GeoTIFF with
// overviews, made once in the temporary folder), and the first frame with it. A newly set
// mesh: its first frame, the frames while the user moves it before the image of the whole
// mesh is ready, and how long that image takes.
#include "MeshGenerator.h"
#include "mesh/MeshReader.h"
#include "map/ZoMapBackgrounds.h"
#include "map/ZoMapView.h"

#include <gdal.h>
#include <ogr_srs_api.h>

#include <QDir>
#include <QFile>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

MeshPtr Mesh() {
    static const MeshPtr mesh = Read2dm(GridMesh2dm(1000000), "bench.2dm").mesh;
    return mesh;
}

// A raster over the mesh's extent (in UTM-32, as the generated mesh), written once.
QString BackgroundFile() {
    static const QString file = [] {
        const QString path = QDir::temp().filePath("mud-map-bench-20000.tif");
        if (QFile::exists(path))
            return path;
        GDALAllRegister();
        const int n = 20000, strip = 500;
        const MeshExtent& e = Mesh()->Extent();
        const char* options[] = {"TILED=YES", "COMPRESS=DEFLATE", "BIGTIFF=YES", nullptr};
        const std::string tmp = (path + ".part").toStdString();
        GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), tmp.c_str(), n, n, 3, GDT_Byte,
                                     const_cast<char**>(options));
        double transform[6] = {e.xMin, (e.xMax - e.xMin) / n, 0, e.yMax, 0, -(e.yMax - e.yMin) / n};
        GDALSetGeoTransform(ds, transform);
        OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
        OSRImportFromEPSG(srs, 32632);
        GDALSetSpatialRef(ds, srs);
        OSRDestroySpatialReference(srs);
        std::vector<unsigned char> cells(static_cast<size_t>(n) * strip);
        bool ok = ds != nullptr;
        for (int band = 1; band <= 3 && ok; ++band)
            for (int row = 0; row < n; row += strip) {
                for (int r = 0; r < strip; ++r)
                    for (int c = 0; c < n; ++c)
                        cells[static_cast<size_t>(r) * n + c] =
                            static_cast<unsigned char>(((row + r) / 64 + c / 64 * band) % 2 ? 200 : 40 * band);
                ok = ok && GDALRasterIO(GDALGetRasterBand(ds, band), GF_Write, 0, row, n, strip, cells.data(), n,
                                        strip, GDT_Byte, 0, 0) == CE_None;
            }
        int levels[] = {2, 4, 8, 16, 32, 64};
        ok = ok && GDALBuildOverviews(ds, "AVERAGE", 6, levels, 0, nullptr, nullptr, nullptr) == CE_None;
        if (ds)
            GDALClose(ds);
        // A file that could not be made is refused when it is added.
        return ok && QFile::rename(QString::fromStdString(tmp), path) ? path : QString::fromStdString(tmp);
    }();
    return file;
}

const char* DrawName(const CZoMapView& view) {
    const char* modes[] = {"none", "overview", "raster", "elements", "coarse"};
    return modes[static_cast<int>(view.LastMeshDraw())];
}

// One frame drawn first, then a frame per pan (3 px either way) or zoom (by 1.1 and back).
void TimeMoves(benchmark::State& state, CZoMapView& view, bool zooming) {
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter first(&image);
        view.Render(first);
    }
    const QPointF middle(view.width() / 2.0, view.height() / 2.0);
    int step = 0;
    for (auto _ : state) {
        if (zooming)
            view.ZoomBy((step++ % 2) ? 1 / 1.1 : 1.1, middle);
        else
            view.PanBy(QPointF((step++ % 2) ? 3 : -3, 0));
        QPainter p(&image);
        view.Render(p);
    }
    state.SetLabel(DrawName(view));
}

// zoom: the share of the mesh's width in view; zooming: each frame after a zoom step in or
// out about the middle, instead of a pan.
void Frame(benchmark::State& state, double zoom, bool background = false, bool zooming = false) {
    CZoMapView view;
    view.resize(1200, 800);
    view.SetMesh(Mesh());
    if (background) {
        CZoMapBackgrounds& layers = CZoMapBackgrounds::Instance();
        if (layers.Layers().empty()) {
            QString error;
            if (!layers.Add(BackgroundFile(), "UTM-32", &error))
                state.SkipWithError(error.toStdString().c_str());
        }
        view.SetBackgrounds(layers.Pictures("UTM-32"));
    }
    view.FitToMesh();
    const MeshExtent& e = Mesh()->Extent();
    const double w = (e.xMax - e.xMin) * zoom;
    view.SetViewRect(
        QRectF(e.xMin + (e.xMax - e.xMin) * 0.4, e.yMin + (e.yMax - e.yMin) * 0.4, w, w * 2 / 3));
    const int overlay = view.AddOverlay("Points", Qt::red);
    for (int i = 0; i < 50; ++i)
        view.AddPoint(overlay, i + 1, QString("P%1").arg(i), e.xMin + i * 100, e.yMin + i * 100,
                      "UTM-32");
    view.WaitForMeshPicture();
    TimeMoves(state, view, zooming);
}

void FullExtent(benchmark::State& s) {
    Frame(s, 1.0);
}
void QuarterWidth(benchmark::State& s) {
    Frame(s, 0.25);
}
void CloseZoom(benchmark::State& s) {
    Frame(s, 0.02);
}
void ZoomAtFullExtent(benchmark::State& s) {
    Frame(s, 1.0, false, true);
}
void ZoomAtQuarterWidth(benchmark::State& s) {
    Frame(s, 0.25, false, true);
}
BENCHMARK(FullExtent)->Unit(benchmark::kMillisecond);
BENCHMARK(QuarterWidth)->Unit(benchmark::kMillisecond);
BENCHMARK(CloseZoom)->Unit(benchmark::kMillisecond);
BENCHMARK(ZoomAtFullExtent)->Unit(benchmark::kMillisecond);
BENCHMARK(ZoomAtQuarterWidth)->Unit(benchmark::kMillisecond);

void FullExtentOverBackground(benchmark::State& s) {
    Frame(s, 1.0, true);
}
void QuarterWidthOverBackground(benchmark::State& s) {
    Frame(s, 0.25, true);
}
void CloseZoomOverBackground(benchmark::State& s) {
    Frame(s, 0.02, true);
}
BENCHMARK(FullExtentOverBackground)->Unit(benchmark::kMillisecond);
BENCHMARK(QuarterWidthOverBackground)->Unit(benchmark::kMillisecond);
BENCHMARK(CloseZoomOverBackground)->Unit(benchmark::kMillisecond);

// Reading the raster into the map's picture, and the first frame with it.
void FirstFrameWithABackground(benchmark::State& state) {
    const QString file = BackgroundFile();
    for (auto _ : state) {
        CZoMapBackgrounds& layers = CZoMapBackgrounds::Instance();
        layers.SetSetup(QString());
        layers.SetPictureSide(4096); // forgets the pictures made before
        QString error;
        if (!layers.Add(file, "UTM-32", &error))
            state.SkipWithError(error.toStdString().c_str());
        CZoMapView view;
        view.resize(1200, 800);
        view.SetMesh(Mesh());
        view.SetBackgrounds(layers.Pictures("UTM-32"));
        view.FitToMesh();
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        view.Render(p);
        state.PauseTiming();
        view.WaitForMeshPicture();
        state.ResumeTiming();
    }
}
BENCHMARK(FirstFrameWithABackground)->Unit(benchmark::kMillisecond)->Iterations(3);

// The mesh set, the view fitted to it and drawn, as when a setup is opened; the image of the
// whole mesh is then awaited outside the time measured, so that it does not run beside the
// next round.
void FirstFrameOnANewMesh(benchmark::State& state) {
    Mesh(); // read before the time runs
    for (auto _ : state) {
        CZoMapView view;
        view.resize(1200, 800);
        view.SetMesh(Mesh());
        view.FitToMesh();
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        view.Render(p);
        state.PauseTiming();
        state.SetLabel(DrawName(view));
        view.WaitForMeshPicture();
        state.ResumeTiming();
    }
}
BENCHMARK(FirstFrameOnANewMesh)->Unit(benchmark::kMillisecond)->Iterations(5);

// From setting the mesh until a frame draws the image of the whole mesh (made on another
// thread, so in wall time).
void FullImageOnANewMesh(benchmark::State& state) {
    Mesh(); // read before the time runs
    for (auto _ : state) {
        CZoMapView view;
        view.resize(1200, 800);
        view.SetMesh(Mesh());
        view.FitToMesh();
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        view.Render(p);
        view.WaitForMeshPicture();
        view.Render(p);
        state.SetLabel(DrawName(view));
    }
}
BENCHMARK(FullImageOnANewMesh)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Frames while the user pans or zooms a newly set mesh, before its whole image is ready.
void MovingANewMesh(benchmark::State& state, bool zooming) {
    CZoMapView view;
    view.resize(1200, 800);
    view.SetMesh(Mesh());
    view.FitToMesh();
    TimeMoves(state, view, zooming);
    view.WaitForMeshPicture();
}
void PanANewMesh(benchmark::State& s) {
    MovingANewMesh(s, false);
}
void ZoomANewMesh(benchmark::State& s) {
    MovingANewMesh(s, true);
}
BENCHMARK(PanANewMesh)->Unit(benchmark::kMillisecond);
BENCHMARK(ZoomANewMesh)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
