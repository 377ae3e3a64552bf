/*
 * A Qt widget that draws a mesh coloured by bed level, raster backgrounds, overlay features with
 * labels, and decorations (legend, scale bar and, in figures, a north arrow). The view is a centre
 * and a scale in world units per pixel. For the mesh, DrawMesh chooses between element polygons, a
 * whole-mesh overview image, a coarse sample while a background job builds that overview, and a
 * frame-sized raster, depending on the count of elements in view and the zoom. RenderFigure sets a
 * figure size and device scale, fits or reshapes the view, renders, and restores the window's
 * view. Mouse events pan, zoom and pick features.
 */
#include "ZoMapView.h"

#include "gis/RasterLayer.h"
#include "mesh/MeshIndex.h"
#include "mesh/MeshRaster.h"
#include "plot/ScaleBar.h"
#include "projection/ZoMapProjection.h"

#include <QContextMenuEvent>
#include <QFutureWatcher>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// More elements than this in view are drawn in software into an image.
constexpr size_t kElementLimit = 12000;
// Figures draw up to this many elements as polygons (vector files stay of a usable size).
constexpr size_t kFigureElementLimit = 300000;
// The long side of the image of the whole mesh.
constexpr int kOverviewSize = 2048;
// Meshes larger than this have the image of the whole mesh (and the elements' colours) made
// off the GUI thread: on a million elements it takes several times a frame's budget.
constexpr size_t kBackgroundPictureAbove = 250000;
// The coarse image meanwhile: pixels of about three elements' width, one element in four
// sampled (a few times faster, and no holes where the mesh is even).
constexpr double kCoarsePixelElements = 3;
constexpr int kCoarseStride = 4;

// The long side of the extent spans kOverviewSize pixels: a 50 km by 20 km mesh gives 50000 /
// 2048, about 24.4 m per pixel. The 1e-9 floor keeps a mesh of one point from dividing by zero.
double OverviewPixel(const MeshExtent& e) {
    return std::max({e.xMax - e.xMin, e.yMax - e.yMin, 1e-9}) / kOverviewSize;
}

// An image of the whole mesh with square pixels, its top left corner at the extent's.
QImage WholeMeshImage(const MeshExtent& e, double pixel) {
    const double w = std::max(e.xMax - e.xMin, 1e-9), h = std::max(e.yMax - e.yMin, 1e-9);
    // Sides are rounded up, so the image covers the whole extent: the 50 km by 20 km mesh gives
    // 2048 by 820 pixels.
    QImage image(std::max(1, static_cast<int>(std::ceil(w / pixel))),
                 std::max(1, static_cast<int>(std::ceil(h / pixel))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

RasterView WholeMeshView(const MeshExtent& e, const QImage& image, double pixel) {
    // The image's origin is its top left, world (xMin, yMax), because world y grows upwards and
    // image rows grow downwards.
    return {e.xMin, e.yMax, pixel, image.width(), image.height()};
}

double SegmentDistance(QPointF p, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double len2 = QPointF::dotProduct(d, d);
    // t is the projection of p onto the segment, clamped to its ends; a segment of zero length
    // measures the distance to a.
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / len2, 0.0, 1.0) : 0.0;
    const QPointF q = a + t * d - p;
    return std::hypot(q.x(), q.y());
}
} // namespace

CZoMapView::CZoMapView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setMinimumSize(200, 150);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::StrongFocus);
}

struct CZoMapView::PictureJob {
    struct Result {
        std::vector<uint32_t> colours;
        QImage image;
    };
    QFutureWatcher<Result> watcher;
    // Set once the result has been taken, so the finished signal and WaitForMeshPicture cannot
    // both take it.
    bool taken = false;
};

// The part of a background read at a finer resolution than its picture, and the read in
// progress (one at a time: a view that moves on asks again when it is done).
struct CZoMapView::BackgroundDetail {
    QImage image;
    QRectF world;
    double pixel = 0;
    QFutureWatcher<gis::RasterPicture> watcher;
    QRectF asked; // the window being read
    double askedPixel = 0;
};

// A job still running when the view goes holds the mesh and the index itself; its result is
// dropped.
CZoMapView::~CZoMapView() = default;

void CZoMapView::SetMesh(MeshPtr mesh) {
    // The same mesh keeps every cache and the view as they are.
    if (mesh == m_mesh)
        return;
    const bool first = !m_mesh;
    m_mesh = std::move(mesh);
    // Dropping the job drops only its watcher; the running task holds its own references to the
    // mesh and the index.
    m_job.reset();
    m_index.reset();
    m_colours.clear();
    m_overview = QImage();
    m_raster = QImage();
    m_coarse = QImage();
    if (m_mesh && m_mesh->ElementCount() > 0) {
        m_index = std::make_shared<const CMeshIndex>(*m_mesh);
        // Above 250,000 elements both the colours and the overview are made in the background;
        // smaller meshes get colours now and the overview on first need in DrawMesh.
        if (m_mesh->ElementCount() > kBackgroundPictureAbove)
            StartMeshPicture();
        else
            m_colours = ElementColours(*m_mesh);
    }
    // Only the first mesh, with no view rect waiting, fits the view to itself; later meshes keep
    // the view the user has.
    if (first && m_pending.isNull())
        m_fitPending = true;
    // Before the widget has a width, resizeEvent does the fit that is pending.
    if (m_fitPending && width() > 0)
        FitToMesh();
    update();
}

void CZoMapView::StartMeshPicture() {
    m_job = std::make_unique<PictureJob>();
    connect(&m_job->watcher, &QFutureWatcherBase::finished, this, &CZoMapView::TakeMeshPicture);
    // The task captures the mesh and the index by shared pointer, so they outlive a later SetMesh
    // or the view itself.
    m_job->watcher.setFuture(QtConcurrent::run([mesh = m_mesh, index = m_index] {
        PictureJob::Result r;
        r.colours = ElementColours(*mesh);
        const double pixel = OverviewPixel(mesh->Extent());
        r.image = WholeMeshImage(mesh->Extent(), pixel);
        RasteriseMesh(*index, r.colours, WholeMeshView(mesh->Extent(), r.image, pixel),
                      reinterpret_cast<uint32_t*>(r.image.bits()));
        return r;
    }));
}

