// The map: the mesh coloured by bed level with a legend, and layers of point, polyline and
// polygon features above it. Pan by dragging, zoom with the wheel; a click on a feature is
// reported, and the rectangle shown can be read and set again.
//
// A large mesh is never drawn element by element: the elements in view are found through a
// spatial index, and when too many are in view they are drawn in software into an image
// (once for the whole mesh at overview scales, else for the view) that repaints reuse. The
// image of a very large mesh is made off the GUI thread; until it is ready, frames at overview
// scales draw a coarse one made at once from a sample of the elements.
#pragma once

#include "mesh/Mesh.h"

#include <QColor>
#include <QImage>
#include <QPolygonF>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class CZoMapProjection;

class CMeshIndex;

struct CZoMapFeature {
    enum Kind { kPoint, kPolyline, kPolygon };
    Kind kind = kPoint;
    int number = 0;   // the feature's number in its layer, from 1
    int subIndex = 0; // a part of what the feature stands for; 0 for the whole
    QString name;
    QPolygonF points; // in the map's projection
};

struct CZoMapOverlay {
    QString name;
    QColor colour;
    double lineWidth = 3;
    double pointSize = 10;
    bool visible = true;
    bool labels = true;
    std::vector<CZoMapFeature> features;
    int selected = 0; // number of the highlighted feature, 0 for none
};

// A picture beneath the mesh (a background map), already in the map's projection: an image
// whose pixels are squares of the world rectangle divided evenly.
struct CZoMapBackground {
    QString name;
    QImage image; // premultiplied ARGB
    QRectF world; // what the image covers, in the map's projection
    double opacity = 1;
    bool visible = true;
    // The raster file it was made from, and the size of its cells in the map's projection:
    // zoomed in closer than the image's pixels, the map reads the part in view from the file
    // at the view's resolution instead of enlarging them. Empty for a picture alone.
    QString file;
    double cell = 0;
};

// A feature found by a hit test: its layer and its place in the layer's list.
struct CZoMapHit {
    int overlay = -1;
    int feature = -1;
};

class CZoMapView : public QWidget {
    Q_OBJECT
public:
    explicit CZoMapView(QWidget* parent = nullptr);
    ~CZoMapView() override;

    // The mesh drawn, in the map's projection; null for none. The view keeps a reference.
    void SetMesh(MeshPtr mesh);
    const MeshPtr& Mesh() const { return m_mesh; }
    // The projection of the map (the domain's); features are transformed to it.
    void SetProjection(const std::string& projection) { m_projection = projection; }
    const std::string& Projection() const { return m_projection; }
    // A line shown over an empty map (why there is no mesh).
    void SetMessage(const QString& message);

    // Feature layers, drawn in the order added above the mesh.
    int AddOverlay(const QString& name, const QColor& colour);
    int OverlayCount() const { return static_cast<int>(m_overlays.size()); }
    CZoMapOverlay& Overlay(int overlay) { return m_overlays.at(static_cast<size_t>(overlay)); }
    const CZoMapOverlay& Overlay(int overlay) const {
        return m_overlays.at(static_cast<size_t>(overlay));
    }
    void RemoveOverlays();
    // Features in a registered projection, transformed to the map's. False, and nothing
    // added, when the projection is unknown or a point cannot be transformed.
    bool AddPoint(int overlay, int number, const QString& name, double x, double y,
                  const std::string& projection);
    bool AddPolyline(int overlay, int number, const QString& name, const std::vector<double>& x,
                     const std::vector<double>& y, const std::string& projection);
    bool AddPolygon(int overlay, int number, const QString& name, const std::vector<double>& x,
                    const std::vector<double>& y, const std::string& projection);

    // Pictures beneath the mesh, the first drawn lowest.
    void SetBackgrounds(std::vector<CZoMapBackground> backgrounds);
    const std::vector<CZoMapBackground>& Backgrounds() const { return m_backgrounds; }

    // The features under a pixel, topmost layer first.
    std::vector<CZoMapHit> HitTest(QPointF pixel, double tolerance = 6) const;
    const CZoMapFeature& Feature(const CZoMapHit& hit) const;
    // Highlights feature number of a layer (0: none).
    void SelectFeature(int overlay, int number);

    // The world rectangle shown. Setting a null rectangle fits the map to the mesh.
    QRectF ViewRect() const;
    void SetViewRect(const QRectF& rect);
    // The mesh's extent, or the features' without a mesh, in the part of the map that the
    // legend and the scale bar leave free (they go below or beside it, whichever gives the
    // larger map).
    void FitToMesh();
    bool IsFitted() const { return m_fitted; }
    QPointF ToPixel(double x, double y) const;
    QPointF ToWorld(QPointF pixel) const;
    void ZoomBy(double factor, QPointF aroundPixel);
    void PanBy(QPointF pixels);
    // The mesh element under a pixel, or -1.
    int ElementAt(QPointF pixel) const;

