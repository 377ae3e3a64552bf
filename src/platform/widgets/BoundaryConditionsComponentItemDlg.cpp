/*
 * Builds the form for one boundary value and keeps it in step with the
 * CBoundaryConditionsComponentItemKiv it finds through BoundaryItem. Each combo choice, edit or
 * file action writes into that item at once, then calls Changed. Changed updates the document and
 * redraws the form through SetData. Initialize fills the item-dependent type list and binds the
 * number edits before the base class runs. SetData shows the item's values and enables controls by
 * boundary type, format bits, soft start and whether the named file reads. The file buttons reuse
 * the helpers shared with CFemInDataDlg.
 */
#include "BoundaryConditionsComponentItemDlg.h"

#include "FemInDataDlg.h"
#include "ZoFileSelectorDlg.h"
#include "ZoNumberEdit.h"
#include "ZoPrompts.h"
#include "ZoSeriesFile.h"
#include "fem/BoundaryConditionsComponentItemKiv.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using BcItem = CBoundaryConditionsComponentItemKiv;

// Unit group given to SetOvuUnitBaseGroup for the soft-start interval edit.
constexpr long kTimeIntervalGroup = 100290;

// A unit name of "()" means the quantity has no unit, so the label is left blank.
QString UnitText(const CZoEditStyle& style) {
    const CString unit = style.UnitName();
    return unit == "()" ? QString() : QString::fromStdString(unit);
}

void ShowIndex(QComboBox* box, int index) {
    // Blocks the box's signals while its selection is set from the item.
    const QSignalBlocker block(box);
    // An out-of-range code shows no selection (-1) instead of a wrong entry. For example, type 5
    // in a box of 3 entries shows nothing.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

// Values in time come from time series, values along the boundary from line series.
const char* FilterFor(int format) {
    return format == 1 ? "Time series files (*.qrd0)|*.qrd0;*.kx0|All files (*.*)|*.*||"
                       : "Line series files (*.qrd1)|*.qrd1|All files (*.*)|*.*||";
}

QComboBox* Choice(const char* name, QWidget* parent) {
    // The object name lets the box be found by name; the parent owns and deletes it.
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    return box;
}
}  // namespace

