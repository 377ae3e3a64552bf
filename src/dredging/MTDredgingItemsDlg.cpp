/*
 * Edits one dredger: the spill type, whether its load is followed and its initial and maximum
 * mass, the split over the fractions, the projection of its track, and the data file with its four
 * items. The constructor builds the widgets and connects each control so that it writes into
 * Dredger() and calls UpdateDoc. Initialize binds the fraction grid, the mass edits and a map to
 * that dredger. SetData puts the dredger's values back with the controls' signals blocked, and
 * decides which controls can be used. The file actions (select, view, new, edit and GIS import)
 * change the dredger's CMTDredgingFile and redisplay it through ShowItems. Actions that open
 * dialogs or call UpdateDoc check a QPointer before going on, since the page may be gone by then.
 */
#include "MTDredgingItemsDlg.h"

#include "widgets/GisImportDialog.h"

#include "MTDredgingFile.h"
#include "MTDredgingFractionGrid.h"
#include "MTDredgingItemsKiv.h"
#include "MTDredgingMapDlg.h"
#include "fem/DomainKiv.h"
#include "projection/ZoMapProjection.h"
#include "widgets/FemBase.h"
#include "widgets/ZoFileSelectorDlg.h"
#include "widgets/ZoNumberEdit.h"
#include "widgets/ZoPrompts.h"
#include "widgets/ZoSeriesFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

IMPLEMENT_DYNCREATE_DLG(CMTDredgingItemsDlg)

namespace {
// The same unit group as the Unit of the mass fields in the dredger's declarations.
constexpr long kMassGroup = 100076;
constexpr int kSpillTypes = 4;
// Entry i stands for spill type i + 1, the values 1 to 4 the dredger declares; the order must
// stay.
const char* const kSpillTexts[kSpillTypes] = {
    "Spill in the bottom layer", "Spill in the top layer",
    "Spill uniformed in the bottom and the top layer",
    "Spill uniformed distributed in the water column"};
// In the order of m_items and of the item numbers 1 to 4.
const char* const kItemTips[] = {"x-coordinate", "y-coordinate", "rate of dredged mass", "spill"};

// fromStdString reads the bytes as UTF-8.
QString Q(const CString& s) { return QString::fromStdString(s); }
}  // namespace

