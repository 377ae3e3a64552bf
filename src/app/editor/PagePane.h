// The pane right of the tree: the form of the selected node under its title and path, with
// a Help button. It creates and closes forms, stores a field still being edited before
// anything else happens, and names an edit by the field or grid operation that made it.
#pragma once

#include "widgets/ZoSEDlgBase.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QScrollArea;
class QToolButton;

class CPagePane : public QWidget {
    Q_OBJECT
public:
    // The form for a node (null when it has none), made when the node is shown.
    using FormMaker = std::function<CZoSEDlgBase*(CZoSEKivBase*)>;
    CPagePane(CDialogHost* host, FormMaker makeForm, QWidget* parent = nullptr);
    ~CPagePane() override;

    // Shows node's form, or a note (with what the section is for) where it has none.
    void ShowNode(CZoSEKivBase* node, const QString& title);
    // A page of text under a title, for a row without a node.
    void ShowText(const QString& title, const QString& html);
    // Nothing on show, titles kept. A form closed now is deleted at once; else later, as it
    // may be in the middle of its own handler (a "Go to..." button).
    void Close(bool now);
    void ClearTitles();
    // Forms closed earlier, deleted now (before the document they edit goes).
    void DeleteRetired();
    // A field being edited stores its value, as when it loses the focus.
    void CommitPendingEdit();

    CZoSEKivBase* Node() const { return m_node; }
    // The form on show, null for a placeholder.
    CZoSEDlgBase* Dialog() const { return m_dialog; }
    // True while the form on show fills itself the first time.
    bool Initializing() const { return m_initializing; }
    // Whether w is part of the page on show.
    bool Holds(const QWidget* w) const;
    // The help topic of what is on show: the form's page, else the node's own; 0 when none.
    unsigned long HelpId() const;
    // The edit's name in the Undo menu: the field's label, a button's text, a grid's
    // operation, else what the hint says; title is the form's node's.
    QString EditName(int hint, const QString& title) const;

signals:
    void helpRequested();
    // The form's page on show changed (a tab), and with it its help topic.
    void helpTopicChanged();

private:
    CDialogHost* m_host;
    FormMaker m_makeForm;
    QLabel* m_title = nullptr;
    QLabel* m_path = nullptr;
    QToolButton* m_help = nullptr;
    QScrollArea* m_scroll = nullptr;
    CZoSEKivBase* m_node = nullptr;
    bool m_initializing = false;
    QPointer<CZoSEDlgBase> m_dialog;
    std::vector<QPointer<QWidget>> m_retiring;
};