void CZoMapView::TakeMeshPicture() {
    if (!m_job || m_job->taken)
        return;
    m_job->taken = true;
    PictureJob::Result r = m_job->watcher.future().takeResult();
    // Colours already made on the GUI thread by EnsureColours for this mesh are kept.
    if (m_colours.empty())
        m_colours = std::move(r.colours);
    m_overview = std::move(r.image);
    m_overviewPixel = OverviewPixel(m_mesh->Extent());
    // The coarse sample is no longer needed once the full overview exists.
    m_coarse = QImage();
    update();
}

bool CZoMapView::MeshPictureReady() const {
    return !m_job || m_job->taken;
}

void CZoMapView::WaitForMeshPicture() {
    // Blocks until the background job ends and takes its result, so the caller gets the full
    // overview instead of the coarse sample.
    if (MeshPictureReady())
        return;
    m_job->watcher.waitForFinished();
    TakeMeshPicture();
}

void CZoMapView::EnsureColours() {
    if (m_colours.empty() && m_mesh)
        m_colours = ElementColours(*m_mesh);
}

void CZoMapView::SetMessage(const QString& message) {
    m_message = message;
    update();
}

int CZoMapView::AddOverlay(const QString& name, const QColor& colour) {
    CZoMapOverlay o;
    o.name = name;
    o.colour = colour;
    m_overlays.push_back(std::move(o));
    update();
    return OverlayCount() - 1;
}

void CZoMapView::RemoveOverlays() {
    m_overlays.clear();
    update();
}

bool CZoMapView::AddFeature(int overlay, CZoMapFeature::Kind kind, int number, const QString& name,
                            std::vector<double> x, std::vector<double> y,
                            const std::string& projection) {
    // The overlay must exist, and x and y must hold the same, non-zero count of points.
    if (overlay < 0 || overlay >= OverlayCount() || x.empty() || x.size() != y.size())
        return false;
    // Features come by the thousand in one projection: a transform made for each was most
    // of the time a page over 10,000 sources took to show them again.
    if (!m_transform || m_transformFrom != projection || m_transformTo != m_projection) {
        m_transform = std::make_shared<const CZoMapProjection>(projection, m_projection);
        m_transformFrom = projection;
        m_transformTo = m_projection;
    }
    // x and y are the function's own copies, transformed in place into the map's projection.
    if (!m_transform->IsValid() || !m_transform->Transform(x, y))
        return false;
    CZoMapFeature f;
    f.kind = kind;
    f.number = number;
    f.name = name;
    f.points.reserve(static_cast<qsizetype>(x.size()));
    for (size_t i = 0; i < x.size(); ++i)
        f.points << QPointF(x[i], y[i]);
    Overlay(overlay).features.push_back(std::move(f));
    update();
    return true;
}

bool CZoMapView::AddPoint(int overlay, int number, const QString& name, double x, double y,
                          const std::string& projection) {
    return AddFeature(overlay, CZoMapFeature::kPoint, number, name, {x}, {y}, projection);
}

bool CZoMapView::AddPolyline(int overlay, int number, const QString& name,
                             const std::vector<double>& x, const std::vector<double>& y,
                             const std::string& projection) {
    return x.size() >= 2 &&
           AddFeature(overlay, CZoMapFeature::kPolyline, number, name, x, y, projection);
}

bool CZoMapView::AddPolygon(int overlay, int number, const QString& name,
                            const std::vector<double>& x, const std::vector<double>& y,
                            const std::string& projection) {
    return x.size() >= 3 &&
           AddFeature(overlay, CZoMapFeature::kPolygon, number, name, x, y, projection);
}

std::vector<CZoMapHit> CZoMapView::HitTest(QPointF pixel, double tolerance) const {
    std::vector<CZoMapHit> hits;
    // Overlays are scanned from the last added to the first, so the first hit belongs to the
    // last-added overlay.
    for (int o = OverlayCount() - 1; o >= 0; --o) {
        const CZoMapOverlay& layer = Overlay(o);
        if (!layer.visible)
            continue;
        for (size_t i = 0; i < layer.features.size(); ++i) {
            const CZoMapFeature& f = layer.features[i];
            QPolygonF px;
            for (const QPointF& w : f.points)
                px << ToPixel(w.x(), w.y());
            bool hit = false;
            if (f.kind == CZoMapFeature::kPoint) {
                const QPointF d = px[0] - pixel;
                // A point is hit within the tolerance plus half its marker: with a marker of 8 and
                // a tolerance of 4, within 8 pixels of its centre.
                hit = std::hypot(d.x(), d.y()) <= tolerance + layer.pointSize / 2;
            } else {
                // A polygon is hit inside its area, or otherwise near its edges, since the loop
                // below runs only while there is no hit yet.
                if (f.kind == CZoMapFeature::kPolygon)
                    hit = px.containsPoint(pixel, Qt::OddEvenFill);
                const int n = static_cast<int>(px.size());
                // A polygon has a closing edge back to its first point, hence n segments and the
                // wrap by % n; a polyline has n - 1.
                const int segments = f.kind == CZoMapFeature::kPolygon ? n : n - 1;
                for (int s = 0; s < segments && !hit; ++s)
                    hit = SegmentDistance(pixel, px[s], px[(s + 1) % n]) <=
                          tolerance + layer.lineWidth / 2;
            }
            if (hit)
                hits.push_back({o, static_cast<int>(i)});
        }
    }
    return hits;
}

const CZoMapFeature& CZoMapView::Feature(const CZoMapHit& hit) const {
    return Overlay(hit.overlay).features.at(static_cast<size_t>(hit.feature));
}

void CZoMapView::SelectFeature(int overlay, int number) {
    // Choosing the number already selected does nothing; the drawing code treats 0 as no
    // selection.
    if (overlay < 0 || overlay >= OverlayCount() || Overlay(overlay).selected == number)
        return;
    Overlay(overlay).selected = number;
    update();
}

// --- view ------------------------------------------------------------------------------

