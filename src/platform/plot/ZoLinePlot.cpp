/*
 * Draws time series as line charts, one panel per distinct quantity among the visible series,
 * stacked top to bottom with the time labels under the lowest panel only. SetData and visibility
 * changes go through Rebuild, which recreates the panels, charts and axes. Rebuild ends in
 * Refresh, which resizes, zooms, pans and thinning also call; it lays out the panels, draws the
 * tick labels itself and swaps fresh points into the existing line series. The visible span lives
 * in m_view0 and m_view1, and SetView keeps it inside the data and emits ViewChanged. Wheel and
 * drag events on the chart views are redirected here through the event filter.
 */
#include "ZoLinePlot.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace plot {

QColor SeriesColour(int k) {
    static const QColor colours[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28), QColor(0x2c, 0xa0, 0x2c),
                                     QColor(0xff, 0x7f, 0x0e), QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
                                     QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f)};
    // Eight colours repeat, so series 0 and 8 share the same blue.
    return colours[static_cast<std::size_t>(k) % std::size(colours)];
}

// Returns the points of times and values over indices [first, last), split into separate lines
// wherever a value is not finite; every returned line holds at least one point.
std::vector<std::vector<QPointF>> DisplayLines(const std::vector<double>& times, const std::vector<double>& values,
                                               std::size_t first, std::size_t last, double t0, double t1,
                                               int columns) {
    // Starting with one empty line lets point always append to back, and gap only opens a new line
    // when the current one has points, so runs of non-finite values never leave empty lines.
    std::vector<std::vector<QPointF>> lines(1);
    last = std::min({last, times.size(), values.size()});
    auto point = [&](std::size_t i) { lines.back().emplace_back(times[i], values[i]); };
    auto gap = [&] {
        if (!lines.back().empty())
            lines.emplace_back();
    };
    if (last <= first)
        return {};
    // Thinning keeps up to four points per column, so it is skipped when there are no more than
    // four per column to begin with, when no column count is given, or when the time range is
    // empty or NaN.
    if (columns <= 0 || last - first <= 4 * static_cast<std::size_t>(columns) || !(t1 > t0)) {
        for (std::size_t i = first; i < last; ++i)
            std::isfinite(values[i]) ? point(i) : gap();
    } else {
        // Per pixel column the first, lowest, highest and last values, in their order.
        const double perColumn = (t1 - t0) / columns;
        std::size_t i = first;
        while (i < last) {
            // Example: t0 = 0, t1 = 100 and 50 columns give perColumn 2, so times 4.0 to 5.9 fall
            // in column 2.
            const double column = std::floor((times[i] - t0) / perColumn);
            std::size_t lo = i, hi = i, end = i;
            bool broken = false;
            // A group ends at the first time in a new column or at a non-finite value; lo and hi
            // track the smallest and largest finite values seen.
            for (; end < last && std::floor((times[end] - t0) / perColumn) == column; ++end) {
                if (!std::isfinite(values[end])) {
                    broken = true;
                    break;
                }
                if (values[end] < values[lo])
                    lo = end;
                if (values[end] > values[hi])
                    hi = end;
            }
            if (end > i) {
                // lo and hi lie between i and end - 1, so the four indices are already in time
                // order and equal neighbours are the only duplicates, which the next loop skips.
                std::size_t keep[] = {i, std::min(lo, hi), std::max(lo, hi), end - 1};
                for (std::size_t k = 0; k < 4; ++k)
                    if (k == 0 || keep[k] != keep[k - 1])
                        point(keep[k]);
            }
            // The non-finite value ends the line and is stepped over, so the next group starts
            // just after it, even when that is still in the same column.
            if (broken) {
                gap();
                ++end;
            }
            i = end;
        }
    }
    // The last line is empty when the data ends on a non-finite value.
    if (lines.back().empty())
        lines.pop_back();
    return lines;
}

}  // namespace plot