CBoundaryConditionsComponentItemDlg::CBoundaryConditionsComponentItemDlg(QWidget* parent)
    : CZoSEDlgBase(parent), m_type(Choice("type", this)), m_format(Choice("format", this)),
      m_constant(new CZoNumberEdit(this)), m_constantUnit(new QLabel(this)),
      m_fileName(new QLineEdit(this)), m_browse(new QToolButton(this)),
      m_items(new QLineEdit(this)), m_select(new QPushButton("Select ...", this)),
      m_view(new QPushButton("View ...", this)), m_new(new QPushButton("New ...", this)),
      m_edit(new QPushButton("Edit ...", this)), m_softTime(new CZoNumberEdit(this)),
      m_softTimeUnit(new QLabel(this)), m_refSoft(new CZoNumberEdit(this)),
      m_refSoftUnit(new QLabel(this)),
      m_typeSoft(Choice("softStartType", this)), m_typeTI(Choice("timeInterpolation", this)),
      m_typeSI(Choice("spaceInterpolation", this)) {
    // All widgets are parented to this dialog, so Qt deletes them with it.
    m_constant->setObjectName("constant");
    m_fileName->setObjectName("fileName");
    m_browse->setObjectName("browse");
    m_browse->setText("...");
    m_browse->setToolTip("Select the data file");
    m_items->setObjectName("itemNumbers");
    m_items->setToolTip("Item numbers of the data file, separated by commas");
    m_select->setObjectName("select");
    m_select->setToolTip("Choose the data file and its item with the file selector");
    m_view->setObjectName("view");
    m_view->setToolTip("Show the values of the data file");
    m_new->setObjectName("new");
    m_new->setToolTip("Make a time series in a table: paste it from a spreadsheet or type it");
    m_edit->setObjectName("edit");
    m_edit->setToolTip("Change the values of the time series in a table");
    m_softTime->setObjectName("softStartTime");
    m_refSoft->setObjectName("softStartReference");

    // The top row holds the boundary type, followed by the Value group and the Soft start group.
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel("Type of boundary", this), 0, 0);
    top->addWidget(m_type, 0, 1, 1, 2);
    top->setColumnStretch(1, 1);
    layout->addLayout(top);

    auto* value = new QGroupBox("Value", this);
    value->setObjectName("valueGroup");
    auto* v = new QGridLayout(value);
    v->addWidget(new QLabel("Format", value), 0, 0);
    v->addWidget(m_format, 0, 1, 1, 2);
    v->addWidget(new QLabel("Constant value", value), 1, 0);
    v->addWidget(m_constant, 1, 1);
    v->addWidget(m_constantUnit, 1, 2);
    v->addWidget(new QLabel("Data file", value), 2, 0);
    v->addWidget(m_fileName, 2, 1);
    v->addWidget(m_browse, 2, 2);
    v->addWidget(new QLabel("Item numbers", value), 3, 0);
    v->addWidget(m_items, 3, 1);
    auto* fileButtons = new QHBoxLayout;
    fileButtons->addWidget(m_new);
    fileButtons->addWidget(m_edit);
    fileButtons->addWidget(m_select);
    fileButtons->addWidget(m_view);
    fileButtons->addStretch(1);
    v->addLayout(fileButtons, 4, 1, 1, 2);
    v->addWidget(new QLabel("Interpolation in time", value), 5, 0);
    v->addWidget(m_typeTI, 5, 1, 1, 2);
    v->addWidget(new QLabel("Interpolation along the boundary", value), 6, 0);
    v->addWidget(m_typeSI, 6, 1, 1, 2);
    v->setColumnStretch(1, 1);
    layout->addWidget(value);

    auto* soft = new QGroupBox("Soft start", this);
    soft->setObjectName("softStartGroup");
    auto* s = new QGridLayout(soft);
    s->addWidget(new QLabel("Type", soft), 0, 0);
    s->addWidget(m_typeSoft, 0, 1, 1, 2);
    s->addWidget(new QLabel("Interval", soft), 1, 0);
    s->addWidget(m_softTime, 1, 1);
    s->addWidget(m_softTimeUnit, 1, 2);
    s->addWidget(new QLabel("Reference value", soft), 2, 0);
    s->addWidget(m_refSoft, 2, 1);
    s->addWidget(m_refSoftUnit, 2, 2);
    s->setColumnStretch(1, 1);
    layout->addWidget(soft);
    layout->addStretch(1);
    // Both groups are enabled in SetData only when the type is specified.
    m_specifiedOnly = {value, soft};

    // Entries are added in code order from 0, so a box index equals the stored code; both store
    // and ShowIndex rely on this.
    for (int f = 0; f <= BcItem::kFormatLast; ++f)
        m_format->addItem(QString::fromStdString(BcItem::FormatName(f)));
    for (int t = 0; t <= BcItem::kTypeSoftLast; ++t)
        m_typeSoft->addItem(QString::fromStdString(BcItem::SoftStartName(t)));
    for (int t = 0; t <= BcItem::kInterpolationLast; ++t) {
        m_typeTI->addItem(QString::fromStdString(BcItem::InterpolationName(t, false)));
        m_typeSI->addItem(QString::fromStdString(BcItem::InterpolationName(t, true)));
    }

    // Hooks a box's user choice to a setter given as a member pointer. The activated signal fires
    // only on user choice, not on setCurrentIndex. A missing item or an index of -1 stores
    // nothing.
    auto store = [this](QComboBox* box, void (BcItem::*set)(int)) {
        connect(box, &QComboBox::activated, this, [this, set](int index) {
            if (BcItem* item = BoundaryItem(); item && index >= 0) {
                (item->*set)(index);
                Changed();
            }
        });
    };
    // The type box is empty here; Initialize fills it from the item.
    store(m_type, &BcItem::Type);
    store(m_format, &BcItem::Format);
    store(m_typeSoft, &BcItem::TypeSoft);
    store(m_typeTI, &BcItem::TypeTI);
    store(m_typeSI, &BcItem::TypeSI);
    // Text fields are taken on editingFinished, so a name or item list is stored once, not per
    // keystroke.
    connect(m_fileName, &QLineEdit::editingFinished, this,
            &CBoundaryConditionsComponentItemDlg::OnFileNameEdited);
    connect(m_browse, &QToolButton::clicked, this, &CBoundaryConditionsComponentItemDlg::OnBrowse);
    connect(m_items, &QLineEdit::editingFinished, this,
            &CBoundaryConditionsComponentItemDlg::OnItemNumbersEdited);
    connect(m_select, &QPushButton::clicked, this, &CBoundaryConditionsComponentItemDlg::OnSelect);
    connect(m_view, &QPushButton::clicked, this, &CBoundaryConditionsComponentItemDlg::OnView);
    connect(m_new, &QPushButton::clicked, this, &CBoundaryConditionsComponentItemDlg::OnNew);
    connect(m_edit, &QPushButton::clicked, this, &CBoundaryConditionsComponentItemDlg::OnEdit);
}

