// Lines over a time axis on Qt Charts: one colour per series, and one panel with its own
// value axis per quantity, stacked, all sharing the time axis whose labels the lowest panel
// shows. The wheel zooms the time axis around the cursor, a drag pans it.
//
// A long series is thinned for display to the first, lowest, highest and last value of each
// pixel column in view, which draws the same lines as every value would (Qt Charts takes a
// tenth of a second and more per repaint for 100,000 points).
#pragma once

#include "plot/PlotTicks.h"

#include <QColor>
#include <QPointF>
#include <QWidget>

#include <optional>
#include <vector>

class QChart;
class QChartView;
class QGraphicsSimpleTextItem;
class QLabel;
class QLineSeries;

namespace plot {
// Points of a line from times and values (nan leaves a gap) between indices [first, last),
// thinned to about four a pixel column when there are more; one vector per unbroken part.
std::vector<std::vector<QPointF>> DisplayLines(const std::vector<double>& times,
                                               const std::vector<double>& values, std::size_t first,
                                               std::size_t last, double t0, double t1, int columns);
QColor SeriesColour(int k);
}  // namespace plot

class CZoLinePlot : public QWidget {
    Q_OBJECT
public:
    explicit CZoLinePlot(QWidget* parent = nullptr);
    ~CZoLinePlot() override;
    struct Series {
        QString name;
        std::vector<double> values;  // nan leaves a gap
        QString quantity;            // series of one quantity share a value axis
        bool visible = true;
    };
    // times in seconds since 1970 (UTC), ascending, one per value. Shows the whole time range.
    void SetData(std::vector<double> times, std::vector<Series> series);
    int SeriesCount() const { return static_cast<int>(m_series.size()); }
    void SetSeriesVisible(int k, bool visible);
    bool SeriesVisible(int k) const;
    // Quantities of the visible series, one value axis each, in order of first appearance.
    QStringList Axes() const;
    double ViewStart() const { return m_view0; }
    double ViewEnd() const { return m_view1; }
    // factor < 1 zooms in; at stays where it is on screen.
    void Zoom(double factor, double at);
    void Pan(double seconds);
    void ResetView();
    QSize sizeHint() const override { return {520, 300}; }
    QSize minimumSizeHint() const override { return {240, 160}; }

    // The panels from the top, one per entry of Axes(), and what their axes show.
    const std::vector<QChartView*>& Panels() const { return m_views; }
    const plot::ValueTicks& ValueAxis(int panel) const { return m_panels.at(static_cast<std::size_t>(panel)).ticks; }
    const std::vector<plot::TimeTick>& TimeTicks() const { return m_timeTicks; }
    // Points handed to the charts for series k (after thinning), for tests and benchmarks.
    std::size_t DisplayedPoints(int k) const;
    // Every value handed to the charts, to measure what thinning saves.
    void SetThinning(bool on);

signals:
    void ViewChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Panel {
        QString quantity;
        QChartView* view = nullptr;
        QChart* chart = nullptr;
        QLabel* title = nullptr;
        plot::ValueTicks ticks;
        std::vector<QGraphicsSimpleTextItem*> labels;  // owned by the chart
    };
    double FullStart() const;
    double FullEnd() const;
    void SetView(double t0, double t1);
    double TimeAt(double x) const;
    // New panels for the visible quantities.
    void Rebuild();
    // Panel geometry, axes and lines for the view.
    void Refresh();

    std::vector<double> m_times;
    std::vector<Series> m_series;
    std::vector<std::vector<QLineSeries*>> m_lines;  // per series, one per unbroken part
    std::vector<Panel> m_panels;
    std::vector<QChartView*> m_views;
    QLabel* m_empty = nullptr;
    std::vector<plot::TimeTick> m_timeTicks;
    double m_view0 = 0, m_view1 = 1;
    bool m_thinning = true;
    double m_left = 0, m_right = 1;  // the time axis' pixels in this widget
    std::optional<double> m_dragX;
};