    // How the mesh was drawn in the last frame, for tests and benchmarks.
    enum class MeshDraw { kNone, kOverview, kRaster, kElements, kCoarse };
    MeshDraw LastMeshDraw() const { return m_lastDraw; }
    // Whether frames at overview scales draw the mesh's full image (not the coarse one that
    // stands in while it is made); waiting takes it at once instead of with the next events.
    bool MeshPictureReady() const;
    void WaitForMeshPicture();
    // Draws the whole frame (what a repaint shows) with the painter.
    void Render(QPainter& painter);
    // Draws the map as a figure of logical size (the painter scaled to the device's size):
    // what the view shows, fitted again when the view is fitted, with the legend, the scale
    // bar and a north arrow; the mesh as polygons where there are not too many. The view
    // itself is left as it was.
    void RenderFigure(QPainter& painter, QSize logical, double deviceScale = 1);
    // What the last frame showed: the labels drawn (those that collided with another label,
    // a marker, the legend or the scale bar were left out) and their texts, the legend's and
    // the scale bar's boxes, the scale bar's text and the north arrow's box (figures only).
    const std::vector<QRectF>& LabelRects() const { return m_labelRects; }
    const QStringList& LabelTexts() const { return m_labelTexts; }
    const QRect& LegendRect() const { return m_legendRect; }
    const QRect& ScaleBarRect() const { return m_scaleRect; }
    const QString& ScaleBarText() const { return m_scaleText; }
    const QRect& NorthArrowRect() const { return m_arrowRect; }

signals:
    void featureClicked(int overlay, int number);
    void cursorMoved(double x, double y);
    void viewChanged(const QRectF& rect);
    void contextMenuRequested(QPoint globalPos, QPointF pixel);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    // The size drawn: the widget's, or a figure's while one is drawn.
    QSize Frame() const { return m_figureSize.isValid() ? m_figureSize : size(); }
    int FrameWidth() const { return Frame().width(); }
    int FrameHeight() const { return Frame().height(); }
    QRect FrameRect() const { return QRect(QPoint(0, 0), Frame()); }
    // Where the legend, the scale bar and (in figures) the north arrow go: along the bottom,
    // or in a column at the right. Sizes are the largest the boxes take.
    struct Decorations {
        QRect legend, scale, arrow;
        QRect free; // the rest of the frame
    };
    Decorations Layout(bool right) const;
    QSize LegendSize() const;
    void FitInto(const QRectF& extent);
    void DrawBackgrounds(QPainter& p);
    void DrawNorthArrow(QPainter& p);
    QFont MapFont() const;
    bool AddFeature(int overlay, CZoMapFeature::Kind kind, int number, const QString& name,
                    std::vector<double> x, std::vector<double> y, const std::string& projection);
    QRectF FullExtent() const;
    void DrawMesh(QPainter& p);
    void DrawElements(QPainter& p, const QRectF& view);
    void DrawLegend(QPainter& p, QRect box);
    void DrawOverlays(QPainter& p);
    void DrawLabels(QPainter& p);
    // Returns the rectangle the bar took.
    QRect DrawScaleBar(QPainter& p, QRect room);
    void ViewChanged();
    void EnsureColours();
    void StartMeshPicture();
    void TakeMeshPicture();
    // Asks for the part of background index in view at the finer pixel.
    void ReadBackgroundDetail(size_t index, const QRectF& view, double pixel);

    MeshPtr m_mesh;
    std::shared_ptr<const CMeshIndex> m_index; // shared with the thread that draws the image
    std::vector<uint32_t> m_colours;
    QImage m_overview; // the whole mesh, drawn once
    double m_overviewPixel = 0;
    struct PictureJob;
    std::unique_ptr<PictureJob> m_job; // the image of the whole mesh being made
    QImage m_coarse;                   // stands in for it meanwhile
    double m_coarsePixel = 0;
    QImage m_raster; // the view, drawn again when the view changes
    QPointF m_rasterCentre;
    double m_rasterScale = 0;
    std::string m_projection = "UTM-32";
    // The transform of the last feature added, from m_transformFrom to m_transformTo.
    std::shared_ptr<const CZoMapProjection> m_transform;
    std::string m_transformFrom, m_transformTo;
    QString m_message;
    std::vector<CZoMapOverlay> m_overlays;
    std::vector<CZoMapBackground> m_backgrounds;
    struct BackgroundDetail;
    std::vector<std::unique_ptr<BackgroundDetail>> m_details; // one a background

    QPointF m_centre;   // world point at the middle of the widget
    double m_scale = 0; // world units per pixel; 0 until the view is set
    QRectF m_pending;   // a rectangle set before the widget had a size
    bool m_fitPending = true;
    bool m_fitted = false; // fitted to the mesh and not moved since
    QPoint m_pressPos, m_lastPos;
    bool m_pressed = false, m_dragging = false;
    MeshDraw m_lastDraw = MeshDraw::kNone;
    bool m_decorRight = false; // legend and scale bar in a column at the right
    bool m_decorHover = false; // the cursor over them: drawn faint, to see what is beneath
    QSize m_figureSize;        // valid while a figure is drawn
    double m_figureScale = 1;  // device pixels per logical one in the figure
    std::vector<QRectF> m_labelRects;
    QStringList m_labelTexts;
    QRect m_legendRect;
    QRect m_scaleRect;
    QRect m_arrowRect;
    QString m_scaleText;
};
