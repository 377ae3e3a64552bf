/*
 * Colours a field of values on a grid or on a mesh, with a shared colour scale and legend.
 * CZoColourScale keeps the finite minimum and maximum, maps values along a hue ramp, and draws a
 * legend bar with ticks from NiceValueAxis. CZoFieldView paints square grid cells directly in
 * paintEvent. CZoMeshFieldView rasterises the mesh into a cached image, re-made by Render when
 * m_dirty is set or the map area changes size, and draws over it the user's polygons, which the
 * mouse and keys draw, select, reshape and delete, reported through signals. Zoom and pan change
 * m_pixel, the world units per pixel, and m_centre, which ToPixel and ToWorld use both ways.
 */
#include "ZoFieldView.h"

#include "ScaleBar.h"

#include "mesh/MeshIndex.h"
#include "mesh/MeshRaster.h"
#include "projection/ZoMapProjection.h"

#include <QLocale>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t kNoValue = 0xffc8c8c8u;

}  // namespace

// Non-finite values are ignored. With none finite the scale is empty and lo = hi = 0, which
// TickValues, Labels and Draw take as nothing to show.
void CZoColourScale::SetRange(const std::vector<double>& values) {
    m_empty = true;
    for (double v : values)
        if (std::isfinite(v)) {
            m_lo = m_empty ? v : std::min(m_lo, v);
            m_hi = m_empty ? v : std::max(m_hi, v);
            m_empty = false;
        }
    if (m_empty)
        m_lo = m_hi = 0;
}

QColor CZoColourScale::ColourOf(double v, const QColor& none) const {
    if (!std::isfinite(v))
        return none;
    // f is 0 at lo and 1 at hi, so the hue runs from 240 degrees at lo to 0 at hi; a range of one
    // value sits at f = 0.5. For example a value midway gets hue 120/360.
    const double f = m_hi > m_lo ? std::clamp((v - m_lo) / (m_hi - m_lo), 0.0, 1.0) : 0.5;
    return QColor::fromHsvF(static_cast<float>((1 - f) * 240.0 / 360.0), 0.85f, 0.95f);
}

// The gap is a label's height but at least a sixth of the bar. NiceValueAxis widens the range to
// multiples of its step, so ticks outside [lo, hi] are dropped. For example 3 to 41 on 240 pixels
// with a 20-pixel label gives 6 intervals and step 10, an axis of 0 to 50, and ticks 10, 20, 30
// and 40.
std::vector<double> CZoColourScale::TickValues(double barHeight, double labelHeight) const {
    if (m_empty)
        return {};
    if (!(m_hi > m_lo))
        return {m_lo};
    const plot::ValueTicks t = plot::NiceValueAxis(m_lo, m_hi, barHeight, std::max(labelHeight, barHeight / 6));
    std::vector<double> inside;
    for (double v : t.Values())
        if (v >= m_lo - t.step * 1e-9 && v <= m_hi + t.step * 1e-9)
            inside.push_back(v);
    return inside;
}

// The axis is rebuilt so the labels use its format. TickValues must get the same heights so the
// i-th label belongs to the i-th value, as Draw passes them; a single value prints in its shortest
// C-locale form.
QStringList CZoColourScale::Labels(double barHeight, double labelHeight) const {
    QStringList labels;
    if (!(m_hi > m_lo)) {
        if (!m_empty)
            labels << QLocale::c().toString(m_lo, 'g', QLocale::FloatingPointShortest);
        return labels;
    }
    const plot::ValueTicks t = plot::NiceValueAxis(m_lo, m_hi, barHeight, std::max(labelHeight, barHeight / 6));
    for (double v : TickValues(barHeight, labelHeight))
        labels << QString::fromStdString(t.Label(v));
    return labels;
}

// 20 for the bar, 6 before the labels, the widest label and a 12-pixel margin, with labels spaced
// at 1.4 lines as Draw spaces them.
int CZoColourScale::Width(const QFontMetrics& fm, double barHeight) const {
    int w = 0;
    for (const QString& l : Labels(barHeight, fm.height() * 1.4))
        w = std::max(w, fm.horizontalAdvance(l));
    return 20 + 6 + w + 12;
}

