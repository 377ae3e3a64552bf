// "New field ...": a data-input value's field on the setup's mesh, made from a base value,
// polygons of a GIS layer and scattered points (fields::MakeField), previewed on the mesh and
// written as mesh data where the user chooses.
#pragma once

#include "fields/FieldMaker.h"

#include <QDialog>

#include <functional>
#include <string>

class CFemInDataKiv;
class CZoMeshFieldView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CZoNewFieldDlg : public QDialog {
    Q_OBJECT
public:
    // value: the value the field is made for; its constant is the base value, its declaration
    // checks every value before anything is written.
    explicit CZoNewFieldDlg(CFemInDataKiv* value, QWidget* parent = nullptr);

    QLineEdit* BaseEdit() const { return m_base; }
    QComboBox* LocationBox() const { return m_location; }
    QLineEdit* PolygonsEdit() const { return m_polygons; }
    QLineEdit* ValueFieldEdit() const { return m_valueField; }
    QLineEdit* PointsEdit() const { return m_points; }
    QComboBox* MethodBox() const { return m_method; }
    QPushButton* PreviewButton() const { return m_preview; }
    QPushButton* SaveButton() const { return m_save; }
    CZoMeshFieldView* View() const { return m_view; }
    QLabel* Note() const { return m_note; }

    // Makes the field and draws it; false with the reason in the note.
    bool Preview();
    // Makes the field again, asks for the file and writes it; false (nothing written) when
    // the field cannot be made, the user cancels or the file cannot be written.
    bool Save();
    // The file written by Save, absolute.
    const std::string& SavedPath() const { return m_saved; }

private:
    bool Options(fields::FieldOptions* options, std::string* error) const;
    void BrowsePolygons();
    void BrowsePoints();

    CFemInDataKiv* m_value;
    std::string m_projection;
    QLineEdit* m_base;
    QComboBox* m_location;
    QLineEdit* m_polygons;
    QLineEdit* m_valueField;
    QLineEdit* m_points;
    QComboBox* m_method;
    QPushButton* m_preview;
    QPushButton* m_save;
    CZoMeshFieldView* m_view;
    QLabel* m_note;
    fields::FieldResult m_field;
    fields::Location m_fieldLocation = fields::Location::Elements;
    std::string m_saved;
};

// Dialogs shown by "New field ..." go through this hook while it is set, so that tests drive
// them without a modal loop: it returns what exec would.
using ZoNewFieldHook = std::function<int(CZoNewFieldDlg& dialog)>;
ZoNewFieldHook ZoSetNewFieldHook(ZoNewFieldHook hook);
int ZoRunNewField(CZoNewFieldDlg& dialog);
