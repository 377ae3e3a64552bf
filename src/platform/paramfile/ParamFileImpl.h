// Internal layout of a parameter-file document, shared by the reader, the writer, the
// builder and the kiv calls. Not part of the library's interface.
#pragma once

#include "paramfile/ParamFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace paramfile {

// Entries of a section: keyword indices, or section indices with this bit set.
inline constexpr std::uint32_t kSectionBit = 0x80000000u;
inline constexpr int kMaxDepth = 1000;

enum : std::uint8_t { kHasFloat = 1 };

// Bump allocator for names and string values; blocks never move, so params may point
// into them.
class Arena {
public:
    char* Allocate(std::size_t n) {
        if (n <= left_) {
            char* r = cur_;
            cur_ += n;
            left_ -= n;
            return r;
        }
        return Grow(n);
    }
    const char* Store(std::string_view s) {
        if (s.empty())
            return "";
        char* p = Allocate(s.size());
        std::memcpy(p, s.data(), s.size());
        return p;
    }
    // The text after its length (4 bytes), as a value holds it.
    const char* StoreCounted(std::string_view s) {
        static const char kEmpty[4] = {};
        if (s.empty())
            return kEmpty;
        const auto n = static_cast<std::uint32_t>(s.size());
        char* p = Allocate(sizeof n + s.size());
        std::memcpy(p, &n, sizeof n);
        std::memcpy(p + sizeof n, s.data(), s.size());
        return p;
    }
    std::size_t Bytes() const { return bytes_; }

private:
    char* Grow(std::size_t n);
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* cur_ = nullptr;
    std::size_t left_ = 0;
    std::size_t next_ = 4096;
    std::size_t bytes_ = 0;
};

std::uint64_t HashName(const char* s, std::size_t n);

// Interned names: keywords and sections repeat a handful of names, so each is held once.
class NameTable {
public:
    NameTable();
    // A table's ids are known by its serial (Find): a copy would share it and then differ.
    NameTable(const NameTable&) = delete;
    NameTable& operator=(const NameTable&) = delete;
    std::uint32_t Intern(std::string_view name, std::uint64_t hash, Arena& arena);
    std::uint32_t Intern(std::string_view name, Arena& arena) {
        return Intern(name, HashName(name.data(), name.size()), arena);
    }
    // -1 when the name was never interned.
    std::int64_t Find(std::string_view name) const;
    // The same for a name a caller asks for again and again, most often a literal: what a
    // pointer was last found to name, in this thread, is checked before it is hashed.
    std::int64_t Find(const char* name) const;
    std::string_view operator[](std::uint32_t id) const { return names_[id]; }
    std::size_t Size() const { return names_.size(); }
    std::size_t Bytes() const;

private:
    void Rehash();
    std::vector<std::string_view> names_;
    std::vector<std::uint64_t> hashes_;
    std::vector<std::uint32_t> slots_; // id + 1, 0 when free
    std::uint64_t serial_;             // never the same for two tables in one process
};

// Large tables are mapped directly. Those allocated while a PrefaultedTables is alive have
// their pages made at once, in one call, and on huge pages where the system has them:
// filling tens of megabytes page by page costs a reader about a fifth of its time in page
// faults, and on virtual machines that map each small page on its first write even once it
// is made, as much again (a 57 MB setup read in 80 ms rather than 250). Faulted on the
// reading thread, huge pages cost it the kernel's compaction of memory at hundreds of
// megabytes; made on another thread, they do not. A builder's tables grow as they are
// written and fault as usual.
// Between Defer and MakeAside the tables allocated are noted instead, and MakeAside has their
// pages made on another thread while this one fills them (the reader's other core is idle);
// Join, or the end of the scope, waits for it, before a table may move or be freed.
struct PrefaultedTables {
    PrefaultedTables() : was(on) { on = this; }
    ~PrefaultedTables() {
        Join();
        on = was;
    }
    PrefaultedTables(const PrefaultedTables&) = delete;
    PrefaultedTables& operator=(const PrefaultedTables&) = delete;
    void Defer() { deferring = true; }
    void MakeAside();
    void Join() {
        if (aside.joinable())
            aside.join();
    }
    static thread_local PrefaultedTables* on;
    PrefaultedTables* was;
    bool deferring = false;
    std::vector<std::pair<void*, std::size_t>> deferred;
    std::thread aside;
};
void* AllocateTable(std::size_t bytes);
void FreeTable(void* p, std::size_t bytes);
std::size_t TableBytes(std::size_t bytes); // what a table of that size really holds
// Whether a table of that size is mapped on its own; its pages, whole, may be handed back.
bool TableIsMapped(std::size_t bytes);
void ReleaseTablePages(void* from, std::size_t bytes);