void CZoColourScale::Draw(QPainter& p, const QRect& area, const QColor& none) const {
    const QFontMetrics fm = p.fontMetrics();
    // At most 240 pixels, leaving a line for the half labels that overhang the top and bottom.
    const int height = std::min(area.height() - fm.height(), 240);
    if (m_empty || height < 20)
        return;
    const QRect bar(area.right() - Width(fm, height) + 4, area.top() + fm.height() / 2, 20, height);
    for (int y = 0; y < bar.height(); ++y) {
        // f runs from 1 on the top row to 0 on the bottom row, so hi is at the top.
        const double f = 1.0 - static_cast<double>(y) / std::max(1, bar.height() - 1);
        p.setPen(ColourOf(m_lo + (m_hi - m_lo) * f, none));
        p.drawLine(bar.left(), bar.top() + y, bar.right(), bar.top() + y);
    }
    p.setPen(QPalette().color(QPalette::Text));
    p.setBrush(Qt::NoBrush);
    p.drawRect(bar);
    const QStringList labels = Labels(height, fm.height() * 1.4);
    const std::vector<double> values = TickValues(height, fm.height() * 1.4);
    for (int i = 0; i < labels.size(); ++i) {
        const double v = values[static_cast<std::size_t>(i)];
        const int y = m_hi > m_lo ? static_cast<int>(std::lround(bar.bottom() - (v - m_lo) / (m_hi - m_lo) * bar.height()))
                                  : bar.center().y();
        p.drawLine(bar.right(), y, bar.right() + 3, y);
        p.drawText(QRect(bar.right() + 6, y - fm.height() / 2, area.right() - bar.right(), fm.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, labels[i]);
    }
}

CZoFieldView::CZoFieldView(QWidget* parent) : QWidget(parent) {}

// Columns and rows are kept at least 1 so paintEvent never divides by zero. Values run row by row
// from the bottom row, and any beyond columns * rows are not drawn.
void CZoFieldView::SetField(std::vector<double> values, std::int64_t columns, std::int64_t rows, QString title) {
    m_values = std::move(values);
    m_columns = std::max<std::int64_t>(columns, 1);
    m_rows = std::max<std::int64_t>(rows, 1);
    m_title = std::move(title);
    m_scale.SetRange(m_values);
    update();
}

QColor CZoFieldView::ColourOf(double v) const { return m_scale.ColourOf(v, palette().color(QPalette::Base)); }

// The same bar height paintEvent gives the legend: the widget's height less two lines and 16
// pixels, at most 240.
QStringList CZoFieldView::LegendLabels() const {
    return m_scale.Labels(std::min(height() - 2 * fontMetrics().height() - 16, 240), fontMetrics().height() * 1.4);
}

void CZoFieldView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm(font());
    if (m_values.empty()) {
        p.drawText(rect(), Qt::AlignCenter, tr("No values to show"));
        return;
    }
    const int top = fm.height() + 8;
    const QRect legend(0, top, width() - 8, height() - top - 8);
    // The legend is measured first; the field gets the room left beside it.
    const int legendWidth = m_scale.Width(fm, std::min(legend.height() - fm.height(), 240));
    const QRect room(8, top, width() - legendWidth - 24, height() - top - 8);
    if (room.width() < 20 || room.height() < 20)
        return;
    p.setPen(palette().color(QPalette::Text));
    p.drawText(QRect(8, 2, width() - 16, fm.height() + 4), Qt::AlignLeft | Qt::AlignVCenter, m_title);
    // Square cells; row 1 at the bottom as on a map.
    const double cell = std::min(static_cast<double>(room.width()) / static_cast<double>(m_columns),
                                 static_cast<double>(room.height()) / static_cast<double>(m_rows));
    const QRectF field(room.left(), room.top(), cell * static_cast<double>(m_columns),
                       cell * static_cast<double>(m_rows));
    // Cell edges only when cells are at least 6 pixels.
    const bool edges = cell >= 6;
    p.setPen(edges ? QPen(palette().color(QPalette::Mid), 0) : QPen(Qt::NoPen));
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        const auto c = static_cast<std::int64_t>(i) % m_columns;
        const auto r = static_cast<std::int64_t>(i) / m_columns;
        if (r >= m_rows)
            break;
        p.setBrush(ColourOf(m_values[i]));
        p.drawRect(QRectF(field.left() + cell * static_cast<double>(c),
                          field.bottom() - cell * static_cast<double>(r + 1), cell, cell));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(palette().color(QPalette::Text));
    p.drawRect(field);
    m_scale.Draw(p, legend, palette().color(QPalette::Base));
}

