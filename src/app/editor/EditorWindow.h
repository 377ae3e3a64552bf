// The editor's main window: builds the menus and docks and wires the parts together: the
// open setup and its history (COpenSetup), the navigation tree (CNavigationView), the form
// of the selected node (CPagePane), the message list (CMessagePane) and the help pane.
#pragma once

#include "OpenSetup.h"
#include "widgets/ZoSEDlgBase.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

class CMessagePane;
class CNavigationView;
class CPagePane;
class QDockWidget;
class QMenu;
class QTextBrowser;
class QTimer;
class QTreeWidget;
class QUndoStack;

class CEditorWindow : public QMainWindow, public CDialogHost {
    Q_OBJECT
public:
    explicit CEditorWindow(QWidget* parent = nullptr);
    ~CEditorWindow() override;

    // --- the document ---------------------------------------------------------------
    CSetupDocument& Document() const { return m_setup->Document(); }
    bool IsModified() const { return m_setup->IsModified(); }
    // Every stored change.
    QUndoStack* UndoStack() const { return m_setup->UndoStack(); }
    CSetupHistory& History() const { return m_setup->History(); }
    // Undo and redo as the menu does them: a field being edited stores its value first.
    void Undo();
    void Redo();
    // A new setup with the given numbers of fractions and layers.
    void NewSetup(int fractions, int layers);
    // Opens a setup; on an unreadable file or a syntax error the message is shown and the
    // open document stays as it was. Warnings from reading go to the message list.
    bool OpenFile(const QString& path);
    // The process ends once this window is gone: the setup open is left to the system then
    // rather than freed node by node, which on a large setup delays the exit.
    void KeepSetupUntilExit();
    // Validates, then saves atomically; on failure the reason is shown, the file on disk
    // stays as it was and the document stays modified. When saving would drop content that
    // reading reported, the user is asked first.
    bool SaveFile(const QString& path);
    // Asks what to do with unsaved changes; true when the caller may go on.
    bool MaybeSave();
    // Validates the whole setup and fills the message list; true when valid.
    bool Validate();
    // What the message list's "Copy" puts on the clipboard for the selected messages: one
    // line each, the keyword path and the message.
    QString MessagesText(bool selectedOnly) const;
    // A node's place as the user knows it: the titles from below the module (or the host
    // data) down, "Bed Parameters > Bed Roughness".
    QString TitlePath(const CZoSEKivBase* node) const;
    // Help > About.
    QString AboutText() const;

    // --- the tree and the pane ------------------------------------------------------
    // Selects the node with that path (NodePath form, host sections by their names).
    bool SelectPath(const QString& path);
    CZoSEKivBase* CurrentNode() const;
    // The form shown for the current node, null for a placeholder.
    CZoSEDlgBase* CurrentDialog() const;
    CNavigationView* Tree() const { return m_tree; }
    QTreeWidget* Messages() const;
    QTextBrowser* HelpView() const { return m_help; }
    // Every node the tree shows, in tree order (module nodes, then host data).
    std::vector<CZoSEKivBase*> ShownNodes() const;

    // --- CDialogHost -------------------------------------------------------------------
    void UpdateDoc(CZoSEDlgBase* dialog, int hint) override;
    void SelectTreeItem(CZoSEKivBase* node) override;
    void ShowHelp(unsigned long helpId) override;
    CString AbsoluteFilePath(const CString& path) override;

    // Questions and messages to the user; tests answer them instead.
    using Prompt = CEditorPrompt;
    using Prompter = CEditorPrompter;
    void SetPrompter(Prompter prompter) { m_prompter = std::move(prompter); }

    // The window's size and docks as the user left them.
    void RestoreLayout();
    void SaveLayout();
    // Recreates the visible form, e.g. after the units changed.
    void RefreshDialog();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildLayout();
    void BuildActions();
    // Runs a change of the history (undo, redo); the tree and the form follow.
    void RestoreState(const std::function<void()>& change, bool structural);
    // The tree and the form again after the nodes were read anew (or only their values, when
    // rebuild is false); the form of the node at path when there was one.
    void ShowAgain(const CString& path, bool hadNode, bool rebuild = true);
    // Takes in changes that were made without an update hint (validation's corrections),
    // wherever they are in the tree.
    void SyncState(const QString& name);
    // Validates and lists the messages; quiet runs (after a change) leave the docks and the
    // form alone.
    bool RunValidation(bool quiet);
    // Long work on the setup on another thread, the window drawn meanwhile except what draws
    // from the nodes (CZoBusyScope::RunAside).
    void RunAside(const std::function<void()>& work);
    void SetDocument(std::unique_ptr<CSetupDocument> doc, const QString& path);
    void UpdateTitle();
    QMessageBox::StandardButton Ask(const Prompt& prompt);

    // The tree after a change: rows where its shape changed, titles and greying; rebuild
    // makes every row anew (the nodes were read anew).
    void RefreshTree(bool rebuild = false);
    QString TitleOf(const CZoSEKivBase* node) const;
    // The title with its owner's where it alone does not say which item it is: the page's
    // title and the names of its edits ("River Oste > Fraction 2").
    QString QualifiedTitleOf(const CZoSEKivBase* node) const;
    std::unordered_set<const CZoSEKivBase*> LiveNodes() const;
    void OnCurrentRowChanged(const QModelIndex& current, const QModelIndex& previous);
    void ShowNode(CZoSEKivBase* node);
    // Selects node's row on the form shown for it, when node is a row there.
    void SelectRowOf(CZoSEKivBase* node);
    unsigned long CurrentHelpId() const;
    void ShowHelpOfSelection();

    void OnNew();
    void OnOpen();
    bool OnSave();
    bool OnSaveAs();
    void OnPreferences();
    void AddRecentFile(const QString& path);
    void UpdateRecentMenu();
    void RemoveRecentFile(const QString& path);

    COpenSetup* m_setup = nullptr;
    bool m_restoring = false;
    QTimer* m_revalidate = nullptr;
    Prompter m_prompter;

    CNavigationView* m_tree = nullptr;
    CPagePane* m_pages = nullptr;
    CMessagePane* m_messages = nullptr;
    QTextBrowser* m_help = nullptr;
    QDockWidget* m_messagesDock = nullptr;
    QDockWidget* m_helpDock = nullptr;
    QMenu* m_recentMenu = nullptr;
};