namespace {

// Category labels must differ from each other; the axes' own labels are not shown.
QString Unique(int k) { return QString::number(k); }

// Rebuild gives each chart one horizontal and one vertical QCategoryAxis, so the first axis on
// each side is the one it made.
QCategoryAxis* TimeAxisOf(QChart* chart) {
    const QList<QAbstractAxis*> axes = chart->axes(Qt::Horizontal);
    return axes.isEmpty() ? nullptr : static_cast<QCategoryAxis*>(axes.front());
}

QCategoryAxis* ValueAxisOf(QChart* chart) {
    const QList<QAbstractAxis*> axes = chart->axes(Qt::Vertical);
    return axes.isEmpty() ? nullptr : static_cast<QCategoryAxis*>(axes.front());
}

// Removes every category so Refresh can append the ticks for the current view from scratch.
void ClearCategories(QCategoryAxis* axis) {
    for (const QString& label : axis->categoriesLabels())
        axis->remove(label);
}

}  // namespace

CZoLinePlot::CZoLinePlot(QWidget* parent) : QWidget(parent) {
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setCursor(Qt::OpenHandCursor);
    // Shown instead of the panels when there is no data or no visible series.
    m_empty = new QLabel(tr("No values to show"), this);
    m_empty->setAlignment(Qt::AlignCenter);
}

CZoLinePlot::~CZoLinePlot() = default;

void CZoLinePlot::SetData(std::vector<double> times, std::vector<Series> series) {
    m_times = std::move(times);
    m_series = std::move(series);
    // New data always starts fully zoomed out.
    m_view0 = FullStart();
    m_view1 = FullEnd();
    Rebuild();
}

double CZoLinePlot::FullStart() const { return m_times.empty() ? 0 : m_times.front(); }
// With fewer than two times, the view gets a span of one second, so SetView and TimeAt never
// divide by a zero span.
double CZoLinePlot::FullEnd() const { return m_times.size() > 1 ? m_times.back() : FullStart() + 1; }

void CZoLinePlot::SetSeriesVisible(int k, bool visible) {
    if (k < 0 || k >= SeriesCount() || m_series[static_cast<std::size_t>(k)].visible == visible)
        return;
    m_series[static_cast<std::size_t>(k)].visible = visible;
    // Panels depend on which quantities are visible, so the charts are recreated, not just
    // refreshed.
    Rebuild();
}

bool CZoLinePlot::SeriesVisible(int k) const {
    return k >= 0 && k < SeriesCount() && m_series[static_cast<std::size_t>(k)].visible;
}

// Distinct quantities of the visible series in order of first appearance; each becomes one panel,
// top to bottom.
QStringList CZoLinePlot::Axes() const {
    QStringList axes;
    for (const Series& s : m_series)
        if (s.visible && !axes.contains(s.quantity))
            axes << s.quantity;
    return axes;
}

// Counts the points the last Refresh gave series k over all its line pieces; it is 0 for a hidden
// series, since Rebuild clears every series' lines.
std::size_t CZoLinePlot::DisplayedPoints(int k) const {
    std::size_t n = 0;
    if (k >= 0 && k < static_cast<int>(m_lines.size()))
        for (const QLineSeries* line : m_lines[static_cast<std::size_t>(k)])
            n += static_cast<std::size_t>(line->count());
    return n;
}

void CZoLinePlot::SetThinning(bool on) {
    m_thinning = on;
    Refresh();
}

// Recreates all panels; the previous QLineSeries belonged to the deleted charts, so m_lines must
// be cleared here along with the panels.
void CZoLinePlot::Rebuild() {
    for (Panel& p : m_panels) {
        delete p.view;  // and its chart, axes and lines
        delete p.title;
    }
    m_panels.clear();
    m_views.clear();
    m_lines.assign(m_series.size(), {});
    if (!m_times.empty())
        for (const QString& quantity : Axes()) {
            Panel p;
            p.quantity = quantity;
            p.chart = new QChart;
            p.chart->legend()->hide();
            p.chart->setBackgroundRoundness(0);
            p.chart->setMargins(QMargins());
            p.chart->layout()->setContentsMargins(0, 0, 0, 0);
            p.chart->setBackgroundBrush(palette().color(QPalette::Base));
            for (Qt::Alignment side : {Qt::AlignBottom, Qt::AlignLeft}) {
                auto* axis = new QCategoryAxis(p.chart);
                axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
                // The axes only place grid lines; Refresh draws the labels itself where they fit.
                axis->setLabelsVisible(false);
                axis->setTitleVisible(false);
                axis->setGridLineColor(palette().color(QPalette::Midlight));
                p.chart->addAxis(axis, side);
            }
            p.view = new QChartView(p.chart, this);
            p.view->setRenderHint(QPainter::Antialiasing);
            p.view->setFrameShape(QFrame::NoFrame);
            p.view->setBackgroundBrush(palette().color(QPalette::Base));
            p.chart->setBackgroundVisible(false);
            p.view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            p.view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // The chart views would otherwise take the mouse and wheel; eventFilter turns them
            // into this widget's zoom and pan.
            p.view->viewport()->installEventFilter(this);
            p.view->viewport()->setCursor(Qt::OpenHandCursor);
            p.view->setToolTip(toolTip());
            p.title = new QLabel(quantity, this);
            m_panels.push_back(p);
            m_views.push_back(p.view);
        }
    m_empty->setVisible(m_panels.empty());
    // Children made after this widget is shown are hidden until shown explicitly.
    for (Panel& p : m_panels) {
        p.view->show();
        p.title->show();
    }
    Refresh();
}

