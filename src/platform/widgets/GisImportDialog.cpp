/*
 * Imports features from a GIS file into the setup. Choosing a file lists its layers, and the
 * chosen layer offers its attributes as the name field. Each change of layer, name field or CRS
 * rebuilds an import plan through gis::PlanImport and previews its coordinates in a table. The
 * Import button is enabled only while a plan exists. RunGisImport shows the dialog, or hands it to
 * a test hook, and applies the accepted plan with gis::ApplyImport. The last chosen file is
 * remembered for the next browse.
 */
#include "GisImportDialog.h"
#include "ZoBusyScope.h"

#include "ZoPrompts.h"
#include "host/SetupDocument.h"
#include "setupeditor/ZoSEKivBase.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// An empty hook means the dialog runs modally with exec.
GisImportHook& Hook() {
    static GisImportHook hook;
    return hook;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Shared by every dialog in the process; the next browse starts from it.
QString& LastFile() {
    static QString last;
    return last;
}

// Millimetres, without the "-0.000" of a value a transformation left a hair below zero.
QString Coordinate(double v) { return QString::number(std::round(v * 1000) / 1000 + 0.0, 'f', 3); }

// Rows shown before the table says how many more there are.
constexpr int kPreviewRows = 1000;

}  // namespace

// The preview has 4 columns. The closing Refresh leaves "Choose a file." in the status line and
// Import disabled.
CGisImportDialog::CGisImportDialog(CSetupDocument& doc, gis::ImportTarget target, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_target(target), m_file(new QLineEdit(this)),
      m_layer(new QComboBox(this)), m_nameField(new QComboBox(this)), m_crs(new QLineEdit(this)),
      m_preview(new QTableWidget(0, 4, this)), m_status(new QLabel(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
    setWindowTitle(tr("Import from GIS file"));
    auto* form = new QFormLayout;
    auto* fileRow = new QHBoxLayout;
    m_file->setReadOnly(true);
    auto* browse = new QPushButton(tr("Browse ..."), this);
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);
    form->addRow(tr("File"), fileRow);
    form->addRow(tr("Layer"), m_layer);
    form->addRow(tr("Name attribute"), m_nameField);
    m_crs->setPlaceholderText(tr("as the layer states it"));
    m_crs->setToolTip(tr("The layer's coordinate reference system where it states none: EPSG:N"));
    form->addRow(tr("CRS of the layer"), m_crs);
    m_preview->setHorizontalHeaderLabels({tr("Feature"), tr("Name"), tr("X"), tr("Y")});
    m_preview->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->verticalHeader()->hide();
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(tr("What will be imported, in the setup's coordinates:"), this));
    layout->addWidget(m_preview, 1);
    layout->addWidget(m_status);
    layout->addWidget(m_buttons);
    m_buttons->button(QDialogButtonBox::Ok)->setText(tr("Import"));
    resize(620, 480);

    connect(browse, &QPushButton::clicked, this, &CGisImportDialog::OnBrowse);
    // A change of layer refills the attribute list first. FillFields blocks the name box's
    // signals, so this lambda triggers only one Refresh.
    connect(m_layer, &QComboBox::currentIndexChanged, this, [this] {
        FillFields();
        Refresh();
    });
    connect(m_nameField, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
    // Fires on Enter or when the field loses focus, so the plan is not rebuilt on every keystroke.
    connect(m_crs, &QLineEdit::editingFinished, this, [this] { Refresh(); });
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Refresh();
}

void CGisImportDialog::OnBrowse() {
    const QString chosen = ZoGetOpenFileName(
        this, tr("Select GIS File"), LastFile(),
        tr("GIS layers (*.gpkg *.shp *.geojson *.json *.kml *.fgb *.csv);;All Files (*)"));
    // An empty result means the user cancelled, and the previous file and LastFile stay.
    if (chosen.isEmpty())
        return;
    LastFile() = chosen;
    SetFile(chosen);
}

void CGisImportDialog::SetFile(const QString& path) {
    m_file->setText(path);
    FillLayers();
    Refresh();
}

void CGisImportDialog::FillLayers() {
    // Signals are blocked so that clearing and refilling do not refresh once per item. SetFile
    // refreshes once afterwards.
    const QSignalBlocker block(m_layer);
    m_layer->clear();
    m_layers.clear();
    std::string error;
    // The busy indicator lives only inside the lambda and ends before the box is filled.
    const bool ok = [&] {
        const CZoBusyScope busy(this, tr("Reading the layers..."));
        return gis::ListLayers(m_file->text().toStdString(), &m_layers, &error);
    }();
    // On failure nothing is offered. Refresh then reads the error again to show it.
    if (!ok)
        m_layers.clear();
    // A Point layer named wells with 12 features and no CRS reads "wells (Point, 12, no CRS)". A
    // negative feature count is left out. The item data holds the bare name, which Refresh sends
    // as the layer.
    for (const gis::LayerInfo& l : m_layers)
        m_layer->addItem(Q(l.name) + " (" + Q(l.geometry) +
                             (l.features >= 0 ? ", " + QString::number(l.features) : QString()) +
                             (l.crs.empty() ? QString(", no CRS") : ", " + Q(l.crs)) + ")",
                         Q(l.name));
    FillFields();
}

void CGisImportDialog::FillFields() {
    const QSignalBlocker block(m_nameField);
    m_nameField->clear();
    // The "(none)" entry has empty data, which Refresh turns into noNames.
    m_nameField->addItem(tr("(none)"), QString());
    const int at = m_layer->currentIndex();
    if (at < 0 || static_cast<size_t>(at) >= m_layers.size())
        return;
    int name = 0;
    for (const std::string& f : m_layers[static_cast<size_t>(at)].fields) {
        m_nameField->addItem(Q(f), Q(f));
        // The first attribute equal to "name" in any letter case is preselected. With fields id,
        // Name and NAME, index 2 is chosen, since "(none)" sits at 0.
        if (name == 0 && QString::compare(Q(f), "name", Qt::CaseInsensitive) == 0)
            name = m_nameField->count() - 1;
    }
    m_nameField->setCurrentIndex(name);
}

void CGisImportDialog::Refresh() {
    // Everything is reset first, so any early return leaves no plan and Import disabled.
    m_plan.reset();
    m_preview->setRowCount(0);
    QPushButton* ok = m_buttons->button(QDialogButtonBox::Ok);
    ok->setEnabled(false);
    if (m_file->text().isEmpty()) {
        m_status->setText(tr("Choose a file."));
        return;
    }
    // FillLayers drops the error text, so the file is listed again only to show why no layer is
    // offered.
    if (m_layers.empty()) {
        std::vector<gis::LayerInfo> none;
        std::string error;
        gis::ListLayers(m_file->text().toStdString(), &none, &error);
        m_status->setText(error.empty() ? tr("The file holds no layer.") : Q(error));
        return;
    }
    gis::ImportRequest request;
    request.file = m_file->text().toStdString();
    request.layer = m_layer->currentData().toString().toStdString();
    request.target = m_target;
    request.nameField = m_nameField->currentData().toString().toStdString();
    request.noNames = request.nameField.empty();
    // Blank or spaces-only input is sent as empty.
    request.crs = m_crs->text().trimmed().toStdString();
    gis::ImportPlan plan;
    std::string error;
    const bool planned = [&] {
        const CZoBusyScope busy(this, tr("Reading the features..."));
        return gis::PlanImport(m_doc, request, &plan, &error);
    }();
    if (!planned) {
        m_status->setText(Q(error));
        return;
    }
    // Each coordinate is one row: a line of 3 vertices and one point give 4 rows.
    int rows = 0;
    for (const gis::Feature& f : plan.layer.features)
        rows += static_cast<int>(f.x.size());
    // With 1500 positions, 1000 rows are shown and the status adds "first 1000 of 1500".
    const int shown = std::min(rows, kPreviewRows);
    m_preview->setRowCount(shown);
    int r = 0;
    for (const gis::Feature& f : plan.layer.features)
        for (size_t v = 0; v < f.x.size() && r < shown; ++v, ++r) {
            auto cell = [&](int c, const QString& text, bool number) {
                auto* item = new QTableWidgetItem(text);
                if (number)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                m_preview->setItem(r, c, item);
            };
            cell(0, QString::number(f.number), true);
            cell(1, Q(f.name), false);
            cell(2, Coordinate(f.x[v]), true);
            cell(3, Coordinate(f.y[v]), true);
        }
    // The summary's past tense becomes what is yet to happen: " added" reads " to add".
    QString status = Q(gis::ImportSummary(plan)).replace(" added", " to add").replace(" taken", " to take")
                         .replace(" written to", " to write to");
    if (rows > shown)
        status += "\n" + tr("The table shows the first %1 of %2 positions.").arg(shown).arg(rows);
    m_status->setText(status);
    // The plan is kept only when planning succeeded; this is the only place that enables Import.
    m_plan = std::move(plan);
    ok->setEnabled(true);
}

bool RunGisImport(QWidget* parent, CZoSEKivBase* node, gis::ImportTarget target) {
    // The document is the root of the node's tree. Without a node, or with a root that is no
    // CSetupDocument, the function returns false and no dialog is shown.
    auto* doc = node ? dynamic_cast<CSetupDocument*>(node->GetRoot()) : nullptr;
    if (!doc)
        return false;
    CGisImportDialog dialog(*doc, target, parent);
    const int answer = Hook() ? Hook()(dialog) : dialog.exec();
    // Both an accepted answer and a plan are needed, since a hook answers without pressing Import.
    if (answer != QDialog::Accepted || !dialog.Plan())
        return false;
    std::string error;
    const bool applied = [&] {
        const CZoBusyScope busy(parent, QObject::tr("Importing..."));
        return gis::ApplyImport(*doc, *dialog.Plan(), &error);
    }();
    // The error is shown to the user and the function returns false.
    if (!applied)
        ZoShowMessage(parent, Q(error));
    return applied;
}

// The previous hook is returned so a test can restore it; setting an empty hook brings back exec.
GisImportHook SetGisImportHook(GisImportHook hook) {
    GisImportHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}
