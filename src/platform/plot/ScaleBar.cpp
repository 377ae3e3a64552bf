/*
 * Sizes and draws a map's scale bar. ScaleBarOf converts the view's units per pixel to metres,
 * rounds the longest bar that fits down to a 1, 2 or 5 length with NiceStepAtMost, and converts
 * that back to pixels. DrawScaleBar paints it in a panel as wide as ScaleBar::Width.
 */
#include "ScaleBar.h"

#include "PlotTicks.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plot {

// The wider of the bar and its text, plus 6 pixels of margin each side.
int ScaleBar::Width(const QFontMetrics& fm) const { return std::max(pixels, fm.horizontalAdvance(text)) + 12; }

ScaleBar ScaleBarOf(double perPixel, bool geographical, double latitude, int width) {
    ScaleBar bar;
    double metres = perPixel;
    // 111320 metres per degree, shortened by the cosine of the latitude; the clamp keeps the
    // cosine above zero.
    if (geographical)
        metres *= 111320.0 * std::cos(std::clamp(latitude, -89.0, 89.0) * std::numbers::pi / 180.0);
    if (!(metres > 0))
        return bar;
    // For example 2.5 metres per pixel with width 800 gives min(120, 200) = 120 pixels, 300 m,
    // rounded to 200 m, so 80 pixels. A width under 4 gives length 0 and no bar.
    const double length = NiceStepAtMost(metres * std::min(120, width / 4));
    if (!(length > 0))
        return bar;
    bar.pixels = static_cast<int>(std::lround(length / metres));
    // For example 2000 shows as "2 km".
    bar.text = length >= 1000 ? QStringLiteral("%1 km").arg(length / 1000) : QStringLiteral("%1 m").arg(length);
    return bar;
}

QRect DrawScaleBar(QPainter& p, const ScaleBar& bar, const QRect& box, bool alignRight) {
    const QFontMetrics fm = p.fontMetrics();
    const int w = bar.Width(fm);
    const QRect panel(alignRight ? box.right() + 1 - w : box.left(), box.top(), w, box.height());
    p.save();
    p.setPen(QColor(0, 0, 0, 60));
    p.setBrush(QColor(255, 255, 255, 210));
    p.drawRect(panel);
    const int y = panel.bottom() - 6;
    const int x = panel.left() + 6;
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(x, y, x + bar.pixels, y);
    p.drawLine(x, y - 4, x, y);
    p.drawLine(x + bar.pixels, y - 4, x + bar.pixels, y);
    p.drawText(x, panel.top() + fm.ascent() + 2, bar.text);
    p.restore();
    return panel;
}

} // namespace plot
