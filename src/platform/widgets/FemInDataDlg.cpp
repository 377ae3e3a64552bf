/*
 * Helpers shared by the data-file forms turn item-number lists to and from text, take a file
 * selector's choice and name an item from its file. CFemInDataDlg edits one CFemInDataKiv: its
 * format, constant, or data file with items and item name, plus buttons that make or edit a series
 * table or field. Each edit writes into m_data, then Changed notifies the owner's UpdateDoc and
 * redraws the form with SetData. CSubFormCollection stacks one such form for each CFemInDataKiv
 * child of a dialog's section. The series-table run can be swapped for a hook.
 */
#include "FemInDataDlg.h"

#include "FemBase.h"
#include "ZoFileSelectorDlg.h"
#include "ZoNewFieldDlg.h"
#include "ZoNumberEdit.h"
#include "ZoPrompts.h"
#include "ZoSEDlgBase.h"
#include "ZoSeriesFile.h"
#include "fem/FemInDataKiv.h"
#include "fields/FieldDescription.h"
#include "fem/UnitUtil.h"
#include "plot/ZoSeriesTableDlg.h"
#include "setupeditor/Keywords.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace {
// The field file a value varying in the domain names where a description lies beside it.
std::string DescribedField(CFemInDataKiv* value) {
    // Returns the absolute path only when the format has bit 2 set, the name is non-empty and a
    // regular file lies at the description path; otherwise it returns an empty string.
    const CString& name = value->QrdData()->FileName();
    if ((value->Format() & 2) == 0 || name.empty())
        return {};
    const std::string path = CZoFileSelector(value).AbsolutePath(name);
    return QFileInfo(QString::fromStdString(fields::DescriptionPath(path))).isFile() ? path : std::string();
}
}  // namespace

// Joins the numbers with ", ", e.g. {1, 3, 7} becomes "1, 3, 7". An empty list gives an empty
// string.
QString ZoItemNumbersText(const std::vector<int>& items) {
    QStringList parts;
    for (int n : items)
        parts << QString::number(n);
    return parts.join(", ");
}

// Splits on any run of commas, semicolons or whitespace, e.g. "2; 5 7" gives {2, 5, 7}. A
// non-integer or a value below 1 fails and leaves items untouched. Empty text succeeds with an
// empty list. Duplicates are kept.
bool ZoParseItemNumbers(const QString& text, std::vector<int>& items) {
    std::vector<int> out;
    const QStringList parts =
        text.split(QRegularExpression("[,;\\s]+"), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        bool ok = false;
        const int n = part.toInt(&ok);
        if (!ok || n < 1)
            return false;
        out.push_back(n);
    }
    items = std::move(out);
    return true;
}

bool ZoTakeItemNumbers(QLineEdit* field, CFemInDataFile* file) {
    const std::vector<int>& current = file->ItemNumbers();
    // The comparison is with the canonical text, so "1,2" against stored {1, 2} counts as an edit
    // and is stored again.
    if (field->text() == ZoItemNumbersText(current))
        return false;
    std::vector<int> items;
    if (!ZoParseItemNumbers(field->text(), items)) {
        // On a parse failure the field shows the stored list again and a message is shown.
        field->setText(ZoItemNumbersText(current));
        ZoShowMessage(field, "Please enter item numbers of 1 or more, separated by commas.");
        return false;
    }
    file->ItemNumbers(std::move(items));
    return true;
}

void ZoTakeSelection(const CZoFileSelectorDlg& dialog, CFemInDataFile* file) {
    file->FileName(dialog.FileName());
    file->ItemNumbers(dialog.SelectedItems());
    // The item name comes from the first selected item, or is empty when none is selected.
    file->ItemName(dialog.SelectedItems().empty() ? CString()
                                                  : dialog.GetNameOfItem(dialog.SelectedItems().front()));
}