QRectF CZoMapView::FullExtent() const {
    // A mesh with nodes defines the extent. Without one, the extent is the union of all features'
    // bounds, which is null when there are no features.
    if (m_mesh && m_mesh->NodeCount() > 0) {
        const MeshExtent& e = m_mesh->Extent();
        return QRectF(QPointF(e.xMin, e.yMin), QPointF(e.xMax, e.yMax));
    }
    QRectF r;
    for (const CZoMapOverlay& o : m_overlays)
        for (const CZoMapFeature& f : o.features) {
            const QRectF b = f.points.boundingRect();
            r = r.isNull() ? b : r.united(b);
        }
    return r;
}

QRectF CZoMapView::ViewRect() const {
    // Before any scale exists, the rect waiting to be applied stands for the view.
    if (m_scale <= 0)
        return m_pending;
    const double w = FrameWidth() * m_scale, h = FrameHeight() * m_scale;
    return QRectF(m_centre.x() - w / 2, m_centre.y() - h / 2, w, h);
}

void CZoMapView::SetViewRect(const QRectF& rect) {
    // An unusable rect means fit to the mesh, now if the frame has a size, or later otherwise.
    if (rect.isNull() || !rect.isValid() || !std::isfinite(rect.width()) ||
        !std::isfinite(rect.height())) {
        m_pending = QRectF();
        m_fitPending = true;
        if (FrameWidth() > 0 && FrameHeight() > 0)
            FitToMesh();
        return;
    }
    m_fitPending = false;
    m_fitted = false;
    // Without a frame size, or while hidden, the rect is kept in m_pending for resizeEvent; a
    // hidden widget with a size also applies it now.
    if (FrameWidth() <= 0 || FrameHeight() <= 0 || !isVisible()) {
        m_pending = rect;
        if (FrameWidth() <= 0 || FrameHeight() <= 0)
            return;
    }
    m_centre = rect.center();
    // The larger ratio makes the whole rect fit: 1000 by 500 world units in a 500 by 500 frame
    // gives max(2, 1), that is 2 units per pixel.
    m_scale = std::max(rect.width() / std::max(1, FrameWidth()), rect.height() / std::max(1, FrameHeight()));
    // Catches a scale of zero and NaN alike.
    if (!(m_scale > 0))
        m_scale = 1;
    ViewChanged();
}

void CZoMapView::FitToMesh() {
    m_fitPending = false;
    m_fitted = true;
    FitInto(FullExtent());
    ViewChanged();
}

// The extent with a margin in the free part of the frame, with the decorations where they
// leave the larger free part.
void CZoMapView::FitInto(const QRectF& extent) {
    QRectF r = extent;
    if (r.isNull()) {
        m_centre = {0, 0};
        m_scale = 1;
        return;
    }
    // A margin of 4% of the larger side and at least one unit: a 10,000 m wide mesh gets 400 m on
    // every side.
    const double margin = std::max(std::max(r.width(), r.height()) * 0.04, 1.0);
    r.adjust(-margin, -margin, margin, margin);
    double best = 0;
    // Both layouts are tried, decorations along the bottom and in a column at the right; the one
    // giving the smaller scale (the larger mesh) wins, and layouts whose free part is under 40
    // pixels either way are skipped.
    for (bool right : {false, true}) {
        const Decorations d = Layout(right);
        if (d.free.width() < 40 || d.free.height() < 40)
            continue;
        const double scale = std::max(r.width() / d.free.width(), r.height() / d.free.height());
        if (best > 0 && scale >= best)
            continue;
        best = scale;
        m_decorRight = right;
        // The extent's middle at the free part's middle.
        const QPointF middle = QRectF(d.free).center();
        // Shifts the centre so that the extent's middle lands at the free part's middle; the y
        // term has the opposite sign because pixel y grows downwards.
        m_centre = {r.center().x() - (middle.x() - FrameWidth() / 2.0) * scale,
                    r.center().y() + (middle.y() - FrameHeight() / 2.0) * scale};
    }
    if (best > 0) {
        m_scale = best;
        return;
    }
    // Neither layout leaves room, so the extent is centred in the whole frame.
    m_decorRight = false;
    m_centre = r.center();
    m_scale = std::max(r.width() / std::max(1, FrameWidth()), r.height() / std::max(1, FrameHeight()));
}

QSize CZoMapView::LegendSize() const {
    if (!m_mesh || m_mesh->NodeCount() == 0)
        return {};
    const MeshExtent& e = m_mesh->Extent();
    const bool levels = m_mesh->HasBedLevel(), noData = m_mesh->MissingBedLevelCount() > 0;
    const QFontMetrics fm(MapFont());
    // The bar is at most 100 pixels and at most a third of the frame's height, and it is absent
    // without bed levels.
    const int barH = levels ? std::min(100, FrameHeight() / 3) : 0, barW = 12;
    const int noDataH = noData ? fm.height() + 4 : 0;
    const int textW = std::max({fm.horizontalAdvance(QString::number(e.zMax, 'f', 1) + " m"),
                                fm.horizontalAdvance(QString::number(e.zMin, 'f', 1) + " m"),
                                fm.horizontalAdvance(tr("Bed level")), fm.horizontalAdvance(tr("no data"))});
    // Layout places the legend box from this size, so it must match what DrawLegend draws in the
    // box.
    return {textW + barW + 20, barH + noDataH + fm.height() + 18};
}

