#include "SetupHistory.h"

#include "core/ParameterSelectionKiv.h"
#include "fem/DomainKiv.h"
#include "fem/FemNotifier.h"
#include "host/SetupDocument.h"
#include "paramfile/Kiv.h"
#include "paramfile/ParamFile.h"
#include "setupeditor/NodeWalk.h"
#include "setupeditor/ZoSEKivListBase.h"
#include "widgets/ZoSEDlgBase.h"

#include <QSignalBlocker>
#include <QUndoStack>

#include <algorithm>
#include <optional>
#include <utility>
#include <unordered_map>
#include <unordered_set>

struct CSetupHistory::Change {
    // An edit within a node: its text before and after.
    std::shared_ptr<const NodeText> before;
    std::shared_ptr<const NodeText> after;
    // Any other edit: the whole text after it; before it, the whole text base with the node
    // texts of replay read over it in order. A null base is the setup as read, written when
    // the step is first undone.
    std::shared_ptr<const std::string> whole;
    mutable std::shared_ptr<const std::string> base;
    std::vector<ReplayEntry> replay;
    // A new number of fractions or layers: the counts and what it replaced.
    std::shared_ptr<const CountChange> count;
};

struct CSetupHistory::CountChange {
    // Before and after.
    int fractions[2] = {0, 0};
    int layers[2] = {0, 0};
    // What the change replaced, in the order the nodes told it: an item it removed or a node
    // it changed. Undone backwards, each text is read into the tree as it was when the text
    // was taken.
    struct Told {
        std::vector<int> place;
        bool removed;
        // The node's section name as it was (see LoadInto).
        CString name;
    };
    std::vector<Told> told;
    // Items added to or taken from a list by itself (not as the copy of another list's
    // change), in order; told[from] on are the texts told while it was made, up to the next.
    // Undone backwards, each is undone before its texts are read back.
    struct Rows {
        std::vector<int> list;
        int index;
        int count;
        bool insert;
        size_t from;
        // The lists that repeated an insert, for the new items' texts.
        std::vector<std::vector<int>> copies;
        // Not 0: the item at index swapped places with the one before (-1) or after (+1).
        int moved = 0;
    };
    std::vector<Rows> rows;
    // Their texts before, each in a section of its own, in the same order: one text written
    // and read for thousands of items rather than one each.
    std::string before;
    // The nodes it changed (not removed) and the items it added, with their texts after.
    std::vector<NodeText> after;
    // The section names of the first of them, items added (see LoadInto).
    std::vector<CString> afterNames;
    size_t bytes = 0;
};

struct CSetupHistory::Pending {
    // The counts before, once the model definition told it is about to change them.
    bool counts = false;
    int fractions = 0;
    int layers = 0;
    // A node whose place could not be found: the change is kept as a whole text instead.
    bool broken = false;
    std::vector<CountChange::Told> told;
    std::vector<CountChange::Rows> rows;
    std::unique_ptr<paramfile::Document> texts;
    std::unique_ptr<paramfile::Builder> builder;
    std::unordered_set<const CZoSEKivBase*> changed;
    // Places found so far: the thousands of lists of one count share their ancestors.
    std::unordered_map<const CZoSEKivBase*, std::vector<int>> places;
};

class CSetupHistory::Watcher : public CZoChangeWatch {
public:
    explicit Watcher(CSetupHistory* history) : m_history(history) {}
    void AboutToRemove(CZoSEKivListBaseInterface* list, int index) override { m_history->AboutToRemove(list, index); }
    void AboutToChange(CZoSEKivBase* node) override { m_history->AboutToChange(node); }
    void AboutToInsert(CZoSEKivListBaseInterface* list, int index, int count) override {
        m_history->AboutToInsert(list, index, count);
    }
    void AboutToMove(CZoSEKivListBaseInterface* list, int index, int direction) override {
        m_history->AboutToMove(list, index, direction);
    }
    // A listener about to hear a message: the lists that only follow a count tell each item
    // they remove; any other listener may change anything of its own.
    static void Notified(CFemListener* listener) {
        auto* watcher = dynamic_cast<Watcher*>(CZoChangeWatch::s_watch);
        auto* node = watcher ? dynamic_cast<CZoSEKivBase*>(listener) : nullptr;
        // Another document's first: one being opened on another thread sends 120,000 messages
        // at 10,000 boundaries, and each cast costs more than the rest of its message.
        if (!node || node->GetRoot() != watcher->m_history->m_doc)
            return;
        if (auto* list = dynamic_cast<CZoSEKivListBaseInterface*>(node); list && list->FollowsCountOnly())
            return;
        watcher->m_history->AboutToChange(node);
    }

private:
    CSetupHistory* m_history;
};