namespace {

// Fills the pixel centres inside a triangle (pixel coordinates) with the colour of the value
// interpolated between its corners.
void FillShaded(const double (&x)[3], const double (&y)[3], const double (&v)[3], const std::uint32_t* lut,
                double lo, double hi, int width, int height, std::uint32_t* buf) {
    // Twice the signed area, the denominator of the barycentric weights; zero means a flat
    // triangle, which is left unfilled.
    const double det = (y[1] - y[2]) * (x[0] - x[2]) + (x[2] - x[1]) * (y[0] - y[2]);
    if (det == 0)
        return;
    // Only pixels whose centres px + 0.5 fall inside the triangle's box, clipped to the image. For
    // example x from 2.3 to 5.1 gives columns 2 to 4, centres 2.5 to 4.5.
    const int x0 = std::max(0, static_cast<int>(std::ceil(std::min({x[0], x[1], x[2]}) - 0.5)));
    const int x1 = std::min(width - 1, static_cast<int>(std::floor(std::max({x[0], x[1], x[2]}) - 0.5)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(std::min({y[0], y[1], y[2]}) - 0.5)));
    const int y1 = std::min(height - 1, static_cast<int>(std::floor(std::max({y[0], y[1], y[2]}) - 0.5)));
    // A non-finite corner paints the whole triangle in the no-value colour.
    const bool missing = !std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2]);
    // Maps lo to hi onto lut indices 0 to 255; a flat range puts everything at lut[0].
    const double scale = hi > lo ? 255.0 / (hi - lo) : 0;
    // Slightly below zero, so a centre lying exactly on an edge shared by two triangles is filled
    // by them rather than by neither.
    constexpr double kEdge = -1e-9;
    for (int py = y0; py <= y1; ++py) {
        const double cy = py + 0.5;
        std::uint32_t* row = buf + static_cast<std::size_t>(py) * static_cast<std::size_t>(width);
        for (int px = x0; px <= x1; ++px) {
            const double cx = px + 0.5;
            const double a = ((y[1] - y[2]) * (cx - x[2]) + (x[2] - x[1]) * (cy - y[2])) / det;
            const double b = ((y[2] - y[0]) * (cx - x[2]) + (x[0] - x[2]) * (cy - y[2])) / det;
            const double c = 1 - a - b;
            if (a < kEdge || b < kEdge || c < kEdge)
                continue;
            if (missing) {
                row[px] = kNoValue;
                continue;
            }
            const double value = a * v[0] + b * v[1] + c * v[2];
            row[px] = lut[static_cast<int>(std::clamp((value - lo) * scale, 0.0, 255.0) + 0.5)];
        }
    }
}

}  // namespace

CZoMeshFieldView::CZoMeshFieldView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(200, 150);
    setCursor(Qt::OpenHandCursor);
    setFocusPolicy(Qt::ClickFocus);
    setToolTip(tr("Wheel: zoom; drag: move; double-click: the whole mesh; drag a polygon's corner to move it, "
                  "right-click or Delete removes it"));
}

CZoMeshFieldView::~CZoMeshFieldView() = default;

// A new mesh gets a new spatial index, built from *mesh before the pointer is moved, and a fitted
// view; the same mesh keeps the user's zoom.
void CZoMeshFieldView::SetMesh(MeshPtr mesh, std::string projection) {
    if (mesh != m_mesh) {
        m_index = mesh ? std::make_unique<CMeshIndex>(*mesh) : nullptr;
        m_mesh = std::move(mesh);
        m_fitted = true;
    }
    m_projection = std::move(projection);
    m_dirty = true;
    update();
}