void CZoLinePlot::resizeEvent(QResizeEvent*) { Refresh(); }

void CZoLinePlot::Refresh() {
    m_empty->setGeometry(rect());
    if (m_panels.empty())
        return;
    const QFontMetricsF fm(font());
    const double h = fm.height();
    const int n = static_cast<int>(m_panels.size());
    const double titleBand = h + 4, padTop = h / 2 + 3, padBottom = h / 2 + 3;
    const double timeBand = 2 * h + 16;  // the time labels and the axis title under the lowest panel
    // Example: font height 16 and two panels give bands of 20, 11, 11 and 48; a 400-pixel widget
    // leaves (400 - 84 - 37) / 2 = 139.5 per plot, and 2 × (20 + 11 + 139.5) + 11 + 48 = 400.
    const double plotHeight =
        std::max(10.0, (height() - n * (titleBand + padTop + padBottom) - (timeBand - padBottom)) / n);
    const double t0 = m_view0, t1 = m_view1;
    // Binary searches, so m_times must be in ascending order.
    const auto begin = std::lower_bound(m_times.begin(), m_times.end(), t0);
    const auto end = std::upper_bound(m_times.begin(), m_times.end(), t1);
    // One value beyond the view on each side, so that lines reach its edges.
    const std::size_t first = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, begin - m_times.begin() - 1));
    // Example: times 0, 10, 20, 30, 40 and view [15, 25] give first 1 and last 4, so the points at
    // 10, 20 and 30 are used.
    const std::size_t last = std::min(m_times.size(), static_cast<std::size_t>(end - m_times.begin()) + 1);

    // Value axes first: their widest label sets the left edge of every panel.
    double labelWidth = 0;
    for (Panel& p : m_panels) {
        // lo above hi marks that no value in the view has been found yet.
        double lo = 1, hi = 0;  // none yet
        for (std::size_t k = 0; k < m_series.size(); ++k) {
            const Series& s = m_series[k];
            if (!s.visible || s.quantity != p.quantity)
                continue;
            for (std::size_t i = first; i < last && i < s.values.size(); ++i) {
                const double v = s.values[i];
                // Only values inside the view set the value range; the extra point on each side is
                // drawn but does not widen the axis.
                if (!std::isfinite(v) || m_times[i] < t0 || m_times[i] > t1)
                    continue;
                const bool none = lo > hi;
                lo = none ? v : std::min(lo, v);
                hi = none ? v : std::max(hi, v);
            }
        }
        p.ticks = plot::NiceValueAxis(lo, hi, plotHeight, 1.6 * h);
        for (double v : p.ticks.Values())
            labelWidth = std::max(labelWidth, fm.horizontalAdvance(QString::fromStdString(p.ticks.Label(v))));
    }
    // The left margin fits the widest value label across all panels, so every plot area starts at
    // the same x.
    m_left = std::ceil(labelWidth) + 14;
    const double rightMargin = 24;
    m_right = std::max(m_left + 10, width() - rightMargin);
    const double plotWidth = m_right - m_left;
    m_timeTicks = plot::NiceTimeTicks(
        t0, t1, plotWidth, [&](const std::string& s) { return fm.horizontalAdvance(QString::fromStdString(s)); },
        std::max(12.0, h), 0, rightMargin - 4);
    // Clock times need the date they fall on: the axis names the years.
    const QString timeTitle = tr("Time (UTC), %1").arg(QString::fromStdString(plot::YearsOf(t0, t1)));

    double y = 0;
    for (int a = 0; a < n; ++a) {
        Panel& p = m_panels[static_cast<std::size_t>(a)];
        const bool lowest = a == n - 1;
        // Each panel's title sits in its own band above its chart view, aligned with the plot
        // area.
        p.title->setGeometry(static_cast<int>(m_left), static_cast<int>(y), static_cast<int>(plotWidth),
                             static_cast<int>(titleBand));
        p.title->setText(fm.elidedText(p.quantity, Qt::ElideRight, plotWidth));
        p.title->setToolTip(p.quantity);
        y += titleBand;
        const double viewHeight = padTop + plotHeight + (lowest ? timeBand : padBottom);
        // The view spans the whole width; the plot area inside it is placed at m_left, and the
        // lowest view also holds the time labels and title.
        p.view->setGeometry(0, static_cast<int>(y), width(), static_cast<int>(std::ceil(viewHeight)));
        y += viewHeight;

        // The axes draw the grid at the ticks; the labels are drawn here, where they fit.
        for (QGraphicsSimpleTextItem* label : p.labels)
            delete label;
        p.labels.clear();
        const QBrush ink(palette().color(QPalette::Text));
        // Places a text item on the chart: x is the right edge, centre or left edge per align, and
        // y is the centre or top; Z value 10 draws it above the lines.
        auto label = [&](const QString& text, double x, double y, Qt::Alignment align) {
            auto* item = new QGraphicsSimpleTextItem(text, p.chart);
            item->setFont(font());
            item->setBrush(ink);
            const double w = fm.horizontalAdvance(text);
            item->setPos(align & Qt::AlignRight ? x - w : align & Qt::AlignHCenter ? x - w / 2 : x,
                         align & Qt::AlignVCenter ? y - h / 2 : y);
            item->setZValue(10);
            p.labels.push_back(item);
        };
        QCategoryAxis* values = ValueAxisOf(p.chart);
        ClearCategories(values);
        // The first category starts one step below the lowest tick, so each tick gets a category
        // ending at its value.
        values->setStartValue(p.ticks.lo - p.ticks.step);
        int k = 0;
        for (double v : p.ticks.Values()) {
            values->append(Unique(k++), v);
            // Example: ticks from 0 to 10 with plotHeight 100 put the label for 2.5 at padTop +
            // 75.
            const double at = padTop + (p.ticks.hi - v) / (p.ticks.hi - p.ticks.lo) * plotHeight;
            label(QString::fromStdString(p.ticks.Label(v)), m_left - 6, at, Qt::AlignRight | Qt::AlignVCenter);
        }
        values->setRange(p.ticks.lo, p.ticks.hi);

        QCategoryAxis* time = TimeAxisOf(p.chart);
        ClearCategories(time);
        // The first time category starts one whole span before the view, below any tick inside it.
        time->setStartValue(t0 - (t1 - t0));
        k = 0;
        for (const plot::TimeTick& t : m_timeTicks) {
            time->append(Unique(k++), t.t);
            if (lowest && !t.label.empty())
                label(QString::fromStdString(t.label), m_left + (t.t - t0) / (t1 - t0) * plotWidth,
                      padTop + plotHeight + 5, Qt::AlignHCenter);
        }
        time->setRange(t0, t1);
        if (lowest)
            label(timeTitle, m_left + plotWidth / 2, padTop + plotHeight + h + 10, Qt::AlignHCenter);
        p.chart->setPlotArea(QRectF(m_left, padTop, plotWidth, plotHeight));

        // The lines: existing series take the new points, so the charts are not rebuilt.
        for (std::size_t s = 0; s < m_series.size(); ++s) {
            const Series& series = m_series[s];
            if (!series.visible || series.quantity != p.quantity)
                continue;
            const std::vector<std::vector<QPointF>> parts =
                plot::DisplayLines(m_times, series.values, first, last, t0, t1,
                                   m_thinning ? static_cast<int>(plotWidth) : 0);
            std::vector<QLineSeries*>& lines = m_lines[s];
            // Each series has at least one QLineSeries; more are added when it breaks into more
            // pieces, and surplus ones are emptied rather than removed.
            while (lines.size() < std::max<std::size_t>(1, parts.size())) {
                auto* line = new QLineSeries(p.chart);
                line->setName(series.name);
                line->setPen(QPen(plot::SeriesColour(static_cast<int>(s)), 1.5));
                p.chart->addSeries(line);
                line->attachAxis(time);
                line->attachAxis(values);
                lines.push_back(line);
            }
            for (std::size_t i = 0; i < lines.size(); ++i)
                lines[i]->replace(i < parts.size() ? QList<QPointF>(parts[i].begin(), parts[i].end())
                                                   : QList<QPointF>());
        }
    }
}

