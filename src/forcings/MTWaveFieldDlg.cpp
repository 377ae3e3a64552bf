/*
 * Builds the wave-field form and keeps it in step with a CMTWaveFieldKiv. The format combo chooses
 * between three constants and a data file. The number edits are bound straight to the node's
 * height, period, direction and soft start, and the file controls write the file name and item
 * names into the node's CMTWaveFieldFile. SetData copies the node into the controls and ends in
 * RefreshControls, which enables one group of controls or the other from the combo's index.
 * Handlers that change the node call Changed, which passes hint 1 to the owner; the table handlers
 * also check a QPointer to themselves and stop if the widget is gone after the table dialog or the
 * owner's update.
 */
#include "MTWaveFieldDlg.h"

#include "MTWaveFieldFile.h"
#include "MTWaveFieldKiv.h"
#include "widgets/FemBase.h"
#include "widgets/ZoFileSelectorDlg.h"
#include "widgets/ZoNumberEdit.h"
#include "widgets/ZoSEDlgBase.h"
#include "widgets/ZoSeriesFile.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// Format value for each combo index. OnFormatChosen indexes this table after checking for 0 to 2,
// so its order must match the combo's three entries.
const int kFormatOfIndex[] = {CMTWaveFieldKiv::kConstant, CMTWaveFieldKiv::kTimeSeries,
                              CMTWaveFieldKiv::kTimeAndDomain};

// A field with the unit and range of its keyword's declaration.
CZoNumberEdit* Edit(const CMTWaveFieldKiv* field, const char* keyword, QWidget* parent) {
    return new CZoNumberEdit(CZoEditStyle::Declared(field, keyword), parent);
}
}  // namespace

