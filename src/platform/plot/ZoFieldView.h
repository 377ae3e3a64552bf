// Values in space at one time step, coloured by value with a legend: a grid's cells
// (CZoFieldView), or a mesh's nodes or elements drawn on the mesh (CZoMeshFieldView).
#pragma once

#include "fields/MeshField.h"
#include "mesh/Mesh.h"
#include "plot/PlotTicks.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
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
//
// Polygons lie over the field and are edited on the map: while drawing, each click adds a
// corner and a double click closes the polygon (three corners at least); otherwise a corner
// is dragged to move it, a right click or Delete removes a corner (a polygon keeps three),
// and Delete with a polygon but no corner selected removes the polygon. Only outer rings are
// edited; holes (from GIS layers) are drawn and kept.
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
    QPointF ToWorld(QPointF pixel) const;

    // Later polygons over earlier ones, in the mesh's coordinates.
    void SetPolygons(std::vector<fields::Polygon> polygons);
    const std::vector<fields::Polygon>& Polygons() const { return m_polygons; }
    void SetPolygonValue(int polygon, double value);
    void RemovePolygon(int polygon);
    // The value a polygon drawn next takes.
    void SetNewPolygonValue(double value) { m_newValue = value; }
    void SetDrawing(bool on);
    bool Drawing() const { return m_drawing; }
    // The corners of the polygon being drawn.
    std::size_t PendingCorners() const { return m_pending.size(); }
    int SelectedPolygon() const { return m_selected; }
    int SelectedCorner() const { return m_corner; }
    void SelectPolygon(int polygon);

signals:
    // A polygon added, removed or reshaped (also while a corner is dragged).
    void polygonsChanged();
    void polygonSelected(int polygon);
    void drawingFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Fit();
    void DrawPolygons(QPainter& p);
    // The polygon and corner within a few pixels of pixel, the selected polygon first, then
    // the topmost; {-1, -1} when none.
    std::pair<int, int> CornerAt(QPointF pixel) const;
    int PolygonAt(QPointF pixel) const;
    bool RemoveCorner(int polygon, int corner);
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
    std::vector<fields::Polygon> m_polygons;
    std::vector<QPointF> m_pending; // corners of the polygon being drawn, world
    std::optional<QPointF> m_cursor; // where the next corner would go, pixels
    bool m_drawing = false;
    bool m_cornerDrag = false;
    int m_selected = -1, m_corner = -1;
    double m_newValue = 0;
};
