#include "SharedText.h"

#include <array>
#include <atomic>
#include <mutex>
#include <unordered_map>

struct CSharedText::Entry {
    explicit Entry(std::string_view s) : text(s), hasPattern(::HasNumberPattern(text)) {}
    const CString text;
    const bool hasPattern;
    // Changed without the lock only by a holder that keeps a count of its own, so an entry
    // that drops to none is erased under the lock before anyone can find it again.
    std::atomic<std::size_t> refs{0};
};

namespace {

struct Table {
    std::mutex lock;
    // Keys view the entries' own texts, which never move.
    std::unordered_map<std::string_view, CSharedText::Entry*> entries;
    CSharedText::Entry* empty = nullptr;
};

// Never destroyed: nodes kept until the process ends still release their texts.
Table& TheTable() {
    static Table* table = [] {
        auto* t = new Table;
        t->empty = new CSharedText::Entry({});
        t->empty->refs = 1;  // the table's own: the empty text is never erased
        t->entries.emplace(std::string_view(t->empty->text), t->empty);
        return t;
    }();
    return *table;
}

CSharedText::Entry* Acquire(std::string_view text) {
    Table& table = TheTable();
    const std::lock_guard<std::mutex> hold(table.lock);
    auto at = table.entries.find(text);
    if (at == table.entries.end()) {
        auto* entry = new CSharedText::Entry(text);
        at = table.entries.emplace(std::string_view(entry->text), entry).first;
    }
    at->second->refs.fetch_add(1, std::memory_order_relaxed);
    return at->second;
}

void Release(CSharedText::Entry* entry) {
    std::size_t refs = entry->refs.load(std::memory_order_relaxed);
    while (refs > 1)
        if (entry->refs.compare_exchange_weak(refs, refs - 1, std::memory_order_acq_rel))
            return;
    // Likely the last holder: only under the lock, where no one else can find it.
    Table& table = TheTable();
    const std::lock_guard<std::mutex> hold(table.lock);
    if (entry->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        table.entries.erase(std::string_view(entry->text));
        delete entry;
    }
}

// Nodes are made in runs of the same few texts: the last ones found are looked at first,
// without the lock. The slots hold a count of their own, so their entries stay.
struct Recent {
    std::array<CSharedText, 4> slots;
    unsigned next = 0;
};

}  // namespace

CSharedText::CSharedText() : CSharedText(std::string_view()) {}

CSharedText::CSharedText(std::string_view text) {
    if (text.empty()) {
        m_entry = TheTable().empty;
        m_entry->refs.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    thread_local Recent recent;
    for (const CSharedText& slot : recent.slots)
        if (slot.m_entry->text == text) {
            m_entry = slot.m_entry;
            m_entry->refs.fetch_add(1, std::memory_order_relaxed);
            return;
        }
    m_entry = Acquire(text);
    recent.slots[recent.next++ % recent.slots.size()] = *this;
}

CSharedText::CSharedText(const CSharedText& other) noexcept : m_entry(other.m_entry) {
    m_entry->refs.fetch_add(1, std::memory_order_relaxed);
}

CSharedText& CSharedText::operator=(const CSharedText& other) noexcept {
    other.m_entry->refs.fetch_add(1, std::memory_order_relaxed);
    Release(m_entry);
    m_entry = other.m_entry;
    return *this;
}

CSharedText::~CSharedText() { Release(m_entry); }

const CString& CSharedText::Str() const { return m_entry->text; }
bool CSharedText::HasNumberPattern() const { return m_entry->hasPattern; }

std::size_t CSharedText::DistinctCount() {
    Table& table = TheTable();
    const std::lock_guard<std::mutex> hold(table.lock);
    return table.entries.size();
}
