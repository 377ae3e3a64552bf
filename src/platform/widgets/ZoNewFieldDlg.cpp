/*
 * Builds a field for one setup value over the setup's mesh: a base value, or values interpolated
 * from scattered points, with polygons painted over it, later ones over earlier ones. Polygons
 * come from GIS layers or are drawn on the map, and the side table mirrors them. Edits only
 * restart a short single-shot timer, whose timeout calls Redraw. Redraw gets the field under the
 * polygons from Underlay, which keeps the last MakeField result under a key of the options, paints
 * the polygons onto a copy and hands it to the view. Save runs Preview first and then writes a
 * .qrdu or .qrd2 file plus a description file, which Open reads back into the controls.
 */
#include "ZoNewFieldDlg.h"

#include "ZoBusyScope.h"
#include "ZoPrompts.h"
#include "datafile/DataFile.h"
#include "datafile/ZoFileSelector.h"
#include "fem/DomainKiv.h"
#include "fem/FemInDataKiv.h"
#include "fem/UnitUtil.h"
#include "fields/FieldGrid.h"
#include "mesh/MeshIndex.h"
#include "plot/PlotTicks.h"
#include "plot/ZoFieldView.h"
#include "setupeditor/Keywords.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QString Number(double v) { return QLocale::c().toString(v, 'g', QLocale::FloatingPointShortest); }

// As the command line writes values in its messages.
std::string NumberText(double v) {
    // std::to_chars without a precision gives the shortest text that reads back to v; if the
    // conversion fails the text is "?".
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

// Used by BrowsePolygons; the points chooser has its own filter.
const char* const kGisFilter = "GIS layers (*.geojson *.json *.shp *.gpkg *.kml);;All files (*)";

// The value's declaration, found by its place among the keywords; a value written under
// another name falls back to the range it states itself.
std::function<std::string(double)> CheckOf(const CFemInDataKiv* value) {
    // A check returns an empty string for an accepted value and a reason otherwise. An empty
    // function means no check, and every caller tests m_check before calling it.
    std::function<std::string(double)> check;
    long unitType = 0;
    std::string error;
    // The unit type and error from the declaration lookup are not used here.
    if (fields::DeclaredCheck(NodePath(value), &check, &unitType, &error))
        return check;
    const std::string range = value->ConstantRange();
    // A value without a declaration uses its own range text; when that gives no bounds, values are
    // not checked at all.
    const KeywordBounds bounds = ParseKeywordRange(range);
    if (bounds.Empty())
        return {};
    return [bounds, range](double v) {
        // The range text is kept as written, so the message quotes it exactly.
        return bounds.Holds(v) ? std::string() : "outside the range " + range;
    };
}

// What made the field, for the note and the file's title.
std::string TitleOf(const fields::FieldResult& under, std::size_t polygons) {
    std::string title = under.title;
    // With one polygon this appends "; 1 polygon (later over earlier)"; with none the title stays
    // as it is.
    if (polygons)
        title += "; " + std::to_string(polygons) + (polygons == 1 ? " polygon" : " polygons") +
                 " (later over earlier)";
    return title;
}

ZoNewFieldHook& Hook() {
    // One hook for the whole process, empty until ZoSetNewFieldHook sets it.
    static ZoNewFieldHook hook;
    return hook;
}

}  // namespace

// Returns the hook it replaces, so a caller can put it back when done.
ZoNewFieldHook ZoSetNewFieldHook(ZoNewFieldHook hook) { return std::exchange(Hook(), std::move(hook)); }

// A set hook runs the dialog in place of exec, and its return value stands for the dialog's
// result.
int ZoRunNewField(CZoNewFieldDlg& dialog) { return Hook() ? Hook()(dialog) : dialog.exec(); }