CMTDredgingItemsDlg::CMTDredgingItemsDlg(QWidget* parent)
    : CZoSEDlgBase(parent), m_spillLabel(new QLabel("Type of spilling", this)),
      m_spill(new QComboBox(this)),
      m_updateDredger(new QCheckBox("Include update of the dredger", this)),
      m_initialMass(new CZoNumberEdit(CZoEditStyle().SetOvuUnitBaseGroup(kMassGroup), this)),
      m_maximumMass(new CZoNumberEdit(CZoEditStyle().SetOvuUnitBaseGroup(kMassGroup), this)),
      m_initialUnit(new QLabel(this)), m_maximumUnit(new QLabel(this)),
      m_fractions(new CMTDredgingFractionGrid(this)), m_projection(new QComboBox(this)),
      m_fileName(new QLineEdit(this)), m_select(new QPushButton("Select ...", this)),
      m_view(new QPushButton("View ...", this)), m_new(new QPushButton("New ...", this)),
      m_edit(new QPushButton("Edit ...", this)) {
    HelpID(5049);
    m_spill->setObjectName("spillType");
    m_spillLabel->setObjectName("spillTypeLabel");
    m_spillLabel->setBuddy(m_spill);
    m_updateDredger->setObjectName("updateDredger");
    m_initialMass->setObjectName("initialMass");
    m_maximumMass->setObjectName("maximumMass");
    m_fractions->setObjectName("fractions");
    m_projection->setObjectName("projection");
    m_fileName->setObjectName("fileName");
    m_fileName->setReadOnly(true);
    m_select->setObjectName("select");
    m_view->setObjectName("view");
    m_spill->setToolTip("Where the spill is released in the water column "
                        "(a three-dimensional domain only)");
    m_updateDredger->setToolTip("Whether the mass on the dredger is followed, from its initial "
                                "mass up to its maximum");
    m_projection->setToolTip("The projection of the x and y of the data file");
    m_select->setToolTip("Choose the time series and its items x, y, rate of dredged mass and spill");
    m_view->setToolTip("Show the time series");
    m_new->setObjectName("new");
    m_new->setToolTip("Make the time series in a table: paste it from a spreadsheet or type it");
    m_edit->setObjectName("edit");
    m_edit->setToolTip("Change the values of the time series in a table");

    for (int i = 0; i < kSpillTypes; ++i) {
        // The item data holds the spill type, which SetData looks up with findData and the
        // activated handler stores.
        m_spill->addItem(kSpillTexts[i], i + 1);
        // The item fields are filled in the same loop, which relies on kSpillTypes being the four
        // fields of m_items.
        m_items[static_cast<std::size_t>(i)] = new QLineEdit(this);
        m_items[static_cast<std::size_t>(i)]->setObjectName(QString("item%1").arg(i + 1));
        m_items[static_cast<std::size_t>(i)]->setReadOnly(true);
        m_items[static_cast<std::size_t>(i)]->setToolTip(kItemTips[i]);
    }
    m_projection->setEditable(true);
    // A typed projection is stored when it is known; it never joins the list.
    m_projection->setInsertPolicy(QComboBox::NoInsert);
    for (const ProjectionEntry& e : CZoMapProjection::Entries()) {
        m_projection->addItem(Q(e.name));
        // Each entry's description becomes its tooltip.
        m_projection->setItemData(m_projection->count() - 1, Q(e.description), Qt::ToolTipRole);
    }

    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(m_spillLabel, row, 0);
    // The combo spans columns 1 and 2; the stretch on column 3 keeps the grid's widgets to the
    // left.
    grid->addWidget(m_spill, row++, 1, 1, 2);
    grid->addWidget(m_updateDredger, row++, 0, 1, 3);
    auto* initialLabel = new QLabel("Initial mass on dredger", this);
    initialLabel->setBuddy(m_initialMass);
    grid->addWidget(initialLabel, row, 0);
    grid->addWidget(m_initialMass, row, 1);
    grid->addWidget(m_initialUnit, row++, 2);
    auto* maximumLabel = new QLabel("Maximum mass on dredger", this);
    maximumLabel->setBuddy(m_maximumMass);
    grid->addWidget(maximumLabel, row, 0);
    grid->addWidget(m_maximumMass, row, 1);
    grid->addWidget(m_maximumUnit, row++, 2);
    grid->setColumnStretch(3, 1);

    auto* distribution = new QGroupBox("Distribution (%)", this);
    auto* distributionLayout = new QVBoxLayout(distribution);
    distributionLayout->addWidget(m_fractions, 0, Qt::AlignLeft | Qt::AlignTop);

    auto* projectionRow = new QGridLayout;
    auto* projectionLabel = new QLabel("Map projection", this);
    projectionLabel->setBuddy(m_projection);
    projectionRow->addWidget(projectionLabel, 0, 0);
    projectionRow->addWidget(m_projection, 0, 1);
    projectionRow->setColumnStretch(2, 1);

    auto* file = new QGroupBox("Data file and items", this);
    auto* fileLayout = new QGridLayout(file);
    fileLayout->addWidget(m_fileName, 0, 0, 1, 2);
    for (int i = 0; i < 4; ++i)
        fileLayout->addWidget(m_items[static_cast<std::size_t>(i)], 1 + i / 2, i % 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_new);
    buttons->addWidget(m_edit);
    buttons->addWidget(m_select);
    buttons->addWidget(m_view);
    // The track drawn in a GIS: the line's vertices become x and y, step by step.
    auto* importGis = new QPushButton("Import from GIS file ...", this);
    importGis->setObjectName("importGis");
    importGis->setToolTip("Take the track's positions from a line of a GIS layer; the rate and "
                          "spill stay as the data file gives them");
    buttons->addWidget(importGis);
    connect(importGis, &QPushButton::clicked, this, [this] {
        CMTDredgingItemsKiv* d = Dredger();
        // The import names its target by the dredger's number; the page is redrawn and the
        // document told only when RunGisImport returns true.
        if (d && RunGisImport(this, d, {gis::ImportTarget::Kind::Dredger, d->GetNumberWhatAmI()})) {
            ShowItems();
            UpdateDoc(kHintValueChanged);
        }
    });
    buttons->addStretch(1);
    fileLayout->addLayout(buttons, 3, 0, 1, 2);

    m_layout = new QVBoxLayout(this);
    m_layout->addLayout(grid);
    m_layout->addWidget(distribution);
    m_layout->addLayout(projectionRow);
    m_layout->addWidget(file);

    // The entry's data, not its index, becomes the type, so choosing an added "Unknown type" entry
    // stores the read value back unchanged.
    connect(m_spill, &QComboBox::activated, this, [this](int index) {
        if (!Dredger())
            return;
        Dredger()->Type(m_spill->itemData(index).toInt());
        UpdateDoc(kHintValueChanged);
    });
    // The mass edits are enabled from UpdateDredger() in SetData, not here.
    connect(m_updateDredger, &QCheckBox::clicked, this, [this](bool on) {
        if (!Dredger())
            return;
        Dredger()->UpdateDredger(on);
        UpdateDoc(kHintValueChanged);
    });
    // Keys move an editable list's choice without "activated"; a second call stores nothing.
    connect(m_projection, &QComboBox::activated, this, &CMTDredgingItemsDlg::StoreProjection);
    connect(m_projection, &QComboBox::currentIndexChanged, this,
            &CMTDredgingItemsDlg::StoreProjection);
    connect(m_projection->lineEdit(), &QLineEdit::editingFinished, this,
            &CMTDredgingItemsDlg::StoreProjection);
    connect(m_select, &QPushButton::clicked, this, &CMTDredgingItemsDlg::OnSelect);
    connect(m_view, &QPushButton::clicked, this, &CMTDredgingItemsDlg::OnView);
    connect(m_new, &QPushButton::clicked, this, &CMTDredgingItemsDlg::OnNew);
    connect(m_edit, &QPushButton::clicked, this, &CMTDredgingItemsDlg::OnEdit);
}

