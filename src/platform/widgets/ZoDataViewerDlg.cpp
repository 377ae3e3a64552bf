/*
 * Shows one data file in a window of its own: the header as text, the chosen items' values at one
 * point as a line plot and a table, and for grid and mesh files one item at one time step as a
 * field. The constructor reads the header once and builds every widget from it. Load rereads the
 * series whenever the point changes and feeds both CZoSeriesModel and the plot. LoadField rereads
 * one step for the field page when the step or item changes, and again after SetSetupMesh hands
 * over the setup's mesh, which MeshMismatch checks against the file's value count;
 * CFemBase::OpenDataFile creates the window and finds that mesh.
 */
#include "ZoDataViewerDlg.h"

#include "FemBase.h"
#include "ZoSEDlgBase.h"
#include "fem/DomainKiv.h"
#include "fem/UnitUtil.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QString Number(double v) {
    if (std::isnan(v))
        return QString();
    return QLocale::c().toString(v, 'g', QLocale::FloatingPointShortest);
}

// Items shown when the caller names none: enough for a readable plot.
constexpr int kDefaultItems = 8;

// A short line in the series' colour: the check boxes are the plot's legend.
QIcon Swatch(const QColor& colour) {
    // The transparent fill leaves only a 14 by 4 bar, rows 6 to 9, centred in the 16 by 16 icon.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.fillRect(QRect(1, 6, 14, 4), colour);
    return QIcon(pixmap);
}

}  // namespace

// The table: a time column and one column per item.
class CZoSeriesModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // Replaces the whole table in one reset; times must have at least as many entries as rows,
    // since data indexes m_times by row.
    void Set(std::vector<double> times, QStringList headers, std::vector<std::vector<double>> rows) {
        beginResetModel();
        m_times = std::move(times);
        m_headers = std::move(headers);
        m_rows = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex& parent) const override {
        // The extra column is the time column at index 0; the items' headers follow from column 1.
        return parent.isValid() ? 0 : static_cast<int>(m_headers.size()) + 1;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::TextAlignmentRole)
            return index.column() == 0 ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        const std::size_t r = static_cast<std::size_t>(index.row());
        // The time is floored to the whole number FormatDateTime takes, so 12.7 shows as 12.
        if (index.column() == 0)
            return Q(datafile::FormatDateTime(static_cast<std::int64_t>(std::floor(m_times[r]))));
        // Column 1 is the first item, hence the offset of one into the row.
        return Number(m_rows[r][static_cast<std::size_t>(index.column() - 1)]);
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        // Rows are numbered from 1 in the vertical header.
        if (o == Qt::Vertical)
            return section + 1;
        return section == 0 ? QString("Time") : m_headers.value(section - 1);
    }

private:
    std::vector<double> m_times;
    QStringList m_headers;
    std::vector<std::vector<double>> m_rows;
};