// Every widget is a child of the dialog, and m_check is fixed here from the value's declaration or
// range.
CZoNewFieldDlg::CZoNewFieldDlg(CFemInDataKiv* value, QWidget* parent)
    : QDialog(parent), m_value(value), m_check(CheckOf(value)), m_base(new QLineEdit(this)),
      m_location(new QComboBox(this)), m_polygons(new QLineEdit(this)), m_valueField(new QLineEdit(this)),
      m_points(new QLineEdit(this)), m_method(new QComboBox(this)), m_outside(new QComboBox(this)),
      m_cell(new QLineEdit(this)),
      m_load(new QPushButton(tr("Add layer"), this)), m_draw(new QPushButton(tr("Draw polygon"), this)),
      m_delete(new QPushButton(tr("Delete polygon"), this)), m_table(new QTableWidget(0, 2, this)),
      m_redraw(new QTimer(this)), m_preview(new QPushButton(tr("Preview"), this)),
      m_save(new QPushButton(tr("Save"), this)), m_view(new CZoMeshFieldView(this)), m_note(new QLabel(this)) {
    setWindowTitle(tr("New field: %1").arg(Q(value->GetTitle())));
    m_base->setObjectName("base");
    m_location->setObjectName("location");
    m_polygons->setObjectName("polygons");
    m_valueField->setObjectName("valueField");
    m_points->setObjectName("points");
    m_method->setObjectName("method");
    m_outside->setObjectName("outside");
    m_cell->setObjectName("gridCell");
    m_cell->setToolTip("The size of the cells when the field is saved as a grid (.qrd2) over the mesh");
    m_load->setObjectName("addLayer");
    m_draw->setObjectName("draw");
    m_delete->setObjectName("deletePolygon");
    m_table->setObjectName("polygonTable");
    m_preview->setObjectName("preview");
    m_save->setObjectName("save");
    m_view->setObjectName("field");
    m_note->setObjectName("note");
    m_note->setWordWrap(true);
    m_note->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // Starts from the value's constant. The same constant is also the value given to newly drawn
    // polygons.
    m_base->setText(Number(value->Constant()));
    // The file holds base units, so the field is made in them.
    const QuantityInfo* q = CUnitUtil::FindQuantity(value->ItemType());
    // The unit is the quantity's first unit, or none when the quantity has no units or its first
    // one is named "()"; with none the table heading is plain "Value".
    const QString unit = q && !q->units.empty() && std::string(q->units[0].name) != "()" ? Q(q->units[0].name) : QString();
    // Index 1 means Nodes in Options, Description and Open, so this order has to stay.
    m_location->addItems({"Elements", "Nodes"});
    m_polygons->setToolTip("A polygon layer, FILE or FILE:LAYER, added to the polygons below");
    m_valueField->setToolTip("The attribute that holds each polygon's or point's value");
    m_points->setToolTip("Scattered points: .xyz or CSV (x, y, value), or a GIS point layer");
    // Each entry carries its enum as data. Options reads by data and Open finds by data, so the
    // order of entries does not matter.
    m_method->addItem("Linear inside the points' hull", int(fields::Method::Linear));
    m_method->addItem("Nearest point", int(fields::Method::Nearest));
    m_method->addItem("Inverse distance", int(fields::Method::InverseDistance));
    m_outside->addItem("Nearest point", int(fields::Outside::Nearest));
    m_outside->addItem("Inverse distance", int(fields::Outside::InverseDistance));
    // Checked both by the user and by drawingFinished, which unchecks it once a polygon is closed.
    m_draw->setCheckable(true);
    m_draw->setToolTip("Click the corners on the map, double-click to close the polygon");
    // Enabled only while a polygon is selected, through polygonSelected and FillTable.
    m_delete->setEnabled(false);
    m_table->setHorizontalHeaderLabels({"Polygon", unit.isEmpty() ? QString("Value") : QString("Value (%1)").arg(unit)});
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setToolTip("Later polygons lie over earlier ones");
    // Edits redraw after a pause, so that a dragged corner does not paint at every move.
    m_redraw->setSingleShot(true);
    // start() restarts a running timer, so a burst of edits gives one redraw 120 ms after the last
    // of them.
    m_redraw->setInterval(120);

    auto* polygonsBrowse = new QToolButton(this);
    polygonsBrowse->setText("...");
    polygonsBrowse->setObjectName("polygonsBrowse");
    auto* pointsBrowse = new QToolButton(this);
    pointsBrowse->setText("...");
    pointsBrowse->setObjectName("pointsBrowse");

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Base value", this), 0, 0);
    grid->addWidget(m_base, 0, 1);
    grid->addWidget(new QLabel(unit, this), 0, 2);
    grid->addWidget(new QLabel("Values on", this), 1, 0);
    grid->addWidget(m_location, 1, 1);
    grid->addWidget(new QLabel("Points", this), 2, 0);
    grid->addWidget(m_points, 2, 1);
    grid->addWidget(pointsBrowse, 2, 2);
    grid->addWidget(new QLabel("Interpolation", this), 3, 0);
    auto* methods = new QHBoxLayout;
    methods->addWidget(m_method, 1);
    methods->addWidget(new QLabel("outside it", this));
    methods->addWidget(m_outside, 1);
    grid->addLayout(methods, 3, 1);
    // QGridLayout places by row number, so this row shows last even though it is added before rows
    // 4 and 5.
    grid->addWidget(new QLabel("Grid cells", this), 6, 0);
    grid->addWidget(m_cell, 6, 1);
    grid->addWidget(new QLabel("for a .qrd2", this), 6, 2);
    grid->addWidget(new QLabel("Polygon layer", this), 4, 0);
    grid->addWidget(m_polygons, 4, 1);
    grid->addWidget(polygonsBrowse, 4, 2);
    grid->addWidget(new QLabel("Value attribute", this), 5, 0);
    auto* attribute = new QHBoxLayout;
    attribute->addWidget(m_valueField, 1);
    attribute->addWidget(m_load);
    grid->addLayout(attribute, 5, 1);
    grid->setColumnStretch(1, 1);

    auto* side = new QVBoxLayout;
    side->addWidget(m_table, 1);
    side->addWidget(m_draw);
    side->addWidget(m_delete);
    auto* map = new QHBoxLayout;
    map->addWidget(m_view, 3);
    map->addLayout(side, 1);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_preview, QDialogButtonBox::ActionRole);
    buttons->addButton(m_save, QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(map, 1);
    layout->addWidget(m_note);
    layout->addWidget(buttons);

    // With no domain there is no projection and no mesh. Underlay then fails with the message from
    // Options.
    CDomainKiv* domain = Domain(value);
    if (domain) {
        m_projection = domain->Projection();
        // The mesh the editor holds; read here only when nothing has read it yet.
        if (domain->MeshExist()) {
            m_mesh = domain->NamedMesh();
            m_index = domain->NamedMeshIndex();
        }
    }
    m_view->SetNewPolygonValue(value->Constant());
    if (m_mesh) {
        // About 200 cells across the mesh, at a round size.
        const MeshExtent& e = m_mesh->Extent();
        // The larger side of the mesh's extent over 200: a mesh 5000 wide and 3000 high gives 25,
        // passed to NiceStepAtMost.
        m_cell->setText(Number(plot::NiceStepAtMost(std::max(e.xMax - e.xMin, e.yMax - e.yMin) / 200)));
    }

    connect(polygonsBrowse, &QToolButton::clicked, this, &CZoNewFieldDlg::BrowsePolygons);
    connect(pointsBrowse, &QToolButton::clicked, this, &CZoNewFieldDlg::BrowsePoints);
    // On success LoadLayer has already refilled the table and scheduled a redraw; only a failure
    // needs the note.
    connect(m_load, &QPushButton::clicked, this, [this] {
        std::string error;
        if (!LoadLayer(&error))
            m_note->setText(Q(error));
    });
    connect(m_draw, &QPushButton::toggled, this, [this](bool on) {
        // The button also turns off when drawing finishes in the view, so SetDrawing is called
        // only when the states differ.
        if (on != m_view->Drawing())
            m_view->SetDrawing(on);
        if (on)
            m_view->setFocus();
    });
    connect(m_view, &CZoMeshFieldView::drawingFinished, this, [this] { m_draw->setChecked(false); });
    connect(m_delete, &QPushButton::clicked, this, [this] { m_view->RemovePolygon(m_view->SelectedPolygon()); });
    // The table is rebuilt only when the count of polygons changes. A dragged corner keeps the
    // count and leaves the table's rows and selection alone.
    connect(m_view, &CZoMeshFieldView::polygonsChanged, this, [this] {
        if (static_cast<int>(m_view->Polygons().size()) != m_table->rowCount())
            FillTable();
        ScheduleRedraw();
    });
    connect(m_view, &CZoMeshFieldView::polygonSelected, this, [this](int polygon) {
        m_delete->setEnabled(polygon >= 0);
        // Blocks the table's signals, so selecting the row does not call SelectPolygon back into
        // the view.
        const QSignalBlocker block(m_table);
        if (polygon < 0)
            m_table->clearSelection();
        else
            m_table->selectRow(polygon);
    });
    connect(m_table, &QTableWidget::cellChanged, this, &CZoNewFieldDlg::OnValueEdited);
    connect(m_table, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { m_view->SelectPolygon(row); });
    // textEdited comes only from typing, not from setText, so Open's setText does not reach here.
    // An unparsable base leaves the value for new polygons as it was, but still redraws so that
    // the note shows the error.
    connect(m_base, &QLineEdit::textEdited, this, [this] {
        bool ok = false;
        const double base = QLocale::c().toDouble(m_base->text().trimmed(), &ok);
        if (ok)
            m_view->SetNewPolygonValue(base);
        ScheduleRedraw();
    });
    for (QComboBox* box : {m_location, m_method, m_outside})
        connect(box, &QComboBox::currentIndexChanged, this, &CZoNewFieldDlg::ScheduleRedraw);
    // Outside the points' hull only matters for linear interpolation, so the choice is enabled
    // only with it.
    connect(m_method, &QComboBox::currentIndexChanged, this,
            [this] { m_outside->setEnabled(m_method->currentData().toInt() == int(fields::Method::Linear)); });
    connect(m_redraw, &QTimer::timeout, this, [this] { Redraw(); });
    connect(m_preview, &QPushButton::clicked, this, [this] { Preview(); });
    // Save is not the box's accept: the dialog closes only once the file is written.
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (Save())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The base value on the mesh at once, so that polygons can be drawn on it.
    if (m_mesh)
        Redraw();
}