CZoMapView::Decorations CZoMapView::Layout(bool right) const {
    constexpr int kEdge = 8, kGap = 6;
    const QFontMetrics fm(MapFont());
    const int w = FrameWidth(), h = FrameHeight();
    const QSize legend = LegendSize();
    // A scale bar only in frames at least 120 pixels wide, and never narrower than the text "5000
    // km".
    const QSize scale = w >= 120 ? QSize(std::max(std::min(120, w / 4), fm.horizontalAdvance("5000 km")) + 12,
                                         fm.height() + 16)
                                 : QSize();
    // The north arrow exists only while a figure is being drawn.
    const QSize arrow = m_figureSize.isValid() ? QSize(std::max(30, fm.horizontalAdvance("N") + 8), 44 + fm.height())
                                               : QSize();
    Decorations d;
    if (!right) {
        // Scale bar and arrow at the bottom left, legend at the bottom right.
        int x = kEdge;
        if (!scale.isEmpty()) {
            d.scale = QRect(QPoint(x, h - kEdge - scale.height()), scale);
            x += scale.width() + kGap;
        }
        if (!arrow.isEmpty())
            d.arrow = QRect(QPoint(x, h - kEdge - arrow.height()), arrow);
        if (!legend.isEmpty())
            d.legend = QRect(QPoint(w - kEdge - legend.width(), h - kEdge - legend.height()), legend);
        // The free part ends above the tallest of the bottom decorations.
        const int band = std::max({legend.height(), scale.height(), arrow.height()});
        d.free = QRect(0, 0, w, band > 0 ? h - band - kEdge - kGap : h);
        return d;
    }
    // A column at the right: the arrow at the top, the scale bar above the legend.
    const int column = std::max({legend.width(), scale.width(), arrow.width()});
    int y = h - kEdge;
    if (!legend.isEmpty()) {
        d.legend = QRect(QPoint(w - kEdge - legend.width(), y - legend.height()), legend);
        y -= legend.height() + kGap;
    }
    if (!scale.isEmpty())
        d.scale = QRect(QPoint(w - kEdge - scale.width(), y - scale.height()), scale);
    if (!arrow.isEmpty())
        d.arrow = QRect(QPoint(w - kEdge - arrow.width(), kEdge), arrow);
    // In the right-column layout the free part is the frame minus the widest decoration.
    d.free = QRect(0, 0, column > 0 ? w - column - kEdge - kGap : w, h);
    // A null free part has no width, so FitInto skips this layout.
    if (!d.arrow.isNull() && !d.scale.isNull() && d.arrow.bottom() + kGap > d.scale.top())
        d.free = QRect(); // no room for the column
    return d;
}

QPointF CZoMapView::ToPixel(double x, double y) const {
    const double s = m_scale > 0 ? m_scale : 1;
    // For a centre (1000, 2000), a scale of 10 and an 800 by 600 frame, world (1500, 2000) lands
    // on pixel (450, 300); y is flipped.
    return {FrameWidth() / 2.0 + (x - m_centre.x()) / s, FrameHeight() / 2.0 - (y - m_centre.y()) / s};
}

QPointF CZoMapView::ToWorld(QPointF p) const {
    const double s = m_scale > 0 ? m_scale : 1;
    return {m_centre.x() + (p.x() - FrameWidth() / 2.0) * s,
            m_centre.y() - (p.y() - FrameHeight() / 2.0) * s};
}

void CZoMapView::ZoomBy(double factor, QPointF around) {
    if (!(factor > 0) || m_scale <= 0)
        return;
    // The world point under the cursor is kept there: after the scale changes, the centre moves by
    // however far that point drifted.
    const QPointF before = ToWorld(around);
    // Not beyond a millimetre a pixel nor a thousand times the extent.
    const QRectF full = FullExtent();
    // With a 50 km extent in a 1000 pixel wide frame, zooming out stops at 50,000 units per pixel.
    const double most = std::max({full.width(), full.height(), 1.0}) * 1000 / std::max(1, FrameWidth());
    m_scale = std::clamp(m_scale / factor, 1e-3, most);
    m_fitted = false;
    const QPointF after = ToWorld(around);
    m_centre += before - after;
    ViewChanged();
}

void CZoMapView::PanBy(QPointF pixels) {
    // Dragging right moves the world along with the cursor, so the centre moves left; y has the
    // opposite sign because pixel y grows downwards.
    m_centre += QPointF(-pixels.x() * m_scale, pixels.y() * m_scale);
    m_fitted = false;
    ViewChanged();
}

void CZoMapView::ViewChanged() {
    update();
    emit viewChanged(ViewRect());
}

int CZoMapView::ElementAt(QPointF pixel) const {
    if (!m_index)
        return -1;
    const QPointF w = ToWorld(pixel);
    return m_index->ElementAt(w.x(), w.y());
}

// --- drawing ---------------------------------------------------------------------------

void CZoMapView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Render(p);
}

void CZoMapView::Render(QPainter& p) {
    // The calls below run in drawing order, from the fill upwards, so labels and the message lie
    // on top of everything else.
    p.setFont(MapFont());
    p.fillRect(FrameRect(), QColor(236, 236, 232));
    DrawBackgrounds(p);
    DrawMesh(p);
    DrawOverlays(p);
    const Decorations d = Layout(m_decorRight);
    // Faint while the cursor is over them, so that what lies beneath can be seen and clicked.
    p.save();
    if (m_decorHover && !m_figureSize.isValid())
        p.setOpacity(0.25);
    DrawLegend(p, d.legend);
    // The rects are kept for DrawLabels to avoid and for the hover test in mouseMoveEvent.
    m_scaleRect = DrawScaleBar(p, d.scale);
    m_arrowRect = d.arrow;
    if (!d.arrow.isNull())
        DrawNorthArrow(p);
    p.restore();
    DrawLabels(p);
    if (!m_message.isEmpty()) {
        p.setPen(QColor(90, 90, 90));
        p.drawText(FrameRect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap,
                   m_message);
    }
}

