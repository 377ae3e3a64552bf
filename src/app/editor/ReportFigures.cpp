/*
 * Draws a setup's report figures off screen and returns them as PNG bytes: a map of the named mesh
 * with the geometry layers drawn over it, and one line plot per time-series file.
 * MakeReportFigures draws both kinds and collects into one note what could not be drawn.
 * WriteReportFigures writes the figures and an index into a folder. ExportReport asks for a report
 * file and gives MakeReportFigures to WriteSetupReport as its figure drawer. Every figure is drawn
 * on a hidden widget, so a QApplication must exist.
 */
#include "ReportFigures.h"

#include "datafile/DataFile.h"
#include "fem/DomainKiv.h"
#include "host/SetupDocument.h"
#include "fem/UnitUtil.h"
#include "fileio/GuardedFile.h"
#include "gis/SetupGeometry.h"
#include "plot/ZoLinePlot.h"
#include "map/ZoMapFigure.h"
#include "map/ZoMapView.h"
#include "widgets/ZoPrompts.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>

namespace {

// Drawn at the size a report's column shows without scaling text down much.
constexpr QSize kMapSize{1400, 950};
constexpr QSize kPlotSize{1000, 360};

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Encodes in memory; an empty string means the encoding failed, and callers take empty as "not
// drawn".
std::string Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return bytes.toStdString();
}

struct LayerLook {
    const char* layer;
    const char* title;
    QColor colour;
};
// Overlays are added in this table's order, whatever order GeometryLayers returns. A layer whose
// name is not listed here is never drawn.
const LayerLook kLayers[] = {
    {"open_boundaries", "Open boundaries", QColor(220, 40, 40)},
    {"sources", "Sources", QColor(230, 120, 0)},
    {"output_points", "Output points", QColor(200, 0, 160)},
    {"output_lines", "Output lines", QColor(200, 0, 160)},
    {"output_areas", "Output areas", QColor(200, 0, 160)},
    {"dredger_tracks", "Dredger tracks", QColor(120, 40, 200)},
};

// Returns the PNG, or an empty string with the reason appended to *note; note must not be null.
// The geometry notes are appended even when the map is drawn.
std::string MapFigure(CSetupDocument& doc, std::string* note) {
    CDomainKiv* domain = doc.GetDomain();
    if (!domain || !domain->MeshExist()) {
        *note += "No map: the setup names no mesh. ";
        return {};
    }
    std::string why;
    const MeshPtr mesh = domain->NamedMesh(&why);
    if (!mesh) {
        *note += "No map: " + why + ". ";
        return {};
    }
    CZoMapView map;
    map.setAttribute(Qt::WA_DontShowOnScreen);
    map.resize(kMapSize);
    map.SetProjection(domain->Projection());
    map.SetMesh(mesh);
    std::vector<std::string> notes;
    const std::vector<gis::OutLayer> layers = gis::GeometryLayers(doc, &notes);
    // A layer name that occurs twice in layers gives two overlays of the same look.
    for (const LayerLook& look : kLayers) {
        for (const gis::OutLayer& layer : layers) {
            if (layer.name != look.layer || layer.features.empty())
                continue;
            // When several fields are called "name", the last one wins; -1 leaves every feature
            // unnamed.
            int nameField = -1;
            for (size_t f = 0; f < layer.fields.size(); ++f)
                if (layer.fields[f].name == "name")
                    nameField = static_cast<int>(f);
            const int overlay = map.AddOverlay(QObject::tr(look.title), look.colour);
            // Labels are shown only up to 50 features, so that a dense layer stays readable.
            map.Overlay(overlay).labels = layer.features.size() <= 50;
            // Feature numbers start at 1 again in each overlay.
            int number = 0;
            for (const gis::OutFeature& f : layer.features) {
                const QString name =
                    nameField >= 0 && static_cast<size_t>(nameField) < f.values.size()
                        ? Q(f.values[static_cast<size_t>(nameField)])
                        : QString();
                ++number;
                // Point layers draw their first vertex and polygon layers draw polygons; every
                // other shape is drawn as a polyline.
                if (layer.shape == gis::Shape::Point && !f.x.empty())
                    map.AddPoint(overlay, number, name, f.x[0], f.y[0], domain->Projection());
                else if (layer.shape == gis::Shape::Polygon)
                    map.AddPolygon(overlay, number, name, f.x, f.y, domain->Projection());
                else
                    map.AddPolyline(overlay, number, name, f.x, f.y, domain->Projection());
            }
        }
    }
    for (const std::string& n : notes)
        *note += n + ". ";
    map.FitToMesh();
    ZoMapFigureOptions options;
    options.size = kMapSize;
    options.dpi = 150;
    QString error;
    // The image is rendered at the map's own size and 150 dpi. On failure the bytes are empty and
    // error holds the reason.
    const QByteArray bytes = ZoMapFigureBytes(map, "png", options, &error);
    if (bytes.isEmpty())
        *note += "No map: " + error.toStdString() + ". ";
    return bytes.toStdString();
}