// Element fields get their colours worked out once here; node fields are shaded in Render.
void CZoMeshFieldView::SetField(std::vector<double> values, bool onNodes, QString title) {
    m_values = std::move(values);
    m_onNodes = onNodes;
    m_title = std::move(title);
    m_scale.SetRange(m_values);
    m_elementColours.clear();
    if (!onNodes)
        for (double v : m_values)
            m_elementColours.push_back(std::isfinite(v) ? ColourOf(v).rgba() : kNoValue);
    m_dirty = true;
    update();
}

QColor CZoMeshFieldView::ColourOf(double v) const { return m_scale.ColourOf(v, QColor::fromRgba(kNoValue)); }

QStringList CZoMeshFieldView::LegendLabels() const {
    return m_scale.Labels(std::min(height() - 2 * fontMetrics().height() - 16, 240), fontMetrics().height() * 1.4);
}

// The map rectangle is recomputed on every call. The view is refitted only while m_fitted holds;
// zoom and pan clear it, so a resize keeps the user's view.
void CZoMeshFieldView::Fit() {
    const QFontMetrics fm(font());
    const int top = fm.height() + 8;
    const int legendWidth = m_scale.Width(fm, std::min(height() - top - 8 - fm.height(), 240));
    m_mapRect = QRect(8, top, std::max(1, width() - legendWidth - 24), std::max(1, height() - top - 8));
    if (!m_mesh || !m_fitted)
        return;
    const MeshExtent& e = m_mesh->Extent();
    const double w = std::max(e.xMax - e.xMin, 1e-9), h = std::max(e.yMax - e.yMin, 1e-9);
    // The larger of the horizontal and vertical units per pixel, so the whole extent fits, with 4%
    // to spare. For example 1000 by 500 in a 500 by 500 rectangle gives max(2, 1) * 1.04 = 2.08.
    m_pixel = std::max(w / m_mapRect.width(), h / m_mapRect.height()) * 1.04;
    m_centre = QPointF((e.xMin + e.xMax) / 2, (e.yMin + e.yMax) / 2);
}

QPointF CZoMeshFieldView::ToPixel(double x, double y) const {
    const QPointF mid = QRectF(m_mapRect).center();
    // World y grows upward and pixel y downward, hence the minus; ToWorld is the inverse.
    return {mid.x() + (x - m_centre.x()) / m_pixel, mid.y() - (y - m_centre.y()) / m_pixel};
}

// Keeps the world point under around fixed: it is found before and after m_pixel changes, and the
// centre is shifted by the difference. A factor above 1 zooms in.
void CZoMeshFieldView::ZoomBy(double factor, QPointF around) {
    if (!(factor > 0) || m_pixel <= 0)
        return;
    const QPointF mid = QRectF(m_mapRect).center();
    const QPointF before(m_centre.x() + (around.x() - mid.x()) * m_pixel, m_centre.y() - (around.y() - mid.y()) * m_pixel);
    m_pixel /= factor;
    const QPointF after(m_centre.x() + (around.x() - mid.x()) * m_pixel, m_centre.y() - (around.y() - mid.y()) * m_pixel);
    m_centre += before - after;
    m_fitted = false;
    m_dirty = true;
    update();
}

void CZoMeshFieldView::PanBy(QPointF pixels) {
    // Dragging right moves the map right, so the centre moves left; y has the opposite sign
    // because pixel y is flipped.
    m_centre += QPointF(-pixels.x() * m_pixel, pixels.y() * m_pixel);
    m_fitted = false;
    m_dirty = true;
    update();
}

void CZoMeshFieldView::FitToMesh() {
    m_fitted = true;
    m_dirty = true;
    Fit();
    update();
}

void CZoMeshFieldView::resizeEvent(QResizeEvent*) {
    m_dirty = true;
    Fit();
}