template <class T> struct TableAllocator {
    using value_type = T;
    TableAllocator() = default;
    template <class U> TableAllocator(const TableAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateTable(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { FreeTable(p, n * sizeof(T)); }
    friend bool operator==(TableAllocator, TableAllocator) { return true; }
};

template <class T> using Table = std::vector<T, TableAllocator<T>>;

struct Document::Impl {
    Document* self = nullptr;
    std::string fileName;
    Table<Section> sections; // [0] is the root
    Table<Keyword> keywords;
    Table<Param> params;
    Table<std::uint32_t> entries;
    NameTable names;
    Arena text;
    // The size of the text read, or of the source a builder follows: the writer's hint.
    std::size_t sourceBytes = 0;
    Position end;                // where the text read ended
    mutable std::vector<Diagnostic> warnings;

    // Which entries a look-up by name has found: what no one asked for was not read. For a
    // keyword, 1 + the number of its values read (the highest read), 0 when never found: one
    // byte each, kFoundMany when it is that or more, the number then kept in foundMany
    // (keywords read that far are few; a large setup has millions of one value).
    static constexpr std::uint8_t kFoundMany = 255;
    mutable Table<std::uint8_t> foundKeywords;
    mutable std::unordered_map<std::uint32_t, std::uint32_t> foundMany;
    std::uint32_t FoundOf(std::uint32_t at) const {
        if (at >= foundKeywords.size())
            return 0;
        const std::uint8_t f = foundKeywords[at];
        return f == kFoundMany ? foundMany.at(at) : f;
    }
    mutable std::vector<std::uint8_t> foundSections;
    // Kept as entries are marked, so that a document that holds nothing unread is known to
    // without a walk. Each counts an entry once, however often it is found.
    mutable std::size_t sectionsFound = 0;
    mutable std::size_t keywordsFound = 0;
    mutable std::size_t keywordsPartlyRead = 0; // 0 < values read < value count
    void MarkFound(std::uint32_t at, bool isSection) const {
        if (isSection) {
            if (foundSections.size() < sections.size())
                foundSections.resize(sections.size(), 0);
            sectionsFound += foundSections[at] == 0;
            foundSections[at] = 1;
        } else {
            MarkValuesRead(at, 0);
        }
    }
    bool WasFound(std::uint32_t at, bool isSection) const {
        if (isSection)
            return at < foundSections.size() && foundSections[at] != 0;
        return at < foundKeywords.size() && foundKeywords[at] != 0;
    }
    // Values 1 .. count of keyword at have been read.
    void MarkValuesRead(std::uint32_t at, std::uint32_t count) const {
        if (foundKeywords.size() < keywords.size()) {
            // Sized when loading starts, not while reading: a text being read is still held.
            // Its pages are made at once, and on huge pages.
            PrefaultedTables made;
            foundKeywords.resize(keywords.size(), 0);
        }
        const std::uint32_t found = FoundOf(at);
        if (found >= count + 1)
            return; // nothing new: most look-ups read what was read before
        const std::uint32_t values = ParamCountOf(at);
        const bool wasPartly = found > 1 && found - 1 < values;
        keywordsFound += found == 0;
        if (count + 1 >= kFoundMany) {
            foundKeywords[at] = kFoundMany;
            foundMany[at] = count + 1;
        } else {
            foundKeywords[at] = static_cast<std::uint8_t>(count + 1);
        }
        keywordsPartlyRead += count != 0 && count < values;
        keywordsPartlyRead -= wasPartly;
    }
    std::uint32_t ValuesRead(std::uint32_t at) const {
        const std::uint32_t found = FoundOf(at);
        return found > 0 ? found - 1 : 0;
    }
    // Some of its values read, not all: those past them are reported as not read.
    bool PartlyRead(std::uint32_t at) const {
        const std::uint32_t read = ValuesRead(at);
        return read != 0 && read < ParamCountOf(at);
    }
    // The values of a keyword are those up to the next keyword's (keywords and their values
    // are made in the same order; values go to the last keyword made).
    std::uint32_t ParamCountOf(std::uint32_t at) const {
        const std::uint32_t next = at + 1 < keywords.size()
                                       ? keywords[at + 1].first_
                                       : static_cast<std::uint32_t>(params.size());
        return next - keywords[at].first_;
    }
    // The section of each keyword, by runs: keywords are made in order, and a section's
    // follow one another until a subsection opens, so that a keyword need not name it.
    struct OwnerRun {
        std::uint32_t firstKeyword;
        std::uint32_t section;
    };
    std::vector<OwnerRun> ownerRuns;
    // Called as each keyword is made.
    void NoteOwner(std::uint32_t keyword, std::uint32_t section) {
        if (ownerRuns.empty() || ownerRuns.back().section != section)
            ownerRuns.push_back({keyword, section});
    }
    std::uint32_t OwnerOf(std::uint32_t keyword) const {
        const auto after = std::upper_bound(
            ownerRuns.begin(), ownerRuns.end(), keyword,
            [](std::uint32_t k, const OwnerRun& run) { return k < run.firstKeyword; });
        return after == ownerRuns.begin() ? 0 : std::prev(after)->section;
    }
    // Where a keyword read from text starts: its section's keyword column, or its own when
    // it differs. Called as each keyword is read.
    void SetKeywordColumn(std::uint32_t at, std::uint32_t section, int column) {
        Section& owner = sections[section];
        if (owner.keywordColumn_ == 0)
            owner.keywordColumn_ = column;
        else if (owner.keywordColumn_ != column)
            keywordColumns[at] = column;
    }
    int KeywordColumnOf(std::uint32_t at) const {
        if (!keywordColumns.empty())
            if (const auto it = keywordColumns.find(at); it != keywordColumns.end())
                return it->second;
        return sections[OwnerOf(at)].keywordColumn_;
    }
    std::unordered_map<std::uint32_t, int> keywordColumns;
    // Every section below the root and every keyword found, none partly read: nothing to
    // report for any section of the document.
    bool NothingUnread() const {
        return keywordsPartlyRead == 0 && keywordsFound == keywords.size() &&
               sectionsFound + (WasFound(0, true) ? 0 : 1) == sections.size();
    }

    // Where a value follows the one before by more than 8 bits of columns (a long name or
    // text), its column itself, by parameter index. Steps keep this map as small as such
    // values are rare, however long a line.
    static constexpr std::uint8_t kWideColumn = 0xFF;
    std::unordered_map<std::uint32_t, int> wideColumns;

    // Comments, kept with the entry that follows them (and the one on whose line they stand);
    // keyed by entry code (keyword index, or section index with kSectionBit). Those after a
    // section's last entry close it (the root's end the file). Empty in most files.
    struct Comments {
        std::string before; // whole lines, '\n' between them, without their indentation
        std::string after;  // on the entry's own line
    };
    std::unordered_map<std::uint32_t, Comments> comments;
    std::unordered_map<std::uint32_t, std::string> closingComments; // by section index

    // Look-ups by name in a section with many entries (a list of thousands of items) go
    // through an index made on first use, so that reading every item stays linear. Each
    // kind is one array of (name id, table index) sorted by name, in file order within a
    // name: a list of 100,000 items costs two allocations, not one per item, and the
    // keywords of a list are found without indexing its items.
    struct LookupIndex {
        using ByName = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
        std::uint32_t firstEntry = 0;
        std::uint32_t entryCount = 0;
        bool hasSections = false;
        bool hasKeywords = false;
        ByName sections;
        ByName keywords;
    };
    mutable std::unordered_map<std::uint32_t, LookupIndex> lookupIndexes;
    static constexpr std::uint32_t kIndexedEntries = 64;
    const LookupIndex::ByName& IndexOf(std::uint32_t sectionIndex, std::uint32_t firstEntry,
                                       std::uint32_t entryCount, bool wantSection) const;
    // The table index of the n-th subsection (or keyword) of that name in a section, or -1.
    std::int64_t FindEntry(std::uint32_t sectionIndex, std::uint32_t firstEntry,
                           std::uint32_t entryCount, std::string_view name, int n,
                           bool wantSection) const;
    std::int64_t FindEntryById(std::uint32_t sectionIndex, std::uint32_t firstEntry,
                               std::uint32_t entryCount, std::uint32_t id, int n,
                               bool wantSection) const;

    std::size_t MemoryBytes() const;
};

// ParseFile reading blocks of about blockBytes (tests use small ones to meet every border).
ParseResult ParseFile(const std::string& path, std::size_t blockBytes);

// Private access for the free functions of the library.
// Called with each value a kiv* read takes (its keyword, the value, its 0-based index) while
// set; the model checks values against their keywords' declarations with it. Null, the
// default, checks nothing.
using ReadCheck = void (*)(const Keyword& keyword, const Param& value, int index);
void SetReadCheck(ReadCheck check);

struct Access {
    // The kiv calls' look-ups, by a C string's name (see NameTable::Find). A keyword looked
    // up to read its value at index (from 1) is found and that value marked read at once;
    // param is null when it has no such value.
    static const Section* FindSection(const Section& s, const char* name, int n);
    struct ToRead {
        const Keyword* keyword = nullptr;
        const Param* param = nullptr;
    };
    static ToRead FindToRead(const Section& s, const char* name, int n, int index);
    // The table index of the n-th subsection (or keyword) of that name in s, or -1.
    static std::int64_t EntryNamed(const Section& s, const char* name, int n, bool wantSection);
    static const Document::Impl& Of(const Section& s) { return s.DocPtr()->impl(); }
    // Null for the placeholder handed out for an index out of range.
    static const Document* DocOf(const Section& s) { return s.doc_ ? s.DocPtr() : nullptr; }
    static const Document::Impl& Of(const Keyword& k) { return k.Doc()->impl(); }
    static const Document* DocOf(const Keyword& k) { return k.doc_ ? k.Doc() : nullptr; }
    // 0 for none; else the document's Number().
    static std::uint32_t DocNumberOf(const Keyword& k) { return k.doc_; }

    static Param Int(std::int64_t v) {
        Param p;
        p.type_ = static_cast<std::uint8_t>(ParamType::Integer);
        p.SetBits(static_cast<std::uint64_t>(v));
        return p;
    }
    static Param Double(double v) {
        Param p;
        p.type_ = static_cast<std::uint8_t>(ParamType::Double);
        std::uint64_t b;
        std::memcpy(&b, &v, sizeof v);
        p.SetBits(b);
        return p;
    }
    static Param Float(float v) {
        Param p;
        p.type_ = static_cast<std::uint8_t>(ParamType::Float);
        std::uint32_t b;
        std::memcpy(&b, &v, sizeof v);
        p.SetBits(b);
        return p;
    }
    static Param Bool(bool v) {
        Param p;
        p.type_ = static_cast<std::uint8_t>(ParamType::Boolean);
        p.SetBits(v ? 1 : 0);
        return p;
    }
    // counted: from Arena::StoreCounted.
    static Param Text(ParamType type, const char* counted) {
        Param p;
        p.type_ = static_cast<std::uint8_t>(type);
        p.SetBits(reinterpret_cast<std::uintptr_t>(counted));
        return p;
    }
    // A real whose float is not the double's: both kept in arena.
    static void SetFloat(Param& p, Arena& arena, float f) {
        const double d = DoubleOf(p);
        char* kept = arena.Allocate(sizeof d + sizeof f);
        std::memcpy(kept, &d, sizeof d);
        std::memcpy(kept + sizeof d, &f, sizeof f);
        p.SetBits(reinterpret_cast<std::uintptr_t>(kept));
        p.flags_ |= kHasFloat;
    }
    static bool HasFloat(const Param& p) { return (p.flags_ & kHasFloat) != 0; }
    static float KeptFloat(const Param& p) {
        float f;
        std::memcpy(&f, reinterpret_cast<const char*>(p.Bits()) + sizeof(double), sizeof f);
        return f;
    }
    static std::int64_t IntOf(const Param& p) { return static_cast<std::int64_t>(p.Bits()); }
    static double DoubleOf(const Param& p) {
        double d;
        if (HasFloat(p)) {
            std::memcpy(&d, reinterpret_cast<const char*>(p.Bits()), sizeof d);
        } else {
            const std::uint64_t b = p.Bits();
            std::memcpy(&d, &b, sizeof d);
        }
        return d;
    }
    static float FloatOf(const Param& p) {
        const auto b = static_cast<std::uint32_t>(p.Bits());
        float f;
        std::memcpy(&f, &b, sizeof f);
        return f;
    }
    static std::string_view TextOf(const Param& p) {
        const char* counted = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(p.Bits()));
        std::uint32_t n;
        std::memcpy(&n, counted, sizeof n);
        return {counted + sizeof n, n};
    }

    static Section MakeSection(const Document* doc, std::uint32_t name, Position pos) {
        Section s;
        s.doc_ = doc->Number();
        s.name_ = name;
        s.pos_ = pos;
        return s;
    }
    // line: where it was read; 0 where built (the column then goes to SetKeywordColumn).
    static Keyword MakeKeyword(const Document* doc, std::uint32_t name, std::uint32_t first,
                               int line) {
        Keyword k;
        k.doc_ = doc->Number();
        k.name_ = name;
        k.first_ = first;
        k.line_ = line;
        return k;
    }
    static std::uint32_t& FirstEntry(Section& s) { return s.firstEntry_; }
    static std::uint32_t& EntryCount(Section& s) { return s.entryCount_; }
    static std::uint32_t FirstParam(const Keyword& k) { return k.first_; }
    static std::uint32_t NameId(const Keyword& k) { return k.name_; }
    static std::uint32_t NameId(const Section& s) { return s.name_; }
    static std::uint32_t FirstEntry(const Section& s) { return s.firstEntry_; }
    static void SetColumn(Param& p, std::uint8_t column) { p.column_ = column; }
    static std::uint8_t ColumnOf(const Param& p) { return p.column_; }
    static std::uint32_t EntryCount(const Section& s) { return s.entryCount_; }
};

// Joins message parts by appending (g++ 12 warns falsely on "literal" + std::string).
inline void AppendPart(std::string& s, std::string_view v) {
    s.append(v);
}
inline void AppendPart(std::string& s, char c) {
    s += c;
}
template <class... Parts> std::string Cat(const Parts&... parts) {
    std::string s;
    (AppendPart(s, parts), ...);
    return s;
}

// Shortest text that reads back to the same value, always with '.' or an exponent.
// buf needs 32 bytes; returns the end.
char* FormatDouble(char* buf, double v);
char* FormatFloat(char* buf, float v);

// True when a double could round to a different float than the decimal text it came from.
bool MayMisroundAsFloat(double d);
// The float nearest to the decimal text [begin, end), whose value as a double is d.
float FloatOfText(const char* begin, const char* end, double d);

} // namespace paramfile
