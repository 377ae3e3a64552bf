// "Import from GIS file ...": choose a file, its layer and the attribute the names come from
// (and the layer's CRS where it states none), see what will be imported as a table, then
// apply it to the setup as one change.
#pragma once

#include "gis/SetupGeometry.h"

#include <QDialog>

#include <functional>
#include <optional>

class CSetupDocument;
class CZoSEKivBase;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QTableWidget;

class CGisImportDialog : public QDialog {
    Q_OBJECT
public:
    CGisImportDialog(CSetupDocument& doc, gis::ImportTarget target, QWidget* parent = nullptr);

    // The file whose layers are offered; the first layer is chosen.
    void SetFile(const QString& path);
    QLineEdit* File() const { return m_file; }
    QComboBox* Layer() const { return m_layer; }
    QComboBox* NameField() const { return m_nameField; }
    QLineEdit* Crs() const { return m_crs; }
    // One row per point, vertex or corner: feature, name, x, y.
    QTableWidget* Preview() const { return m_preview; }
    // What the import will do, or why it is refused.
    QLabel* Status() const { return m_status; }
    const std::optional<gis::ImportPlan>& Plan() const { return m_plan; }

private:
    void OnBrowse();
    void FillLayers();
    void FillFields();
    void Refresh();

    CSetupDocument& m_doc;
    gis::ImportTarget m_target;
    std::vector<gis::LayerInfo> m_layers;
    QLineEdit* m_file;
    QComboBox* m_layer;
    QComboBox* m_nameField;
    QLineEdit* m_crs;
    QTableWidget* m_preview;
    QLabel* m_status;
    QDialogButtonBox* m_buttons;
    std::optional<gis::ImportPlan> m_plan;
};

// Shows the dialog for the target in the document of node and applies what the user
// accepts. True when the setup changed (the caller then makes it one step of the history
// through UpdateDoc); a failure to apply is shown to the user.
bool RunGisImport(QWidget* parent, CZoSEKivBase* node, gis::ImportTarget target);

// Tests answer the dialog instead of a user: the hook returns QDialog::Accepted or Rejected.
using GisImportHook = std::function<int(CGisImportDialog& dialog)>;
GisImportHook SetGisImportHook(GisImportHook hook);