// Returns the PNG, or an empty string with the reason in *why. The header read here only picks the
// items, so every item is requested. The plotted names, units and time axis come from h, which
// ReadValues fills.
std::string SeriesFigure(const SetupReportSeries& s, std::string* why) {
    datafile::Header h;
    const datafile::HeaderResult head = datafile::ReadHeader(s.path);
    if (!head.header) {
        *why = head.error ? head.error->ToString() : std::string("cannot be read");
        return {};
    }
    datafile::ValuesRequest request;
    for (size_t i = 0; i < head.header->items.size(); ++i)
        request.items.push_back(static_cast<int>(i));
    const datafile::ValuesResult v = datafile::ReadValues(s.path, request, &h);
    if (v.error) {
        *why = v.error->ToString();
        return {};
    }
    std::vector<double> times;
    // Row k is at start + step·k; for example, start 0 and step 600 give 0, 600, 1200 …
    for (size_t k = 0; k < v.rows.size(); ++k)
        times.push_back(static_cast<double>(h.time.start) + h.time.step * static_cast<double>(k));
    std::vector<CZoLinePlot::Series> series;
    std::set<QString> quantities;
    for (size_t i = 0; i < h.items.size(); ++i) {
        const datafile::Item& it = h.items[i];
        const QuantityInfo* known = CUnitUtil::FindQuantity(it.unitType);
        // The label is "name [unit]". The quantity is the known quantity's name, or the raw
        // unitType number, followed by the unit; series with equal quantity strings share a panel.
        CZoLinePlot::Series line{QString("%1 [%2]").arg(Q(it.name), Q(it.unit)), {},
                                 QString("%1 [%2]").arg(known ? QString(known->name) : QString::number(it.unitType),
                                                        Q(it.unit)),
                                 true};
        for (const std::vector<double>& row : v.rows)
            line.values.push_back(row[i]);
        quantities.insert(line.quantity);
        series.push_back(std::move(line));
    }
    CZoLinePlot plot;
    plot.setAttribute(Qt::WA_DontShowOnScreen);
    // One panel per quantity, each as high as a single plot would be.
    plot.resize(kPlotSize.width(), kPlotSize.height() * static_cast<int>(std::clamp<size_t>(quantities.size(), 1, 4)));
    plot.SetData(std::move(times), std::move(series));
    // The widget is shown (kept off screen by WA_DontShowOnScreen) and events are processed, so
    // that it is laid out and painted before grab().
    plot.show();
    QApplication::processEvents();
    std::string png = Png(plot.grab().toImage());
    plot.hide();
    if (png.empty())
        *why = "the plot could not be encoded";
    return png;
}

}  // namespace

// The map comes first, then the series in the given order. The notes' trailing space is trimmed,
// and a null note is allowed.
std::vector<SetupReportFigure> MakeReportFigures(CSetupDocument& doc, const std::vector<SetupReportSeries>& series,
                                                 size_t total, std::string* note) {
    std::vector<SetupReportFigure> figures;
    std::string notes;
    if (std::string png = MapFigure(doc, &notes); !png.empty())
        figures.push_back({"The mesh with the open boundaries, sources, output geometry and dredger tracks",
                           "map.png", std::move(png)});
    for (const SetupReportSeries& s : series) {
        std::string why;
        if (std::string png = SeriesFigure(s, &why); !png.empty())
            figures.push_back({s.caption, s.fileName, std::move(png)});
        else
            notes += "Not plotted: " + s.caption + " (" + why + "). ";
    }
    // A note is added only when more files exist than kReportSeriesFigures.
    if (total > kReportSeriesFigures)
        notes += "The first " + std::to_string(kReportSeriesFigures) + " of " + std::to_string(total) +
                 " time-series files are plotted; the tables name every one. ";
    if (!notes.empty() && notes.back() == ' ')
        notes.pop_back();
    if (note)
        *note = notes;
    return figures;
}