// All widgets are built before the header is read, so an unreadable file still opens with the
// error in the header box and the status line.
CZoDataViewerDlg::CZoDataViewerDlg(const CString& path, const std::vector<int>& items, QWidget* parent)
    : QDialog(parent), m_path(path), m_items(items) {
    setWindowTitle(tr("Data file - %1").arg(Q(path)));
    auto* layout = new QVBoxLayout(this);
    m_headerText = new QPlainTextEdit(this);
    m_headerText->setObjectName("header");
    m_headerText->setReadOnly(true);
    m_headerText->setMaximumHeight(110);
    layout->addWidget(m_headerText);

    auto* pointRow = new QHBoxLayout;
    m_pointLabel = new QLabel(tr("Point"), this);
    m_point = new QSpinBox(this);
    m_point->setObjectName("point");
    pointRow->addWidget(m_pointLabel);
    pointRow->addWidget(m_point);
    pointRow->addStretch(1);
    layout->addLayout(pointRow);

    m_tabs = new QTabWidget(this);
    m_table = new QTableView(m_tabs);
    m_table->setObjectName("table");
    m_model = new CZoSeriesModel(m_table);
    m_table->setModel(m_model);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* plotPage = new QWidget(m_tabs);
    auto* plotLayout = new QVBoxLayout(plotPage);
    m_checkRow = new QHBoxLayout;
    plotLayout->addLayout(m_checkRow);
    m_plot = new CZoLinePlot(plotPage);
    m_plot->setObjectName("plot");
    m_plot->setToolTip(tr("Wheel: zoom the time axis; drag: move along it"));
    plotLayout->addWidget(m_plot, 1);
    m_tabs->addTab(plotPage, tr("Plot"));
    m_tabs->addTab(m_table, tr("Table"));
    layout->addWidget(m_tabs, 1);

    m_status = new QLabel(this);
    m_status->setObjectName("status");
    m_status->setWordWrap(true);
    layout->addWidget(m_status);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(760, 640);

    // On error m_header stays empty, which makes Load and LoadField return at once; the point box
    // is disabled, so ShowPoint does nothing.
    datafile::HeaderResult r = datafile::ReadHeader(path);
    if (r.error) {
        m_headerText->setPlainText(Q(r.error->ToString()));
        m_status->setText(Q(r.error->ToString()));
        m_point->setEnabled(false);
        m_pointLabel->setVisible(false);
        m_point->setVisible(false);
        return;
    }
    m_header = std::move(r.header);
    const datafile::Header& h = *m_header;
    const int held = static_cast<int>(h.items.size());
    // Requested items outside 1 to held and repeats are dropped, the order kept: {3, 0, 3, 9} with
    // 5 items gives {3}. With none left, the first eight items are shown, or all of them if there
    // are fewer.
    std::vector<int> shown;
    for (int n : m_items)
        if (n >= 1 && n <= held && std::find(shown.begin(), shown.end(), n) == shown.end())
            shown.push_back(n);
    if (shown.empty())
        for (int n = 1; n <= std::min(held, kDefaultItems); ++n)
            shown.push_back(n);
    m_items = shown;

    QString text = tr("File: %1\nKind: %2 (%3)\n").arg(Q(path), Q(datafile::KindName(h.kind)), Q(h.kindWord));
    if (!h.title.empty())
        text += tr("Title: %1\n").arg(Q(h.title));
    text += tr("Time: %1\n").arg(Q(datafile::DescribeTimeAxis(h.time)));
    text += tr("Values: %1\n").arg(Q(datafile::DescribeLayout(h)));
    text += tr("Items:");
    // Each item is listed with its 1-based number, right-aligned in three places, and a "*" when
    // it is plotted.
    for (int i = 0; i < held; ++i) {
        const datafile::Item& it = h.items[static_cast<std::size_t>(i)];
        const bool on = std::find(m_items.begin(), m_items.end(), i + 1) != m_items.end();
        text += QString("\n %1 %2  %3  %4  [%5]")
                    .arg(on ? "*" : " ")
                    .arg(i + 1, 3)
                    .arg(Q(it.name), Q(datafile::DescribeUnitType(it.unitType)), Q(it.unit));
    }
    m_headerText->setPlainText(text);

    // k is both the item's place in m_items and its series index in the plot, so the box, its
    // swatch colour and the series stay paired.
    for (std::size_t k = 0; k < m_items.size(); ++k) {
        const datafile::Item& it = h.items[static_cast<std::size_t>(m_items[k] - 1)];
        auto* check = new QCheckBox(Q(it.name), this);
        check->setObjectName(QString("item%1").arg(m_items[k]));
        check->setChecked(true);
        check->setIcon(Swatch(plot::SeriesColour(static_cast<int>(k))));
        connect(check, &QCheckBox::toggled, this,
                [this, k](bool on) { m_plot->SetSeriesVisible(static_cast<int>(k), on); });
        m_checkRow->addWidget(check);
        m_checks.push_back(check);
    }
    m_checkRow->addStretch(1);
    m_reset = new QPushButton(tr("Whole Period"), this);
    m_reset->setObjectName("resetView");
    m_reset->setEnabled(false);
    connect(m_reset, &QPushButton::clicked, m_plot, &CZoLinePlot::ResetView);
    // Whole Period is offered only while the view is narrower than the loaded span m_times0 to
    // m_times1.
    connect(m_plot, &CZoLinePlot::ViewChanged, this, [this] {
        m_reset->setEnabled(m_plot->ViewStart() > m_times0 || m_plot->ViewEnd() < m_times1);
    });
    m_checkRow->addWidget(m_reset);

    // Time series files have no point to choose; the label names what a point is for the other
    // kinds.
    const bool spatial = h.kind != datafile::Kind::TimeSeries;
    m_pointLabel->setVisible(spatial);
    m_point->setVisible(spatial);
    m_pointLabel->setText(h.kind == datafile::Kind::Grid       ? tr("Cell")
                          : h.kind == datafile::Kind::MeshData ? (h.location == datafile::MeshLocation::Nodes ? tr("Node") : tr("Element"))
                                                               : tr("Point"));
    const std::int64_t perStep = h.ValuesPerStep();
    // QSpinBox takes int, so points past INT32_MAX cannot be reached.
    m_point->setRange(1, static_cast<int>(std::min<std::int64_t>(perStep, INT32_MAX)));
    m_point->setValue(1);
    // setValue(1) ran before this connection, so the first load is called by hand.
    connect(m_point, &QSpinBox::valueChanged, this, [this] { Load(); });
    Load();

    // Only grid and mesh files get a Field page; it goes in front of Plot and Table and is shown
    // first.
    if (h.kind == datafile::Kind::Grid || h.kind == datafile::Kind::MeshData) {
        auto* page = new QWidget(m_tabs);
        auto* pageLayout = new QVBoxLayout(page);
        auto* row = new QHBoxLayout;
        m_fieldItem = new QComboBox(page);
        m_fieldItem->setObjectName("fieldItem");
        for (int n : m_items)
            m_fieldItem->addItem(Q(h.items[static_cast<std::size_t>(n - 1)].name), n);
        row->addWidget(new QLabel(tr("Item"), page));
        row->addWidget(m_fieldItem);
        row->addWidget(new QLabel(tr("Time step"), page));
        m_stepSlider = new QSlider(Qt::Horizontal, page);
        m_stepSlider->setObjectName("step");
        // Steps are 1-based on the slider; a page is a tenth of them, at least one: 25 steps give
        // a page step of 2.
        m_stepSlider->setRange(1, static_cast<int>(std::min<std::int64_t>(h.time.steps, INT32_MAX)));
        m_stepSlider->setPageStep(std::max(1, m_stepSlider->maximum() / 10));
        row->addWidget(m_stepSlider, 1);
        m_stepLabel = new QLabel(page);
        m_stepLabel->setObjectName("stepTime");
        row->addWidget(m_stepLabel);
        pageLayout->addLayout(row);
        m_fieldNote = new QLabel(page);
        m_fieldNote->setObjectName("fieldNote");
        m_fieldNote->setWordWrap(true);
        pageLayout->addWidget(m_fieldNote);
        m_fieldStack = new QStackedWidget(page);
        m_field = new CZoFieldView(m_fieldStack);
        m_field->setObjectName("field");
        m_fieldStack->addWidget(m_field);
        if (h.kind == datafile::Kind::MeshData) {
            m_meshField = new CZoMeshFieldView(m_fieldStack);
            m_meshField->setObjectName("meshField");
            m_fieldStack->addWidget(m_meshField);
        }
        pageLayout->addWidget(m_fieldStack, 1);
        m_tabs->insertTab(0, page, tr("Field"));
        m_fieldNote->setVisible(false);
        m_tabs->setCurrentIndex(0);
        connect(m_stepSlider, &QSlider::valueChanged, this, [this] { LoadField(); });
        connect(m_fieldItem, &QComboBox::currentIndexChanged, this, [this] { LoadField(); });
        // The first draw of the field; for mesh files it runs again once SetSetupMesh supplies the
        // mesh.
        LoadField();
    }
}