namespace {

// One step on the stack. The first redo is the change itself, already made.
class CSetupStep : public QUndoCommand {
public:
    CSetupStep(CSetupHistory* history, std::shared_ptr<const CSetupHistory::Change> change, const QString& name)
        : QUndoCommand(name), m_history(history), m_change(std::move(change)) {}
    void undo() override { m_history->Apply(*m_change, false); }
    void redo() override {
        if (m_done)
            m_history->Apply(*m_change, true);
        m_done = true;
    }
    const std::shared_ptr<const CSetupHistory::Change>& Data() const { return m_change; }

private:
    CSetupHistory* m_history;
    std::shared_ptr<const CSetupHistory::Change> m_change;
    bool m_done = false;
};

// Adds what the change holds that was not counted yet.
size_t CountNew(const CSetupHistory::Change& c, std::unordered_set<const void*>& seen) {
    size_t bytes = 0;
    auto text = [&](const std::shared_ptr<const std::string>& s) {
        if (s && seen.insert(s.get()).second)
            bytes += s->capacity();
    };
    auto node = [&](const std::shared_ptr<const CSetupHistory::NodeText>& n) {
        if (n && seen.insert(n.get()).second)
            bytes += n->text.capacity() + n->place.capacity() * sizeof(int);
    };
    node(c.before);
    node(c.after);
    auto count = [&](const std::shared_ptr<const CSetupHistory::CountChange>& n) {
        if (n && seen.insert(n.get()).second)
            bytes += n->bytes;
    };
    text(c.whole);
    text(c.base);
    count(c.count);
    for (const auto& r : c.replay) {
        node(r.node);
        count(r.count);
    }
    return bytes + sizeof(CSetupHistory::Change) + c.replay.capacity() * sizeof(c.replay[0]);
}

// Rows that swapped places and nothing else: a step of its own (the texts a later insert or
// delete keeps would not follow them).
bool MovesOnly(const std::vector<CSetupHistory::CountChange::Rows>& rows) {
    return !rows.empty() && std::all_of(rows.begin(), rows.end(), [](const auto& r) { return r.moved != 0; });
}

size_t Bytes(const std::vector<CSetupHistory::ReplayEntry>& replay) {
    size_t bytes = 0;
    for (const auto& r : replay)
        bytes += r.node ? r.node->text.size() : r.count->bytes;
    return bytes;
}

// Kept for long: no room beyond the text.
std::shared_ptr<const std::string> WholeText(CSetupDocument* doc) {
    std::string text = doc->ToText();
    text.shrink_to_fit();
    return std::make_shared<const std::string>(std::move(text));
}

// Whether one place holds the other (or is it).
bool Overlap(const std::vector<int>& a, const std::vector<int>& b) {
    const size_t n = std::min(a.size(), b.size());
    return std::equal(a.begin(), a.begin() + n, b.begin());
}

// A node with more nodes below it than this costs enough to write (a list of every
// boundary's values) that its text is written only when an edit needs it.
constexpr size_t kLargeNode = 2000;

bool IsLarge(CZoSEKivBase* node) {
    size_t count = 0;
    return !ForEachNode(node, [&count](CZoSEKivBase*) { return ++count <= kLargeNode; });
}

bool Within(const CZoSEKivBase* node, const CZoSEKivBase* ancestor) {
    for (; node; node = node->GetParent())
        if (node == ancestor)
            return true;
    return false;
}

// The domain and the model definition tell other nodes of their changes (a model made
// two-dimensional turns its 3D outputs into 2D ones): reading back the text of a node that
// holds one of them changes other nodes too, so its edits are kept as whole texts.
bool HoldsNotifier(CSetupDocument* doc, const CZoSEKivBase* node) {
    const CZoSEKivBase* domain = Domain(doc);
    const CZoSEKivBase* model = ModelDefinition(doc);
    return (domain && Within(domain, node)) || (model && Within(model, node));
}

}  // namespace

CSetupHistory::CSetupHistory(QUndoStack* stack, Restorer restore)
    : m_stack(stack), m_restore(std::move(restore)), m_watcher(std::make_unique<Watcher>(this)),
      m_pending(std::make_unique<Pending>()) {}

CSetupHistory::~CSetupHistory() {
    if (CZoChangeWatch::s_watch == m_watcher.get()) {
        CZoChangeWatch::s_watch = nullptr;
        CFemNotifier::s_aboutToNotify = nullptr;
    }
}

void CSetupHistory::Start(CSetupDocument* doc, bool asRead) {
    m_stack->clear();
    m_doc = doc;
    ++m_quiet;
    struct Quiet {
        int& quiet;
        ~Quiet() { --quiet; }
    } quiet{m_quiet};
    // The setup in the window is the one whose changes are told.
    CZoChangeWatch::s_watch = m_watcher.get();
    CFemNotifier::s_aboutToNotify = &Watcher::Notified;
    ClearPending();
    // A setup whose loading read other files (points imported) cannot be read again to the
    // same state: its text is written now.
    m_baseAsRead = asRead && doc->Source() && doc->OutsideReads() == 0;
    m_base = m_baseAsRead ? nullptr : WholeText(doc);
    m_baseBytes = m_baseAsRead ? doc->FileBytes() : m_base->size();
    m_sinceBase.clear();
    m_sinceBaseBytes = 0;
    m_watched = nullptr;
    m_watchedText.reset();
    m_watchedAsRead.clear();
    m_inner.clear();
    m_named.clear();
    m_shape = doc->ShapeChanges();
    m_sent = CFemNotifier::Sent();
    m_stack->setClean();
}

