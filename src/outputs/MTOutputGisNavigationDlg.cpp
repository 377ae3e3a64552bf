/*
 * Draws the current output's geometry as one map overlay. That is its points, its line or its
 * polygon, checked in that order, and each shape is titled with the output's name. Without an
 * output section, m_overlay stays -1 and nothing is drawn.
 */
#include "MTOutputGisNavigationDlg.h"

#include "MTOutputItemMainKiv.h"

IMPLEMENT_DYNCREATE_DLG(CMTOutputGisNavigationDlg)

QRectF CMTOutputGisNavigationDlg::s_view;

CMTOutputGisNavigationDlg::CMTOutputGisNavigationDlg() { HelpID(5030); }

void CMTOutputGisNavigationDlg::CreateOverlays() {
    auto* output = Section<CMTOutputItemMainKiv>();
    m_overlay = -1;
    if (!output)
        return;
    CZoMapView* map = Map();
    // Every geometry carries its output's name, a point also its own.
    const QString title = QString::fromStdString(output->Title());
    m_overlay = map->AddOverlay(title, QColor(200, 0, 160));
    // Coordinates are given in the output's projection; the map transforms them to the
    // domain's.
    const std::string projection = output->CoordinateType();
    if (output->UsesPoints()) {
        int number = 1;
        for (const MTOutputPoint& p : output->Points()) {
            // An unnamed point is labelled by its 1-based position, which is also the id passed to
            // the map.
            const QString point = p.name.empty() ? tr("point %1").arg(number) : QString::fromStdString(p.name);
            map->AddPoint(m_overlay, number, QStringLiteral("%1: %2").arg(title, point), p.x, p.y, projection);
            ++number;
        }
    } else if (output->UsesLine()) {
        const MTOutputLine& l = output->Line();
        // A line is drawn from its two end points only.
        map->AddPolyline(m_overlay, 1, title, {l.xFirst, l.xLast}, {l.yFirst, l.yLast}, projection);
    } else if (!output->Polygon().empty()) {
        std::vector<double> x, y;
        for (const MTOutputCorner& c : output->Polygon()) {
            x.push_back(c.x);
            y.push_back(c.y);
        }
        map->AddPolygon(m_overlay, 1, title, x, y, projection);
    }
}