void CZoDataViewerDlg::LoadField() {
    if (!m_header || !m_field || m_fieldItem->currentIndex() < 0)
        return;
    const datafile::Header& h = *m_header;
    const int item = m_fieldItem->currentData().toInt();
    // The slider is 1-based, the request 0-based; point -1 with fieldStep asks for that one step's
    // values, which come back in v.field.
    const std::int64_t step = m_stepSlider->value() - 1;
    datafile::ValuesRequest req;
    req.items = {item - 1};
    req.point = -1;
    req.fieldStep = step;
    req.maxSteps = step + 1;
    req.check = false;
    datafile::ValuesResult v = datafile::ReadValues(m_path, req);
    // The step's time is start plus the floored product of step length and index: start 1000,
    // length 3600, index 2 gives 8200.
    const std::int64_t time = h.time.start + static_cast<std::int64_t>(std::floor(h.time.step * static_cast<double>(step)));
    m_stepLabel->setText(tr("%1 of %2: %3").arg(step + 1).arg(h.time.steps).arg(Q(datafile::FormatDateTime(time))));
    const datafile::Item& it = h.items[static_cast<std::size_t>(item - 1)];
    const QString title = QString("%1 [%2]").arg(Q(it.name), Q(it.unit));
    // Grids use the header's own columns and rows; mesh values are drawn on the mesh only when
    // MeshMismatch finds nothing.
    if (h.kind == datafile::Kind::Grid) {
        m_field->SetField(std::move(v.field), h.columns, h.rows, title);
    } else if (const QString mismatch = MeshMismatch(); mismatch.isEmpty()) {
        m_meshField->SetMesh(m_mesh, m_projection);
        m_meshField->SetField(std::move(v.field), h.location == datafile::MeshLocation::Nodes, title);
        m_fieldStack->setCurrentWidget(m_meshField);
        m_fieldNote->setVisible(false);
    } else {
        // No geometry to draw on: the values in their numbering, in a square block.
        m_fieldStack->setCurrentWidget(m_field);
        m_fieldNote->setText(tr("Not drawn on the mesh: %1.").arg(mismatch));
        m_fieldNote->setVisible(true);
        const auto n = static_cast<std::int64_t>(v.field.size());
        // The block is ceil(sqrt(n)) columns wide, at least one: 10 values give 4 columns and 3
        // rows, the last row holding 2.
        const auto columns = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(std::sqrt(static_cast<double>(n)))));
        const QString what = h.location == datafile::MeshLocation::Nodes ? tr("nodes") : tr("elements");
        m_field->SetField(std::move(v.field), columns, (n + columns - 1) / columns,
                          tr("%1, %2 1 to %3 from the bottom left, row by row").arg(title, what).arg(n));
    }
    // A read error shows in the status line, but what was read is still drawn.
    if (v.error)
        m_status->setText(Q(v.error->ToString()));
}

