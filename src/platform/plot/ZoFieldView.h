// Values in space at one time step, coloured by value with a legend: a grid's cells
// (CZoFieldView), or a mesh's nodes or elements drawn on the mesh (CZoMeshFieldView).
#pragma once

#include "mesh/Mesh.h"
#include "plot/PlotTicks.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CMeshIndex;

// Blue through green to red, lowest to highest, and the legend drawn beside a field.
class CZoColourScale {
public:
    void SetRange(const std::vector<double>& values);
    double Minimum() const { return m_lo; }
    double Maximum() const { return m_hi; }
    bool Empty() const { return m_empty; }
    QColor ColourOf(double v, const QColor& none) const;
    // Labels at round values between the lowest and highest, lowest first.
    QStringList Labels(double barHeight, double labelHeight) const;
    // The room the legend takes at the right of a widget.
    int Width(const QFontMetrics& fm, double barHeight) const;
    // A bar from the lowest value (bottom) to the highest, labelled, at the right of area.
    void Draw(QPainter& p, const QRect& area, const QColor& none) const;

private:
    std::vector<double> TickValues(double barHeight, double labelHeight) const;
    double m_lo = 0, m_hi = 0;
    bool m_empty = true;
};

class CZoFieldView : public QWidget {
    Q_OBJECT
public:
    explicit CZoFieldView(QWidget* parent = nullptr);
    // values row by row from the first, columns × rows of them; nan is drawn blank.
    void SetField(std::vector<double> values, std::int64_t columns, std::int64_t rows, QString title);
    const std::vector<double>& Values() const { return m_values; }
    double Minimum() const { return m_scale.Minimum(); }
    double Maximum() const { return m_scale.Maximum(); }
    // The legend's texts, lowest value first.
    QStringList LegendLabels() const;
    QColor ColourOf(double v) const;
    QSize sizeHint() const override { return {520, 300}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<double> m_values;
    std::int64_t m_columns = 0, m_rows = 0;
    CZoColourScale m_scale;
    QString m_title;
};

// A mesh's values drawn on the mesh in its projection: elements filled with their value's
// colour, or coloured between their nodes' values; a legend and a scale bar. The wheel
// zooms around the cursor, a drag pans, a double click shows the whole mesh again.
class CZoMeshFieldView : public QWidget {
    Q_OBJECT
public:
    explicit CZoMeshFieldView(QWidget* parent = nullptr);
    ~CZoMeshFieldView() override;

    void SetMesh(MeshPtr mesh, std::string projection);
    const MeshPtr& Mesh() const { return m_mesh; }
    // One value per node (onNodes) or per element of the mesh; nan is drawn grey.
    void SetField(std::vector<double> values, bool onNodes, QString title);
    const std::vector<double>& Values() const { return m_values; }
    bool OnNodes() const { return m_onNodes; }
    double Minimum() const { return m_scale.Minimum(); }
    double Maximum() const { return m_scale.Maximum(); }
    QStringList LegendLabels() const;
    QColor ColourOf(double v) const;

    // World coordinates and pixels; the view fits the mesh until it is zoomed or panned.
    QPointF ToPixel(double x, double y) const;
    void ZoomBy(double factor, QPointF aroundPixel);
    void PanBy(QPointF pixels);
    void FitToMesh();
    // What the last frame showed.
    const QString& ScaleBarText() const { return m_scaleText; }
    const QRect& MapRect() const { return m_mapRect; }
    QSize sizeHint() const override { return {520, 300}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Fit();
    void Render();
    QRect DrawScaleBar(QPainter& p);

    MeshPtr m_mesh;
    std::unique_ptr<CMeshIndex> m_index;
    std::string m_projection;
    std::vector<double> m_values;
    std::vector<std::uint32_t> m_elementColours;  // values on elements
    bool m_onNodes = true;
    CZoColourScale m_scale;
    QString m_title;
    QRect m_mapRect;
    QPointF m_centre;    // world point at the middle of the map
    double m_pixel = 0;  // world units per pixel; 0 until fitted
    bool m_fitted = true;
    QImage m_image;      // the field drawn for the view
    bool m_dirty = true;
    std::optional<QPoint> m_drag;
    QString m_scaleText;
};
