/*
 * Finds the map view a page shows and writes it to a PNG, SVG or PDF file. MapOfPage picks the
 * visible map among the page's descendants, or else the first one found. ExportMapOfPage asks for
 * the pixel size and resolution in a modal dialog whose starting values come from the "mapFigure"
 * settings group, then asks for a file, and passes the view, file and options to ZoWriteMapFigure.
 * Size, resolution and file are stored back, so the next export starts from them, and any failure
 * is reported to the user in a message.
 */
#include "MapFigureExport.h"

#include "map/ZoMapView.h"
#include "widgets/ZoPrompts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSettings>
#include <QSpinBox>

CZoMapView* MapOfPage(QWidget* page) {
    if (!page)
        return nullptr;
    const QList<CZoMapView*> maps = page->findChildren<CZoMapView*>();
    // A sheet with tabs holds one map per tab, and only the current tab's map is visible.
    for (CZoMapView* map : maps)
        if (map->isVisible())
            return map;
    // No map is visible when, for example, the page itself is hidden; then the first map found
    // stands in.
    return maps.isEmpty() ? nullptr : maps.front();
}

void ExportMapOfPage(QWidget* parent, QWidget* page) {
    CZoMapView* map = MapOfPage(page);
    if (!map) {
        ZoShowMessage(parent, QObject::tr("The page on show has no map. Select a page with a map "
                                      "(the domain, the boundaries, the sources or a "
                                      "\"Geographic View\") and export again."));
        return;
    }
    QSettings settings;
    settings.beginGroup("mapFigure");
    QDialog dialog(parent);
    dialog.setWindowTitle(QObject::tr("Export Map"));
    auto* form = new QFormLayout(&dialog);
    // Each box is a child of the dialog, so it dies with the dialog, and its value can still be
    // read after exec returns.
    auto spin = [&](int low, int high, int value, const QString& suffix) {
        auto* box = new QSpinBox(&dialog);
        box->setRange(low, high);
        box->setValue(value);
        box->setSuffix(suffix);
        return box;
    };
    // setValue clamps a stored value to the range, so a stored 50000 shows as 20000.
    QSpinBox* width = spin(16, 20000, settings.value("width", 3000).toInt(), " px");
    QSpinBox* height = spin(16, 20000, settings.value("height", 2000).toInt(), " px");
    QSpinBox* dpi = spin(10, 2400, settings.value("dpi", 300).toInt(), " dpi");
    form->addRow(QObject::tr("Width:"), width);
    form->addRow(QObject::tr("Height:"), height);
    form->addRow(QObject::tr("Resolution:"), dpi);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // Cancel returns before anything is written to the settings.
    if (dialog.exec() != QDialog::Accepted)
        return;
    ZoMapFigureOptions options;
    options.size = QSize(width->value(), height->value());
    options.dpi = dpi->value();
    // The size is saved before the file is chosen, so cancelling the file dialog still keeps the
    // new size and resolution.
    settings.setValue("width", options.size.width());
    settings.setValue("height", options.size.height());
    settings.setValue("dpi", options.dpi);
    const QString file = ZoGetSaveFileName(parent, QObject::tr("Export Map"), settings.value("file").toString(),
                                           QObject::tr("PNG image (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)"),
                                           "png");
    if (file.isEmpty())
        return;
    settings.setValue("file", file);
    QString error;
    // An empty format means the chosen extension is none of the three offered.
    if (ZoMapFigureFormat(file).isEmpty())
        error = QObject::tr("a figure is a .png, .svg or .pdf file");
    else
        ZoWriteMapFigure(*map, file, options, &error);
    // An empty error means the figure was written.
    if (!error.isEmpty())
        ZoShowMessage(parent, QObject::tr("The map was not exported: %1.").arg(error));
}