CZoDataViewerDlg::~CZoDataViewerDlg() = default;

// m_meshField is created only for mesh data files, so only those ask for the setup's mesh.
bool CZoDataViewerDlg::WantsMesh() const { return m_meshField != nullptr; }

bool CZoDataViewerDlg::FieldOnMesh() const {
    return m_fieldStack && m_fieldStack->currentWidget() == m_meshField;
}

// whyNone is kept as the text shown when mesh is null; the field is drawn again with the new mesh.
void CZoDataViewerDlg::SetSetupMesh(MeshPtr mesh, const std::string& projection, const QString& whyNone) {
    m_mesh = std::move(mesh);
    m_projection = projection;
    m_noMesh = whyNone;
    LoadField();
}

// Empty means the field can be drawn on the mesh; the file's count is compared with nodes or
// elements according to where its values sit.
QString CZoDataViewerDlg::MeshMismatch() const {
    if (!m_header || !m_meshField)
        return QString();
    if (!m_mesh)
        return m_noMesh;
    const datafile::Header& h = *m_header;
    const bool nodes = h.location == datafile::MeshLocation::Nodes;
    if (h.count == static_cast<std::int64_t>(nodes ? m_mesh->NodeCount() : m_mesh->ElementCount()))
        return QString();
    return tr("the file has values on %1 %2, the setup's mesh has %3 nodes and %4 elements")
        .arg(QLocale().toString(static_cast<qlonglong>(h.count)), nodes ? tr("nodes") : tr("elements"),
             QLocale().toString(static_cast<qulonglong>(m_mesh->NodeCount())),
             QLocale().toString(static_cast<qulonglong>(m_mesh->ElementCount())));
}

// Setting the value triggers Load through valueChanged; QSpinBox keeps it within 1 to the point
// count.
void CZoDataViewerDlg::ShowPoint(int point) {
    if (m_point->isEnabled())
        m_point->setValue(point);
}