void CZoLinePlot::SetView(double t0, double t1) {
    const double full0 = FullStart(), full1 = FullEnd();
    const double fullSpan = full1 - full0;
    // Not narrower than a second nor wider than the data, and kept over the data.
    const double span = std::clamp(t1 - t0, std::min(1.0, fullSpan), fullSpan);
    t0 = std::clamp(t0, full0, full1 - span);
    // An unchanged view neither refreshes nor emits ViewChanged.
    if (t0 == m_view0 && t0 + span == m_view1)
        return;
    m_view0 = t0;
    m_view1 = t0 + span;
    Refresh();
    emit ViewChanged();
}

void CZoLinePlot::Zoom(double factor, double at) {
    if (!(factor > 0) || !std::isfinite(at))
        return;
    // The time at keeps its place on screen: view [0, 100], at 40 and factor 0.5 give [20, 70].
    SetView(at - (at - m_view0) * factor, at + (m_view1 - at) * factor);
}

// SetView keeps the span and stops the view at the ends of the data.
void CZoLinePlot::Pan(double seconds) { SetView(m_view0 + seconds, m_view1 + seconds); }

void CZoLinePlot::ResetView() { SetView(FullStart(), FullEnd()); }

// Maps a widget x to time linearly across the plot area; the width is at least 1 so a collapsed
// plot does not divide by zero.
double CZoLinePlot::TimeAt(double x) const {
    const double w = std::max(1.0, m_right - m_left);
    return m_view0 + (x - m_left) / w * (m_view1 - m_view0);
}