// May return null when the section is not of this type. Every caller checks for that.
CBoundaryConditionsComponentItemKiv* CBoundaryConditionsComponentItemDlg::BoundaryItem() const {
    return Section<CBoundaryConditionsComponentItemKiv>();
}

void CBoundaryConditionsComponentItemDlg::Initialize() {
    if (BcItem* item = BoundaryItem()) {
        {
            // Signals are blocked so that refilling the list does not reach the store handler.
            const QSignalBlocker block(m_type);
            m_type->clear();
            for (const CString& text : item->TypeTextArr())
                m_type->addItem(QString::fromStdString(text));
        }
        // The value in the user's unit of its quantity; the soft start's reference likewise.
        CZoEditStyle valueStyle;
        valueStyle.SetOvuUnitBaseGroup(item->OvuType());
        m_constant->SetStyle(valueStyle);
        m_refSoft->SetStyle(valueStyle);
        m_constantUnit->setText(UnitText(valueStyle));
        m_refSoftUnit->setText(UnitText(valueStyle));
        CZoEditStyle timeStyle;
        // The interval has a minimum of 0.
        timeStyle.SetOvuUnitBaseGroup(kTimeIntervalGroup).SetMinimum(0.0);
        m_softTime->SetStyle(timeStyle);
        m_softTimeUnit->setText(UnitText(timeStyle));
        // Getter and setter look up the item on each call, so they give 0.0 or do nothing once
        // there is no item.
        m_constant->BindDouble(this, [this] { return BoundaryItem() ? BoundaryItem()->Constant() : 0.0; },
                               [this](double v) { if (BoundaryItem()) BoundaryItem()->Constant(v); });
        m_refSoft->BindDouble(this, [this] { return BoundaryItem() ? BoundaryItem()->RefSoft() : 0.0; },
                              [this](double v) { if (BoundaryItem()) BoundaryItem()->RefSoft(v); });
        m_softTime->BindDouble(this, [this] { return BoundaryItem() ? BoundaryItem()->SoftTime() : 0.0; },
                               [this](double v) { if (BoundaryItem()) BoundaryItem()->SoftTime(v); });
    }
    // The base Initialize runs even when there is no item.
    CZoSEDlgBase::Initialize();
}