void CSetupHistory::Watch(CZoSEKivBase* node) {
    if (node == m_watched && (m_watchedText || (!m_watchedAsRead.empty() && IsAsRead(m_watchedAsRead))))
        return;
    m_watched = node;
    m_watchedText.reset();
    m_watchedAsRead.clear();
    if (!node || !m_doc || node == m_doc || m_doc->ShapeChanges() != m_shape)
        return;
    std::vector<int> place = m_doc->PlaceOf(node);
    if (place.empty() || HoldsNotifier(m_doc, node))
        return;
    // Showing a page writes nothing of a large node as read: the first edit of it reads it
    // again instead.
    // Nor after edits: its small nodes' edits are kept by themselves (WatchInner), and an
    // edit of the page itself keeps the whole text.
    if (IsLarge(node)) {
        if (IsAsRead(place))
            m_watchedAsRead = std::move(place);
        return;
    }
    m_watchedText = std::make_shared<const NodeText>(NodeText{std::move(place), CSetupDocument::NodeText(node)});
}

void CSetupHistory::WatchInner(CZoSEKivBase* node) {
    if (!node || !m_doc || node == m_doc || node == m_watched || m_doc->ShapeChanges() != m_shape)
        return;
    for (const auto& t : m_inner)
        if (m_doc->NodeAt(t->place) == node)
            return;
    // Grids of other documents (a dialog's own copy) name their rows too.
    if (!Within(node, m_doc) || HoldsNotifier(m_doc, node) || IsLarge(node))
        return;
    std::vector<int> place = m_doc->PlaceOf(node);
    if (place.empty())
        return;
    constexpr size_t kInnerKept = 4;
    if (m_inner.size() >= kInnerKept)
        m_inner.erase(m_inner.begin());
    std::string text = CSetupDocument::NodeText(node);
    text.shrink_to_fit();
    m_inner.push_back(std::make_shared<const NodeText>(NodeText{std::move(place), std::move(text)}));
}

void CSetupHistory::AboutToEdit(CZoSEKivBase* node) {
    m_named.clear();
    WatchInner(node);
    for (const auto& t : m_inner)
        if (m_doc && m_doc->NodeAt(t->place) == node)
            m_named = t->place;
}

void CSetupHistory::RetakeInner() {
    std::vector<std::shared_ptr<const NodeText>> kept;
    if (m_doc->ShapeChanges() == m_shape)
        for (const auto& t : m_inner) {
            CZoSEKivBase* node = m_doc->NodeAt(t->place);
            if (!node || HoldsNotifier(m_doc, node))
                continue;
            std::string text = CSetupDocument::NodeText(node);
            if (text == t->text) {
                kept.push_back(t);
                continue;
            }
            text.shrink_to_fit();
            kept.push_back(std::make_shared<const NodeText>(NodeText{t->place, std::move(text)}));
        }
    m_inner = std::move(kept);
}

bool CSetupHistory::WatchIsCurrent() {
    return m_watched && m_doc->ShapeChanges() == m_shape &&
           (m_watchedText || (!m_watchedAsRead.empty() && IsAsRead(m_watchedAsRead)));
}

bool CSetupHistory::IsAsRead(const std::vector<int>& place) const {
    if (!m_baseAsRead || m_doc->ShapeChanges() != m_shape)
        return false;
    return std::none_of(m_sinceBase.begin(), m_sinceBase.end(),
                        [&](const ReplayEntry& r) { return r.count || Overlap(r.node->place, place); });
}

std::shared_ptr<const CSetupHistory::NodeText> CSetupHistory::TextAsRead(const std::vector<int>& place) {
    const std::unique_ptr<CSetupDocument> read = m_doc->ReadAgain();
    CZoSEKivBase* node = read ? read->NodeAt(place) : nullptr;
    if (!node)
        return nullptr;
    std::string text = CSetupDocument::NodeText(node);
    text.shrink_to_fit();
    return std::make_shared<const NodeText>(NodeText{place, std::move(text)});
}

std::shared_ptr<const std::string> CSetupHistory::TextAsRead() {
    // The setup read again is the state as read: no node edit since.
    const std::unique_ptr<CSetupDocument> read = m_doc->ReadAgain();
    return read ? WholeText(read.get()) : nullptr;
}

const std::shared_ptr<const std::string>& CSetupHistory::Base() {
    if (m_baseAsRead) {
        m_base = TextAsRead();
        m_baseAsRead = false;
    }
    return m_base;
}

void CSetupHistory::ClearPending() { m_pending = std::make_unique<Pending>(); }

std::vector<int> CSetupHistory::FastPlace(const CZoSEKivBase* node) {
    auto& places = m_pending->places;
    if (const auto at = places.find(node); at != places.end())
        return at->second;
    CZoSEKivBase* parent = node->GetParent();
    if (!parent || node == m_doc)
        return {};
    std::vector<int> place;
    if (parent != m_doc) {
        place = FastPlace(parent);
        if (place.empty())
            return {};
    }
    const std::optional<int> index = CSetupDocument::IndexIn(parent, node);
    if (!index)
        return {};
    place.push_back(*index);
    places.emplace(node, place);
    return place;
}