void ZoNameItemFromFile(const CZoSEKivBase* node, CFemInDataFile* file) {
    CZoFileSelector selector(node);
    selector.SetFileName(file->FileName());
    // The name is read from the file now named, for its first item number.
    file->ItemName(file->ItemNumbers().empty() ? CString() : selector.GetNameOfItem(file->ItemNumbers().front()));
}

void ZoViewDataFile(const CZoSEKivBase* node, const CFemInDataFile* file, QWidget* parent) {
    // Opens the file at its absolute path with every listed item number.
    CFemBase::OpenDataFile(CZoFileSelector(node).AbsolutePath(file->FileName()), file->ItemNumbers(),
                           parent);
}

// All widgets are parented to this form; m_new, m_edit and m_newField are made in the body before
// the layout uses them.
CFemInDataDlg::CFemInDataDlg(CFemInDataKiv* data, CZoSEDlgBase* owner, QWidget* parent)
    : QWidget(parent), m_data(data), m_owner(owner), m_format(new QComboBox(this)),
      m_constant(new CZoNumberEdit(this)), m_unit(new QLabel(this)),
      m_fileName(new QLineEdit(this)), m_browse(new QToolButton(this)),
      m_items(new QLineEdit(this)), m_itemName(new QLineEdit(this)),
      m_select(new QPushButton(tr("Select ..."), this)), m_view(new QPushButton(tr("View ..."), this)) {
    m_format->setObjectName("format");
    m_constant->setObjectName("constant");
    m_fileName->setObjectName("fileName");
    m_browse->setObjectName("browse");
    m_items->setObjectName("itemNumbers");
    m_itemName->setObjectName("itemName");
    m_select->setObjectName("select");
    m_view->setObjectName("view");
    m_select->setToolTip("Choose the data file and its item with the file selector");
    m_browse->setText("...");
    m_browse->setToolTip("Select the data file");
    m_items->setToolTip("Item numbers of the data file, separated by commas");

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel("Format", this), 0, 0);
    grid->addWidget(m_format, 0, 1, 1, 2);
    grid->addWidget(new QLabel("Constant value", this), 1, 0);
    grid->addWidget(m_constant, 1, 1);
    grid->addWidget(m_unit, 1, 2);
    grid->addWidget(new QLabel("Data file", this), 2, 0);
    grid->addWidget(m_fileName, 2, 1);
    grid->addWidget(m_browse, 2, 2);
    grid->addWidget(new QLabel("Item numbers", this), 3, 0);
    grid->addWidget(m_items, 3, 1);
    grid->addWidget(new QLabel("Item name", this), 4, 0);
    grid->addWidget(m_itemName, 4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_new = new QPushButton(tr("New ..."), this);
    m_new->setObjectName("new");
    m_new->setToolTip("Make a time series in a table: paste it from a spreadsheet or type it");
    m_edit = new QPushButton(tr("Edit ..."), this);
    m_edit->setObjectName("edit");
    m_edit->setToolTip("Change the values of the time series in a table");
    m_newField = new QPushButton(tr("New field ..."), this);
    m_newField->setObjectName("newField");
    m_newField->setToolTip("Make a field on the setup's mesh from a base value, polygons and points");
    buttons->addWidget(m_newField);
    buttons->addWidget(m_new);
    buttons->addWidget(m_edit);
    buttons->addWidget(m_select);
    buttons->addWidget(m_view);
    grid->addLayout(buttons, 5, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    // Only the range is filled in, so the constant edit takes the declared limits of the value.
    KeywordEntry constant;
    constant.range = m_data->ConstantRange();
    SetConstantStyle(CZoEditStyle::Declared(constant));
    // The binding is attached to the owner dialog and reads and writes m_data directly.
    m_constant->BindDouble(
        owner, [this] { return m_data->Constant(); }, [this](double v) { m_data->Constant(v); });

    connect(m_format, &QComboBox::activated, this, &CFemInDataDlg::OnFormatChosen);
    connect(m_fileName, &QLineEdit::editingFinished, this, &CFemInDataDlg::OnFileNameEdited);
    connect(m_browse, &QToolButton::clicked, this, &CFemInDataDlg::OnBrowse);
    connect(m_items, &QLineEdit::editingFinished, this, &CFemInDataDlg::OnItemNumbersEdited);
    connect(m_itemName, &QLineEdit::editingFinished, this, &CFemInDataDlg::OnItemNameEdited);
    connect(m_select, &QPushButton::clicked, this, &CFemInDataDlg::OnSelect);
    connect(m_view, &QPushButton::clicked, this, &CFemInDataDlg::OnView);
    connect(m_new, &QPushButton::clicked, this, &CFemInDataDlg::OnNew);
    connect(m_edit, &QPushButton::clicked, this, &CFemInDataDlg::OnEdit);
    connect(m_newField, &QPushButton::clicked, this, &CFemInDataDlg::OnNewField);
    // The form shows the data as soon as it is built.
    SetData();
}

void CFemInDataDlg::SetConstantStyle(const CZoEditStyle& style) {
    CZoEditStyle s = style;
    // The unit group comes from the item type, and a float range is added when the constant is a
    // float.
    s.SetOvuUnitBaseGroup(m_data->ItemType());
    if (m_data->ConstantIsFloat())
        s.SetFloatRange();
    m_constant->SetStyle(s);
    const CString unit = s.UnitName();
    // A unit name of "()" means no unit, and the label is left blank.
    m_unit->setText(unit == "()" ? QString() : QString::fromStdString(unit));
}

void CFemInDataDlg::SetData() {
    const std::vector<int> formats = m_data->AllowedFormats();
    const auto it = std::find(formats.begin(), formats.end(), m_data->Format());
    {
        // A format read from a file that the value may not take is shown as it is, after
        // the formats to choose from, until another is chosen.
        const QSignalBlocker block(m_format);
        m_format->clear();
        // For example, with allowed formats {0, 1} and a stored format 2, the list shows three
        // entries with the third selected. Choosing that third entry is then ignored by
        // OnFormatChosen.
        for (int format : formats)
            m_format->addItem(QString::fromStdString(CFemInDataKiv::FormatName(format)));
        if (it == formats.end())
            m_format->addItem(QString::fromStdString(CFemInDataKiv::FormatName(m_data->Format())));
        m_format->setCurrentIndex(it == formats.end() ? int(formats.size())
                                                      : int(it - formats.begin()));
    }
    m_constant->Refresh();
    const CFemInDataFile* file = m_data->QrdData();
    m_fileName->setText(QString::fromStdString(file->FileName()));
    m_items->setText(ZoItemNumbersText(file->ItemNumbers()));
    m_itemName->setText(QString::fromStdString(file->ItemName()));

    // Controls work only while the owner has enabled the form and the value itself is not
    // disabled.
    const bool on = m_enabled && !m_data->IsDisabled();
    const bool constant = m_data->Format() == 0;
    m_format->setEnabled(on);
    m_constant->setEnabled(on && constant);
    m_unit->setEnabled(on && constant);
    for (QWidget* w : {static_cast<QWidget*>(m_fileName), static_cast<QWidget*>(m_browse),
                       static_cast<QWidget*>(m_items), static_cast<QWidget*>(m_itemName),
                       static_cast<QWidget*>(m_select)})
        w->setEnabled(on && !constant);
    bool readable = false;
    // The file header is read only when a file is in use and named; a header that has a value
    // makes View and Edit available.
    if (on && !constant && !file->FileName().empty()) {
        const auto header = CZoFileSelector(m_data).Header(file->FileName());
        readable = header->header.has_value();
    }
    m_view->setEnabled(readable);
    // Tables make time series: values varying in time only.
    const bool inTime = on && m_data->Format() == 1;
    // New and Edit are shown when format 1 is allowed at all, but are enabled only while it is the
    // current format.
    m_new->setVisible(m_data->IsFormatAllowed(1));
    m_edit->setVisible(m_data->IsFormatAllowed(1));
    m_new->setEnabled(inTime);
    m_edit->setEnabled(inTime && readable);
    // Fields on the mesh: values varying in the domain only.
    const std::vector<int> allowed = m_data->AllowedFormats();
    // Shown when any allowed format has bit 2 set, and enabled only when the current one does.
    m_newField->setVisible(std::any_of(allowed.begin(), allowed.end(), [](int f) { return (f & 2) != 0; }));
    m_newField->setEnabled(on && (m_data->Format() & 2) != 0);
    // A field saved with its description opens again with its polygons and points.
    const bool described = !DescribedField(m_data).empty();
    m_newField->setText(described ? tr("Edit field ...") : tr("New field ..."));
    m_newField->setToolTip(described ? "Change the field's base value, polygons and points"
                                     : "Make a field on the setup's mesh from a base value, polygons and points");
}



namespace {
// The files a format reads: time series for values in time, grids and mesh data in space.
const char* FilterFor(int format) {
    // Format 1 reads time series; every other format reads unstructured or 2D grid files. This
    // function is separate from the one of the same name in
    // BoundaryConditionsComponentItemDlg.cpp, since each is in its own anonymous namespace.
    if (format == 1)
        return "Time series files (*.qrd0)|*.qrd0;*.kx0|All files (*.*)|*.*||";
    return "Unstructured data files (*.qrdu)|*.qrdu|2D grid files (*.qrd2)|*.qrd2;*.kx2|"
           "All files (*.*)|*.*||";
}
}  // namespace

void CFemInDataDlg::OnSelect() {
    CFemInDataFile* file = m_data->QrdData();
    const int format = m_data->Format();
    // The default extension is qrd0 for time series and qrdu otherwise.
    CZoFileSelectorDlg dialog(file->FileName(), FilterFor(format), format == 1 ? "qrd0" : "qrdu",
                              this);
    dialog.SetBaseFolder(CZoFileSelector(m_data).BaseFolder());
    m_data->SetUpFileSelector(dialog);
    dialog.SetSelectedItems(file->ItemNumbers());
    QPointer<CFemInDataDlg> self(this);
    // The dialog runs modally; this form may be gone by the time it returns.
    if (ZoRunFileSelector(dialog) != QDialog::Accepted || !self)
        return;
    ZoTakeSelection(dialog, file);
    Changed();
}

void CFemInDataDlg::OnView() { ZoViewDataFile(m_data, m_data->QrdData(), this); }

namespace {
ZoSeriesTableHook& SeriesTableHook() {
    // Built empty on first use, so tables run with exec() until a hook is set.
    static ZoSeriesTableHook hook;
    return hook;
}
}  // namespace

int ZoRunSeriesTable(CZoSeriesTableDlg& dialog) {
    return SeriesTableHook() ? SeriesTableHook()(dialog) : dialog.exec();
}

ZoSeriesTableHook ZoSetSeriesTableHook(ZoSeriesTableHook hook) {
    // Returns the previous hook, so the caller can put it back.
    return std::exchange(SeriesTableHook(), std::move(hook));
}

// The table takes the values the value's declaration takes as a constant.
void CFemInDataDlg::HoldAgainstRange(CZoSeriesTableDlg& table) const {
    // No declared range or an empty range means the table gets no check.
    const std::string range = m_data->ConstantRange();
    const KeywordBounds bounds = ParseKeywordRange(range);
    if (bounds.Empty())
        return;
    // The check returns an empty string for a value in range. Otherwise it returns the value in
    // its shortest C-locale form followed by the range text, e.g. "0.5 is outside the range " plus
    // the declared range.
    table.SetCheck([bounds, range](std::size_t, double v) {
        return bounds.Holds(v) ? std::string() : QLocale::c().toString(v, 'g', QLocale::FloatingPointShortest)
                                                         .toStdString() + " is outside the range " + range;
    });
}

// The new file is written where the user chooses, then named by the value in one change.
void CFemInDataDlg::OnNew() {
    const QuantityInfo* q = CUnitUtil::FindQuantity(m_data->ItemType());
    // The table has one column, with the value's title, its item type and the first unit name of
    // that quantity, or an empty unit when none is known.
    CZoSeriesTableDlg table({{m_data->GetTitle(), m_data->ItemType(), q && !q->units.empty() ? q->units[0].name : ""}},
                            this);
    HoldAgainstRange(table);
    QPointer<CFemInDataDlg> self(this);
    if (ZoRunSeriesTable(table) != QDialog::Accepted || !self)
        return;
    const QString start = QString::fromStdString(CZoFileSelector(m_data).BaseFolder());
    // The save dialog opens only after the table is accepted, starting in the base folder.
    const QString path = ZoGetSaveFileName(this, "Save time series", start, "Time series files (*.qrd0)", "qrd0");
    if (path.isEmpty() || !self)
        return;
    if (!table.SaveAs(path.toStdString())) {
        // Only the first line of the table's note is shown.
        ZoShowMessage(this, table.Note()->text().split('\n').front());
        return;
    }
    CFemInDataFile* file = m_data->QrdData();
    // The path is stored in the form StoredName gives, with item 1 and the value's title as item
    // name.
    file->FileName(CZoFileSelector(m_data).StoredName(path.toStdString()));
    file->ItemNumbers({1});
    file->ItemName(m_data->GetTitle());
    Changed();
    // Changed may destroy the form, so the pointer is checked again before the check dialog.
    if (self)
        CheckNamedSeries();
}

// The file is written again in place; the value keeps naming it and is checked anew.
void CFemInDataDlg::OnEdit() {
    // The file is opened and saved again at the same absolute path.
    const std::string path = CZoFileSelector(m_data).AbsolutePath(m_data->QrdData()->FileName());
    CZoSeriesTableDlg table({}, this);
    // A file that does not open shows the table's note, and nothing is changed.
    if (!table.Open(path)) {
        ZoShowMessage(this, table.Note()->text());
        return;
    }
    HoldAgainstRange(table);
    QPointer<CFemInDataDlg> self(this);
    if (ZoRunSeriesTable(table) != QDialog::Accepted || !self)
        return;
    if (!table.SaveAs(path)) {
        ZoShowMessage(this, table.Note()->text().split('\n').front());
        return;
    }
    Changed();
    if (self)
        CheckNamedSeries();
}

// The field is written where the user chooses, then named by the value in one change.
void CFemInDataDlg::OnNewField() {
    CZoNewFieldDlg dialog(m_data, this);
    // A field saved with a description is loaded into the dialog. A load error is shown, but the
    // dialog still runs.
    if (const std::string described = DescribedField(m_data); !described.empty()) {
        std::string error;
        if (!dialog.Open(described, &error))
            ZoShowMessage(this, QString::fromStdString(error));
    }
    QPointer<CFemInDataDlg> self(this);
    // Nothing is stored when the dialog is cancelled, the form is gone or no file was saved.
    if (ZoRunNewField(dialog) != QDialog::Accepted || !self || dialog.SavedPath().empty())
        return;
    CFemInDataFile* file = m_data->QrdData();
    file->FileName(CZoFileSelector(m_data).StoredName(dialog.SavedPath()));
    file->ItemNumbers({1});
    file->ItemName(m_data->GetTitle());
    Changed();
}

// The value's own test of the file just written, the simulation period included.
void CFemInDataDlg::CheckNamedSeries() {
    // The selector is set up by the value, so the check applies the value's own conditions.
    CZoFileSelector selector(m_data);
    m_data->SetUpFileSelector(selector);
    ZoCheckNamedSeries(selector, m_data->QrdData()->FileName(), m_data->QrdData()->ItemNumbers(), this);
}

void CFemInDataDlg::EnableControls(bool enable) {
    // The flag is kept so that every later SetData applies it.
    m_enabled = enable;
    SetData();
}

void CFemInDataDlg::Changed() {
    QPointer<CFemInDataDlg> self(this);
    // Without an owner there is no document to update, and the form is only redrawn.
    if (m_owner)
        m_owner->UpdateDoc(kHintValueChanged);
    if (self)
        SetData();
}

void CFemInDataDlg::OnFormatChosen(int index) {
    const std::vector<int> formats = m_data->AllowedFormats();
    // The index maps through AllowedFormats. The extra entry for an unlisted format has index
    // formats.size(), so it is ignored.
    if (index < 0 || index >= static_cast<int>(formats.size()))
        return;
    m_data->Format(formats[index]);
    Changed();
}

void CFemInDataDlg::OnFileNameEdited() {
    // Surrounding spaces are trimmed. An unchanged name returns without marking the document
    // changed.
    const CString name = m_fileName->text().trimmed().toStdString();
    if (name == m_data->QrdData()->FileName())
        return;
    m_data->QrdData()->FileName(name);
    ZoNameItemFromFile(m_data, m_data->QrdData());
    Changed();
}

void CFemInDataDlg::OnBrowse() {
    const CString current = m_data->QrdData()->FileName();
    // The open dialog starts at the absolute path only when an owner exists to resolve it;
    // otherwise it uses the stored name as is.
    const QString start =
        QString::fromStdString(m_owner && !current.empty() ? m_owner->AbsoluteFilePath(current)
                                                           : current);
    const QString chosen = ZoGetOpenFileName(
        this, "Select data file", start,
        "Data files (*.qrd0 *.qrd1 *.qrd2 *.qrdu *.kx0 *.kx2);;All files (*)");
    if (chosen.isEmpty())
        return;
    m_data->QrdData()->FileName(chosen.toStdString());
    ZoNameItemFromFile(m_data, m_data->QrdData());
    Changed();
}

void CFemInDataDlg::OnItemNumbersEdited() {
    if (ZoTakeItemNumbers(m_items, m_data->QrdData()))
        Changed();
}

void CFemInDataDlg::OnItemNameEdited() {
    // The item name is stored untrimmed, exactly as typed.
    const CString name = m_itemName->text().toStdString();
    if (name == m_data->QrdData()->ItemName())
        return;
    m_data->QrdData()->ItemName(name);
    Changed();
}

CSubFormCollection::CSubFormCollection(QWidget* parent) : QStackedWidget(parent) {}

// Returns the form's index in the stack.
int CSubFormCollection::CreateSubForm(CFemInDataDlg* subForm) { return addWidget(subForm); }

void CSubFormCollection::CreateSubForms(CZoSEDlgBase* dialog) {
    // Without a section, no forms are made.
    CZoSEKivBase* node = dialog->GetSection();
    if (!node)
        return;
    POSITION pos = 0;
    // One form is made for each CFemInDataKiv child, in child order. Other children are skipped,
    // so form indexes count only those.
    for (CZoSEKivBase* c = node->GetFirstChild(pos); c; c = node->GetNextChild(pos))
        if (auto* data = dynamic_cast<CFemInDataKiv*>(c))
            CreateSubForm(new CFemInDataDlg(data, dialog, this));
}

void CSubFormCollection::ShowSubForm(int index) {
    // An out-of-range index leaves the current form shown.
    if (index >= 0 && index < count())
        setCurrentIndex(index);
}

CFemInDataDlg* CSubFormCollection::SubForm(int index) const {
    // Returns null for an index holding no CFemInDataDlg.
    return qobject_cast<CFemInDataDlg*>(widget(index));
}

void CSubFormCollection::SetData() {
    // Every stacked form is redrawn, not just the one shown.
    for (int i = 0; i < count(); ++i)
        SubForm(i)->SetData();
}

void CSubFormCollection::EnableControls(bool enable) {
    // Every form gets the flag and redraws itself.
    for (int i = 0; i < count(); ++i)
        SubForm(i)->EnableControls(enable);
}