void CBoundaryConditionsComponentItemDlg::SetData() {
    // The base class runs first; the item-specific display follows.
    CZoSEDlgBase::SetData();
    const BcItem* item = BoundaryItem();
    if (!item)
        return;
    ShowIndex(m_type, item->Type());
    ShowIndex(m_format, item->Format());
    ShowIndex(m_typeSoft, item->TypeSoft());
    ShowIndex(m_typeTI, item->TypeTI());
    ShowIndex(m_typeSI, item->TypeSI());
    m_fileName->setText(QString::fromStdString(item->QrdData()->FileName()));
    // Item numbers are shown in their canonical form, e.g. {1, 3} as "1, 3".
    m_items->setText(ZoItemNumbersText(item->QrdData()->ItemNumbers()));

    // Only specified values have a value; a constant or a file as the format says, the
    // interpolations as the file varies.
    const bool specified = item->Type() == BcItem::kTypeSpecified;
    const int format = item->Format();
    for (QWidget* w : m_specifiedOnly)
        w->setEnabled(specified);
    // Format 0 is a constant value, and any other format reads a file.
    m_constant->setEnabled(format == 0);
    m_constantUnit->setEnabled(format == 0);
    m_fileName->setEnabled(format != 0);
    m_browse->setEnabled(format != 0);
    m_items->setEnabled(format != 0);
    m_select->setEnabled(format != 0);
    // Only a file that reads can be shown.
    bool readable = false;
    // The header is read only for a specified value with a file format and a non-empty name; a
    // header that has a value counts as readable.
    if (specified && format != 0 && !item->QrdData()->FileName().empty())
        readable = CZoFileSelector(item).Header(item->QrdData()->FileName())->header.has_value();
    m_view->setEnabled(readable);
    // Tables make time series: values varying in time only.
    m_new->setEnabled(format == 1);
    // Edit also needs a readable file to load into the table.
    m_edit->setEnabled(format == 1 && readable);
    // Format bits select the interpolations: bit 1 for time, bit 2 for the boundary. For example,
    // format 3 enables both, 1 only time and 2 only along the boundary.
    m_typeTI->setEnabled(format > 0 && (format & 1));
    m_typeSI->setEnabled(format > 0 && (format & 2));
    // Soft-start type 0 means no soft start, so its interval and reference are disabled.
    const bool soft = item->TypeSoft() != 0;
    m_softTime->setEnabled(soft);
    m_refSoft->setEnabled(soft);
}

void CBoundaryConditionsComponentItemDlg::Changed() {
    // UpdateDoc may destroy this dialog. The guarded pointer detects that, and the form is redrawn
    // only if it survives and Host() is null.
    QPointer<CBoundaryConditionsComponentItemDlg> self(this);
    UpdateDoc(kHintValueChanged);
    if (self && !Host())
        SetData();
}

void CBoundaryConditionsComponentItemDlg::OnFileNameEdited() {
    BcItem* item = BoundaryItem();
    // Surrounding spaces are trimmed. An unchanged name returns without marking the document
    // changed.
    const CString name = m_fileName->text().trimmed().toStdString();
    if (!item || name == item->QrdData()->FileName())
        return;
    item->QrdData()->FileName(name);
    // The item name follows from the new file's first item number.
    ZoNameItemFromFile(item, item->QrdData());
    Changed();
}

void CBoundaryConditionsComponentItemDlg::OnBrowse() {
    BcItem* item = BoundaryItem();
    if (!item)
        return;
    const CString current = item->QrdData()->FileName();
    // The open dialog starts at the absolute path of the current file, or empty when none is set.
    const QString start = QString::fromStdString(current.empty() ? current : AbsoluteFilePath(current));
    const QString chosen = ZoGetOpenFileName(this, "Select data file", start,
                                             "Data files (*.qrd0 *.qrd1 *.qrd2 *.qrdu);;All files (*)");
    // An empty result means the dialog was cancelled, and nothing is stored.
    if (chosen.isEmpty())
        return;
    // The path is stored as the dialog returns it.
    item->QrdData()->FileName(chosen.toStdString());
    ZoNameItemFromFile(item, item->QrdData());
    Changed();
}

void CBoundaryConditionsComponentItemDlg::OnItemNumbersEdited() {
    BcItem* item = BoundaryItem();
    if (!item)
        return;
    // Returns true only when the text parsed and differed from the stored list.
    if (ZoTakeItemNumbers(m_items, item->QrdData()))
        Changed();
}