void CSetupHistory::Capture(CZoSEKivBase* node, std::vector<int> place, bool removed) {
    Pending& p = *m_pending;
    if (!p.builder) {
        p.texts = std::make_unique<paramfile::Document>();
        p.builder = std::make_unique<paramfile::Builder>(*p.texts);
    }
    ++m_quiet;
    // The wrapping section is the history's own, no keyword of the setup: the check of the
    // keywords written (tests) would take its name for part of theirs.
    const KivWriteCheck check = kivGetWriteCheck();
    kivSetWriteCheck(nullptr);
    kivAddSection(p.builder.get(), "TOLD");
    node->Save(p.builder.get());
    kivEndSection(p.builder.get());
    kivSetWriteCheck(check);
    --m_quiet;
    p.told.push_back({std::move(place), removed, node->GetSectionNamePattern()});
}

void CSetupHistory::AboutToRemove(CZoSEKivBase* list, int index) {
    // Other documents first: one may be loading on another thread (opening).
    if (!m_doc || list->GetRoot() != m_doc || m_quiet > 0 || m_pending->broken)
        return;
    auto* items = static_cast<CZoSEKivListBaseInterface*>(list);
    CZoSEKivBase* item = items->GetItemNode(index);
    std::vector<int> place = list == m_doc ? std::vector<int>{} : FastPlace(list);
    if (!item || (place.empty() && list != m_doc)) {
        m_pending->broken = true;
        return;
    }
    if (MovesOnly(m_pending->rows)) {
        m_pending->broken = true;  // a move and other row changes in one step
        return;
    }
    if (!m_pending->counts && CZoChangeWatch::s_following == 0)
        m_pending->rows.push_back({place, index, 1, false, m_pending->told.size(), {}});
    else if (!m_pending->counts && m_pending->rows.empty())
        m_pending->broken = true;  // a copy whose list's own change was not told
    place.push_back(CSetupDocument::FirstItemIndex(items) + index - 1);
    Capture(item, std::move(place), true);
}

void CSetupHistory::AboutToInsert(CZoSEKivBase* list, int index, int count) {
    // A count change makes its items again from the counts alone.
    if (!m_doc || list->GetRoot() != m_doc || m_quiet > 0 || m_pending->broken || m_pending->counts)
        return;
    // A list not in the tree yet belongs to an item being made, which comes with its items.
    std::vector<int> place = list == m_doc ? std::vector<int>{} : FastPlace(list);
    if (place.empty() && list != m_doc)
        return;
    auto& rows = m_pending->rows;
    if (MovesOnly(rows))
        m_pending->broken = true;
    else if (CZoChangeWatch::s_following == 0)
        rows.push_back({std::move(place), index, count, true, m_pending->told.size(), {}});
    else if (!rows.empty() && rows.back().insert)
        rows.back().copies.push_back(std::move(place));
    else
        m_pending->broken = true;
}

void CSetupHistory::AboutToMove(CZoSEKivBase* list, int index, int direction) {
    if (!m_doc || list->GetRoot() != m_doc || m_quiet > 0 || m_pending->broken || m_pending->counts)
        return;
    // The lists that follow this one move with it, and back with it.
    if (CZoChangeWatch::s_following > 0)
        return;
    std::vector<int> place = list == m_doc ? std::vector<int>{} : FastPlace(list);
    auto& rows = m_pending->rows;
    if ((place.empty() && list != m_doc) || (!rows.empty() && !MovesOnly(rows))) {
        m_pending->broken = true;
        return;
    }
    rows.push_back({std::move(place), index, 0, false, m_pending->told.size(), {}, direction});
}

void CSetupHistory::AboutToChange(CZoSEKivBase* node) {
    if (!m_doc || node->GetRoot() != m_doc || m_quiet > 0 || m_pending->broken ||
        !m_pending->changed.insert(node).second)
        return;
    // The model definition holds nothing but the counts.
    if (auto* model = dynamic_cast<CParameterSelectionKiv*>(node)) {
        m_pending->counts = true;
        m_pending->fractions = model->NumberOfFractions();
        m_pending->layers = model->NumberOfLayers();
        return;
    }
    std::vector<int> place = FastPlace(node);
    if (place.empty()) {
        m_pending->broken = true;
        return;
    }
    Capture(node, std::move(place), false);
}

void CSetupHistory::ApplyCount(const CountChange& change, bool forward) {
    CParameterSelectionKiv* model = ModelDefinition(m_doc);
    if (!model)
        return;
    // The counts first, which makes the lists' items again as they were made by the change
    // (new ones with their defaults); then the texts over them.
    const int i = forward ? 1 : 0;
    if (model->NumberOfLayers() != change.layers[i])
        model->NumberOfLayers(change.layers[i]);
    if (model->NumberOfFractions() != change.fractions[i])
        model->NumberOfFractions(change.fractions[i]);
    if (!change.rows.empty())
        return ApplyRows(change, forward);
    if (forward) {
        for (const NodeText& t : change.after)
            if (CZoSEKivBase* node = m_doc->NodeAt(t.place))
                CSetupDocument::RestoreNode(node, t.text);
        return;
    }
    if (change.told.empty())
        return;
    const paramfile::ParseResult parsed = paramfile::ParseText(change.before, {});
    if (!parsed.document)
        return;
    const paramfile::Section& root = parsed.document->Root();
    std::vector<const paramfile::Section*> texts;
    for (int e = 0; e < root.EntryCount(); ++e)
        if (root.EntryIsSection(e))
            texts.push_back(&root.SectionAt(e));
    if (texts.size() != change.told.size())
        return;
    for (size_t i = texts.size(); i-- > 0;)
        if (CZoSEKivBase* node = m_doc->NodeAt(change.told[i].place))
            node->Load(const_cast<paramfile::Section*>(texts[i]));
}

