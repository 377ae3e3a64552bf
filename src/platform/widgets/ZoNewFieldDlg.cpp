#include "ZoNewFieldDlg.h"

#include "ZoPrompts.h"
#include "datafile/DataFile.h"
#include "datafile/ZoFileSelector.h"
#include "fem/DomainKiv.h"
#include "fem/FemInDataKiv.h"
#include "fem/UnitUtil.h"
#include "plot/ZoFieldView.h"
#include "setupeditor/Keywords.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QString Number(double v) { return QLocale::c().toString(v, 'g', QLocale::FloatingPointShortest); }

const char* const kGisFilter = "GIS layers (*.geojson *.json *.shp *.gpkg *.kml);;All files (*)";

// The value's declaration, found by its place among the keywords; a value written under
// another name falls back to the range it states itself.
std::function<std::string(double)> CheckOf(const CFemInDataKiv* value) {
    std::function<std::string(double)> check;
    long unitType = 0;
    std::string error;
    if (fields::DeclaredCheck(NodePath(value), &check, &unitType, &error))
        return check;
    const std::string range = value->ConstantRange();
    const KeywordBounds bounds = ParseKeywordRange(range);
    if (bounds.Empty())
        return {};
    return [bounds, range](double v) {
        return bounds.Holds(v) ? std::string() : "outside the range " + range;
    };
}

ZoNewFieldHook& Hook() {
    static ZoNewFieldHook hook;
    return hook;
}

}  // namespace

ZoNewFieldHook ZoSetNewFieldHook(ZoNewFieldHook hook) { return std::exchange(Hook(), std::move(hook)); }

int ZoRunNewField(CZoNewFieldDlg& dialog) { return Hook() ? Hook()(dialog) : dialog.exec(); }

CZoNewFieldDlg::CZoNewFieldDlg(CFemInDataKiv* value, QWidget* parent)
    : QDialog(parent), m_value(value), m_base(new QLineEdit(this)), m_location(new QComboBox(this)),
      m_polygons(new QLineEdit(this)), m_valueField(new QLineEdit(this)), m_points(new QLineEdit(this)),
      m_method(new QComboBox(this)), m_preview(new QPushButton(tr("Preview"), this)),
      m_save(new QPushButton(tr("Save"), this)), m_view(new CZoMeshFieldView(this)),
      m_note(new QLabel(this)) {
    setWindowTitle(tr("New field: %1").arg(Q(value->GetTitle())));
    m_base->setObjectName("base");
    m_location->setObjectName("location");
    m_polygons->setObjectName("polygons");
    m_valueField->setObjectName("valueField");
    m_points->setObjectName("points");
    m_method->setObjectName("method");
    m_preview->setObjectName("preview");
    m_save->setObjectName("save");
    m_view->setObjectName("field");
    m_note->setObjectName("note");
    m_note->setWordWrap(true);
    m_note->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_base->setText(Number(value->Constant()));
    // The file holds base units, so the field is made in them.
    const QuantityInfo* q = CUnitUtil::FindQuantity(value->ItemType());
    const QString unit = q && !q->units.empty() && std::string(q->units[0].name) != "()" ? Q(q->units[0].name) : QString();
    m_location->addItems({"Elements", "Nodes"});
    m_polygons->setToolTip("A polygon layer, FILE or FILE:LAYER; later polygons lie over earlier ones");
    m_valueField->setToolTip("The attribute that holds each polygon's or point's value");
    m_points->setToolTip("Scattered points: .xyz or CSV (x, y, value), or a GIS point layer");
    m_method->addItem("Linear, nearest point outside the points' hull", int(fields::Method::Linear));
    m_method->addItem("Nearest point", int(fields::Method::Nearest));
    m_method->addItem("Inverse distance", int(fields::Method::InverseDistance));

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
    grid->addWidget(new QLabel("Polygons", this), 2, 0);
    grid->addWidget(m_polygons, 2, 1);
    grid->addWidget(polygonsBrowse, 2, 2);
    grid->addWidget(new QLabel("Value attribute", this), 3, 0);
    grid->addWidget(m_valueField, 3, 1);
    grid->addWidget(new QLabel("Points", this), 4, 0);
    grid->addWidget(m_points, 4, 1);
    grid->addWidget(pointsBrowse, 4, 2);
    grid->addWidget(new QLabel("Interpolation", this), 5, 0);
    grid->addWidget(m_method, 5, 1);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_preview, QDialogButtonBox::ActionRole);
    buttons->addButton(m_save, QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_note);
    layout->addWidget(buttons);

    const CDomainKiv* domain = Domain(value);
    if (domain)
        m_projection = domain->Projection();

    connect(polygonsBrowse, &QToolButton::clicked, this, &CZoNewFieldDlg::BrowsePolygons);
    connect(pointsBrowse, &QToolButton::clicked, this, &CZoNewFieldDlg::BrowsePoints);
    connect(m_preview, &QPushButton::clicked, this, [this] { Preview(); });
    // Save is not the box's accept: the dialog closes only once the file is written.
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (Save())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool CZoNewFieldDlg::Options(fields::FieldOptions* o, std::string* error) const {
    const CDomainKiv* domain = Domain(m_value);
    if (!domain || !domain->MeshExist()) {
        *error = "The setup has no mesh: choose one in the domain first.";
        return false;
    }
    o->mesh = CZoFileSelector(m_value).AbsolutePath(domain->MeshFile());
    o->projection = m_projection;
    bool ok = false;
    o->base = QLocale::c().toDouble(m_base->text().trimmed(), &ok);
    if (!ok || !std::isfinite(o->base)) {
        *error = "The base value is not a number: " + m_base->text().toStdString();
        return false;
    }
    o->location = m_location->currentIndex() == 1 ? fields::Location::Nodes : fields::Location::Elements;
    o->polygons = m_polygons->text().trimmed().toStdString();
    o->points = m_points->text().trimmed().toStdString();
    o->valueField = m_valueField->text().trimmed().toStdString();
    o->method = static_cast<fields::Method>(m_method->currentData().toInt());
    o->check = CheckOf(m_value);
    return true;
}

