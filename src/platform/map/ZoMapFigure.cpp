/*
 * Renders the map view into a PNG, SVG or PDF held in memory and can write it to a file
 * atomically. The options are checked first. The figure is then drawn on a logical canvas whose
 * long side is at most kLogicalSide, and the painter is scaled up to the device size, so texts and
 * lines keep their size relative to the figure. The view's RenderFigure does the drawing; the
 * device's resolution is passed so that rasters are drawn at full detail.
 */
#include "ZoMapFigure.h"

#include "ZoMapView.h"
#include "fileio/GuardedFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

namespace {
// Texts and lines keep their size on screen relative to a figure this wide: a large figure
// is the same picture at a finer resolution, not a view of more of the world in small print.
constexpr double kLogicalSide = 1400;
constexpr int kMostSide = 20000;
constexpr qint64 kMostPixels = 100'000'000;

QSize LogicalSize(QSize size, double& scale) {
    // For 3000 by 2000 pixels the scale is 3000 / 1400, about 2.143, and the logical size is 1400
    // by 933. A 1000 by 600 figure has scale 1 and keeps its size; each side is at least 1.
    scale = std::max(1.0, std::max(size.width(), size.height()) / kLogicalSide);
    return {std::max(1, static_cast<int>(std::lround(size.width() / scale))),
            std::max(1, static_cast<int>(std::lround(size.height() / scale)))};
}
} // namespace

QString ZoMapFigureFormat(const QString& file) {
    const QString suffix = QFileInfo(file).suffix().toLower();
    return suffix == "png" || suffix == "svg" || suffix == "pdf" ? suffix : QString();
}

QString ZoMapFigureProblem(const ZoMapFigureOptions& o) {
    // Each side must be from 16 to 20000 pixels.
    if (o.size.width() < 16 || o.size.height() < 16 || o.size.width() > kMostSide || o.size.height() > kMostSide)
        return QStringLiteral("the size must be from 16 to %1 pixels each way").arg(kMostSide);
    // The product is taken in qint64 so it cannot overflow; 20000 by 20000 is 400 million and
    // fails this test, so a square figure reaches at most 10000 pixels a side.
    if (static_cast<qint64>(o.size.width()) * o.size.height() > kMostPixels)
        return QStringLiteral("the figure must hold at most %1 million pixels").arg(kMostPixels / 1'000'000);
    if (o.dpi < 10 || o.dpi > 2400)
        return QStringLiteral("the resolution must be from 10 to 2400 dpi");
    return {};
}

QByteArray ZoMapFigureBytes(CZoMapView& map, const QString& format, const ZoMapFigureOptions& o, QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    if (const QString problem = ZoMapFigureProblem(o); !problem.isEmpty())
        return fail(problem);
    double scale = 1;
    const QSize logical = LogicalSize(o.size, scale);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (format == "png") {
        QImage image(o.size, QImage::Format_RGB32);
        image.fill(Qt::white);
        // Dots per inch become dots per metre: 300 / 0.0254 is about 11811.
        const int dpm = static_cast<int>(std::lround(o.dpi / 0.0254));
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::TextAntialiasing, true);
            // Maps the logical canvas onto the pixels: for 3000 by 2000 that is about 2.143 each
            // way.
            p.scale(static_cast<double>(o.size.width()) / logical.width(),
                    static_cast<double>(o.size.height()) / logical.height());
            map.RenderFigure(p, logical, scale);
        }
        // The painter's scope has closed above, ending the painting before the image is encoded.
        if (!image.save(&buffer, "PNG"))
            return fail(QStringLiteral("the PNG could not be encoded"));
    } else if (format == "svg") {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(o.size);
        // The drawing is in logical units and the view box maps them onto the pixel size given
        // above.
        svg.setViewBox(QRect(QPoint(0, 0), logical));
        svg.setResolution(o.dpi);
        svg.setTitle(QStringLiteral("Map"));
        QPainter p;
        if (!p.begin(&svg))
            return fail(QStringLiteral("the SVG could not be started"));
        map.RenderFigure(p, logical, scale);
        p.end();
    } else if (format == "pdf") {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(o.dpi);
        // The page size is in points: 3000 pixels at 300 dpi is 10 inches, or 720 points.
        pdf.setPageSize(QPageSize(QSizeF(o.size.width() * 72.0 / o.dpi, o.size.height() * 72.0 / o.dpi),
                                  QPageSize::Point, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setCreator(QStringLiteral("mudsetup-editor"));
        QPainter p;
        if (!p.begin(&pdf))
            return fail(QStringLiteral("the PDF could not be started"));
        // The device's width and height are in pixels at the set resolution, so this maps the
        // logical canvas onto the whole page.
        const double sx = static_cast<double>(pdf.width()) / logical.width();
        p.scale(sx, static_cast<double>(pdf.height()) / logical.height());
        map.RenderFigure(p, logical, scale);
        p.end();
    } else {
        return fail(QStringLiteral("a figure is a .png, .svg or .pdf file"));
    }
    // An empty buffer means nothing was written, even when no step reported a failure.
    if (bytes.isEmpty())
        return fail(QStringLiteral("nothing was drawn"));
    return bytes;
}

bool ZoWriteMapFigure(CZoMapView& map, const QString& file, const ZoMapFigureOptions& o, QString* error) {
    // An unknown ending gives an empty format, and the bytes fail with the reason that a figure
    // must be a .png, .svg or .pdf file; *error is then already filled.
    const QByteArray bytes = ZoMapFigureBytes(map, ZoMapFigureFormat(file), o, error);
    if (bytes.isEmpty())
        return false;
    std::string why;
    if (!fileio::WriteFileAtomic(file.toStdString(),
                                 std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), &why)) {
        if (error)
            *error = QString::fromStdString(why);
        return false;
    }
    return true;
}