// Null when the page's section is not a CMTDredgingItemsKiv; the handlers check for this.
CMTDredgingItemsKiv* CMTDredgingItemsDlg::Dredger() const { return Section<CMTDredgingItemsKiv>(); }

void CMTDredgingItemsDlg::Initialize() {
    if (CMTDredgingItemsKiv* d = Dredger()) {
        // Weights of another number of fractions are of no use on this page.
        d->MatchWeightsToFractions();
        m_fractions->Initialize(this, d);
        // The masses take what their declarations allow.
        m_initialMass->SetStyle(CZoEditStyle::Declared(d, "initial_dredger_mass"));
        m_maximumMass->SetStyle(CZoEditStyle::Declared(d, "maximum_dredger_mass"));
        // The getter and setter call Dredger() without a null check; they are bound only when a
        // dredger was found here.
        m_initialMass->BindDouble(
            this, [this] { return Dredger()->InitialDredgerMass(); },
            [this](double v) { Dredger()->InitialDredgerMass(v); });
        m_maximumMass->BindDouble(
            this, [this] { return Dredger()->MaximumDredgerMass(); },
            [this](double v) { Dredger()->MaximumDredgerMass(v); });
        // The track of this dredger, highlighted among the others.
        m_map = new CMTDredgingMapDlg;
        m_map->setParent(this);
        m_map->setObjectName("map");
        m_map->setMinimumHeight(320);
        m_map->Attach(d, Host());
        m_map->Initialize();
        // A stretch factor of 1 gives the map the spare height; without a dredger, the stretch in
        // the else branch keeps the controls at the top instead.
        m_layout->addWidget(m_map, 1);
    } else {
        m_layout->addStretch(1);
    }
    CZoSEDlgBase::Initialize();
}