// The field into an image of the map's size: only the elements in view are visited.
void CZoMeshFieldView::Render() {
    // Fit runs first so the image takes the current map size; the transparent fill leaves every
    // pixel not yet painted at 0, which the sub-pixel step below tests.
    m_dirty = false;
    Fit();
    m_image = QImage(m_mapRect.size(), QImage::Format_ARGB32_Premultiplied);
    m_image.fill(Qt::transparent);
    // A field whose count matches neither the mesh's nodes nor its elements leaves the image
    // empty.
    const bool fits = m_mesh && m_pixel > 0 &&
                      m_values.size() == (m_onNodes ? m_mesh->NodeCount() : m_mesh->ElementCount());
    if (!fits)
        return;
    RasterView v;
    v.pixel = m_pixel;
    v.width = m_image.width();
    v.height = m_image.height();
    // World coordinates of the image's left and top edges.
    v.xLeft = m_centre.x() - v.width / 2.0 * m_pixel;
    v.yTop = m_centre.y() + v.height / 2.0 * m_pixel;
    auto* buf = reinterpret_cast<std::uint32_t*>(m_image.bits());
    if (!m_onNodes) {
        RasteriseMesh(*m_index, m_elementColours, v, buf);
        return;
    }
    std::uint32_t lut[256];
    for (int i = 0; i < 256; ++i)
        lut[i] = ColourOf(Minimum() + (Maximum() - Minimum()) * i / 255.0).rgba();
    const CMesh& m = *m_mesh;
    const double inv = 1 / v.pixel;
    const double xRight = v.xLeft + v.width * v.pixel, yBottom = v.yTop - v.height * v.pixel;
    // Only elements in the view's world box are visited.
    m_index->ForEach(v.xLeft, yBottom, xRight, v.yTop, [&](int e) {
        const CMesh::Element& el = m.elements[static_cast<std::size_t>(e)];
        const int n = CMesh::Corners(el);
        double px[4], py[4], pv[4], sx = 0, sy = 0, sv = 0;
        for (int i = 0; i < n; ++i) {
            const auto node = static_cast<std::size_t>(el[i]);
            px[i] = (m.x[node] - v.xLeft) * inv;
            py[i] = (v.yTop - m.y[node]) * inv;
            pv[i] = m_values[node];
            sx += px[i], sy += py[i], sv += pv[i];
        }
        // A four-cornered element is shaded as triangles 0-1-2 and 0-2-3.
        FillShaded({px[0], px[1], px[2]}, {py[0], py[1], py[2]}, {pv[0], pv[1], pv[2]}, lut, Minimum(), Maximum(),
                   v.width, v.height, buf);
        if (n == 4)
            FillShaded({px[0], px[2], px[3]}, {py[0], py[2], py[3]}, {pv[0], pv[2], pv[3]}, lut, Minimum(),
                       Maximum(), v.width, v.height, buf);
        // An element smaller than a pixel still shows.
        const double cx = std::floor(sx / n), cy = std::floor(sy / n);
        if (cx >= 0 && cx < v.width && cy >= 0 && cy < v.height) {
            std::uint32_t& pixel = buf[static_cast<std::size_t>(cy) * static_cast<std::size_t>(v.width) +
                                       static_cast<std::size_t>(cx)];
            if (pixel == 0)
                pixel = std::isfinite(sv) ? ColourOf(sv / n).rgba() : kNoValue;
        }
    });
}

void CZoMeshFieldView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm(font());
    if (!m_mesh || m_values.empty()) {
        p.drawText(rect(), Qt::AlignCenter, tr("No values to show"));
        return;
    }
    // The image is re-made only when something changed or the map area resized.
    if (m_dirty || m_image.size() != m_mapRect.size())
        Render();
    p.setPen(palette().color(QPalette::Text));
    p.drawText(QRect(8, 2, width() - 16, fm.height() + 4), Qt::AlignLeft | Qt::AlignVCenter, m_title);
    p.save();
    p.setClipRect(m_mapRect);
    p.drawImage(m_mapRect.topLeft(), m_image);
    p.restore();
    p.setPen(palette().color(QPalette::Mid));
    // Shrunk by one so the border lies inside the map rectangle.
    p.drawRect(m_mapRect.adjusted(0, 0, -1, -1));
    DrawPolygons(p);
    DrawScaleBar(p);
    m_scale.Draw(p, QRect(0, m_mapRect.top(), width() - 8, m_mapRect.height()), QColor::fromRgba(kNoValue));
}

