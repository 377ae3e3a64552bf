// The data viewer: a data file's header, and the values of some of its items over time as
// a table and as a line plot. Files of values in space show one point (node, cell) at a time
// over time, and every point at one time step as a field: mesh data on the open setup's mesh
// when it has the file's number of nodes or elements.
#pragma once

#include "common/Platform.h"
#include "datafile/DataFile.h"
#include "plot/ZoFieldView.h"
#include "plot/ZoLinePlot.h"

#include <QDialog>
#include <QWidget>

#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSlider;
class QPlainTextEdit;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTableView;
class CZoSeriesModel;

class CZoDataViewerDlg : public QDialog {
    Q_OBJECT
public:
    // items: 1-based item numbers; invalid ones are left out.
    CZoDataViewerDlg(const CString& path, const std::vector<int>& items, QWidget* parent = nullptr);
    ~CZoDataViewerDlg() override;

    // Steps read for the table and the plot; a longer file shows its first ones.
    static constexpr std::int64_t kMaxRows = 100000;

    const CString& Path() const { return m_path; }
    const std::vector<int>& Items() const { return m_items; }
    // The point shown (1-based) for files with values in space.
    void ShowPoint(int point);
    QPlainTextEdit* HeaderText() const { return m_headerText; }
    QTableView* Table() const { return m_table; }
    CZoLinePlot* Plot() const { return m_plot; }
    QLabel* StatusLabel() const { return m_status; }
    QSpinBox* PointBox() const { return m_point; }
    // One per item shown, in the order of Items().
    const std::vector<QCheckBox*>& ItemChecks() const { return m_checks; }
    QPushButton* ResetViewButton() const { return m_reset; }
    // Files with values in space: the field at a chosen step (null otherwise).
    CZoFieldView* Field() const { return m_field; }
    QSlider* StepSlider() const { return m_stepSlider; }
    QLabel* StepLabel() const { return m_stepLabel; }
    QTabWidget* Tabs() const { return m_tabs; }

    // Mesh data: whether the field wants the open setup's mesh.
    bool WantsMesh() const;
    // The open setup's mesh to draw mesh data on, or null with the reason there is none.
    void SetSetupMesh(MeshPtr mesh, const std::string& projection, const QString& whyNone);
    // Mesh data drawn on the mesh (null for other files); which of the two views shows the
    // field, and a line that says why the values are not drawn on the mesh when they are not.
    CZoMeshFieldView* MeshField() const { return m_meshField; }
    bool FieldOnMesh() const;
    QLabel* FieldNote() const { return m_fieldNote; }

private:
    void Load();
    void LoadField();
    // Why mesh data cannot be drawn on the mesh; empty when it can.
    QString MeshMismatch() const;

    CString m_path;
    std::vector<int> m_items;
    std::optional<datafile::Header> m_header;
    QPlainTextEdit* m_headerText = nullptr;
    QSpinBox* m_point = nullptr;
    QLabel* m_pointLabel = nullptr;
    QTabWidget* m_tabs = nullptr;
    QTableView* m_table = nullptr;
    CZoSeriesModel* m_model = nullptr;
    CZoLinePlot* m_plot = nullptr;
    QLabel* m_status = nullptr;
    QHBoxLayout* m_checkRow = nullptr;
    std::vector<QCheckBox*> m_checks;
    double m_times0 = 0, m_times1 = 1;
    QPushButton* m_reset = nullptr;
    CZoFieldView* m_field = nullptr;
    QSlider* m_stepSlider = nullptr;
    QLabel* m_stepLabel = nullptr;
    QComboBox* m_fieldItem = nullptr;
    QStackedWidget* m_fieldStack = nullptr;
    CZoMeshFieldView* m_meshField = nullptr;
    QLabel* m_fieldNote = nullptr;
    MeshPtr m_mesh;
    std::string m_projection;
    QString m_noMesh = QObject::tr("the viewer was not opened from a setup");
};