namespace {

CZoSEKivListBaseInterface* AsList(CZoSEKivBase* node) { return dynamic_cast<CZoSEKivListBaseInterface*>(node); }

// An item deleted at index comes back there; past the last, as the list grows.
void InsertAt(CZoSEKivListBaseInterface* list, int index, int count) {
    if (index > list->GetItemCount()) {
        list->SetItemCount(list->GetItemCount() + count, 1);
        return;
    }
    for (int i = 0; i < count; ++i)
        list->Insert(index, 1);
}

// A node's text read back into it. An item named after another node when written (a
// boundary's conditions take their boundary's name) is not named yet when made again: it
// takes the name it had.
void LoadInto(CZoSEKivBase* node, const CString& name, const paramfile::Section& holder) {
    if (!name.empty() && node->GetSectionNamePattern() != name)
        node->SetSectionName(name);
    node->Load(const_cast<paramfile::Section*>(&holder));
}

}  // namespace

void CSetupHistory::AddedTexts(CountChange& change) {
    using Rows = CountChange::Rows;
    for (size_t k = 0; k < change.rows.size(); ++k) {
        const Rows& added = change.rows[k];
        if (!added.insert)
            continue;
        // Where the items stand after the rest of the step.
        std::vector<int> at;
        for (int i = 0; i < added.count; ++i)
            at.push_back(added.index + i);
        for (size_t j = k + 1; j < change.rows.size(); ++j) {
            const Rows& later = change.rows[j];
            if (later.list != added.list)
                continue;
            std::vector<int> moved;
            for (int p : at) {
                if (later.insert)
                    moved.push_back(later.index <= p ? p + later.count : p);
                else if (later.index != p)
                    moved.push_back(later.index < p ? p - 1 : p);
            }
            at = std::move(moved);
        }
        std::vector<const std::vector<int>*> lists{&added.list};
        for (const auto& c : added.copies)
            lists.push_back(&c);
        for (const std::vector<int>* place : lists) {
            CZoSEKivListBaseInterface* list = AsList(m_doc->NodeAt(*place));
            if (!list)
                continue;
            for (int p : at) {
                CZoSEKivBase* item = list->GetItemNode(p);
                if (!item)
                    continue;
                NodeText t{*place, CSetupDocument::NodeText(item)};
                t.place.push_back(CSetupDocument::FirstItemIndex(list) + p - 1);
                t.text.shrink_to_fit();
                change.bytes += t.text.capacity() + t.place.capacity() * sizeof(int) + sizeof(NodeText);
                change.afterNames.resize(change.after.size());
                change.afterNames.push_back(item->GetSectionNamePattern());
                change.after.push_back(std::move(t));
            }
        }
    }
}

void CSetupHistory::ApplyRows(const CountChange& change, bool forward) {
    if (forward) {
        for (const CountChange::Rows& r : change.rows) {
            CZoSEKivListBaseInterface* list = AsList(m_doc->NodeAt(r.list));
            if (!list)
                continue;
            if (r.moved < 0)
                list->MoveUp(r.index, 1);
            else if (r.moved > 0)
                list->MoveDown(r.index, 1);
            else if (r.insert)
                InsertAt(list, r.index, r.count);
            else
                list->Delete(r.index, 1);
        }
        for (size_t i = 0; i < change.after.size(); ++i) {
            CZoSEKivBase* node = m_doc->NodeAt(change.after[i].place);
            const paramfile::ParseResult parsed = paramfile::ParseText(change.after[i].text, {});
            if (node && parsed.document)
                LoadInto(node, i < change.afterNames.size() ? change.afterNames[i] : CString(), parsed.document->Root());
        }
        return;
    }
    std::unique_ptr<paramfile::Document> document;
    std::vector<const paramfile::Section*> texts;
    if (!change.told.empty()) {
        paramfile::ParseResult parsed = paramfile::ParseText(change.before, {});
        if (!parsed.document)
            return;
        document = std::move(parsed.document);
        const paramfile::Section& root = document->Root();
        for (int e = 0; e < root.EntryCount(); ++e)
            if (root.EntryIsSection(e))
                texts.push_back(&root.SectionAt(e));
        if (texts.size() != change.told.size())
            return;
    }
    auto readBack = [&](size_t from, size_t to) {
        for (size_t i = to; i-- > from;)
            if (CZoSEKivBase* node = m_doc->NodeAt(change.told[i].place))
                LoadInto(node, change.told[i].name, *texts[i]);
    };
    size_t to = texts.size();
    for (size_t k = change.rows.size(); k-- > 0;) {
        const CountChange::Rows& r = change.rows[k];
        if (CZoSEKivListBaseInterface* list = AsList(m_doc->NodeAt(r.list))) {
            if (r.moved < 0) {
                list->MoveDown(r.index - 1, 1);
            } else if (r.moved > 0) {
                list->MoveUp(r.index + 1, 1);
            } else if (r.insert) {
                for (int i = 0; i < r.count; ++i)
                    list->Delete(r.index, 1);
            } else {
                InsertAt(list, r.index, 1);
            }
        }
        readBack(r.from, to);
        to = r.from;
    }
    readBack(0, to);
}