void CBoundaryConditionsComponentItemDlg::OnSelect() {
    BcItem* item = BoundaryItem();
    if (!item)
        return;
    CFemInDataFile* file = item->QrdData();
    const int format = item->Format();
    // The default extension is qrd0 for time series and qrd1 for every other format.
    CZoFileSelectorDlg dialog(file->FileName(), FilterFor(format), format == 1 ? "qrd0" : "qrd1", this);
    dialog.SetBaseFolder(CZoFileSelector(item).BaseFolder());
    // The value's own set-up, so the dialog also checks the simulation period.
    item->SetUpFileSelector(dialog);
    dialog.SetSelectedItems(file->ItemNumbers());
    QPointer<CBoundaryConditionsComponentItemDlg> self(this);
    // The dialog runs modally; this form may be gone by the time it returns.
    if (ZoRunFileSelector(dialog) != QDialog::Accepted || !self)
        return;
    // Takes the file name, the selected items and the name of the first selected item.
    ZoTakeSelection(dialog, file);
    Changed();
}

void CBoundaryConditionsComponentItemDlg::OnView() {
    const BcItem* item = BoundaryItem();
    if (!item)
        return;
    ZoViewDataFile(item, item->QrdData(), this);
}

namespace {
// The value's own ranges (a concentration is not negative) for the columns it reads.
CZoSeriesTableDlg::Check RangeOf(BcItem* item, const std::vector<int>& itemNumbers) {
    // The ranges are indexed by item number minus 1, with unlisted columns left empty. For
    // example, items {2, 4} give {"", r, "", r}, where r is the declared constant range.
    const std::string range = ZoDeclaredRange(item, "constant_value");
    std::vector<std::string> ranges;
    for (int n : itemNumbers) {
        if (n > static_cast<int>(ranges.size()))
            ranges.resize(static_cast<std::size_t>(n));
        ranges[static_cast<std::size_t>(n - 1)] = range;
    }
    return ZoRangeCheck(std::move(ranges));
}
}  // namespace

// The file is written where the user chooses, then named by the value in one change.
void CBoundaryConditionsComponentItemDlg::OnNew() {
    BcItem* item = BoundaryItem();
    if (!item)
        return;
    CZoFileSelector selector(item);
    item->SetUpFileSelector(selector);
    QPointer<CBoundaryConditionsComponentItemDlg> self(this);
    // An empty name means nothing was written, and nothing is stored.
    const CString name = ZoNewSeriesFile(selector, this, RangeOf(item, {1}));
    if (name.empty() || !self)
        return;
    item->QrdData()->FileName(name);
    // The new file has one column, so item 1 is used.
    item->QrdData()->ItemNumbers({1});
    ZoNameItemFromFile(item, item->QrdData());
    Changed();
    // Changed may destroy the form, so the pointer is checked again before the check dialog.
    if (self)
        CheckNamedSeries();
}

void CBoundaryConditionsComponentItemDlg::OnEdit() {
    BcItem* item = BoundaryItem();
    if (!item)
        return;
    CZoFileSelector selector(item);
    item->SetUpFileSelector(selector);
    QPointer<CBoundaryConditionsComponentItemDlg> self(this);
    // A false return leaves the item untouched. On success only the file content has changed, so
    // the stored name and items stay.
    if (!ZoEditSeriesFile(selector, item->QrdData()->FileName(), this,
                          RangeOf(item, item->QrdData()->ItemNumbers())) ||
        !self)
        return;
    Changed();
    if (self)
        CheckNamedSeries();
}

// The value's test of the file just written, the simulation period included.
void CBoundaryConditionsComponentItemDlg::CheckNamedSeries() {
    BcItem* item = BoundaryItem();
    if (!item)
        return;
    // The selector is set up by the item, so the check applies the item's own conditions.
    CZoFileSelector selector(item);
    item->SetUpFileSelector(selector);
    ZoCheckNamedSeries(selector, item->QrdData()->FileName(), item->QrdData()->ItemNumbers(), this);
}
