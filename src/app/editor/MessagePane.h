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
    // titlePath names a node's place ("Bed Parameters > Bed Roughness"); findPath gives the
    // node the tree shows at a path of section names, null when none.
    using TitlePath = std::function<QString(const CZoSEKivBase*)>;
    using FindPath = std::function<CZoSEKivBase*(const QString&)>;
    CMessagePane(TitlePath titlePath, FindPath findPath, QWidget* parent = nullptr);

    // The warnings of reading the open file, listed with every validation until it is saved.
    // Each is placed in the section of source (the file as read) that holds its line.
    void SetReadWarnings(std::vector<paramfile::Diagnostic> warnings, const paramfile::Document* source);
    const std::vector<paramfile::Diagnostic>& ReadWarnings() const { return m_readWarnings; }
    // Saving wrote the file anew: what reading said of the old one goes from the list at once.
    void DropReadWarnings();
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

    // The node of a section path, or of its longest part that has one.
    CZoSEKivBase* NodeOfPath(const QString& path) const;
    // message with the section paths it names given as titles.
    QString WithTitles(const QString& message) const;

    TitlePath m_titlePath;
    FindPath m_findPath;
    std::vector<paramfile::Diagnostic> m_readWarnings;
    std::vector<QString> m_readWarningPaths;  // by warning
};