// Fills the options for MakeField from the controls. It fails with a message in *error when there
// is no mesh or the base is not a finite number. Points and value field go in trimmed and
// unchecked; empty points mean none.
bool CZoNewFieldDlg::Options(fields::FieldOptions* o, std::string* error) const {
    const CDomainKiv* domain = Domain(m_value);
    if (!domain || !domain->MeshExist()) {
        *error = "The setup has no mesh: choose one in the domain first.";
        return false;
    }
    // The mesh file is named relative to the setup, so it is made absolute through the setup's
    // file selector.
    o->mesh = CZoFileSelector(m_value).AbsolutePath(domain->MeshFile());
    o->loadedMesh = m_mesh;
    o->projection = m_projection;
    bool ok = false;
    o->base = QLocale::c().toDouble(m_base->text().trimmed(), &ok);
    if (!ok || !std::isfinite(o->base)) {
        *error = "The base value is not a number: " + m_base->text().toStdString();
        return false;
    }
    o->location = m_location->currentIndex() == 1 ? fields::Location::Nodes : fields::Location::Elements;
    o->points = m_points->text().trimmed().toStdString();
    o->valueField = m_valueField->text().trimmed().toStdString();
    o->method = static_cast<fields::Method>(m_method->currentData().toInt());
    o->outside = static_cast<fields::Outside>(m_outside->currentData().toInt());
    o->check = m_check;
    return true;
}