// m_scaleText holds the text of the bar last painted, or nothing when none was drawn. The view's
// centre y serves as the latitude when the projection is geographical.
QRect CZoMeshFieldView::DrawScaleBar(QPainter& p) {
    m_scaleText.clear();
    if (m_pixel <= 0 || m_mapRect.width() < 120)
        return {};
    const plot::ScaleBar bar =
        plot::ScaleBarOf(m_pixel, CZoMapProjection::IsGeographical(m_projection), m_centre.y(), m_mapRect.width());
    if (bar.pixels <= 0)
        return {};
    m_scaleText = bar.text;
    const QFontMetrics fm = p.fontMetrics();
    // A zero width, since plot::DrawScaleBar sizes the panel itself from the bar and places it at
    // the box's left, top and height.
    return plot::DrawScaleBar(p, bar, QRect(m_mapRect.left() + 8, m_mapRect.bottom() - fm.height() - 22, 0,
                                            fm.height() + 16));
}

void CZoMeshFieldView::wheelEvent(QWheelEvent* e) {
    if (e->angleDelta().y() == 0)
        return;
    // One 120-unit wheel notch gives 1.0015^120, about 1.2.
    ZoomBy(std::pow(1.0015, e->angleDelta().y()), e->position());
    e->accept();
}

namespace {

constexpr double kCornerReach = 6; // pixels from a corner that grab it

}  // namespace

QPointF CZoMeshFieldView::ToWorld(QPointF pixel) const {
    const QPointF mid = QRectF(m_mapRect).center();
    return {m_centre.x() + (pixel.x() - mid.x()) * m_pixel, m_centre.y() - (pixel.y() - mid.y()) * m_pixel};
}

// The selection is kept only while its index is still in range; any corner drag is dropped.
void CZoMeshFieldView::SetPolygons(std::vector<fields::Polygon> polygons) {
    m_polygons = std::move(polygons);
    if (m_selected >= static_cast<int>(m_polygons.size()))
        m_selected = -1;
    m_corner = -1;
    update();
}

// Changes no drawing and emits nothing.
void CZoMeshFieldView::SetPolygonValue(int polygon, double value) {
    if (polygon >= 0 && polygon < static_cast<int>(m_polygons.size()))
        m_polygons[static_cast<std::size_t>(polygon)].value = value;
}

void CZoMeshFieldView::RemovePolygon(int polygon) {
    if (polygon < 0 || polygon >= static_cast<int>(m_polygons.size()))
        return;
    m_polygons.erase(m_polygons.begin() + polygon);
    // Later polygons shift down an index, so the selection is cleared rather than kept.
    m_selected = -1;
    m_corner = -1;
    update();
    emit polygonsChanged();
    emit polygonSelected(-1);
}

void CZoMeshFieldView::SetDrawing(bool on) {
    m_drawing = on;
    m_pending.clear();
    m_cursor.reset();
    // Mouse tracking while drawing lets moves without a button update the line to the cursor.
    setMouseTracking(on);
    setCursor(on ? Qt::CrossCursor : Qt::OpenHandCursor);
    update();
}

void CZoMeshFieldView::SelectPolygon(int polygon) {
    const int chosen = polygon >= 0 && polygon < static_cast<int>(m_polygons.size()) ? polygon : -1;
    if (chosen == m_selected)
        return;
    m_selected = chosen;
    m_corner = -1;
    update();
    emit polygonSelected(m_selected);
}

std::pair<int, int> CZoMeshFieldView::CornerAt(QPointF pixel) const {
    auto near = [&](int polygon) {
        const fields::Polygon& p = m_polygons[static_cast<std::size_t>(polygon)];
        for (std::size_t c = 0; c < p.x.size(); ++c) {
            const QPointF d = ToPixel(p.x[c], p.y[c]) - pixel;
            if (std::hypot(d.x(), d.y()) <= kCornerReach)
                return static_cast<int>(c);
        }
        return -1;
    };
    // The selected polygon's corners win over those of polygons overlapping it; then later
    // polygons are tried first, as they are drawn on top.
    if (m_selected >= 0)
        if (const int c = near(m_selected); c >= 0)
            return {m_selected, c};
    for (int i = static_cast<int>(m_polygons.size()) - 1; i >= 0; --i)
        if (const int c = near(i); c >= 0)
            return {i, c};
    return {-1, -1};
}

