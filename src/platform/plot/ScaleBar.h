// The scale bar of a map view: the map and the field view draw the same one.
#pragma once

#include <QRect>
#include <QString>

class QFontMetrics;
class QPainter;

namespace plot {

struct ScaleBar {
    int pixels = 0; // the bar's length; 0 for none
    QString text;   // "500 m", "2 km"
    // The width of the panel that holds it.
    int Width(const QFontMetrics& fm) const;
};

// The longest round length (1, 2 or 5 times a power of ten) of at most a quarter of width and
// 120 pixels, for a view of perPixel metres, or degrees when geographical (a degree of
// longitude is shorter by the cosine of the latitude at the view's centre).
ScaleBar ScaleBarOf(double perPixel, bool geographical, double latitude, int width);

// A white panel of the bar's Width at box's left (at its right when alignRight), box's top
// and height, with the bar along its bottom and the length above it; the panel drawn.
QRect DrawScaleBar(QPainter& p, const ScaleBar& bar, const QRect& box, bool alignRight = false);

} // namespace plot