// Creates every control as a child of the group box, lays them out, binds the four number edits
// and connects the handlers. The unit labels, file name and item texts stay empty until SetData
// fills them.
CMTWaveFieldDlg::CMTWaveFieldDlg(CMTWaveFieldKiv* field, CZoSEDlgBase* owner, QWidget* parent)
    : QWidget(parent), m_field(field), m_owner(owner) {
    auto* group = new QGroupBox("Wave field", this);
    m_format = new QComboBox(group);
    m_format->addItems({"Constant", "Varying in time, constant in domain",
                        "Varying in time and domain"});
    m_heightLabel = new QLabel("Wave height", group);
    m_height = Edit(field, "wave_height", group);
    m_heightUnit = new QLabel(group);
    m_periodLabel = new QLabel("Wave period", group);
    m_period = Edit(field, "wave_period", group);
    m_periodUnit = new QLabel(group);
    m_directionLabel = new QLabel("Wave direction", group);
    m_direction = Edit(field, "wave_direction", group);
    m_directionUnit = new QLabel(group);
    m_fileLabel = new QLabel("Data file and items", group);
    m_fileName = new QLineEdit(group);
    // The object names item1 to item3 count from 1, as ItemEdit does.
    for (size_t i = 0; i < m_items.size(); ++i) {
        m_items[i] = new QLineEdit(group);
        m_items[i]->setReadOnly(true);
        m_items[i]->setObjectName(QString("item%1").arg(i + 1));
    }
    m_select = new QPushButton("Select ...", group);
    m_view = new QPushButton("View ...", group);
    m_new = new QPushButton("New ...", group);
    m_edit = new QPushButton("Edit ...", group);
    m_softStartLabel = new QLabel("Soft start interval", group);
    m_softStart = Edit(field, "soft_time_interval", group);
    m_softStartUnit = new QLabel(group);

    setObjectName("waveField");
    m_format->setObjectName("format");
    m_height->setObjectName("waveHeight");
    m_period->setObjectName("wavePeriod");
    m_direction->setObjectName("waveDirection");
    m_fileName->setObjectName("fileName");
    m_select->setObjectName("select");
    m_view->setObjectName("view");
    m_new->setObjectName("new");
    m_new->setToolTip("Make a time series of height, period and direction in a table");
    m_edit->setObjectName("edit");
    m_edit->setToolTip("Change the values of the time series in a table");
    m_softStart->setObjectName("softStartInterval");
    m_heightLabel->setBuddy(m_height);
    m_periodLabel->setBuddy(m_period);
    m_directionLabel->setBuddy(m_direction);
    m_fileLabel->setBuddy(m_fileName);
    m_softStartLabel->setBuddy(m_softStart);

    auto* formatLabel = new QLabel("Format", group);
    formatLabel->setBuddy(m_format);
    auto* grid = new QGridLayout(group);
    grid->addWidget(formatLabel, 0, 0);
    grid->addWidget(m_format, 0, 1, 1, 3);
    int row = 1;
    // Height, period and direction take rows 1 to 3, which leaves row at 4.
    for (auto [label, edit, unit] : {std::tuple{m_heightLabel, m_height, m_heightUnit},
                                     std::tuple{m_periodLabel, m_period, m_periodUnit},
                                     std::tuple{m_directionLabel, m_direction, m_directionUnit}}) {
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(unit, row, 2);
        ++row;
    }
    grid->addWidget(m_fileLabel, row, 0);
    grid->addWidget(m_fileName, row, 1, 1, 2);
    grid->addWidget(m_select, row, 3);
    ++row;
    // The file row is 4 and the items take rows 5 to 7, which leaves row at 8.
    for (QLineEdit* item : m_items)
        grid->addWidget(item, row++, 1, 1, 2);
    // With row at 8, New, Edit and View land on rows 5, 6 and 7 beside the three items, and the
    // soft start takes row 8.
    grid->addWidget(m_new, row - 3, 3);
    grid->addWidget(m_edit, row - 2, 3);
    grid->addWidget(m_view, row - 1, 3);
    grid->addWidget(m_softStartLabel, row, 0);
    grid->addWidget(m_softStart, row, 1);
    grid->addWidget(m_softStartUnit, row, 2);
    // Column 4 holds nothing and takes all the extra width, so the controls keep their size at the
    // left.
    grid->setColumnStretch(4, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(group);

    // Every edit marks the setup as changed, the constants included.
    m_height->BindDouble(
        owner, [this] { return m_field->WaveHeight(); }, [this](double v) { m_field->WaveHeight(v); });
    m_period->BindDouble(
        owner, [this] { return m_field->WavePeriod(); }, [this](double v) { m_field->WavePeriod(v); });
    m_direction->BindDouble(
        owner, [this] { return m_field->WaveDirection(); },
        [this](double v) { m_field->WaveDirection(v); });
    m_softStart->BindDouble(
        owner, [this] { return m_field->SoftStartInterval(); },
        [this](double v) { m_field->SoftStartInterval(v); });

    // activated fires only on a user's choice, so setting the index in SetData never reaches
    // OnFormatChosen.
    connect(m_format, &QComboBox::activated, this, &CMTWaveFieldDlg::OnFormatChosen);
    connect(m_fileName, &QLineEdit::editingFinished, this, &CMTWaveFieldDlg::OnFileNameEdited);
    connect(m_select, &QPushButton::clicked, this, &CMTWaveFieldDlg::OnSelect);
    connect(m_view, &QPushButton::clicked, this, &CMTWaveFieldDlg::OnView);
    connect(m_new, &QPushButton::clicked, this, &CMTWaveFieldDlg::OnNew);
    connect(m_edit, &QPushButton::clicked, this, &CMTWaveFieldDlg::OnEdit);
}

// Maps items 1 to 3 onto the zero-based array; any other index gives null.
QLineEdit* CMTWaveFieldDlg::ItemEdit(int index) const {
    if (index < 1 || index > static_cast<int>(m_items.size()))
        return nullptr;
    return m_items[static_cast<size_t>(index - 1)];
}

// Formats kConstant and kTimeSeries have their own entries; every other stored value, 2 included,
// shows as index 2.
int CMTWaveFieldDlg::ListIndexOf(int format) {
    switch (format) {
    case CMTWaveFieldKiv::kConstant: return 0;
    case CMTWaveFieldKiv::kTimeSeries: return 1;
    default: return 2;
    }
}

// The first type in each filter matches defaultExt. Index 2 lists 2D grid files first only when
// the current name ends in qrd2 (case ignored), and unstructured files first otherwise. Index 0
// and any other index give an empty choice.
CMTWaveFieldDlg::FileChoice CMTWaveFieldDlg::FileChoiceFor(int listIndex, const CString& fileName) {
    switch (listIndex) {
    case 1:
        return {"qrd0", "Time series files (*.qrd0) |*.qrd0|Unstructured data files "
                        "(*.qrdu)|*.qrdu|All files (*.*) |*.*||"};
    case 2:
        if (EndsWithNoCase(fileName, "qrd2"))
            return {"qrd2", "2D grid files (*.qrd2) |*.qrd2|Unstructured data files "
                            "(*.qrdu)|*.qrdu|All files (*.*) |*.*||"};
        return {"qrdu", "Unstructured data files (*.qrdu)|*.qrdu|2D grid files (*.qrd2) "
                        "|*.qrd2|All files (*.*) |*.*||"};
    default:
        return {};
    }
}

void CMTWaveFieldDlg::SetData() {
    {
        // Signals are blocked while the combo is set from the node, so no listener takes this as a
        // change.
        const QSignalBlocker block(m_format);
        m_format->setCurrentIndex(ListIndexOf(m_field->GetFormat()));
    }
    CMTWaveFieldFile* file = m_field->File();
    // While the user is typing in the name field, a different text is left alone so a refresh does
    // not wipe the typing; an unfocused field, or one that already matches, is overwritten.
    if (!m_fileName->hasFocus() || m_fileName->text().toStdString() == file->FileName())
        m_fileName->setText(QString::fromStdString(file->FileName()));
    // Each item name is shown after a fixed prefix. ItemEdit gives null past 3, so this loop
    // relies on kItems being 3.
    for (int i = 1; i <= CMTWaveFieldFile::kItems; ++i)
        ItemEdit(i)->setText("Item:   " + QString::fromStdString(file->ItemName(i)));
    // The unit labels come from each edit's declared style, so they follow the unit declared for
    // the keyword.
    m_heightUnit->setText(QString::fromStdString(m_height->Style().UnitName()));
    m_periodUnit->setText(QString::fromStdString(m_period->Style().UnitName()));
    m_directionUnit->setText(QString::fromStdString(m_direction->Style().UnitName()));
    m_softStartUnit->setText(QString::fromStdString(m_softStart->Style().UnitName()));
    for (CZoNumberEdit* e : {m_height, m_period, m_direction, m_softStart})
        e->Refresh();
    RefreshControls();
}

void CMTWaveFieldDlg::RefreshControls() {
    // Index 1 or 2 reads the file and index 0 uses the constants. The two groups are enabled
    // opposite to each other, and the soft start belongs to the file group.
    const bool fromFile = m_format->currentIndex() != 0;
    for (QWidget* w : std::initializer_list<QWidget*>{m_fileLabel, m_fileName, m_select,
                                                      m_softStartLabel, m_softStart,
                                                      m_softStartUnit})
        w->setEnabled(fromFile);
    for (QLineEdit* item : m_items)
        item->setEnabled(fromFile);
    for (QWidget* w : std::initializer_list<QWidget*>{m_heightLabel, m_height, m_heightUnit,
                                                      m_periodLabel, m_period, m_periodUnit,
                                                      m_directionLabel, m_direction,
                                                      m_directionUnit})
        w->setEnabled(!fromFile);
    // Only a file that is there and will do can be viewed.
    m_view->setEnabled(fromFile && !m_field->File()->FileName().empty() &&
                       m_field->File()->CheckFile());
    // Tables make time series: a field constant in the domain only.
    const bool inTime = m_format->currentIndex() == 1;
    m_new->setEnabled(inTime);
    // Edit needs both the time-series format and a file that passed the checks for View.
    m_edit->setEnabled(inTime && m_view->isEnabled());
}

void CMTWaveFieldDlg::Changed() {
    // m_owner is a QPointer, so once the owner is destroyed no hint is sent.
    if (m_owner)
        m_owner->UpdateDoc(1);
}

void CMTWaveFieldDlg::OnFormatChosen(int index) {
    // Rejects -1 (no selection) and anything past the three entries of kFormatOfIndex.
    if (index < 0 || index > 2)
        return;
    m_field->SetFormat(kFormatOfIndex[index]);
    Changed();
    RefreshControls();
}

void CMTWaveFieldDlg::OnFileNameEdited() {
    // The name is trimmed before comparing, so a name that differs only in surrounding spaces
    // counts as unchanged and sends no hint.
    const CString name = m_fileName->text().trimmed().toStdString();
    if (name == m_field->File()->FileName())
        return;
    CMTWaveFieldFile* file = m_field->File();
    file->FileName(name);
    // The items' names are the new file's, not those of the file before.
    const CZoFileSelector names = file->MakeFileSelector();
    // Each item keeps its number; only its name is looked up again, by that number, in the newly
    // named file.
    for (int i = 1; i <= CMTWaveFieldFile::kItems; ++i)
        file->ItemName(i, names.GetNameOfItem(file->ItemNumber(i)));
    Changed();
    RefreshControls();
}

void CMTWaveFieldDlg::OnSelect() {
    CMTWaveFieldFile* file = m_field->File();
    // The filter follows the combo's current index, not the stored format.
    const FileChoice choice = FileChoiceFor(m_format->currentIndex(), file->FileName());
    // A false result leaves the file and items untouched and sends no hint.
    if (!ZoSelectDataFile(file, choice.filter, choice.defaultExt, this))
        return;
    // Three items whatever the selector handed back (a stored format 2 asks for none).
    file->SetNoItems(CMTWaveFieldFile::kItems);
    const CZoFileSelector names = file->MakeFileSelector();
    for (int i = 1; i <= CMTWaveFieldFile::kItems; ++i)
        file->ItemName(i, names.GetNameOfItem(file->ItemNumber(i)));
    Changed();
    // SetData rather than RefreshControls alone, since the file name and item texts shown must
    // follow the new selection.
    SetData();
}

void CMTWaveFieldDlg::OnView() {
    const CMTWaveFieldFile* file = m_field->File();
    // Needs an owner to open the file in and a name to open.
    if (!m_owner || file->FileName().empty())
        return;
    CFemBase::OpenDataFile(m_owner, file->FileName(), file->ItemNumber());
}

namespace {
// The declared ranges of height, period and direction for the columns the field reads.
CZoSeriesTableDlg::Check RangesOf(CMTWaveFieldKiv* field, const std::vector<int>& itemNumbers) {
    static const char* const kKeywords[] = {"wave_height", "wave_period", "wave_direction"};
    std::vector<std::string> ranges;
    // The k-th item number feeds the k-th keyword, and ranges is indexed by column. For example,
    // items {2, 1, 3} put the period's range at column 1, the height's at column 2 and the
    // direction's at column 3. Numbers below 1 are skipped, and any column that no item names
    // stays empty.
    for (std::size_t k = 0; k < itemNumbers.size() && k < 3; ++k) {
        const int n = itemNumbers[k];
        if (n < 1)
            continue;
        // Grows the vector to the highest column named so far.
        if (n > static_cast<int>(ranges.size()))
            ranges.resize(static_cast<std::size_t>(n));
        ranges[static_cast<std::size_t>(n - 1)] = ZoDeclaredRange(field, kKeywords[k]);
    }
    return ZoRangeCheck(std::move(ranges));
}
}  // namespace

void CMTWaveFieldDlg::OnNew() {
    CMTWaveFieldFile* file = m_field->File();
    CZoFileSelector selector = file->MakeFileSelector();
    // self turns null if this widget is deleted while the modal table dialog or the owner's update
    // runs; it is checked before members are touched again.
    QPointer<CMTWaveFieldDlg> self(this);
    // A new table's columns are height, period and direction in that order, so the ranges are
    // given for items 1, 2 and 3.
    const CString name = ZoNewSeriesFile(selector, this, RangesOf(m_field, {1, 2, 3}));
    // An empty name means no file was made, and nothing changes.
    if (name.empty() || !self)
        return;
    file->FileName(name);
    file->SetNoItems(0);
    file->SetNoItems(CMTWaveFieldFile::kItems);
    selector.SetFileName(name);
    // The names come from columns 1 to 3 of the new file, in the same order the table was checked
    // in.
    for (int i = 1; i <= CMTWaveFieldFile::kItems; ++i)
        file->ItemName(i, selector.GetNameOfItem(i));
    Changed();
    // Changed can run the owner's update, so the widget is checked again before SetData.
    if (!self)
        return;
    SetData();
    // Checks the stored series under the item numbers the field reads.
    ZoCheckNamedSeries(file->MakeFileSelector(), file->FileName(), file->ItemNumber(), this);
}

void CMTWaveFieldDlg::OnEdit() {
    CMTWaveFieldFile* file = m_field->File();
    QPointer<CMTWaveFieldDlg> self(this);
    // The ranges follow the file's own item numbers, so each column is checked against the keyword
    // its item feeds. A false result or a deleted widget ends the handler without marking a
    // change.
    if (!ZoEditSeriesFile(file->MakeFileSelector(), file->FileName(), this,
                          RangesOf(m_field, file->ItemNumber())) ||
        !self)
        return;
    Changed();
    if (!self)
        return;
    SetData();
    ZoCheckNamedSeries(file->MakeFileSelector(), file->FileName(), file->ItemNumber(), this);
}