int CZoMeshFieldView::PolygonAt(QPointF pixel) const {
    // Later polygons are tested first, as they are drawn on top; only the outer ring counts.
    for (int i = static_cast<int>(m_polygons.size()) - 1; i >= 0; --i) {
        const fields::Polygon& p = m_polygons[static_cast<std::size_t>(i)];
        QPolygonF ring;
        for (std::size_t c = 0; c < p.x.size(); ++c)
            ring << ToPixel(p.x[c], p.y[c]);
        if (ring.containsPoint(pixel, Qt::OddEvenFill))
            return i;
    }
    return -1;
}

bool CZoMeshFieldView::RemoveCorner(int polygon, int corner) {
    if (polygon < 0 || polygon >= static_cast<int>(m_polygons.size()))
        return false;
    fields::Polygon& p = m_polygons[static_cast<std::size_t>(polygon)];
    // A closed ring repeats its first corner at the end: three corners and the repeat.
    const bool closed = p.x.size() > 1 && p.x.front() == p.x.back() && p.y.front() == p.y.back();
    // A ring keeps at least three distinct corners. For example a closed ring of five entries may
    // lose one, but one of four may not.
    if (corner < 0 || corner >= static_cast<int>(p.x.size()) || p.x.size() <= (closed ? 4u : 3u))
        return false;
    p.x.erase(p.x.begin() + corner);
    p.y.erase(p.y.begin() + corner);
    // The last entry still repeats the old first corner, so it is reset to the new one.
    if (closed && corner == 0) {
        p.x.back() = p.x.front();
        p.y.back() = p.y.front();
    }
    m_corner = -1;
    update();
    emit polygonsChanged();
    return true;
}

void CZoMeshFieldView::DrawPolygons(QPainter& p) {
    p.save();
    p.setClipRect(m_mapRect);
    p.setRenderHint(QPainter::Antialiasing);
    auto ring = [&](const std::vector<double>& x, const std::vector<double>& y) {
        QPolygonF r;
        for (std::size_t c = 0; c < x.size() && c < y.size(); ++c)
            r << ToPixel(x[c], y[c]);
        return r;
    };
    // Each polygon is numbered i + 1 at its box's centre; the selected one gets 7-pixel handles,
    // with the grabbed corner in red.
    for (std::size_t i = 0; i < m_polygons.size(); ++i) {
        const fields::Polygon& poly = m_polygons[i];
        const bool selected = static_cast<int>(i) == m_selected;
        p.setPen(QPen(selected ? QColor(255, 255, 255) : QColor(20, 20, 20), selected ? 2.5 : 1.5));
        p.setBrush(Qt::NoBrush);
        const QPolygonF outer = ring(poly.x, poly.y);
        p.drawPolygon(outer);
        for (std::size_t h = 0; h < poly.holeX.size() && h < poly.holeY.size(); ++h)
            p.drawPolygon(ring(poly.holeX[h], poly.holeY[h]));
        if (!outer.isEmpty())
            p.drawText(outer.boundingRect().center(), QString::number(i + 1));
        if (selected)
            for (int c = 0; c < outer.size(); ++c) {
                p.setBrush(c == m_corner ? QColor(255, 60, 60) : QColor(255, 255, 255));
                p.setPen(QPen(Qt::black, 1));
                p.drawRect(QRectF(outer[c] - QPointF(3.5, 3.5), QSizeF(7, 7)));
            }
    }
    // The corners placed so far, joined by a dashed line that runs on to the cursor.
    if (!m_pending.empty()) {
        QPolygonF line;
        for (const QPointF& w : m_pending)
            line << ToPixel(w.x(), w.y());
        if (m_cursor)
            line << *m_cursor;
        p.setPen(QPen(Qt::black, 1.5, Qt::DashLine));
        p.drawPolyline(line);
        p.setBrush(Qt::white);
        for (std::size_t c = 0; c < m_pending.size(); ++c)
            p.drawEllipse(line[static_cast<int>(c)], 3, 3);
    }
    p.restore();
}

