// The navigation tree on the left of the window: the rows of a CNavigationModel, which keep
// their expansion and the current row when the tree changes its shape.
#pragma once

#include <QTreeView>

#include <vector>

class CNavigationModel;
class CSetupDocument;
class CZoSEKivBase;

class CNavigationView : public QTreeView {
    Q_OBJECT
public:
    explicit CNavigationView(QWidget* parent = nullptr);

    CNavigationModel* Model() const { return m_model; }
    // Rows of a new document, opened down to the module's sections; nothing current.
    void SetDocument(CSetupDocument* doc);
    // After a change of the nodes: titles and greying, rows where the shape changed. The
    // current node stays current (quietly) while it is shown; false when it went.
    bool Refresh();
    CZoSEKivBase* CurrentNode() const;
    bool IsHostBranchCurrent() const;
    // Makes the row of node (or of the nearest node above it) current and scrolls to it;
    // false when the tree does not show it.
    bool Select(const CZoSEKivBase* node);
    // Makes index current without telling (the tree put back where it was).
    void SetCurrentQuietly(const QModelIndex& index);

signals:
    // The user (or a Select) made another row current.
    void currentRowChanged(const QModelIndex& current, const QModelIndex& previous);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void ExpandAsBefore(const QModelIndex& parent, int depth);

    CNavigationModel* m_model;
    bool m_quiet = false;
    bool m_fresh = false;  // a new document: nothing to keep
    bool m_currentFound = true;
    std::vector<const CZoSEKivBase*> m_currentChain;
    // Nodes made into rows before a reset and those of them that were expanded; pointers
    // compared only, never followed (the nodes may be gone).
    std::vector<const CZoSEKivBase*> m_known, m_expanded;
    bool m_hostExpanded = true;
};