void CSetupHistory::ReplayAll(const std::vector<ReplayEntry>& replay) {
    for (const ReplayEntry& r : replay) {
        if (r.count)
            ApplyCount(*r.count, r.forward);
        else if (CZoSEKivBase* node = m_doc->NodeAt(r.node->place))
            CSetupDocument::RestoreNode(node, r.node->text);
    }
}

void CSetupHistory::Record(CZoSEKivBase* edited, int hint, const std::function<QString()>& name) {
    if (!m_doc)
        return;
    ++m_quiet;
    struct Quiet {
        int& quiet;
        ~Quiet() { --quiet; }
    } quiet{m_quiet};
    const std::unique_ptr<Pending> pending = std::exchange(m_pending, std::make_unique<Pending>());
    constexpr int kShapeHints = kHintItemsAdded | kHintItemsDeleted | kHintItemsReordered | kHintTitleChanged;
    // A change told to other nodes may have changed them too: the whole text holds them.
    const bool told = CFemNotifier::Sent() != m_sent;
    struct CatchUp {
        CSetupHistory* history;
        ~CatchUp() { history->m_sent = CFemNotifier::Sent(); }
    } catchUp{this};
    // An edit within a node the user is at, or of the row a grid named: that node's text
    // alone.
    // The row named counts only on a large page, where the page's own text is not kept: on a
    // small one the page's text is as cheap and holds whatever else the cell changed.
    std::vector<int> named = std::exchange(m_named, {});
    if (!named.empty() && !(edited && IsLarge(edited)))
        named.clear();
    // A new number of fractions or layers: the counts and what the nodes said it replaced.
    // Items added or deleted: where, and what the nodes said they removed. Both at once are
    // kept as a whole text.
    CParameterSelectionKiv* model = ModelDefinition(m_doc);
    const bool counted = model && pending->counts && pending->rows.empty() && (hint & (kHintItemsAdded | kHintItemsDeleted)) &&
                         (model->NumberOfFractions() != pending->fractions || model->NumberOfLayers() != pending->layers);
    const bool rows = model && !pending->counts && !pending->rows.empty() &&
                      (hint & (kHintItemsAdded | kHintItemsDeleted | kHintItemsReordered));
    if ((counted || rows) && !pending->broken) {
        auto count = std::make_shared<CountChange>();
        count->fractions[0] = counted ? pending->fractions : model->NumberOfFractions();
        count->fractions[1] = model->NumberOfFractions();
        count->layers[0] = counted ? pending->layers : model->NumberOfLayers();
        count->layers[1] = model->NumberOfLayers();
        count->told = std::move(pending->told);
        count->rows = std::move(pending->rows);
        if (pending->texts) {
            count->before = paramfile::WriteText(*pending->texts);
            count->before.shrink_to_fit();
        }
        count->bytes = count->before.capacity();
        for (const CountChange::Told& b : count->told) {
            count->bytes += b.place.capacity() * sizeof(int) + sizeof(b);
            if (b.removed)
                continue;
            if (CZoSEKivBase* node = m_doc->NodeAt(b.place)) {
                std::string text = CSetupDocument::NodeText(node);
                text.shrink_to_fit();
                count->bytes += text.capacity() + b.place.capacity() * sizeof(int) + sizeof(NodeText);
                count->after.push_back({b.place, std::move(text)});
            }
        }
        AddedTexts(*count);
        for (const CountChange::Rows& r : count->rows) {
            count->bytes += sizeof(r) + r.list.capacity() * sizeof(int);
            for (const auto& c : r.copies)
                count->bytes += sizeof(c) + c.capacity() * sizeof(int);
        }
        auto change = std::make_shared<Change>();
        change->count = count;
        m_sinceBase.push_back({nullptr, count, true});
        m_sinceBaseBytes = Bytes(m_sinceBase);
        m_shape = m_doc->ShapeChanges();
        m_watched = nullptr;
        m_watchedText.reset();
        m_watchedAsRead.clear();
        m_inner.clear();
        PushStep(std::move(change), name());
        CollapseIfLarge();
        return;
    }
    // A grid says that rows were renumbered after it recorded their insert: nothing moved.
    if (hint == kHintItemsReordered && !told && m_doc->ShapeChanges() == m_shape && pending->told.empty() &&
        !m_sinceBase.empty() && m_sinceBase.back().count)
        return;
    if (edited && !(hint & kShapeHints) && !told && m_doc->ShapeChanges() == m_shape)
        for (size_t i = 0; i < m_inner.size(); ++i) {
            const std::shared_ptr<const NodeText> before = m_inner[i];
            CZoSEKivBase* inner = m_doc->NodeAt(before->place);
            if (!inner || !(Within(edited, inner) || (before->place == named && Within(inner, edited))))
                continue;
            std::string text = CSetupDocument::NodeText(inner);
            if (text == before->text)
                return;  // nothing that the file holds changed
            text.shrink_to_fit();
            auto after = std::make_shared<const NodeText>(NodeText{before->place, std::move(text)});
            auto change = std::make_shared<Change>();
            change->before = before;
            change->after = after;
            AddSinceBase(after);
            // The page's text around it no longer holds; other inner nodes may hold this one.
            if (m_watchedText && Overlap(m_watchedText->place, after->place))
                m_watchedText.reset();
            if (!m_watchedAsRead.empty() && Overlap(m_watchedAsRead, after->place))
                m_watchedAsRead.clear();
            RetakeInner();
            PushStep(std::move(change), name());
            CollapseIfLarge();
            return;
        }
    bool nodeEdit = edited && !(hint & kShapeHints) && !told && WatchIsCurrent() && Within(edited, m_watched);
    if (nodeEdit && !m_watchedText) {
        m_watchedText = TextAsRead(m_watchedAsRead);
        m_watchedAsRead.clear();
        nodeEdit = m_watchedText != nullptr;
    }
    if (nodeEdit) {
        std::string text = CSetupDocument::NodeText(m_watched);
        text.shrink_to_fit();
        auto after = std::make_shared<const NodeText>(NodeText{m_watchedText->place, std::move(text)});
        if (after->text == m_watchedText->text)
            return;  // nothing that the file holds changed
        auto change = std::make_shared<Change>();
        change->before = m_watchedText;
        change->after = after;
        m_watchedText = after;
        AddSinceBase(after);
        RetakeInner();
        PushStep(std::move(change), name());
        CollapseIfLarge();
        return;
    }
    auto whole = WholeText(m_doc);
    const bool sameShape = m_doc->ShapeChanges() == m_shape;
    // Straight after reading, a change of the tree's shape changed the text: the state as
    // read is written only when that change is undone.
    const bool maybeSame = m_sinceBase.empty() && (sameShape || !m_baseAsRead);
    if (maybeSame && *whole == *Base()) {
        if (!sameShape) {
            m_shape = m_doc->ShapeChanges();
            m_watched = nullptr;
            m_watchedText.reset();
            m_watchedAsRead.clear();
            m_inner.clear();
        }
        return;
    }
    auto change = std::make_shared<Change>();
    change->whole = whole;
    change->base = m_baseAsRead ? nullptr : m_base;
    change->replay = std::move(m_sinceBase);
    m_base = whole;
    m_baseAsRead = false;
    m_sinceBase.clear();
    m_sinceBaseBytes = 0;
    m_shape = m_doc->ShapeChanges();
    // The form on show keeps its node unless the tree changed its shape.
    CZoSEKivBase* watched = sameShape ? m_watched : nullptr;
    m_watched = nullptr;
    m_watchedText.reset();
    m_watchedAsRead.clear();
    if (sameShape)
        RetakeInner();
    else
        m_inner.clear();
    PushStep(std::move(change), name());
    Watch(watched);
}

