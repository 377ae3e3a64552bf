/*
 * Keeps the tree's expansion and current row across model resets by remembering the node pointers
 * behind the rows. Before a reset, the first handler records which made rows were known and
 * expanded, the nodeless host row's expansion, and the chain of nodes from the top down to the
 * current row. After the reset, ExpandAsBefore reopens rows from that record, and the second
 * handler walks the chain level by level to make the same row current again without signalling.
 * SetDocument sets m_fresh so that a new document records nothing, and Refresh reports whether the
 * current row came back.
 */
#include "NavigationView.h"

#include "NavigationModel.h"

#include <unordered_set>

CNavigationView::CNavigationView(QWidget* parent) : QTreeView(parent), m_model(new CNavigationModel(this)) {
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setMinimumWidth(220);
    setExpandsOnDoubleClick(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    m_model->SetBrushes(palette().brush(QPalette::Active, QPalette::Text),
                        palette().brush(QPalette::Disabled, QPalette::Text));
    setModel(m_model);
    // Expansion is kept by node, so that a reset (the tree changed its shape) keeps it.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // Cleared first, so a fresh document's reset keeps nothing from the last one and
        // ExpandAsBefore falls back to its defaults.
        m_known.clear();
        m_expanded.clear();
        m_currentChain.clear();
        if (m_fresh)
            return;
        for (const QModelIndex& row : m_model->MadeRows()) {
            CZoSEKivBase* node = m_model->NodeOf(row);
            if (!node) {
                // A row with no node is the host row; only its expansion is kept, in one flag.
                m_hostExpanded = isExpanded(row);
                continue;
            }
            m_known.push_back(node);
            if (isExpanded(row))
                m_expanded.push_back(node);
        }
        // Walks up through the parents and inserts each at the front, so the chain reads top down:
        // a current item under a section under a module gives [module, section, item].
        for (QModelIndex i = currentIndex(); i.isValid(); i = i.parent())
            m_currentChain.insert(m_currentChain.begin(), m_model->NodeOf(i));
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        ExpandAsBefore(QModelIndex(), 0);
        // Found at once when nothing was current; otherwise it stays false unless the walk below
        // reaches the chain's end.
        m_currentFound = m_currentChain.empty();
        if (m_currentChain.empty())
            return;
        // The current row again, found by its nodes from the top (compared, not followed).
        QModelIndex at;
        for (const CZoSEKivBase* node : m_currentChain) {
            QModelIndex hit;
            // Each level searches only the children of the previous hit, and the first row whose
            // node matches wins.
            for (int r = 0, n = m_model->rowCount(at); r < n && !hit.isValid(); ++r)
                if (QModelIndex i = m_model->index(r, 0, at); m_model->NodeOf(i) == node)
                    hit = i;
            // A node missing at any level leaves the current row unset and m_currentFound false,
            // which Refresh then reports.
            if (!hit.isValid())
                return;
            at = hit;
        }
        // Quiet, so putting the row back is not taken for the user choosing it.
        SetCurrentQuietly(at);
        m_currentFound = true;
    });
}

// A known node takes its recorded state, and an unknown node opens at depth 0 or 1. From the root
// with depth 0, a new module row and its section rows open, so the sections' children show but
// stay closed. Recursion goes only into rows it opened, so rows under a closed row are left
// closed.
void CNavigationView::ExpandAsBefore(const QModelIndex& parent, int depth) {
    // Built once per call so each row's lookup is a hash lookup, not a scan of the vectors.
    const std::unordered_set<const CZoSEKivBase*> known(m_known.begin(), m_known.end());
    const std::unordered_set<const CZoSEKivBase*> expanded(m_expanded.begin(), m_expanded.end());
    auto walk = [&](auto&& self, const QModelIndex& at, int d) -> void {
        for (int r = 0, n = m_model->rowCount(at); r < n; ++r) {
            const QModelIndex row = m_model->index(r, 0, at);
            const CZoSEKivBase* node = m_model->NodeOf(row);
            // New rows open down to the module's sections.
            const bool open = !node ? m_hostExpanded : known.count(node) ? expanded.count(node) > 0 : d <= 1;
            if (open && m_model->hasChildren(row)) {
                setExpanded(row, true);
                self(self, row, d + 1);
            }
        }
    };
    walk(walk, parent, depth);
}

void CNavigationView::SetDocument(CSetupDocument* doc) {
    // Set around the model's reset so the handler skips recording the old document's rows, and the
    // host row starts expanded.
    m_fresh = true;
    m_hostExpanded = true;
    m_model->SetDocument(doc);
    m_fresh = false;
}

bool CNavigationView::Refresh() {
    const bool hadCurrent = currentIndex().isValid();
    // When the model's Refresh returns false, only the viewport is repainted and true is returned.
    if (!m_model->Refresh()) {
        // Titles and greying are read as rows are drawn; a change signal for every row
        // would cost a walk over the view's rows each.
        viewport()->update();
        return true;
    }
    // Otherwise true when nothing was current before the refresh, or when the reset handler found
    // the current row again.
    return !hadCurrent || m_currentFound;
}

CZoSEKivBase* CNavigationView::CurrentNode() const { return m_model->NodeOf(currentIndex()); }

bool CNavigationView::IsHostBranchCurrent() const { return m_model->IsHostBranch(currentIndex()); }

bool CNavigationView::Select(const CZoSEKivBase* node) {
    const QModelIndex row = m_model->IndexOf(node);
    if (!row.isValid())
        return false;
    // Every ancestor is expanded so the row can be shown and scrolled to.
    for (QModelIndex p = row.parent(); p.isValid(); p = p.parent())
        expand(p);
    // Not quiet: this emits currentRowChanged like a user's click.
    setCurrentIndex(row);
    scrollTo(row);
    return true;
}

void CNavigationView::SetCurrentQuietly(const QModelIndex& index) {
    // The previous flag is restored afterwards, so a nested call leaves an outer quiet call quiet.
    const bool quiet = m_quiet;
    m_quiet = true;
    setCurrentIndex(index);
    m_quiet = quiet;
}

void CNavigationView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    // An invalid current row, as when the view is cleared, emits nothing.
    if (!m_quiet && current.isValid())
        emit currentRowChanged(current, previous);
}