// Adds the layer named in the polygons field to the polygons on the map. An empty field is success
// with nothing done, so Preview and Save go on without a layer. A layer with any value the check
// refuses is refused whole.
bool CZoNewFieldDlg::LoadLayer(std::string* error) {
    const std::string layer = m_polygons->text().trimmed().toStdString();
    if (layer.empty())
        return true;
    if (!m_mesh) {
        *error = "The setup's mesh cannot be read, so the layer has nowhere to go.";
        return false;
    }
    std::vector<fields::Polygon> read;
    // The mesh's own projection comes first; the setup's projection is used only when the mesh
    // states none.
    const std::string projection = m_mesh->projection.empty() ? m_projection : m_mesh->projection;
    if (projection.empty()) {
        *error = "The setup states no projection, so the layer " + layer +
                 " cannot be transformed into the mesh's coordinates.";
        return false;
    }
    const CZoBusyScope busy(this, tr("Reading the polygons..."));
    if (!fields::ReadPolygons(layer, m_valueField->text().trimmed().toStdString(), projection, "", &read, error))
        return false;
    if (m_check)
        for (std::size_t i = 0; i < read.size(); ++i)
            if (const std::string problem = m_check(read[i].value); !problem.empty()) {
                *error = layer + ": polygon " + std::to_string(i + 1) + " has the value " +
                         NumberText(read[i].value) + ": " + problem;
                return false;
            }
    std::vector<fields::Polygon> all = m_view->Polygons();
    // Read polygons go after the existing ones, so they lie over them.
    all.insert(all.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
    m_view->SetPolygons(std::move(all));
    // Cleared only after success, so a failed layer stays in the field to be corrected.
    m_polygons->clear();
    FillTable();
    ScheduleRedraw();
    return true;
}

// Stops at the first polygon whose value the check refuses, numbered from 1 as in the table.
// Without a check every polygon passes.
bool CZoNewFieldDlg::CheckPolygons(std::string* error) const {
    const std::vector<fields::Polygon>& polygons = m_view->Polygons();
    for (std::size_t i = 0; i < polygons.size(); ++i)
        if (m_check)
            if (const std::string problem = m_check(polygons[i].value); !problem.empty()) {
                *error = "Polygon " + std::to_string(i + 1) + " has the value " +
                         NumberText(polygons[i].value) + ": " + problem;
                return false;
            }
    return true;
}

void CZoNewFieldDlg::FillTable() {
    // Blocked so that setting items does not send cellChanged into OnValueEdited.
    const QSignalBlocker block(m_table);
    const std::vector<fields::Polygon>& polygons = m_view->Polygons();
    m_table->setRowCount(static_cast<int>(polygons.size()));
    for (int r = 0; r < m_table->rowCount(); ++r) {
        auto* number = new QTableWidgetItem(QString::number(r + 1));
        // Column 0 is the polygon's number and cannot be edited; column 1 is its value.
        number->setFlags(number->flags() & ~Qt::ItemIsEditable);
        m_table->setItem(r, 0, number);
        m_table->setItem(r, 1, new QTableWidgetItem(Number(polygons[static_cast<std::size_t>(r)].value)));
    }
    if (m_view->SelectedPolygon() >= 0)
        m_table->selectRow(m_view->SelectedPolygon());
    m_delete->setEnabled(m_view->SelectedPolygon() >= 0);
}

// Takes an edited value from the table's second column into its polygon. Text that is not a finite
// number, or that the check refuses, is put back to the polygon's old value with the reason in the
// note; "abc" gives "not a number".
void CZoNewFieldDlg::OnValueEdited(int row, int column) {
    if (column != 1 || row < 0 || row >= static_cast<int>(m_view->Polygons().size()))
        return;
    QTableWidgetItem* item = m_table->item(row, column);
    const double old = m_view->Polygons()[static_cast<std::size_t>(row)].value;
    bool ok = false;
    const double v = QLocale::c().toDouble(item->text().trimmed(), &ok);
    std::string problem = !ok || !std::isfinite(v) ? "not a number" : m_check ? m_check(v) : std::string();
    if (!problem.empty()) {
        m_note->setText(QString("Polygon %1: %2 is refused: %3").arg(row + 1).arg(item->text(), Q(problem)));
        // Blocked so that putting back the old text does not call this method again.
        const QSignalBlocker block(m_table);
        item->setText(Number(old));
        return;
    }
    m_view->SetPolygonValue(row, v);
    ScheduleRedraw();
}

void CZoNewFieldDlg::ScheduleRedraw() {
    m_redraw->start();
}

// Makes the field that lies under the polygons into m_under. Where the constructor found no mesh,
// it is read here, and its failure reason goes into the message. The key joins the base, location,
// points, value field, method and outside choice. When the key and the mesh pointer are both
// unchanged, the last result is used again and MakeField is not called.
bool CZoNewFieldDlg::Underlay(std::string* error) {
    fields::FieldOptions o;
    if (!Options(&o, error))
        return false;
    if (!m_mesh) {
        std::string why;
        if (CDomainKiv* domain = Domain(m_value)) {
            m_mesh = domain->NamedMesh(&why);
            m_index = domain->NamedMeshIndex();
        }
        if (!m_mesh) {
            *error = "The setup's mesh cannot be read: " + why;
            return false;
        }
        o.loadedMesh = m_mesh;
    }
    const std::string key = NumberText(o.base) + '\n' + std::to_string(int(o.location)) + '\n' + o.points +
                            '\n' + o.valueField + '\n' + std::to_string(int(o.method)) + '\n' +
                            std::to_string(int(o.outside));
    if (key == m_underKey && m_under.mesh == m_mesh)
        return true;
    // The key is cleared before computing, so a failed computation leaves no result that a later
    // call could take as current.
    m_underKey.clear();
    std::optional<CZoBusyScope> busy;
    // The busy notice is shown only when points are interpolated; without points no notice is
    // shown.
    if (!o.points.empty())
        busy.emplace(this, tr("Interpolating the points..."));
    if (!fields::MakeField(o, &m_under, error)) {
        m_under = fields::FieldResult{};
        return false;
    }
    m_fieldLocation = o.location;
    m_underKey = key;
    return true;
}

// Stops the timer first, so a pending timeout does not draw a second time. On failure m_values is
// emptied and the note shows why. Otherwise a copy of the under-field is painted with the polygons
// and shown; the view gets the mesh only when it holds another one. The note lists the title, then
// each note from MakeField.
bool CZoNewFieldDlg::Redraw() {
    m_redraw->stop();
    std::string error;
    if (!Underlay(&error)) {
        m_values.clear();
        m_note->setText(Q(error));
        return false;
    }
    const std::vector<fields::Polygon>& polygons = m_view->Polygons();
    m_values = m_under.values;
    fields::Paint(*m_mesh, m_index, m_fieldLocation, polygons, &m_values);
    const bool onNodes = m_fieldLocation == fields::Location::Nodes;
    if (m_view->Mesh() != m_mesh)
        m_view->SetMesh(m_mesh, m_mesh->projection.empty() ? m_projection : m_mesh->projection);
    m_view->SetField(m_values, onNodes, Q(m_value->GetTitle()));
    QStringList lines{Q(TitleOf(m_under, polygons.size()))};
    for (const std::string& note : m_under.notes)
        lines << Q(note);
    m_note->setText(lines.join('\n'));
    return true;
}

bool CZoNewFieldDlg::Preview() {
    std::string error;
    // A layer typed but not yet added is loaded first, so it counts in the preview and in what
    // Save writes.
    if (!LoadLayer(&error) || !CheckPolygons(&error)) {
        m_values.clear();
        m_note->setText(Q(error));
        return false;
    }
    // Files named may have changed since they were read.
    m_underKey.clear();
    return Redraw();
}

// The description of the field written next to the file. The base is read without a success flag;
// Save calls this only after Preview has checked the base. The points path is made relative to the
// file's folder, and Open resolves it back against the same folder. The value attribute is written
// only when points are named.
fields::FieldDescription CZoNewFieldDlg::Description(const std::string& folder) const {
    fields::FieldDescription d;
    d.location = m_location->currentIndex() == 1 ? fields::Location::Nodes : fields::Location::Elements;
    d.base = QLocale::c().toDouble(m_base->text().trimmed());
    d.method = static_cast<fields::Method>(m_method->currentData().toInt());
    d.outside = static_cast<fields::Outside>(m_outside->currentData().toInt());
    d.points = fields::RelativeToFolder(m_points->text().trimmed().toStdString(), folder);
    if (!d.points.empty())
        d.valueField = m_valueField->text().trimmed().toStdString();
    d.polygons = m_view->Polygons();
    return d;
}

// Fills the controls from the description next to an existing field file and redraws. The combos
// are blocked so that setting them starts no timer, and the outside choice is enabled by hand
// since its method signal is blocked. Redraw's own failure shows in the note, and Open still
// returns true.
bool CZoNewFieldDlg::Open(const std::string& fieldPath, std::string* error) {
    fields::FieldDescription d;
    if (!fields::ReadDescription(fields::DescriptionPath(fieldPath), &d, error))
        return false;
    const std::string folder = QFileInfo(Q(fieldPath)).absolutePath().toStdString();
    const QSignalBlocker blocks[] = {QSignalBlocker(m_location), QSignalBlocker(m_method), QSignalBlocker(m_outside)};
    m_base->setText(Number(d.base));
    m_location->setCurrentIndex(d.location == fields::Location::Nodes ? 1 : 0);
    m_method->setCurrentIndex(m_method->findData(int(d.method)));
    m_outside->setCurrentIndex(m_outside->findData(int(d.outside)));
    m_outside->setEnabled(d.method == fields::Method::Linear);
    m_points->setText(Q(fields::ResolveInFolder(d.points, folder)));
    m_valueField->setText(Q(d.valueField));
    m_view->SetPolygons(std::move(d.polygons));
    // A grid cell of 0 or less is not restored; the text keeps the size set by the constructor.
    if (d.gridCell > 0)
        m_cell->setText(Number(d.gridCell));
    FillTable();
    // Save starts its file chooser at this path.
    m_target = fieldPath;
    setWindowTitle(tr("Edit field: %1").arg(Q(m_value->GetTitle())));
    Redraw();
    return true;
}

// Writes the field the controls describe now, then its description, and closes only when both are
// written. The first suggested name is the section name, prefixed by the parent's section, in
// lower case in the setup's base folder: parent "bed" and value "rough" give "bed_rough.qrdu".
bool CZoNewFieldDlg::Save() {
    // What is written is what the controls say now, not an older preview.
    if (!Preview())
        return false;
    const CZoFileSelector selector(m_value);
    QString start = Q(m_target);
    if (start.isEmpty()) {
        CString name = m_value->GetSectionName();
        if (const CZoSEKivBase* parent = m_value->GetParent(); parent && !parent->GetSectionName().empty())
            name = parent->GetSectionName() + "_" + name;
        start = QFileInfo(Q(selector.BaseFolder()) + "/" + Q(name).toLower() + ".qrdu").filePath();
    }
    // The file chooser runs its own event loop, during which the dialog can be destroyed; then
    // Save returns false at once.
    QPointer<CZoNewFieldDlg> self(this);
    const QString path = ZoGetSaveFileName(this, "Save field", start,
                                           "Unstructured data files (*.qrdu);;2D grid files (*.qrd2)", "qrdu");
    if (path.isEmpty() || !self)
        return false;
    const QuantityInfo* q = CUnitUtil::FindQuantity(m_value->ItemType());
    const datafile::Item item{m_value->GetTitle(), m_value->ItemType(),
                              q && !q->units.empty() ? q->units[0].name : ""};
    const std::string described = fields::DescriptionPath(path.toStdString());
    const std::string title = TitleOf(m_under, m_view->Polygons().size()) + "; described in " +
                              QFileInfo(Q(described)).fileName().toStdString();
    fields::FieldDescription description = Description(QFileInfo(path).absolutePath().toStdString());
    // The chosen extension, in any case, decides the format: .qrd2 writes a grid, anything else a
    // .qrdu data file.
    const bool grid = path.endsWith(".qrd2", Qt::CaseInsensitive);
    std::string error;
    bool written = false;
    if (grid) {
        // The grid cell is kept in the description only for grids, so Open can restore it.
        description.gridCell = QLocale::c().toDouble(m_cell->text().trimmed());
        written = WriteGrid(path.toStdString(), item, title, &error);
    } else {
        fields::FieldResult field;
        field.values = m_values;
        field.title = title;
        written = datafile::WriteDataFile(path.toStdString(), fields::FieldHeader(field, m_fieldLocation, item, 0),
                                          m_values, &error);
    }
    // The description is written only after the data file, so a failed data file leaves no new
    // description.
    if (!written || !fields::WriteDescription(described, description, &error)) {
        m_note->setText(Q(error));
        return false;
    }
    // Set only on success, after both files are written.
    m_saved = path.toStdString();
    return true;
}

// Samples the painted field onto a regular grid over the mesh and writes it as a .qrd2 with one
// time step. The cell size has to parse and be above 0; !(cell > 0) also refuses NaN. GridOver
// then decides the layout, and any failure gives the same message.
bool CZoNewFieldDlg::WriteGrid(const std::string& path, const datafile::Item& item, const std::string& title,
                               std::string* error) {
    bool ok = false;
    const double cell = QLocale::c().toDouble(m_cell->text().trimmed(), &ok);
    fields::GridLayout layout;
    if (!ok || !(cell > 0) || !fields::GridOver(*m_mesh, cell, &layout)) {
        *error = "The grid's cells must be a size above 0 that gives 20,000,000 cells or fewer over the mesh: " +
                 m_cell->text().toStdString();
        return false;
    }
    // Without the editor's mesh index, one is built for this call alone and freed when it returns.
    const std::unique_ptr<CMeshIndex> own = m_index ? nullptr : std::make_unique<CMeshIndex>(*m_mesh);
    const std::vector<double> values =
        fields::SampleOnGrid(*m_mesh, m_index ? *m_index : *own, m_fieldLocation, m_values, layout);
    datafile::Header h;
    h.kind = datafile::Kind::Grid;
    h.kindWord = "qrd2";
    h.title = title + "; cells of " + NumberText(cell) + ", outside the mesh nan";
    h.time.start = 0;
    h.time.step = 1;
    h.time.steps = 1;
    h.items.push_back(item);
    h.columns = layout.columns;
    h.rows = layout.rows;
    h.x0 = layout.x0;
    h.y0 = layout.y0;
    // Square cells: the layout's single cell size serves both directions, from the origin x0, y0.
    h.dx = h.dy = layout.cell;
    return datafile::WriteDataFile(path, h, values, error);
}

void CZoNewFieldDlg::BrowsePolygons() {
    // Starts at the current text. A cancelled choice keeps it, and the layer is read only by Add
    // layer or Preview.
    const QString chosen = ZoGetOpenFileName(this, "Select polygon layer", m_polygons->text(), kGisFilter);
    if (!chosen.isEmpty())
        m_polygons->setText(chosen);
}

void CZoNewFieldDlg::BrowsePoints() {
    // Only fills the field; Underlay reads the points when it next runs.
    const QString chosen = ZoGetOpenFileName(
        this, "Select points", m_points->text(),
        "Points (*.xyz *.csv *.txt *.geojson *.json *.shp *.gpkg);;All files (*)");
    if (!chosen.isEmpty())
        m_points->setText(chosen);
}