void CSetupHistory::Apply(const Change& change, bool forward) {
    ++m_quiet;
    struct Quiet {
        int& quiet;
        ~Quiet() { --quiet; }
    } quiet{m_quiet};
    ClearPending();
    // The window shows the form again, which may watch its node in the state restored.
    CZoSEKivBase* watched = m_watched;
    const std::shared_ptr<const NodeText> watchedText = m_watchedText;
    const std::vector<int> watchedAsRead = std::move(m_watchedAsRead);
    m_watched = nullptr;
    m_watchedText.reset();
    m_watchedAsRead.clear();
    CZoSEKivBase* rewatch = nullptr;
    if (change.count) {
        m_restore([&] { ApplyCount(*change.count, forward); }, true);
        // Undone right after it was done (or the other way round), the two cancel out.
        if (!m_sinceBase.empty() && m_sinceBase.back().count == change.count && m_sinceBase.back().forward != forward)
            m_sinceBase.pop_back();
        else
            m_sinceBase.push_back({nullptr, change.count, forward});
        m_sinceBaseBytes = Bytes(m_sinceBase);
    } else if (!change.whole) {
        const std::shared_ptr<const NodeText>& t = forward ? change.after : change.before;
        const unsigned long shape = m_doc->ShapeChanges();
        m_restore(
            [&] {
                if (CZoSEKivBase* node = m_doc->NodeAt(t->place))
                    CSetupDocument::RestoreNode(node, t->text);
            },
            false);
        AddSinceBase(t);
        // Where the window kept the form, its node's text is known without writing it: the
        // text just read when it is that node, its own when neither holds the other. The
        // nodes are the same ones: a node's text reads back into the same shape.
        if (!m_watched && watched && (watchedText || !watchedAsRead.empty()) && m_doc->ShapeChanges() == shape) {
            const std::vector<int>& place = watchedText ? watchedText->place : watchedAsRead;
            if (place == t->place) {
                m_watched = watched;
                m_watchedText = t;
            } else if (!Overlap(place, t->place)) {
                m_watched = watched;
                m_watchedText = watchedText;
                m_watchedAsRead = watchedAsRead;
            } else {
                rewatch = watched;
            }
        }
    } else if (forward) {
        m_restore([&] { m_doc->Restore(*change.whole); }, true);
        m_base = change.whole;
        m_baseAsRead = false;
        m_sinceBase.clear();
        m_sinceBaseBytes = 0;
    } else {
        if (!change.base)
            change.base = TextAsRead();
        m_restore(
            [&] {
                m_doc->Restore(*change.base);
                ReplayAll(change.replay);
            },
            true);
        m_base = change.base;
        m_baseAsRead = false;
        m_sinceBase = change.replay;
        m_sinceBaseBytes = Bytes(m_sinceBase);
    }
    // Whole texts remake the nodes: the places the user was at are looked up again.
    m_shape = m_doc->ShapeChanges();
    m_sent = CFemNotifier::Sent();
    RetakeInner();
    CollapseIfLarge();
    if (rewatch)
        Watch(rewatch);
}