void CZoMeshFieldView::mousePressEvent(QMouseEvent* e) {
    const QPointF at = e->position();
    // While drawing, a left click inside the map adds a corner in world coordinates, and nothing
    // else happens.
    if (m_drawing) {
        if (e->button() == Qt::LeftButton && m_mapRect.contains(at.toPoint())) {
            m_pending.push_back(ToWorld(at));
            update();
        }
        return;
    }
    // A corner hit comes first: a right click removes it, and a left click selects its polygon and
    // starts dragging the corner. Otherwise a left click selects the polygon under it, or none,
    // and starts a pan.
    const auto [polygon, corner] = CornerAt(at);
    if (e->button() == Qt::RightButton) {
        if (polygon >= 0)
            RemoveCorner(polygon, corner);
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    if (polygon >= 0) {
        SelectPolygon(polygon);
        m_corner = corner;
        m_cornerDrag = true;
        update();
        return;
    }
    SelectPolygon(PolygonAt(at));
    m_corner = -1;
    update();
    m_drag = at.toPoint();
    setCursor(Qt::ClosedHandCursor);
}

void CZoMeshFieldView::mouseMoveEvent(QMouseEvent* e) {
    if (m_drawing) {
        m_cursor = e->position();
        if (!m_pending.empty())
            update();
        return;
    }
    if (m_cornerDrag && m_selected >= 0 && m_corner >= 0) {
        fields::Polygon& p = m_polygons[static_cast<std::size_t>(m_selected)];
        const auto c = static_cast<std::size_t>(m_corner);
        const QPointF w = ToWorld(e->position());
        // A closed ring's first and last corners are one.
        const bool closed = p.x.size() > 1 && p.x.front() == p.x.back() && p.y.front() == p.y.back();
        p.x[c] = w.x();
        p.y[c] = w.y();
        // Moving either end of a closed ring moves both, so the ring stays closed.
        if (closed && (c == 0 || c + 1 == p.x.size())) {
            p.x.front() = p.x.back() = w.x();
            p.y.front() = p.y.back() = w.y();
        }
        update();
        emit polygonsChanged();
        return;
    }
    if (!m_drag)
        return;
    const QPoint at = e->position().toPoint();
    PanBy(at - *m_drag);
    m_drag = at;
}

void CZoMeshFieldView::mouseReleaseEvent(QMouseEvent*) {
    m_drag.reset();
    m_cornerDrag = false;
    if (!m_drawing)
        setCursor(Qt::OpenHandCursor);
}

// Outside drawing, a double click fits the whole mesh.
void CZoMeshFieldView::mouseDoubleClickEvent(QMouseEvent*) {
    if (!m_drawing) {
        FitToMesh();
        return;
    }
    // The double click's first press added the last corner.
    if (m_pending.size() < 3)
        return;
    // The polygon is copied from m_pending before SetDrawing clears it, and is stored without
    // repeating its first corner.
    fields::Polygon p;
    for (const QPointF& w : m_pending) {
        p.x.push_back(w.x());
        p.y.push_back(w.y());
    }
    p.value = m_newValue;
    m_polygons.push_back(std::move(p));
    SetDrawing(false);
    m_selected = static_cast<int>(m_polygons.size()) - 1;
    m_corner = -1;
    emit polygonsChanged();
    emit polygonSelected(m_selected);
    emit drawingFinished();
}

void CZoMeshFieldView::keyPressEvent(QKeyEvent* e) {
    // Escape ends drawing and discards the corners placed.
    if (e->key() == Qt::Key_Escape && m_drawing) {
        SetDrawing(false);
        emit drawingFinished();
        return;
    }
    if (e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) {
        // Removes the grabbed corner, or the selected polygon when no corner is grabbed.
        if (m_selected >= 0 && m_corner >= 0)
            RemoveCorner(m_selected, m_corner);
        else if (m_selected >= 0)
            RemovePolygon(m_selected);
        return;
    }
    QWidget::keyPressEvent(e);
}
