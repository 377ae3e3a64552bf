// The sub-form of a data-input value: its format, the constant (in the user's unit of the
// value's item type) or the data file with its item numbers and item name. Every change is
// stored at once and reported to the owning dialog with UpdateDoc(1).
#pragma once

#include "ZoEditStyle.h"
#include "ZoSEDlgBase.h"

#include <QPointer>
#include <QStackedWidget>
#include <QWidget>

#include <functional>

class CFemInDataFile;
class CFemInDataKiv;
class CZoSeriesTableDlg;
class CZoFileSelectorDlg;
class CZoSEKivBase;
class CZoNumberEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class CFemInDataDlg : public QWidget {
    Q_OBJECT
public:
    CFemInDataDlg(CFemInDataKiv* data, CZoSEDlgBase* owner, QWidget* parent = nullptr);

    CFemInDataKiv* Data() const { return m_data; }
    // Range and format of the constant (the unit group is the value's item type).
    void SetConstantStyle(const CZoEditStyle& style);
    // Fills the controls from the value and applies the enabling rules.
    void SetData();
    // Switches the whole sub-form on or off (a value not in use is always off).
    void EnableControls(bool enable);

    QComboBox* FormatBox() const { return m_format; }
    CZoNumberEdit* ConstantEdit() const { return m_constant; }
    QLineEdit* FileNameEdit() const { return m_fileName; }
    QToolButton* BrowseButton() const { return m_browse; }
    QLineEdit* ItemNumbersEdit() const { return m_items; }
    QLineEdit* ItemNameEdit() const { return m_itemName; }
    QPushButton* SelectButton() const { return m_select; }
    QPushButton* ViewButton() const { return m_view; }
    // A time series made in a table, or the chosen one changed there.
    QPushButton* NewButton() const { return m_new; }
    QPushButton* EditButton() const { return m_edit; }
    // A field on the setup's mesh, for a value varying in the domain.
    QPushButton* NewFieldButton() const { return m_newField; }

private:
    void Changed();
    void OnFormatChosen(int index);
    void OnFileNameEdited();
    void OnBrowse();
    void OnItemNumbersEdited();
    void OnItemNameEdited();
    void OnSelect();
    void OnView();
    void OnNew();
    void OnEdit();
    void OnNewField();
    void HoldAgainstRange(CZoSeriesTableDlg& table) const;
    void CheckNamedSeries();

    CFemInDataKiv* m_data;
    QPointer<CZoSEDlgBase> m_owner;
    bool m_enabled = true;
    QComboBox* m_format;
    CZoNumberEdit* m_constant;
    QLabel* m_unit;
    QLineEdit* m_fileName;
    QToolButton* m_browse;
    QLineEdit* m_items;
    QLineEdit* m_itemName;
    QPushButton* m_select;
    QPushButton* m_view;
    QPushButton* m_new = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_newField = nullptr;
};

// The sub-forms of a dialog's data-input values, shown one at a time in the dialog's frame.
class CSubFormCollection : public QStackedWidget {
    Q_OBJECT
public:
    explicit CSubFormCollection(QWidget* parent = nullptr);

    // Takes the sub-form; returns its index.
    int CreateSubForm(CFemInDataDlg* subForm);
    // One sub-form per data-input value among the children of the dialog's node, in order.
    void CreateSubForms(CZoSEDlgBase* dialog);
    void ShowSubForm(int index);
    int ShownSubForm() const { return currentIndex(); }
    int Count() const { return count(); }
    CFemInDataDlg* SubForm(int index) const;
    void SetData();
    void EnableControls(bool enable);
};

// "1, 3, 5" <-> {1, 3, 5}; false when a part is not an integer of 1 or more.
QString ZoItemNumbersText(const std::vector<int>& items);
bool ZoParseItemNumbers(const QString& text, std::vector<int>& items);

// What the forms of a data file share. The item numbers typed in field go to file: false when
// they are the file's already, or do not read (the field then shows the file's again, with a
// message).
bool ZoTakeItemNumbers(QLineEdit* field, CFemInDataFile* file);
// The file and items chosen in a selector the user accepted.
void ZoTakeSelection(const CZoFileSelectorDlg& dialog, CFemInDataFile* file);
// After another file was named: the item's name as that file gives it (empty where it gives
// none), not the name of an item of the file before.
void ZoNameItemFromFile(const CZoSEKivBase* node, CFemInDataFile* file);
// The file in the data viewer, its relative name taken from node's folder.
// Time-series tables shown by "New ..." and "Edit ..." go through this hook while it is set,
// so that tests drive them without a modal loop: it returns what exec would.
using ZoSeriesTableHook = std::function<int(CZoSeriesTableDlg& dialog)>;
ZoSeriesTableHook ZoSetSeriesTableHook(ZoSeriesTableHook hook);
// Shows the table modally, or hands it to the hook: what exec returns.
int ZoRunSeriesTable(CZoSeriesTableDlg& dialog);

void ZoViewDataFile(const CZoSEKivBase* node, const CFemInDataFile* file, QWidget* parent);