void CZoLinePlot::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    // Each notch of 120 units scales the span by 0.8, so scrolling forward zooms in and two
    // notches back scale it by 1.5625.
    Zoom(std::pow(0.8, delta / 120.0), TimeAt(event->position().x()));
    event->accept();
}

void CZoLinePlot::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_dragX = event->position().x();
        setCursor(Qt::ClosedHandCursor);
    }
}

void CZoLinePlot::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragX)
        return;
    const double x = event->position().x();
    // The time under the previous x moves to the current x, so the lines follow the cursor;
    // dragging right moves the view earlier.
    Pan(TimeAt(*m_dragX) - TimeAt(x));
    m_dragX = x;
}

void CZoLinePlot::mouseReleaseEvent(QMouseEvent*) {
    // Any button's release ends the drag.
    m_dragX.reset();
    setCursor(Qt::OpenHandCursor);
}

// The panels' own events are this widget's, at the same place.
bool CZoLinePlot::eventFilter(QObject* watched, QEvent* event) {
    // Only the chart viewports are filtered; other watched objects pass through.
    auto* viewport = qobject_cast<QWidget*>(watched);
    if (!viewport)
        return false;
    switch (event->type()) {
    case QEvent::Wheel: {
        auto* e = static_cast<QWheelEvent*>(event);
        const QPointF at = viewport->mapTo(this, e->position());
        // Rebuilt with the position in this widget's coordinates, which TimeAt expects.
        QWheelEvent mapped(at, e->globalPosition(), e->pixelDelta(), e->angleDelta(), e->buttons(),
                           e->modifiers(), e->phase(), e->inverted());
        wheelEvent(&mapped);
        // Returning true keeps the chart view from also acting on the event.
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        QMouseEvent mapped(e->type(), viewport->mapTo(this, e->position()), e->globalPosition(), e->button(),
                           e->buttons(), e->modifiers());
        if (event->type() == QEvent::MouseButtonPress)
            mousePressEvent(&mapped);
        else if (event->type() == QEvent::MouseMove)
            mouseMoveEvent(&mapped);
        else
            mouseReleaseEvent(&mapped);
        // The viewport has its own cursor from Rebuild, so the open or closed hand set by the
        // handlers is copied onto it.
        viewport->setCursor(cursor());
        return true;
    }
    default:
        return false;
    }
}
