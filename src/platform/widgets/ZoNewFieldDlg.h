// "New field ...": a data-input value's field on the setup's mesh, made from a base value,
// scattered points (fields::MakeField) and polygons drawn on the map or taken from a GIS
// layer, redrawn on the mesh as it is edited and written as mesh data where the user
// chooses, with its description beside it so that "Edit field ..." can open it again.
#pragma once

#include "datafile/DataFile.h"
#include "fields/FieldDescription.h"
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
class QTableWidget;
class QTimer;
class CMeshIndex;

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
    QComboBox* OutsideBox() const { return m_outside; }
    // The cells' size when the field is saved as a grid (.qrd2).
    QLineEdit* GridCellEdit() const { return m_cell; }
    QPushButton* LoadButton() const { return m_load; }
    QPushButton* DrawButton() const { return m_draw; }
    QPushButton* DeleteButton() const { return m_delete; }
    // One row per polygon, later over earlier: its number and its value.
    QTableWidget* PolygonTable() const { return m_table; }
    QPushButton* PreviewButton() const { return m_preview; }
    QPushButton* SaveButton() const { return m_save; }
    CZoMeshFieldView* View() const { return m_view; }
    QLabel* Note() const { return m_note; }

    // Fills the dialog from the description beside fieldPath (a .qrdu); Save then proposes
    // fieldPath. False with the reason in error.
    bool Open(const std::string& fieldPath, std::string* error);
    // What the controls and the polygons say now, points named relative to folder.
    fields::FieldDescription Description(const std::string& folder) const;

    // Takes the polygon layer named, if any, into the polygons, reads the points again and
    // draws the field; false with the reason in the note.
    bool Preview();
    // Draws the field as the polygons and values say now; what edits call, after a pause.
    bool Redraw();
    // Makes the field again, asks for the file and writes it, as mesh data or, for a name
    // ending in .qrd2, as a grid over the mesh; false (nothing written) when the field cannot
    // be made, the user cancels or the file cannot be written.
    bool Save();
    // The file written by Save, absolute.
    const std::string& SavedPath() const { return m_saved; }

private:
    bool Options(fields::FieldOptions* options, std::string* error) const;
    bool LoadLayer(std::string* error);
    // The base value with the points interpolated onto it, made again only when what it
    // depends on changed.
    bool Underlay(std::string* error);
    bool CheckPolygons(std::string* error) const;
    bool WriteGrid(const std::string& path, const datafile::Item& item, const std::string& title,
                   std::string* error);
    void FillTable();
    void OnValueEdited(int row, int column);
    void ScheduleRedraw();
    void BrowsePolygons();
    void BrowsePoints();

    CFemInDataKiv* m_value;
    std::function<std::string(double)> m_check;
    std::string m_projection;
    MeshPtr m_mesh;
    const CMeshIndex* m_index = nullptr;
    QLineEdit* m_base;
    QComboBox* m_location;
    QLineEdit* m_polygons;
    QLineEdit* m_valueField;
    QLineEdit* m_points;
    QComboBox* m_method;
    QComboBox* m_outside;
    QLineEdit* m_cell;
    QPushButton* m_load;
    QPushButton* m_draw;
    QPushButton* m_delete;
    QTableWidget* m_table;
    QTimer* m_redraw;
    QPushButton* m_preview;
    QPushButton* m_save;
    CZoMeshFieldView* m_view;
    QLabel* m_note;
    fields::FieldResult m_under;
    std::string m_underKey;
    std::vector<double> m_values;
    fields::Location m_fieldLocation = fields::Location::Elements;
    std::string m_target; // the file opened for editing
    std::string m_saved;
};

// Dialogs shown by "New field ..." go through this hook while it is set, so that tests drive
// them without a modal loop: it returns what exec would.
using ZoNewFieldHook = std::function<int(CZoNewFieldDlg& dialog)>;
ZoNewFieldHook ZoSetNewFieldHook(ZoNewFieldHook hook);
int ZoRunNewField(CZoNewFieldDlg& dialog);