bool CZoNewFieldDlg::Preview() {
    m_field = fields::FieldResult{};
    fields::FieldOptions o;
    std::string error;
    if (!Options(&o, &error) || !fields::MakeField(o, &m_field, &error)) {
        m_field = fields::FieldResult{};
        m_note->setText(Q(error));
        return false;
    }
    m_fieldLocation = o.location;
    const bool onNodes = o.location == fields::Location::Nodes;
    if (m_view->Mesh() != m_field.mesh)
        m_view->SetMesh(m_field.mesh, m_field.mesh->projection.empty() ? m_projection : m_field.mesh->projection);
    m_view->SetField(m_field.values, onNodes, Q(m_value->GetTitle()));
    QStringList lines{Q(m_field.title)};
    for (const std::string& note : m_field.notes)
        lines << Q(note);
    m_note->setText(lines.join('\n'));
    return true;
}

bool CZoNewFieldDlg::Save() {
    // What is written is what the controls say now, not an older preview.
    if (!Preview())
        return false;
    const CZoFileSelector selector(m_value);
    QString start = Q(selector.BaseFolder());
    CString name = m_value->GetSectionName();
    if (const CZoSEKivBase* parent = m_value->GetParent(); parent && !parent->GetSectionName().empty())
        name = parent->GetSectionName() + "_" + name;
    start = QFileInfo(start + "/" + Q(name).toLower() + ".qrdu").filePath();
    QPointer<CZoNewFieldDlg> self(this);
    const QString path = ZoGetSaveFileName(this, "Save field", start, "Unstructured data files (*.qrdu)", "qrdu");
    if (path.isEmpty() || !self)
        return false;
    const QuantityInfo* q = CUnitUtil::FindQuantity(m_value->ItemType());
    const datafile::Item item{m_value->GetTitle(), m_value->ItemType(),
                              q && !q->units.empty() ? q->units[0].name : ""};
    const datafile::Header h = fields::FieldHeader(m_field, m_fieldLocation, item, 0);
    std::string error;
    if (!datafile::WriteDataFile(path.toStdString(), h, m_field.values, &error)) {
        m_note->setText(Q(error));
        return false;
    }
    m_saved = path.toStdString();
    return true;
}

void CZoNewFieldDlg::BrowsePolygons() {
    const QString chosen = ZoGetOpenFileName(this, "Select polygon layer", m_polygons->text(), kGisFilter);
    if (!chosen.isEmpty())
        m_polygons->setText(chosen);
}

void CZoNewFieldDlg::BrowsePoints() {
    const QString chosen = ZoGetOpenFileName(
        this, "Select points", m_points->text(),
        "Points (*.xyz *.csv *.txt *.geojson *.json *.shp *.gpkg);;All files (*)");
    if (!chosen.isEmpty())
        m_points->setText(chosen);
}