void CZoMapView::DrawMesh(QPainter& p) {
    m_lastDraw = MeshDraw::kNone;
    if (!m_index || m_scale <= 0)
        return;
    const QRectF view = ViewRect();
    const size_t inView = m_index->CountIn(view.left(), view.top(), view.right(), view.bottom());
    const bool figure = m_figureSize.isValid();
    // Figures draw up to 300,000 elements as polygons; the screen draws up to 12,000.
    if (inView <= (figure ? kFigureElementLimit : kElementLimit)) {
        EnsureColours();
        DrawElements(p, view);
        m_lastDraw = MeshDraw::kElements;
        return;
    }
    if (figure) {
        // At the device's resolution, into an image of its own: the view's caches stay.
        EnsureColours();
        // At the device's resolution: a 1400 logical pixel frame at a scale of about 2.143 becomes
        // a 3000 pixel image, drawn back into the logical frame.
        const int iw = std::max(1, static_cast<int>(std::ceil(FrameWidth() * m_figureScale)));
        const int ih = std::max(1, static_cast<int>(std::ceil(FrameHeight() * m_figureScale)));
        QImage image(iw, ih, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        RasteriseMesh(*m_index, m_colours, {view.left(), view.bottom(), m_scale / m_figureScale, iw, ih},
                      reinterpret_cast<uint32_t*>(image.bits()));
        p.drawImage(QRectF(0, 0, iw / m_figureScale, ih / m_figureScale), image);
        m_lastDraw = MeshDraw::kRaster;
        return;
    }
    const MeshExtent& e = m_mesh->Extent();
    // Zoomed out to about the overview's own pixel size or beyond, the whole-mesh image is fine
    // enough.
    if (m_scale >= OverviewPixel(e) * 0.9) {
        const QImage* image = &m_overview;
        double pixel = m_overviewPixel;
        m_lastDraw = MeshDraw::kOverview;
        // While the background job runs: a sample of one element in four. A million elements over
        // 50 km by 20 km average about 31.6 m, so a coarse pixel is max(24.4, 94.9), about 95 m.
        if (m_overview.isNull() && !MeshPictureReady()) {
            if (m_coarse.isNull()) {
                const double area =
                    std::max(e.xMax - e.xMin, 1e-9) * std::max(e.yMax - e.yMin, 1e-9);
                const double element =
                    std::sqrt(area / static_cast<double>(m_mesh->ElementCount()));
                m_coarsePixel = std::max(OverviewPixel(e), kCoarsePixelElements * element);
                m_coarse = WholeMeshImage(e, m_coarsePixel);
                RasteriseMeshSample(*m_index, WholeMeshView(e, m_coarse, m_coarsePixel),
                                    kCoarseStride, reinterpret_cast<uint32_t*>(m_coarse.bits()));
            }
            image = &m_coarse;
            pixel = m_coarsePixel;
            m_lastDraw = MeshDraw::kCoarse;
        } else if (m_overview.isNull()) {
            m_overviewPixel = pixel = OverviewPixel(e);
            m_overview = WholeMeshImage(e, m_overviewPixel);
            RasteriseMesh(*m_index, m_colours, WholeMeshView(e, m_overview, m_overviewPixel),
                          reinterpret_cast<uint32_t*>(m_overview.bits()));
        }
        // Only the part of the image in view, scaled without smoothing.
        const QRectF world = QRectF(QPointF(e.xMin, e.yMax - image->height() * pixel),
                                    QPointF(e.xMin + image->width() * pixel, e.yMax));
        const QRectF shown = world.intersected(view);
        if (!shown.isEmpty()) {
            // In image pixels, with rows counted down from the extent's top.
            const QRectF source((shown.left() - e.xMin) / pixel, (e.yMax - shown.bottom()) / pixel,
                                shown.width() / pixel, shown.height() / pixel);
            const QRectF target(ToPixel(shown.left(), shown.bottom()),
                                ToPixel(shown.right(), shown.top()));
            p.drawImage(target, *image, source);
        }
        return;
    }
    // The frame raster is reused only while the frame size, scale and centre stay the same; any
    // pan or zoom makes it again.
    if (m_raster.size() != Frame() || m_rasterScale != m_scale || m_rasterCentre != m_centre) {
        EnsureColours();
        m_raster = QImage(Frame(), QImage::Format_ARGB32_Premultiplied);
        m_raster.fill(Qt::transparent);
        RasteriseMesh(*m_index, m_colours, {view.left(), view.bottom(), m_scale, FrameWidth(), FrameHeight()},
                      reinterpret_cast<uint32_t*>(m_raster.bits()));
        m_rasterScale = m_scale;
        m_rasterCentre = m_centre;
    }
    p.drawImage(0, 0, m_raster);
    m_lastDraw = MeshDraw::kRaster;
}

void CZoMapView::DrawElements(QPainter& p, const QRectF& view) {
    const CMesh& m = *m_mesh;
    size_t count = 0;
    double size = 0;
    // Outlines only where elements are large enough to show them.
    m_index->ForEach(view.left(), view.top(), view.right(), view.bottom(), [&](int e) {
        // The first 64 elements' first edges (their x plus y lengths) give an average element
        // size.
        if (count++ < 64) {
            const CMesh::Element& el = m.elements[static_cast<size_t>(e)];
            size += std::abs(m.x[static_cast<size_t>(el[1])] - m.x[static_cast<size_t>(el[0])]) +
                    std::abs(m.y[static_cast<size_t>(el[1])] - m.y[static_cast<size_t>(el[0])]);
        }
    });
    // Outlines are shown when that average exceeds 8 pixels: 200 m at 10 m per pixel is 20 pixels.
    const bool outlines = count > 0 && size / std::min<size_t>(count, 64) / m_scale > 8;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // A width of 0 is a cosmetic pen, one device pixel whatever the transform.
    QPen edge(QColor(60, 60, 60, 110), 0);
    m_index->ForEach(view.left(), view.top(), view.right(), view.bottom(), [&](int e) {
        const CMesh::Element& el = m.elements[static_cast<size_t>(e)];
        const int n = CMesh::Corners(el);
        QPointF pts[4];
        for (int i = 0; i < n; ++i)
            pts[i] = ToPixel(m.x[static_cast<size_t>(el[i])], m.y[static_cast<size_t>(el[i])]);
        const QColor c = QColor::fromRgba(m_colours[static_cast<size_t>(e)]);
        p.setBrush(c);
        // Without outlines the edge takes the element's own colour, so no outline shows.
        p.setPen(outlines ? edge : QPen(c, 0));
        p.drawPolygon(pts, n);
    });
    p.restore();
}

void CZoMapView::DrawLegend(QPainter& p, QRect box) {
    m_legendRect = QRect();
    if (!m_mesh || m_mesh->NodeCount() == 0 || box.isNull())
        return;
    const MeshExtent& e = m_mesh->Extent();
    const bool levels = m_mesh->HasBedLevel(), noData = m_mesh->MissingBedLevelCount() > 0;
    const QFontMetrics fm = p.fontMetrics();
    const int barH = levels ? std::min(100, FrameHeight() / 3) : 0, barW = 12;
    const QString top = QString::number(e.zMax, 'f', 1) + " m",
                  bottom = QString::number(e.zMin, 'f', 1) + " m", none = tr("no data");
    const QString title = tr("Bed level");
    m_legendRect = box;
    p.save();
    p.setPen(QColor(0, 0, 0, 60));
    p.setBrush(QColor(255, 255, 255, 210));
    p.drawRect(box);
    p.setPen(Qt::black);
    p.drawText(box.left() + 6, box.top() + fm.ascent() + 4, title);
    const int x = box.left() + 6, y0 = box.top() + fm.height() + 10;
    if (levels) {
        for (int i = 0; i < barH; ++i) {
            // Row 0 is zMax at the top and the last row zMin; max(1, barH - 1) keeps a bar of one
            // row from dividing by zero.
            const double z = e.zMax - (e.zMax - e.zMin) * i / std::max(1, barH - 1);
            p.fillRect(x, y0 + i, barW, 1, QColor::fromRgba(BedLevelColour(z, e.zMin, e.zMax)));
        }
        p.drawText(x + barW + 4, y0 + fm.ascent() / 2 + 2, top);
        p.drawText(x + barW + 4, y0 + barH, bottom);
    }
    if (noData) {
        const int y = y0 + barH + (levels ? 4 : 0);
        p.fillRect(x, y, barW, fm.height() - 2, QColor::fromRgba(kNoBedLevelColour));
        p.drawText(x + barW + 4, y + fm.ascent() - 1, none);
    }
    p.restore();
}

void CZoMapView::DrawOverlays(QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const CZoMapOverlay& o : m_overlays) {
        if (!o.visible)
            continue;
        for (const CZoMapFeature& f : o.features) {
            // A figure shows the features, not the choice in a list.
            const bool selected = o.selected != 0 && f.number == o.selected && !m_figureSize.isValid();
            QPolygonF px;
            for (const QPointF& w : f.points)
                px << ToPixel(w.x(), w.y());
            // Features whose pixel bounds miss the frame, widened by 50 pixels, are skipped.
            if (!QRectF(FrameRect())
                     .adjusted(-50, -50, 50, 50)
                     .intersects(px.boundingRect().adjusted(-1, -1, 1, 1)))
                continue;
            const double width = o.lineWidth + (selected ? 3 : 0);
            // The gold highlight is drawn first and 4 pixels wider, so it shows as a rim around
            // the feature drawn over it.
            if (selected) {
                p.setPen(QPen(QColor(255, 215, 0), width + 4, Qt::SolidLine, Qt::RoundCap,
                              Qt::RoundJoin));
                p.setBrush(Qt::NoBrush);
                if (f.kind == CZoMapFeature::kPoint)
                    p.drawEllipse(px[0], o.pointSize / 2 + 4, o.pointSize / 2 + 4);
                else if (f.kind == CZoMapFeature::kPolygon)
                    p.drawPolygon(px);
                else
                    p.drawPolyline(px);
            }
            p.setPen(QPen(o.colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            switch (f.kind) {
            case CZoMapFeature::kPoint:
                // Point markers use a white outline in place of the pen set just above.
                p.setPen(QPen(Qt::white, 1.5));
                p.setBrush(o.colour);
                p.drawEllipse(px[0], o.pointSize / 2, o.pointSize / 2);
                break;
            case CZoMapFeature::kPolyline:
                p.setBrush(Qt::NoBrush);
                p.drawPolyline(px);
                break;
            case CZoMapFeature::kPolygon: {
                QColor fill = o.colour;
                // Polygons are filled at an alpha of 60 out of 255, so what lies beneath shows
                // through.
                fill.setAlpha(60);
                p.setBrush(fill);
                p.drawPolygon(px);
                break;
            }
            }
        }
    }
    p.restore();
}

QRect CZoMapView::DrawScaleBar(QPainter& p, QRect room) {
    m_scaleText.clear();
    if (m_scale <= 0 || room.isNull())
        return {};
    // The geographical flag and the centre's y are passed along so a scale in degrees can be
    // turned into a length.
    const plot::ScaleBar bar =
        plot::ScaleBarOf(m_scale, CZoMapProjection::IsGeographical(m_projection), m_centre.y(), FrameWidth());
    if (bar.pixels <= 0)
        return {};
    m_scaleText = bar.text;
    // In the column at the right the bar keeps to the right edge.
    return plot::DrawScaleBar(p, bar, room, m_decorRight);
}

// Labels go beside their feature where they collide with nothing drawn before them (the
// point markers, the legend, the scale bar, other labels): the highlighted features' first,
// then layer by layer; one that finds no free place is left out, so crowded labels thin out
// instead of covering each other.
void CZoMapView::DrawLabels(QPainter& p) {
    m_labelRects.clear();
    m_labelTexts.clear();
    const QFontMetricsF fm(p.fontMetrics());
    const QRectF area = QRectF(FrameRect()).adjusted(2, 2, -2, -2);
    std::vector<QRectF> blocked;
    // The decorations placed in this frame's Render block labels.
    for (const QRect& r : {m_legendRect, m_scaleRect, m_arrowRect})
        if (!r.isNull())
            blocked.push_back(r);
    for (const CZoMapOverlay& o : m_overlays) {
        if (!o.visible)
            continue;
        const double half = o.pointSize / 2 + 1;
        // All point markers are blocked before any label is placed, so no label covers a marker of
        // another layer.
        for (const CZoMapFeature& f : o.features)
            if (f.kind == CZoMapFeature::kPoint && !f.points.isEmpty()) {
                const QPointF at = ToPixel(f.points[0].x(), f.points[0].y());
                if (area.contains(at))
                    blocked.emplace_back(at - QPointF(half, half), QSizeF(2 * half, 2 * half));
            }
    }
    auto place = [&](const CZoMapOverlay& o, const CZoMapFeature& f) {
        if (f.points.isEmpty())
            return;
        // A polyline is labelled at its middle vertex; points and polygons are labelled at their
        // first point.
        const QPointF w = f.kind == CZoMapFeature::kPolyline ? f.points[f.points.size() / 2] : f.points[0];
        const QPointF at = ToPixel(w.x(), w.y());
        if (!area.contains(at))
            return;
        const QSizeF size(fm.horizontalAdvance(f.name) + 4, fm.height());
        const double gap = o.pointSize / 2 + 4;
        // Six places are tried in order: above right, above left, below right, below left, centred
        // above, centred below. The first inside the area and clear of every blocked rect wins.
        const QPointF corners[] = {at + QPointF(gap, -size.height()),
                                   at + QPointF(-gap - size.width(), -size.height()),
                                   at + QPointF(gap, 2),
                                   at + QPointF(-gap - size.width(), 2),
                                   at + QPointF(-size.width() / 2, -gap - size.height()),
                                   at + QPointF(-size.width() / 2, gap)};
        for (const QPointF& corner : corners) {
            const QRectF r(corner, size);
            if (!area.contains(r) ||
                std::any_of(blocked.begin(), blocked.end(), [&](const QRectF& b) { return b.intersects(r); }))
                continue;
            blocked.push_back(r);
            m_labelRects.push_back(r);
            m_labelTexts << f.name;
            // A light halo keeps the text readable over the mesh.
            p.setPen(QColor(255, 255, 255, 200));
            for (const QPointF& d : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
                p.drawText(r.translated(d), Qt::AlignCenter, f.name);
            p.setPen(QColor(20, 20, 20));
            p.drawText(r, Qt::AlignCenter, f.name);
            return;
        }
    };
    p.save();
    // Two passes: the selected features' labels first, so they take places before any others.
    for (bool selected : {true, false})
        for (const CZoMapOverlay& o : m_overlays) {
            if (!o.visible || !o.labels)
                continue;
            for (const CZoMapFeature& f : o.features)
                if (!f.name.isEmpty() && (o.selected != 0 && f.number == o.selected) == selected)
                    place(o, f);
        }
    p.restore();
}

// Points to true north: grid north turned by the projection's convergence in the middle of
// the view.
void CZoMapView::DrawNorthArrow(QPainter& p) {
    const QRectF box = m_arrowRect;
    double angle = 0;
    if (!CZoMapProjection::IsGeographical(m_projection)) {
        // The convergence is measured by taking the centre to longitude and latitude, stepping
        // 0.01 degree north (capped at 89.9) and taking that step back into the map's projection.
        const CZoMapProjection toGeo(m_projection, "LONG/LAT"), back("LONG/LAT", m_projection);
        double x = m_centre.x(), y = m_centre.y();
        if (toGeo.IsValid() && back.IsValid() && toGeo.Transform(x, y)) {
            double nx = x, ny = std::min(y + 0.01, 89.9);
            if (back.Transform(nx, ny))
                angle = std::atan2(nx - m_centre.x(), ny - m_centre.y()) * 180 / std::numbers::pi;
        }
    }
    const QFontMetricsF fm(p.fontMetrics());
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QColor(0, 0, 0, 60));
    p.setBrush(QColor(255, 255, 255, 210));
    p.drawRect(box);
    p.setPen(Qt::black);
    p.drawText(QRectF(box.left(), box.top() + 2, box.width(), fm.height()), Qt::AlignCenter, "N");
    // The arrow is drawn around a point 18 pixels below the "N", which leaves room for its tip.
    p.translate(box.center().x(), box.top() + fm.height() + 4 + 18);
    p.rotate(angle);
    const QPointF tip(0, -18), left(-8, 14), right(8, 14), notch(0, 6);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygonF({tip, notch, left}));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({tip, right, notch}));
    p.restore();
}