void CMTDredgingItemsDlg::SetData() {
    CZoSEDlgBase::SetData();
    CMTDredgingItemsKiv* d = Dredger();
    if (!d)
        return;
    // Without these, setCurrentIndex and setCurrentText on the projection box would emit
    // currentIndexChanged and run StoreProjection while values are only being shown.
    const QSignalBlocker b1(m_spill), b2(m_updateDredger), b3(m_projection);
    ShowItems();
    m_updateDredger->setChecked(d->UpdateDredger());
    // A type read from a file that no entry stands for is shown as it is, until one is chosen.
    while (m_spill->count() > kSpillTypes)
        m_spill->removeItem(m_spill->count() - 1);
    // For example, a type of 7 read from a file adds "Unknown type of spilling 7" at index 4 with
    // data 7; the next SetData removes it first and adds it again if the type is still unknown.
    int index = m_spill->findData(d->Type());
    if (index < 0) {
        m_spill->addItem(QString("Unknown type of spilling %1").arg(d->Type()), d->Type());
        index = m_spill->count() - 1;
    }
    m_spill->setCurrentIndex(index);
    // The text is left alone while the user is typing a projection.
    if (!m_projection->lineEdit()->hasFocus())
        m_projection->setCurrentText(Q(d->CoordinateType()));
    // Unit names come from the declared styles set in Initialize.
    m_initialUnit->setText(Q(m_initialMass->Style().UnitName()));
    m_maximumUnit->setText(Q(m_maximumMass->Style().UnitName()));
    m_fractions->Refresh();
    if (m_map)
        m_map->SetData();

    const CDomainKiv* domain = Domain(d);
    const bool threeD = domain && domain->ThreeD();
    // The type matters only in three dimensions, but one the engine does not know makes the
    // dredger invalid anywhere, so it can be mended here in two dimensions as well.
    const bool known = index < kSpillTypes;
    // Only the four listed entries have an index below kSpillTypes. In two dimensions with a known
    // type, the box and its label are disabled; with an unknown type they are enabled everywhere.
    m_spill->setEnabled(threeD || !known);
    m_spillLabel->setEnabled(threeD || !known);
    // The masses can be edited only while the dredger's load is followed.
    m_initialMass->setEnabled(d->UpdateDredger());
    m_maximumMass->setEnabled(d->UpdateDredger());
}

void CMTDredgingItemsDlg::ShowItems() {
    // Dereferences Dredger() without a check; every caller has already found the dredger.
    const CMTDredgingFile* file = Dredger()->DataFile();
    m_fileName->setText(Q(file->FileName()));
    for (int i = 0; i < 4; ++i)
        m_items[static_cast<std::size_t>(i)]->setText("Item:   " + Q(file->ItemName(i + 1)));
    // View and Edit need a file name; Select and New are always available.
    m_view->setEnabled(!file->FileName().empty());
    m_edit->setEnabled(!file->FileName().empty());
}

// Compares the trimmed text with the stored projection. An unchanged text stores nothing. An
// unknown one is reported and replaced by the stored text, with signals blocked so that the
// replacement does not call this method again.
void CMTDredgingItemsDlg::StoreProjection() {
    CMTDredgingItemsKiv* d = Dredger();
    if (!d)
        return;
    const CString p = m_projection->currentText().trimmed().toStdString();
    if (p == d->CoordinateType())
        return;
    if (!CZoMapProjection::IsKnown(p)) {
        ZoShowMessage(this, QString("\"%1\" is not a known projection.").arg(Q(p)));
        const QSignalBlocker block(m_projection);
        m_projection->setCurrentText(Q(d->CoordinateType()));
        return;
    }
    d->CoordinateType(p);
    UpdateDoc(kHintValueChanged);
}

