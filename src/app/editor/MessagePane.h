// The message list below the form: what reading the file reported, notes on the mesh and
// the validation messages, each naming its place by the titles the user sees. Activating a
// message asks for its node; Copy puts "PATH: message" lines on the clipboard.
#pragma once

#include "paramfile/ParamFile.h"

#include <QTreeWidget>

#include <functional>
#include <vector>

class CSetupDocument;
class CZoSEKivBase;

class CMessagePane : public QTreeWidget {
    Q_OBJECT
public:
    // titlePath names a node's place ("Bed Parameters > Bed Roughness").
    using TitlePath = std::function<QString(const CZoSEKivBase*)>;
    CMessagePane(TitlePath titlePath, QWidget* parent = nullptr);

    // The warnings of reading the open file, listed with every validation until it is saved.
    void SetReadWarnings(std::vector<paramfile::Diagnostic> warnings);
    const std::vector<paramfile::Diagnostic>& ReadWarnings() const { return m_readWarnings; }
    // Empty list, no reading warnings.
    void Reset();
    // The list after a validation of doc: reading warnings, mesh notes, then its errors, or
    // that it is valid.
    void Fill(CSetupDocument& doc, bool valid);
    // One line per message (all or the selected ones): the keyword path and the message.
    QString Text(bool selectedOnly) const;

signals:
    // A message about node was activated; the node may have gone since.
    void nodeActivated(CZoSEKivBase* node);

private:
    void AddReadWarningItems();
    void AddMeshNoteItems(CSetupDocument& doc);

    TitlePath m_titlePath;
    std::vector<paramfile::Diagnostic> m_readWarnings;
};