void CZoMapView::SetBackgrounds(std::vector<CZoMapBackground> backgrounds) {
    m_backgrounds = std::move(backgrounds);
    m_details.clear(); // reads still running are dropped with their watchers
    // One detail slot per background, at the same index.
    for (size_t i = 0; i < m_backgrounds.size(); ++i) {
        m_details.push_back(std::make_unique<BackgroundDetail>());
        BackgroundDetail* d = m_details.back().get();
        // The connection ends when the watcher is destroyed along with its detail, so a slot
        // cleared above never receives a late result.
        connect(&d->watcher, &QFutureWatcherBase::finished, this, [this, d] {
            const gis::RasterPicture r = d->watcher.result();
            // Cleared before the result is checked, so a failed read also lets the next paint ask
            // again.
            d->asked = QRectF();
            if (r.width <= 0 || r.argb.empty())
                return; // the file cannot be read (any more): the picture stays enlarged
            d->image = QImage(reinterpret_cast<const uchar*>(r.argb.data()), r.width, r.height,
                              r.width * 4, QImage::Format_ARGB32_Premultiplied)
                           .copy();
            d->world = QRectF(QPointF(r.xMin, r.yMin), QPointF(r.xMax, r.yMax));
            d->pixel = d->askedPixel;
            update();
        });
    }
    update();
}