void CMTDredgingItemsDlg::OnSelect() {
    CMTDredgingItemsKiv* d = Dredger();
    if (!d)
        return;
    CMTDredgingFile* file = d->DataFile();
    // The dialog starts at the current file, with the page's filter and "qrd0" as the default
    // extension.
    CZoFileSelectorDlg dialog(file->FileName(), kSelectorFilter, "qrd0", this);
    dialog.SetBaseFolder(CZoFileSelector(file).BaseFolder());
    // The dialog gets the same requests and accepted kinds as the file's own selector.
    file->SetUpFileSelector(dialog);
    dialog.SetSelectedItems(file->ItemNumber());
    if (ZoRunFileSelector(dialog) != QDialog::Accepted)
        return;
    file->FileName(dialog.FileName());
    const std::vector<int>& chosen = dialog.SelectedItems();
    // Items the dialog did not choose fall back to their own index: with the choice {5, 6}, the
    // items become 5, 6, 3 and 4. Each name is looked up by the item's number.
    for (int i = 1; i <= CMTDredgingFile::kItemCount; ++i) {
        const int number = i <= static_cast<int>(chosen.size()) ? chosen[static_cast<std::size_t>(i - 1)] : i;
        file->ItemNumber(i, number);
        file->ItemName(i, dialog.GetNameOfItem(number));
    }
    ShowItems();
    UpdateDoc(kHintValueChanged);
}

void CMTDredgingItemsDlg::OnView() {
    CMTDredgingItemsKiv* d = Dredger();
    if (!d || d->DataFile()->FileName().empty())
        return;
    const CMTDredgingFile* file = d->DataFile();
    CFemBase::OpenDataFile(this, file->FileName(),
                           {file->ItemNumber(1), file->ItemNumber(2), file->ItemNumber(3),
                            file->ItemNumber(4)});
}

// A column per item the dredger reads; the new file then gives them in order, in one change.
void CMTDredgingItemsDlg::OnNew() {
    CMTDredgingItemsKiv* d = Dredger();
    if (!d)
        return;
    CMTDredgingFile* file = d->DataFile();
    CZoFileSelector selector = file->MakeFileSelector();
    // ZoNewSeriesFile shows dialogs; the page may be deleted meanwhile, and an empty name leaves
    // the file as it was.
    QPointer<CMTDredgingItemsDlg> self(this);
    const CString name = ZoNewSeriesFile(selector, this);
    if (name.empty() || !self)
        return;
    file->FileName(name);
    // Given the new name, the selector reports the names of the new file's items.
    selector.SetFileName(name);
    for (int i = 1; i <= CMTDredgingFile::kItemCount; ++i) {
        // The new file has one column per item in order, so items 1 to 4 are used as they stand.
        file->ItemNumber(i, i);
        file->ItemName(i, selector.GetNameOfItem(i));
    }
    ShowItems();
    UpdateDoc(kHintValueChanged);
    // UpdateDoc may lead to this page being deleted; the series check runs only if it still
    // exists.
    if (self)
        ZoCheckNamedSeries(file->MakeFileSelector(), file->FileName(), file->ItemNumber(), this);
}

void CMTDredgingItemsDlg::OnEdit() {
    CMTDredgingItemsKiv* d = Dredger();
    if (!d || d->DataFile()->FileName().empty())
        return;
    CMTDredgingFile* file = d->DataFile();
    QPointer<CMTDredgingItemsDlg> self(this);
    // Nothing is stored when the edit reports false or the page is gone.
    if (!ZoEditSeriesFile(file->MakeFileSelector(), file->FileName(), this) || !self)
        return;
    UpdateDoc(kHintValueChanged);
    if (self)
        ZoCheckNamedSeries(file->MakeFileSelector(), file->FileName(), file->ItemNumber(), this);
}