void CSetupHistory::AddSinceBase(std::shared_ptr<const NodeText> text) {
    // A node's text holds everything below the node: earlier texts of it or of nodes below it
    // would only be read over again.
    // Only since the last count change: before it, the places may have held other nodes.
    const std::vector<int>& at = text->place;
    const auto lastCount = std::find_if(m_sinceBase.rbegin(), m_sinceBase.rend(),
                                        [](const ReplayEntry& r) { return r.count != nullptr; });
    const auto from = lastCount.base();
    m_sinceBase.erase(std::remove_if(from, m_sinceBase.end(),
                                     [&](const ReplayEntry& r) {
                                         return r.node->place.size() >= at.size() &&
                                                std::equal(at.begin(), at.end(), r.node->place.begin());
                                     }),
                      m_sinceBase.end());
    m_sinceBase.push_back({std::move(text), nullptr, true});
    m_sinceBaseBytes = Bytes(m_sinceBase);
}

void CSetupHistory::CollapseIfLarge() {
    // Node texts since the last whole text are kept for the next edit of the tree's shape;
    // once they outgrow both an eighth of the budget and the whole text, a new whole text is
    // cheaper to keep. (Not sooner: on a large setup the whole text costs far more to write
    // than a large node's, such as a list of every boundary's values.)
    if (m_sinceBaseBytes <= std::max(m_budget / 8, m_baseAsRead ? m_baseBytes : m_base->size()))
        return;
    m_base = WholeText(m_doc);
    m_baseAsRead = false;
    m_sinceBase.clear();
    m_sinceBaseBytes = 0;
}

void CSetupHistory::PushStep(std::shared_ptr<const Change> change, const QString& name) {
    m_stack->push(new CSetupStep(this, std::move(change), name));
    DropOldest();
}

bool CSetupHistory::IsWholeStep(int index) const {
    const auto* step = index >= 0 && index < m_stack->count() ? dynamic_cast<const CSetupStep*>(m_stack->command(index))
                                                              : nullptr;
    return step && (step->Data()->whole || step->Data()->count);
}

size_t CSetupHistory::MemoryBytes() const {
    std::unordered_set<const void*> seen{m_base.get()};
    size_t bytes = 0;
    for (int i = 0; i < m_stack->count(); ++i)
        if (const auto* step = dynamic_cast<const CSetupStep*>(m_stack->command(i)))
            bytes += CountNew(*step->Data(), seen);
    return bytes;
}

void CSetupHistory::DropOldest() {
    // Newest first, as many steps as the budget holds; the newest stays whatever it holds.
    const int count = m_stack->count();
    std::unordered_set<const void*> seen{m_base.get()};
    size_t bytes = 0;
    int keepFrom = count;
    while (keepFrom > 0) {
        const auto* step = dynamic_cast<const CSetupStep*>(m_stack->command(keepFrom - 1));
        bytes += step ? CountNew(*step->Data(), seen) : 0;
        if (bytes > m_budget && keepFrom < count)
            break;
        --keepFrom;
    }
    if (keepFrom == 0)
        return;
    // The stack drops only by count, so it is built again from the steps kept; the last
    // push left nothing to redo. The window sees no change of the clean state.
    struct Kept {
        std::shared_ptr<const Change> change;
        QString name;
    };
    std::vector<Kept> kept;
    for (int i = keepFrom; i < count; ++i) {
        const auto* step = static_cast<const CSetupStep*>(m_stack->command(i));
        kept.push_back({step->Data(), step->text()});
    }
    const int clean = m_stack->cleanIndex();
    const QSignalBlocker block(m_stack);
    m_stack->clear();
    for (size_t i = 0; i < kept.size(); ++i) {
        if (clean == keepFrom + static_cast<int>(i))
            m_stack->setClean();
        m_stack->push(new CSetupStep(this, kept[i].change, kept[i].name));
    }
    if (clean == count)
        m_stack->setClean();
    else if (clean < keepFrom)
        m_stack->resetClean();
}
