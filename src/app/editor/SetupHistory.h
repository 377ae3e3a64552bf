// The undo history of the open setup. An edit that stays within a small node whose form
// the user is at (a boundary's fraction inside the page of every boundary) is kept as that
// node's text before and after; one that stays within the node of the form on show, as
// that node's; an edit that changes the shape of the
// tree (counts, rows) or comes from elsewhere keeps the whole text after it, and the state
// before it as the last whole text plus the node edits made since. A new number of fractions
// or layers keeps the counts and the texts of what it removed or changed, told by the nodes
// before they change (CZoChangeWatch); items added or deleted keep their places and the texts
// of those deleted (and of those added, after). The history is bounded
// by memory, oldest steps dropped first. A setup just read writes no text until an edit
// needs one: the state as read is read again from the file's document instead.
#pragma once

#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CSetupDocument;
class CZoSEKivBase;
class QUndoStack;

class CSetupHistory {
public:
    // What the history may hold besides one text of the setup.
    static constexpr size_t kBudgetBytes = size_t(64) << 20;

    // One node's text at its place in the tree.
    struct NodeText {
        std::vector<int> place;
        std::string text;
    };
    struct Change;
    struct CountChange;
    // One step of the way from the last whole text to the present state: a node's text read
    // back, or a count change done or undone.
    struct ReplayEntry {
        std::shared_ptr<const NodeText> node;
        std::shared_ptr<const CountChange> count;
        bool forward = true;
    };

    // restore runs a change of the document; structural says whether nodes may have been
    // remade (the window then rebuilds its tree rather than refreshing it).
    using Restorer = std::function<void(const std::function<void()>& change, bool structural)>;
    CSetupHistory(QUndoStack* stack, Restorer restore);
    ~CSetupHistory();

    // An empty history for doc, whose state is the clean one; asRead: doc is as it was read
    // (CSetupDocument::ReadAgain makes its state again, unless loading read other files), so
    // that no text is written yet.
    void Start(CSetupDocument* doc, bool asRead = false);
    // The node whose form is on show: its edits are kept as its own text.
    void Watch(CZoSEKivBase* node);
    // A node whose form the user is at (has the focus or was clicked): its text is kept, so
    // that its edits are kept as its own text however large the page around it is.
    void WatchInner(CZoSEKivBase* node);
    // A grid is about to store a cell into node, its row's item: the next record, when its
    // form's node holds node, keeps node's text alone.
    void AboutToEdit(CZoSEKivBase* node);
    // Records what changed since the last record as one step named by name(), asked only
    // when there is a step; edited is the node of the form that made the change (null when
    // unknown), hint the form's update hint.
    void Record(CZoSEKivBase* edited, int hint, const std::function<QString()>& name);
    // What the steps hold, in bytes, and at most.
    size_t MemoryBytes() const;
    size_t Budget() const { return m_budget; }
    void SetBudget(size_t bytes) { m_budget = bytes; }

    // Whether the stack's step at index changes the tree's shape (a whole text or a count
    // restored), which takes long on a large setup.
    bool IsWholeStep(int index) const;

    // Undo and redo of one step (the stack's commands call these).
    void Apply(const Change& change, bool forward);

    // Whether the first whole text is still to be written (the setup is as read).
    bool BaseIsDeferred() const { return m_baseAsRead; }

private:
    class Watcher;
    friend class Watcher;
    // What the nodes told before a change reached them, for the next record.
    struct Pending;
    void AboutToRemove(CZoSEKivBase* list, int index);
    void AboutToChange(CZoSEKivBase* node);
    void AboutToInsert(CZoSEKivBase* list, int index, int count);
    void AboutToMove(CZoSEKivBase* list, int index, int direction);
    void ApplyRows(const CountChange& change, bool forward);
    // The texts of the items a step added, at their places after it.
    void AddedTexts(CountChange& change);
    void Capture(CZoSEKivBase* node, std::vector<int> place, bool removed);
    std::vector<int> FastPlace(const CZoSEKivBase* node);
    void ApplyCount(const CountChange& change, bool forward);
    void ReplayAll(const std::vector<ReplayEntry>& replay);
    void ClearPending();

    bool WatchIsCurrent();
    const std::shared_ptr<const std::string>& Base();
    std::shared_ptr<const std::string> TextAsRead();
    bool IsAsRead(const std::vector<int>& place) const;
    std::shared_ptr<const NodeText> TextAsRead(const std::vector<int>& place);
    void PushStep(std::shared_ptr<const Change> change, const QString& name);
    void DropOldest();
    void AddSinceBase(std::shared_ptr<const NodeText> text);
    void CollapseIfLarge();
    // The inner nodes' texts again after a change (their nodes may have been remade).
    void RetakeInner();

    QUndoStack* m_stack;
    Restorer m_restore;
    size_t m_budget = kBudgetBytes;
    CSetupDocument* m_doc = nullptr;
    // The last whole text and the node texts restored or recorded since: together the
    // document's present state.
    std::shared_ptr<const std::string> m_base;
    // m_base is not written yet: it is the state as read.
    bool m_baseAsRead = false;
    size_t m_baseBytes = 0;
    std::vector<ReplayEntry> m_sinceBase;
    size_t m_sinceBaseBytes = 0;
    CZoSEKivBase* m_watched = nullptr;
    std::shared_ptr<const NodeText> m_watchedText;  // null when not known for this state
    // A large node as read, whose text is written only when an edit needs it.
    std::vector<int> m_watchedAsRead;
    // The last few nodes the user was at, newest last, each with its present text.
    std::vector<std::shared_ptr<const NodeText>> m_inner;
    // The place AboutToEdit named for the next record.
    std::vector<int> m_named;
    unsigned long m_shape = 0;
    // CFemNotifier::Sent() when the history last caught up with the document.
    unsigned long m_sent = 0;
    std::unique_ptr<Watcher> m_watcher;
    std::unique_ptr<Pending> m_pending;
    // Above 0 while the history changes or writes the nodes itself: nothing is told then.
    int m_quiet = 0;
};