bool WriteReportFigures(CSetupDocument& doc, const std::string& folder, std::string* error) {
    std::vector<SetupReportSeries> series;
    size_t total = 0;
    std::string listed;
    // The series list is parsed from series.txt or taken from ReportTimeSeries, depending on
    // ReadWholeFile's result. Lines of unknown kind or with the wrong field count are skipped.
    if (!fileio::ReadWholeFile(folder + "/series.txt", fileio::kSetupFiles, listed)) {
        std::istringstream lines(listed);
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> parts;
            // Splits on every tab and keeps empty fields; for example, "total\t12" gives {"total",
            // "12"} and "a\t\tb" gives three parts. The loop ends after pushing the field that
            // follows the last tab.
            for (size_t at = 0, tab = 0; tab != std::string::npos; at = tab + 1) {
                tab = line.find('\t', at);
                parts.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
            }
            if (parts.size() == 2 && parts[0] == "total")
                total = std::strtoul(parts[1].c_str(), nullptr, 10);
            else if (parts.size() == 4 && parts[0] == "series")
                series.push_back({parts[3], parts[2], parts[1]});
        }
    } else {
        series = ReportTimeSeries(doc, &total);
    }
    std::string note;
    const std::vector<SetupReportFigure> figures = MakeReportFigures(doc, series, total, &note);
    std::string index;
    // Each figure is written before the index. The first failed write returns false, leaving the
    // earlier files in place and no index.
    for (const SetupReportFigure& f : figures) {
        if (!fileio::WriteFileAtomic(folder + "/" + f.fileName, f.png, error))
            return false;
        std::string caption = f.caption;
        // Tabs and line breaks become spaces, so that each caption stays one field on one index
        // line.
        for (char& c : caption)
            c = c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
        index += "figure\t" + f.fileName + "\t" + caption + "\n";
    }
    for (char& c : note)
        c = c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
    if (!note.empty())
        index += "note\t" + note + "\n";
    // The index is written last, even when it is empty.
    return fileio::WriteFileAtomic(folder + "/index.txt", index, error);
}

void ExportReport(QWidget* parent, CSetupDocument& doc) {
    QSettings settings;
    // The last chosen file is proposed again. Otherwise the proposal is "<setup base>_report.html"
    // beside the setup, or in the current directory for an unsaved setup.
    const QString start = settings.value("report/file").toString();
    const QString folder = doc.FileName().empty() ? QDir::currentPath()
                                                  : QFileInfo(Q(doc.FileName())).absolutePath();
    const QString file = ZoGetSaveFileName(
        parent, QObject::tr("Export Report"),
        start.isEmpty() ? folder + "/" + QFileInfo(Q(doc.FileName())).completeBaseName() + "_report.html" : start,
        QObject::tr("HTML report (*.html);;Markdown report (*.md)"), "html");
    if (file.isEmpty())
        return;
    // The choice is remembered even when the suffix check below rejects it.
    settings.setValue("report/file", file);
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix != "html" && suffix != "htm" && suffix != "md" && suffix != "markdown") {
        ZoShowMessage(parent, QObject::tr("The report was not exported: a report is a .html or .md file."));
        return;
    }
    // No return lies between setting and restoring the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetupReportOptions options;
    options.markdown = suffix == "md" || suffix == "markdown";
    options.version = MUDSETUP_VERSION;
    options.generated = ReportTime();
    // doc is captured by reference, so the drawer is valid only while doc lives, as it does during
    // WriteSetupReport.
    options.drawFigures = [&doc](const std::vector<SetupReportSeries>& series, size_t total, std::string* note) {
        return MakeReportFigures(doc, series, total, note);
    };
    std::string error;
    const bool ok = WriteSetupReport(file.toStdString(), doc, {}, options, &error);
    QApplication::restoreOverrideCursor();
    if (!ok)
        ZoShowMessage(parent, QObject::tr("The report was not exported: %1.").arg(Q(error)));
}