void CZoMapView::ReadBackgroundDetail(size_t index, const QRectF& view, double pixel) {
    BackgroundDetail& d = *m_details[index];
    const CZoMapBackground& b = m_backgrounds[index];
    // A margin around the view, so that a short pan needs no new read.
    QRectF window =
        view.adjusted(-view.width() / 4, -view.height() / 4, view.width() / 4, view.height() / 4)
            .intersected(b.world);
    if (window.isEmpty())
        return;
    // The read is at most 4096 pixels on its longer side, however far the view has zoomed in.
    pixel = std::max(pixel, std::max(window.width(), window.height()) / 4096);
    gis::RasterWindow w{window.left(),
                        window.top(),
                        window.right(),
                        window.bottom(),
                        std::max(1, static_cast<int>(std::ceil(window.width() / pixel))),
                        std::max(1, static_cast<int>(std::ceil(window.height() / pixel)))};
    d.asked = window;
    d.askedPixel = pixel;
    // Only DrawBackgrounds calls this, and only while nothing has been asked, so one read at a
    // time runs per background.
    d.watcher.setFuture(
        QtConcurrent::run([file = b.file.toStdString(), projection = m_projection, w] {
            gis::RasterPicture r;
            std::string error;
            if (!gis::ReadRasterWindow(file, projection, w, r, &error))
                r = gis::RasterPicture();
            return r;
        }));
}

namespace {
// Draws the part of an image of a world rectangle that lies in view.
template <class ToPixel>
void DrawWorldImage(QPainter& p, const QImage& image, const QRectF& world, const QRectF& view,
                    ToPixel&& toPixel) {
    const QRectF shown = world.intersected(view);
    if (shown.isEmpty() || image.isNull())
        return;
    // The x and y pixel sizes are taken separately, so an image need not have square pixels.
    const double px = world.width() / image.width(), py = world.height() / image.height();
    const QRectF source((shown.left() - world.left()) / px, (world.bottom() - shown.bottom()) / py,
                        shown.width() / px, shown.height() / py);
    const QRectF target(toPixel(shown.left(), shown.bottom()), toPixel(shown.right(), shown.top()));
    p.drawImage(target, image, source);
}
} // namespace

