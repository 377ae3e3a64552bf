// The setup open in the editor: its document, the file it was read from, whether it was
// changed since, and its undo history; reading and saving it, with the questions that go
// with that asked through a prompter.
#pragma once

#include "SetupHistory.h"
#include "host/SetupDocument.h"

#include <QMessageBox>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QUndoStack;

// A question or message to the user; tests answer them instead.
struct CEditorPrompt {
    QMessageBox::Icon icon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
};
using CEditorPrompter = std::function<QMessageBox::StandardButton(const CEditorPrompt&)>;

class COpenSetup : public QObject {
    Q_OBJECT
public:
    // restore runs the history's changes of the document (the window shows them).
    COpenSetup(CSetupHistory::Restorer restore, QObject* parent = nullptr);
    ~COpenSetup() override;

    CSetupDocument& Document() const { return *m_doc; }
    // The file's absolute path, empty for a setup not saved yet.
    const QString& Path() const { return m_path; }
    bool IsModified() const { return m_modified; }
    QUndoStack* UndoStack() const { return m_undo; }
    CSetupHistory& History() const { return *m_history; }

    // Takes doc as the open setup, as read from path (or new), with an empty history; returns
    // the setup it replaces, to be dropped once nothing shows it.
    std::unique_ptr<CSetupDocument> Take(std::unique_ptr<CSetupDocument> doc, const QString& path);
    // An empty history from the present state, which counts as saved.
    void StartNewHistory();
    // Reads a setup file; on an unreadable file or a syntax error says why and returns no
    // document.
    CSetupDocument::OpenResult Read(const QString& path, const CEditorPrompter& ask) const;
    enum class Saved { No, Yes, Rebased };
    // Saves atomically, asking first when saving would drop content that reading reported
    // or the file was changed by another program; on failure says why. Rebased: saved into
    // another folder, relative file names were rewritten (the history no longer holds).
    Saved Save(const QString& path, const CEditorPrompter& ask);
    // A file name of the setup made absolute against the setup's folder.
    CString AbsoluteFilePath(const CString& path) const;
    // The document is kept, not freed, when this goes (CSetupDocument::KeepUntilExit).
    void KeepUntilExit() { m_keepUntilExit = true; }
    // Runs the long part of reading and of saving (the file parsed and loaded, the setup
    // written); the window runs it aside and keeps drawing. Without one it runs here.
    using Aside = std::function<void(const std::function<void()>& work)>;
    void SetAside(Aside aside) { m_aside = std::move(aside); }

signals:
    void modifiedChanged(bool modified);

private:
    void SetModified(bool modified);
    void RunAside(const std::function<void()>& work) const {
        if (m_aside)
            m_aside(work);
        else
            work();
    }

    std::unique_ptr<CSetupDocument> m_doc;
    QString m_path;
    bool m_modified = false;
    bool m_keepUntilExit = false;
    QUndoStack* m_undo = nullptr;
    std::unique_ptr<CSetupHistory> m_history;
    Aside m_aside;
};
