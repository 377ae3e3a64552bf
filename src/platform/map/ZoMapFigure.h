// Figures of the map for a report: PNG at a chosen size and resolution, SVG and PDF with the
// mesh, the features and the texts as vectors. A figure is drawn apart from the window: its
// size is its own, the part of the world shown is the map's.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

class CZoMapView;

struct ZoMapFigureOptions {
    QSize size{3000, 2000}; // pixels (PNG) or the drawing's size at the resolution (SVG, PDF)
    int dpi = 300;
};

// "png", "svg" or "pdf" by the file's ending (any case); empty for another.
QString ZoMapFigureFormat(const QString& file);
// Checks the options; the reason when they cannot make a figure.
QString ZoMapFigureProblem(const ZoMapFigureOptions& options);
// The figure's bytes in a format of ZoMapFigureFormat; empty, with the reason, on failure.
QByteArray ZoMapFigureBytes(CZoMapView& map, const QString& format, const ZoMapFigureOptions& options,
                            QString* error);
// The figure written to file (atomically, only over a regular file).
bool ZoWriteMapFigure(CZoMapView& map, const QString& file, const ZoMapFigureOptions& options, QString* error);