// Only the part of each picture in view is scaled, so a frame costs the same at any zoom.
void CZoMapView::DrawBackgrounds(QPainter& p) {
    if (m_scale <= 0)
        return;
    const QRectF view = ViewRect();
    const auto toPixel = [this](double x, double y) { return ToPixel(x, y); };
    p.save();
    // Smoothed in figures; on screen pictures are scaled without smoothing.
    p.setRenderHint(QPainter::SmoothPixmapTransform, m_figureSize.isValid());
    for (size_t i = 0; i < m_backgrounds.size(); ++i) {
        const CZoMapBackground& b = m_backgrounds[i];
        if (!b.visible || b.image.isNull() || b.world.isEmpty())
            continue;
        p.setOpacity(std::clamp(b.opacity, 0.0, 1.0));
        DrawWorldImage(p, b.image, b.world, view, toPixel);
        // Closer than the picture's pixels: the file's own cells, read for the view.
        const double picturePixel = b.world.width() / b.image.width();
        // Never finer than the file's own cells.
        const double wanted = std::max(m_scale, b.cell);
        // A finer read happens only when the file and its cell size are known and the wanted pixel
        // is at least 1.5 times finer than the picture's. With a 30 m picture pixel, 5 m cells and
        // 10 m per pixel, 10 is at most 20, so a read is made.
        if (b.file.isEmpty() || !(b.cell > 0) || wanted > picturePixel / 1.5 ||
            i >= m_details.size())
            continue;
        BackgroundDetail& d = *m_details[i];
        const QRectF needed = view.intersected(b.world);
        if (needed.isEmpty())
            continue;
        // What was read last, where it reaches, until the next read is done.
        if (!d.image.isNull() && d.pixel < picturePixel)
            DrawWorldImage(p, d.image, d.world, view, toPixel);
        // It fits when it covers the visible part and is at most 1.5 times coarser than wanted.
        const bool fits = !d.image.isNull() && d.world.contains(needed) && d.pixel <= wanted * 1.5;
        // Figures never start reads; they draw what is there.
        if (!fits && d.asked.isNull() && !m_figureSize.isValid())
            ReadBackgroundDetail(i, view, wanted);
    }
    p.restore();
}

QFont CZoMapView::MapFont() const {
    // Sized in pixels, so that a figure's device (a PDF at 300 dpi) draws it as the screen.
    QFont f = font();
    // At least 8 pixels.
    f.setPixelSize(std::max(8, QFontInfo(font()).pixelSize()));
    return f;
}

void CZoMapView::RenderFigure(QPainter& p, QSize logical, double deviceScale) {
    if (logical.isEmpty())
        return;
    const QRectF shown = ViewRect();
    // The window's view is saved here and restored after drawing.
    const QPointF centre = m_centre;
    const double scale = m_scale;
    const bool right = m_decorRight;
    m_figureSize = logical;
    m_figureScale = deviceScale > 0 ? deviceScale : 1;
    // A view fitted to the mesh, or one not yet set, is refitted to the full extent for the
    // figure.
    if (m_fitted || m_fitPending || scale <= 0 || shown.isEmpty()) {
        FitInto(FullExtent());
    } else {
        // The same part of the world, all of it, in the figure's shape.
        m_scale = std::max(shown.width() / logical.width(), shown.height() / logical.height());
    }
    p.save();
    p.setClipRect(FrameRect());
    Render(p);
    p.restore();
    // From here the window's own state comes back, so drawing a figure leaves the screen view
    // untouched.
    m_figureSize = QSize();
    m_figureScale = 1;
    m_centre = centre;
    m_scale = scale;
    m_decorRight = right;
}

// --- events ----------------------------------------------------------------------------

void CZoMapView::leaveEvent(QEvent*) {
    if (m_decorHover) {
        m_decorHover = false;
        update();
    }
}

void CZoMapView::resizeEvent(QResizeEvent*) {
    // A map fitted to the mesh stays fitted until the user moves it.
    if (m_fitPending || m_fitted) {
        FitToMesh();
    } else if (!m_pending.isNull()) {
        const QRectF r = m_pending;
        m_pending = QRectF();
        SetViewRect(r);
    } else if (m_scale > 0) {
        ViewChanged();
    }
}

void CZoMapView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    m_pressed = true;
    m_dragging = false;
    m_pressPos = m_lastPos = e->position().toPoint();
}

void CZoMapView::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (m_pressed) {
        // A move of more than 3 pixels (Manhattan) starts a drag, so a slightly shaky click still
        // selects.
        if ((pos - m_pressPos).manhattanLength() > 3)
            m_dragging = true;
        if (m_dragging) {
            PanBy(pos - m_lastPos);
            m_lastPos = pos;
        }
    }
    // The decorations fade only while no button is held over the legend or the scale bar.
    const bool over = !m_pressed && (m_legendRect.contains(pos) || m_scaleRect.contains(pos));
    if (over != m_decorHover) {
        m_decorHover = over;
        update();
    }
    const QPointF w = ToWorld(pos);
    emit cursorMoved(w.x(), w.y());
}

void CZoMapView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(e);
    m_pressed = false;
    if (m_dragging)
        return;
    const std::vector<CZoMapHit> hits = HitTest(e->position());
    // The first hit comes from the last-added overlay.
    if (!hits.empty())
        emit featureClicked(hits.front().overlay, Feature(hits.front()).number);
}

void CZoMapView::wheelEvent(QWheelEvent* e) {
    const int steps = e->angleDelta().y();
    if (steps == 0)
        return;
    // One wheel notch of 120 zooms by 1.0015^120, about 1.197; a negative delta zooms out by the
    // same factor.
    ZoomBy(std::pow(1.0015, steps), e->position());
    e->accept();
}

void CZoMapView::contextMenuEvent(QContextMenuEvent* e) {
    emit contextMenuRequested(e->globalPos(), e->pos());
    e->accept();
}