void CZoDataViewerDlg::Load() {
    if (!m_header)
        return;
    const datafile::Header& h = *m_header;
    datafile::ValuesRequest req;
    for (int n : m_items)
        req.items.push_back(n - 1);
    // The point is 0-based in the request; at most kMaxRows steps are read, and the file is
    // checked only when that covers all its steps.
    req.point = m_point->value() - 1;
    req.maxSteps = kMaxRows;
    req.check = h.time.steps <= kMaxRows;
    datafile::ValuesResult v = datafile::ReadValues(m_path, req);
    std::vector<double> times;
    // Times stay unrounded here; the table floors them when it formats them.
    for (std::size_t s = 0; s < v.rows.size(); ++s)
        times.push_back(static_cast<double>(h.time.start) + h.time.step * static_cast<double>(s));
    QStringList headers;
    std::vector<CZoLinePlot::Series> series;
    for (std::size_t k = 0; k < m_items.size(); ++k) {
        const datafile::Item& it = h.items[static_cast<std::size_t>(m_items[k] - 1)];
        const QString name = QString("%1 [%2]").arg(Q(it.name), Q(it.unit));
        headers << name;
        const QuantityInfo* known = CUnitUtil::FindQuantity(it.unitType);
        // The axis label uses the known quantity's name, else the raw unit type number, with the
        // item's unit.
        const QString quantity = QString("%1 [%2]").arg(known ? QString(known->name) : QString::number(it.unitType), Q(it.unit));
        CZoLinePlot::Series s{name, {}, quantity, true};
        // Each row holds one value per requested item, in m_items order, so row[k] belongs to item
        // k.
        for (const auto& row : v.rows)
            s.values.push_back(row[k]);
        series.push_back(std::move(s));
    }
    m_model->Set(times, headers, std::move(v.rows));
    m_times0 = times.empty() ? 0 : times.front();
    // A single time or none still gives a span of one: no rows gives 0 to 1.
    m_times1 = times.size() > 1 ? times.back() : m_times0 + 1;
    m_plot->SetData(std::move(times), std::move(series));
    // SetData replaces the series, so the check boxes' state is applied again.
    for (std::size_t k = 0; k < m_checks.size(); ++k)
        m_plot->SetSeriesVisible(static_cast<int>(k), m_checks[k]->isChecked());
    // Whole Period starts disabled after each load; ViewChanged enables it again once the view is
    // narrowed.
    if (m_reset)
        m_reset->setEnabled(false);
    if (v.error)
        m_status->setText(Q(v.error->ToString()));
    else if (h.time.steps > kMaxRows)
        m_status->setText(tr("The first %1 of %2 time steps are shown.").arg(kMaxRows).arg(h.time.steps));
    else
        m_status->setText(QString());
}

CZoDataViewerDlg* CFemBase::OpenDataFile(const CString& path, const std::vector<int>& items,
                                         QWidget* parent) {
    // A window of its own beside the editor's, not closed when the page that opened it goes.
    auto* viewer = new CZoDataViewerDlg(path, items, parent ? parent->window() : nullptr);
    if (viewer->WantsMesh()) {
        // The setup is the one of the page the viewer was opened from.
        const CZoSEKivBase* node = nullptr;
        // The search starts at parent itself and climbs to the first page ancestor, taking that
        // page's section.
        for (QWidget* w = parent; w && !node; w = w->parentWidget())
            if (auto* page = dynamic_cast<CZoSEDlgBase*>(w))
                node = page->GetSection();
        CDomainKiv* domain = node ? Domain(node) : nullptr;
        if (!node) {
            viewer->SetSetupMesh(nullptr, {}, QObject::tr("the viewer was not opened from a setup"));
        } else if (!domain || !domain->MeshExist()) {
            viewer->SetSetupMesh(nullptr, {}, QObject::tr("the setup has no mesh"));
        } else {
            std::string error;
            // When reading fails, the mesh comes back null and the error text goes into the reason
            // MeshMismatch will show.
            MeshPtr mesh = domain->NamedMesh(&error);
            viewer->SetSetupMesh(mesh, domain->Projection(),
                                 QObject::tr("the setup's mesh cannot be read (%1)").arg(QString::fromStdString(error)));
        }
    }
    // Qt::Window makes it a top-level window despite its parent; WA_DeleteOnClose frees it when
    // the user closes it.
    viewer->setWindowFlag(Qt::Window);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->show();
    return viewer;
}

CZoDataViewerDlg* CFemBase::OpenDataFile(CZoSEDlgBase* from, const CString& fileName,
                                         const std::vector<int>& items) {
    // A relative name is resolved against the opening page; without a page it is used as given.
    return OpenDataFile(from ? from->AbsoluteFilePath(fileName) : fileName, items, from);
}
