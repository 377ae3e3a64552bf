/*
 * Holds a parameter document's storage and the means of reading and building it. That storage is
 * made of arenas for text, and large tables that are mapped on huge pages and may be prefaulted on
 * a second thread. Names are interned once per document and compared by id. Keywords, sections and
 * values are small records holding indexes into the document's tables. A look-up by name scans a
 * small section, or binary-searches a sorted index built lazily for a large one, and marks what it
 * finds. UnreadEntries later reports what was never found or only partly read. Builder appends
 * sections, keywords and values in file order and can carry comments over from a source document
 * by following its matching sections.
 */
#include "paramfile/ParamFileImpl.h"

#include "fileio/ShownText.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>
#include <new>
#include <mutex>
#include <optional>
#include <stdexcept>

#include <sys/mman.h>

namespace paramfile {

// --- storage -----------------------------------------------------------------------------

char* Arena::Grow(std::size_t n) {
    // Makes a new block for n bytes. Shared blocks start at next_ and double each time one is
    // made, capped at 1 MiB.
    constexpr std::size_t kMaxBlock = std::size_t(1) << 20;
    // Example: with next_ at 4096, a 2000-byte value (over 1024) gets a 2000-byte block of its own
    // and cur_ and left_ stay as they were. A 500-byte value instead opens a 4096-byte block,
    // leaves 3596 bytes, and next_ becomes 8192.
    if (n > next_ / 4) {
        // A large value gets a block of its own so the current block keeps its room.
        blocks_.emplace_back(new char[n]);
        bytes_ += n;
        return blocks_.back().get();
    }
    // In this branch n is at most a quarter of next_, so the value always fits in the new block.
    blocks_.emplace_back(new char[next_]);
    bytes_ += next_;
    // The value takes the start of the new block; cur_ and left_ then describe what remains after
    // it.
    cur_ = blocks_.back().get() + n;
    left_ = next_ - n;
    next_ = std::min(next_ * 2, kMaxBlock);
    return blocks_.back().get();
}

namespace {
// kHugePage is 2 MiB. Tables of 4 MiB or more are mapped directly; smaller ones come from operator
// new.
constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kMapAbove = 2 * kHugePage;
std::size_t RoundToHugePage(std::size_t n) {
    // Rounds up to a multiple of 2 MiB by masking, which works only because kHugePage is a power
    // of two: 5 MiB becomes 6 MiB, and 4 MiB stays 4 MiB.
    return (n + kHugePage - 1) & ~(kHugePage - 1);
}
} // namespace

// AllocateTable, FreeTable and TableBytes must all be given the same byte count for one table.
// Each chooses heap or mapping by the same threshold, and the mapped size is recomputed from that
// count.
void* AllocateTable(std::size_t bytes) {
    if (bytes < kMapAbove)
        return ::operator new(bytes);
    const std::size_t size = RoundToHugePage(bytes);
    // Over-map by one huge page so the table can start on a huge-page boundary.
    void* m = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                     -1, 0);
    if (m == MAP_FAILED)
        throw std::bad_alloc();
    // Example: if the mapping starts 1 MiB past a boundary, start is the next boundary. The 1 MiB
    // head is unmapped, and the tail, kHugePage minus (start - raw), is 1 MiB too. If raw is
    // already aligned, the whole extra huge page goes from the tail. Either way exactly size bytes
    // stay mapped from start, which is what FreeTable unmaps.
    const auto raw = reinterpret_cast<std::uintptr_t>(m);
    const std::uintptr_t start = (raw + kHugePage - 1) & ~(std::uintptr_t(kHugePage) - 1);
    if (start > raw)
        ::munmap(m, start - raw);
    if (const std::size_t tail = raw + size + kHugePage - (start + size); tail > 0)
        ::munmap(reinterpret_cast<void*>(start + size), tail);
    // Only what the table asks for: its rounding to huge pages stays untouched.
    const std::size_t used = (bytes + 4095) & ~std::size_t(4095);
    // Pages are made ahead only while this thread has set PrefaultedTables::on; otherwise each
    // page is made on its first write.
    if (PrefaultedTables* prefaulted = PrefaultedTables::on) {
        // The last, partly used 2 MB stays on small pages: a huge page there would be held
        // whole.
        if (const std::size_t whole = used & ~(kHugePage - 1); whole > 0)
            ::madvise(reinterpret_cast<void*>(start), whole, MADV_HUGEPAGE);
        // Example: for a 5 MiB + 1 byte table, size is 6 MiB and used is 5 MiB + 4 KiB, so only
        // the first 4 MiB get huge-page advice. The range is either kept for MakeAside to populate
        // on another thread or populated here, before the reader writes to it.
        if (prefaulted->deferring)
            prefaulted->deferred.emplace_back(reinterpret_cast<void*>(start), used);
        else
            ::madvise(reinterpret_cast<void*>(start), used, MADV_POPULATE_WRITE);
    }
    return reinterpret_cast<void*>(start);
}

// Thread-local, so one thread's choice to prefault does not reach tables that other threads
// allocate.
thread_local PrefaultedTables* PrefaultedTables::on = nullptr;

// Ends deferring, so tables allocated from now on are populated at once, and hands the ranges
// gathered so far to the thread aside.
void PrefaultedTables::MakeAside() {
    deferring = false;
    if (deferred.empty())
        return;
    // The reader fills every table from its start at about the same pace: each is made a
    // slice at a time, ahead of it.
    aside = std::thread([ranges = std::move(deferred)] {
        constexpr std::size_t kSlices = 64;
        for (std::size_t s = 0; s < kSlices; ++s)
            for (const auto& [p, n] : ranges) {
                // Slice bounds fall on whole 4 KiB pages. An 8 MiB range has 2048 pages, so slice
                // s covers pages 32s up to 32s + 32. The last slice runs to n, so rounding down
                // leaves nothing out. Each slice is done for every range before the next slice of
                // any range.
                const std::size_t from = n / 4096 * s / kSlices * 4096, to = s + 1 == kSlices ? n : n / 4096 * (s + 1) / kSlices * 4096;
                // A range of fewer than 64 pages has some empty slices, which are skipped.
                if (to > from)
                    ::madvise(static_cast<char*>(p) + from, to - from, MADV_POPULATE_WRITE);
            }
    });
    // deferred was moved from; clear() leaves it in a known empty state for the next use.
    deferred.clear();
}

// bytes must be the count the table was allocated with: it picks operator delete or munmap and
// recomputes the mapped length.
void FreeTable(void* p, std::size_t bytes) {
    if (bytes < kMapAbove)
        ::operator delete(p);
    else
        ::munmap(p, RoundToHugePage(bytes));
}

// True exactly for the sizes AllocateTable maps rather than takes from the heap.
bool TableIsMapped(std::size_t bytes) {
    return bytes >= kMapAbove;
}

// On a private anonymous mapping, MADV_DONTNEED drops the pages. The range stays reserved and
// reads back as zeros when touched again.
void ReleaseTablePages(void* from, std::size_t bytes) {
    ::madvise(from, bytes, MADV_DONTNEED);
}

// The bytes a table of that size really occupies, including its huge-page rounding; MemoryBytes
// counts tables through it.
std::size_t TableBytes(std::size_t bytes) {
    return bytes < kMapAbove ? bytes : RoundToHugePage(bytes);
}

namespace {

// memcpy loads read names at any offset without alignment or aliasing trouble; byte order is the
// host's.
std::uint64_t Load8(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

std::uint32_t Load4(const char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Folds two words into one with multiplies and xor-shifts, so small input differences reach the
// low bits that pick a slot.
std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
    std::uint64_t h = a * 0x9E3779B97F4A7C15ull ^ b * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 32);
}

// Names are short: two overlapping loads beat a call to memcmp.
bool SameName(std::string_view a, std::string_view b) {
    // For 8 to 16 bytes, the first eight and the last eight overlap and together cover every byte:
    // for 12 bytes, 0–7 and 4–11. Four-byte loads do the same for lengths 4 to 7, and other
    // lengths use ordinary comparison.
    const std::size_t n = a.size();
    if (n != b.size())
        return false;
    if (n >= 8 && n <= 16)
        return Load8(a.data()) == Load8(b.data()) &&
               Load8(a.data() + n - 8) == Load8(b.data() + n - 8);
    if (n >= 4 && n < 8)
        return Load4(a.data()) == Load4(b.data()) &&
               Load4(a.data() + n - 4) == Load4(b.data() + n - 4);
    return a == b;
}

} // namespace

// The length seeds b, so names whose loaded bytes agree but whose lengths differ still hash apart.
// Lengths 8 to 16 and 4 to 7 use the two overlapping loads of SameName, and 1 to 3 use the first,
// middle and last bytes.
std::uint64_t HashName(const char* s, std::size_t n) {
    std::uint64_t a = 0;
    std::uint64_t b = n;
    // Over 16 bytes, each 8-byte chunk ending before the last byte is mixed in, then the last
    // eight bytes go into b. For 20 bytes that is bytes 0–7 and 8–15, then 12–19.
    if (n > 16) {
        for (std::size_t i = 0; i + 8 < n; i += 8)
            a = Mix(a ^ Load8(s + i), n);
        b ^= Load8(s + n - 8);
    } else if (n >= 8) {
        a = Load8(s);
        b ^= Load8(s + n - 8) << 1;
    } else if (n >= 4) {
        a = Load4(s);
        b ^= std::uint64_t(Load4(s + n - 4)) << 8;
    } else if (n > 0) {
        a = std::uint8_t(s[0]) | std::uint32_t(std::uint8_t(s[n / 2])) << 8 |
            std::uint32_t(std::uint8_t(s[n - 1])) << 16;
    }
    return Mix(a, b);
}

namespace {
// Each NameTable takes a distinct serial_, so a cached answer for one table is never taken for
// another, even one later made at the same address.
std::atomic<std::uint64_t> g_nameTables{0};

// What a name's pointer was last found to name. Loading a setup asks for a few dozen names,
// each a million times; hashing each costs more than checking it against its last answer.
struct KnownName {
    // key is the pointer that was looked up, table the serial of the table asked, name and size
    // the stored text it matched, and id the answer.
    const char* key = nullptr;
    std::uint64_t table = 0;
    const char* name = nullptr;
    std::uint32_t size = 0;
    std::uint32_t id = 0;
};
// Each thread has 256 entries and needs no lock. A pointer landing on a taken slot overwrites it,
// and the earlier pointer simply misses next time.
thread_local KnownName t_knownNames[256];

KnownName& KnownSlot(const char* key) {
    const auto p = reinterpret_cast<std::uintptr_t>(key);
    // Picks the slot from the pointer's low byte mixed with the byte above it.
    return t_knownNames[(p ^ (p >> 8)) & 255];
}
} // namespace

// The 64 slots are a power of two, as the probe mask needs. The empty name is interned first, so
// it takes id 0, the name the root section is made with.
NameTable::NameTable() : slots_(64, 0), serial_(++g_nameTables) {
    Arena none;
    Intern(std::string_view(), none);
}

// Open addressing with linear probing. A slot holds id + 1, so 0 marks an empty slot. The hash
// must be HashName of the name, because Find recomputes it that way. Stored hashes are compared
// before text, so most mismatches cost no byte comparison.
std::uint32_t NameTable::Intern(std::string_view name, std::uint64_t hash, Arena& arena) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint32_t slot = slots_[i];
        if (slot == 0) {
            const auto id = static_cast<std::uint32_t>(names_.size());
            names_.emplace_back(arena.Store(name), name.size());
            hashes_.push_back(hash);
            slots_[i] = id + 1;
            // At most half the slots are used, so a probe always meets an empty slot and ends. The
            // 33rd name in 64 slots gives 66 > 64 and doubles the slots to 128. Ids are indexes
            // into names_ and never change.
            if (names_.size() * 2 > slots_.size())
                Rehash();
            return id;
        }
        // A name already held gives back its id; no name is stored twice.
        if (hashes_[slot - 1] == hash && SameName(names_[slot - 1], name))
            return slot - 1;
    }
}

// Never adds a name; a probe that reaches an empty slot means the name is absent, and -1 is
// returned.
std::int64_t NameTable::Find(std::string_view name) const {
    const std::uint64_t hash = HashName(name.data(), name.size());
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint32_t slot = slots_[i];
        if (slot == 0)
            return -1;
        if (hashes_[slot - 1] == hash && SameName(names_[slot - 1], name))
            return slot - 1;
    }
}

std::int64_t NameTable::Find(const char* name) const {
    // A hit needs the same pointer, the same table, and text at the pointer that still equals the
    // stored name up to its length and ends there. Text rewritten in place at that address falls
    // through to a full look-up.
    KnownName& known = KnownSlot(name);
    // The text at a pointer may have changed since: it is compared, up to its end.
    if (known.key == name && known.table == serial_ &&
        std::strncmp(name, known.name, known.size) == 0 && name[known.size] == '\0')
        return known.id;
    const std::string_view text(name);
    const std::int64_t id = Find(text);
    // Only names that are found are cached. The cached name points at the table's stored text, not
    // at the caller's.
    if (id >= 0)
        known = {name, serial_, names_[static_cast<std::size_t>(id)].data(),
                 static_cast<std::uint32_t>(text.size()), static_cast<std::uint32_t>(id)};
    return id;
}

// Reinserts by the stored hashes, so no name's text is read again; ids stay as they were.
void NameTable::Rehash() {
    std::vector<std::uint32_t> slots(slots_.size() * 2, 0);
    const std::size_t mask = slots.size() - 1;
    for (std::uint32_t id = 0; id < names_.size(); ++id) {
        std::size_t i = hashes_[id] & mask;
        while (slots[i] != 0)
            i = (i + 1) & mask;
        slots[i] = id + 1;
    }
    slots_.swap(slots);
}

// Counts capacities only; the names' text lives in the arena and is counted by MemoryBytes.
std::size_t NameTable::Bytes() const {
    return names_.capacity() * sizeof(std::string_view) +
           hashes_.capacity() * sizeof(std::uint64_t) + slots_.capacity() * sizeof(std::uint32_t);
}

// An estimate. Tables go through TableBytes, so mapped ones count their huge-page rounding, and
// each map entry counts as its pair plus two pointers of node overhead.
std::size_t Document::Impl::MemoryBytes() const {
    std::size_t n = sizeof(Document) + sizeof(Impl) + fileName.capacity();
    n += TableBytes(sections.capacity() * sizeof(Section));
    n += TableBytes(keywords.capacity() * sizeof(Keyword));
    n += TableBytes(params.capacity() * sizeof(Param));
    n += TableBytes(entries.capacity() * sizeof(std::uint32_t));
    n += names.Bytes() + text.Bytes();
    // Reserved for the most a text could need; only what is written is made.
    n += ownerRuns.size() * sizeof(OwnerRun);
    n += (wideColumns.size() + keywordColumns.size()) *
         (sizeof(std::pair<const std::uint32_t, int>) + 2 * sizeof(void*));
    n += TableBytes(foundKeywords.capacity()) + foundSections.capacity() +
         foundMany.size() * (sizeof(std::pair<const std::uint32_t, std::uint32_t>) + 2 * sizeof(void*));
    for (const auto& [section, index] : lookupIndexes)
        n += sizeof(section) + sizeof(index) + 2 * sizeof(void*) +
             (index.sections.capacity() + index.keywords.capacity()) *
                 sizeof(LookupIndex::ByName::value_type);
    for (const Diagnostic& w : warnings)
        n += sizeof w + w.file.capacity() + w.message.capacity();
    return n;
}

// --- numbers -----------------------------------------------------------------------------

namespace {

// Appends ".0" when the text has neither '.' nor 'e', so the text reads back as a real rather than
// an integer: "3" becomes "3.0", while "2.5" and "1e+20" stay. It writes two bytes past end, so
// the buffer needs room for them.
char* FinishReal(char* begin, char* end) {
    for (const char* p = begin; p != end; ++p)
        if (*p == '.' || *p == 'e')
            return end;
    end[0] = '.';
    end[1] = '0';
    return end + 2;
}

template <class T> char* FormatReal(char* buf, T v) {
    // nan and inf are written here, because to_chars' "inf" would otherwise get ".0" added. NaN is
    // written without a sign. buf needs 32 bytes: 30 allowed to to_chars plus the ".0".
    if (std::isnan(v)) {
        std::memcpy(buf, "nan", 3);
        return buf + 3;
    }
    if (std::isinf(v)) {
        if (v < 0) {
            std::memcpy(buf, "-inf", 4);
            return buf + 4;
        }
        std::memcpy(buf, "inf", 3);
        return buf + 3;
    }
    return FinishReal(buf, std::to_chars(buf, buf + 30, v).ptr);
}

} // namespace

char* FormatDouble(char* buf, double v) {
    return FormatReal(buf, v);
}
char* FormatFloat(char* buf, float v) {
    return FormatReal(buf, v);
}

// True where parsing the text straight to float may give a different float than parsing to double
// and narrowing. NaN fails the first test and returns false, as does anything at or beyond 2^128,
// where both routes give infinity.
bool MayMisroundAsFloat(double d) {
    const double a = std::fabs(d);
    if (!(a < 0x1p128))
        return false; // past the overflow boundary whatever the decimal digits were
    if (a >= 0x1p-126) {
        // A double exactly halfway between two floats may hide which side the text was on.
        std::uint64_t b;
        std::memcpy(&b, &d, sizeof b);
        // A normal float keeps 29 fewer mantissa bits than a double, so these low 29 bits being
        // exactly their top bit means halfway. Example: 1 + 2^-24 lies halfway between 1 and 1 +
        // 2^-23, and its text may have been slightly above or below it.
        return (b & 0x1FFFFFFFu) == 0x10000000u;
    }
    // Below 2^-126 floats are subnormal and hold fewer bits, so any double that is not exactly a
    // float is rounded again on narrowing; zero never is.
    return a != 0 && static_cast<double>(static_cast<float>(d)) != d;
}

// Parses the text straight as float. Past the float range, from_chars reports out_of_range, and
// the result is taken from d instead, keeping d's sign: "1e39" gives infinity, "1e-50" gives 0 and
// "-1e-50" gives -0.
float FloatOfText(const char* begin, const char* end, double d) {
    float f;
    if (std::from_chars(begin, end, f).ec == std::errc())
        return f;
    const float big = std::fabs(d) > 1 ? std::numeric_limits<float>::infinity() : 0.0f;
    return std::signbit(d) ? -big : big;
}

// --- Param -------------------------------------------------------------------------------

// A large setup holds millions of each.
static_assert(sizeof(Param) == 10 && sizeof(Keyword) == 16 && sizeof(Section) == 28);

ParamType Param::Type() const {
    return Kind();
}

// Each As method leaves out unchanged when it returns false.
bool Param::AsInt(std::int32_t& out) const {
    if (Kind() != ParamType::Integer)
        return false;
    // Bits() holds the integer as 64 bits. Values outside int32 are refused: 2147483648 gives
    // false.
    const auto v = static_cast<std::int64_t>(Bits());
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

bool Param::AsDouble(double& out) const {
    switch (Kind()) {
    case ParamType::Integer: {
        const auto v = static_cast<std::int64_t>(Bits());
        const auto d = static_cast<double>(v);
        // Only exact conversions pass: 2^53 + 1 becomes 2^53, which converts back differently, so
        // false. The 2^63 test comes first because INT64_MAX rounds to 2^63, which int64 cannot
        // hold on the way back.
        if (d >= 0x1p63 || static_cast<std::int64_t>(d) != v)
            return false;
        out = d;
        return true;
    }
    case ParamType::Double:
        out = Access::DoubleOf(*this);
        return true;
    // A float widens to double exactly.
    case ParamType::Float:
        out = Access::FloatOf(*this);
        return true;
    default:
        return false;
    }
}

bool Param::AsFloat(float& out) const {
    switch (Kind()) {
    case ParamType::Integer: {
        const auto v = static_cast<std::int64_t>(Bits());
        const auto f = static_cast<float>(v);
        // The same exactness rule for float: 16777217 becomes 16777216 and is refused.
        if (f >= 0x1p63f || static_cast<std::int64_t>(f) != v)
            return false;
        out = f;
        return true;
    }
    case ParamType::Double: {
        const double d = Access::DoubleOf(*this);
        float f;
        // A double stored with a kept float (see AddDouble) gives that float, which matches
        // reading its text as float; otherwise it is narrowed. A finite double beyond the float
        // range, such as 1e39, is refused rather than given as infinity, while an infinite double
        // stays infinite.
        if (Access::HasFloat(*this))
            f = Access::KeptFloat(*this);
        else
            f = static_cast<float>(d);
        if (std::isinf(f) && !std::isinf(d))
            return false;
        out = f;
        return true;
    }
    case ParamType::Float:
        out = Access::FloatOf(*this);
        return true;
    default:
        return false;
    }
}

bool Param::AsBool(bool& out) const {
    // Booleans pass, and so do integers whose Bits() is at most 1: 0 reads as false, 1 as true,
    // and 2 is refused.
    if (Kind() == ParamType::Boolean || (Kind() == ParamType::Integer && Bits() <= 1)) {
        out = Bits() != 0;
        return true;
    }
    return false;
}

// Strings and file names both read as text; the text is copied into out.
bool Param::AsString(std::string& out) const {
    if (Kind() != ParamType::String && Kind() != ParamType::FileName)
        return false;
    out.assign(Access::TextOf(*this));
    return true;
}

// The article is part of the text, so the result can be put straight into a message.
const char* Param::TypeName() const {
    switch (Kind()) {
    case ParamType::Integer:
        return "an integer";
    case ParamType::Double:
    case ParamType::Float:
        return "a real number";
    case ParamType::Boolean:
        return "a boolean";
    case ParamType::String:
        return "a string";
    case ParamType::FileName:
        return "a file name";
    }
    return "a value";
}

// --- Keyword, Section, Document ----------------------------------------------------------

namespace {
// Returned by reference for entries that do not exist, so a caller always has an object to ask;
// the accessors check doc_ before touching any table.
const Param kNoParam;
const Keyword kNoKeyword;
const Section kNoSection;

// Numbers given back are taken again. Held until the process ends: documents may be
// destroyed by other objects' destructors at exit.
using detail::kBlockBits;
using detail::kBlockSlots;
using Slot = std::atomic<const Document*>;
auto& g_blocks = detail::documentBlocks;

// Freed numbers are reused before new ones are counted out from next.
struct Numbers {
    std::mutex lock;
    std::vector<std::uint32_t> free;
    std::uint32_t next = 1; // 0 is no document
};
Numbers& TheNumbers() {
    // Made once with new and never deleted, so it still exists for documents destroyed during
    // static destruction.
    static Numbers* numbers = new Numbers;
    return *numbers;
}

// Maps a 32-bit number back to its document in a two-level table: the high bits pick a block of
// kBlockSlots slots, and the low bits pick the slot.
std::uint32_t TakeNumber(const Document* doc) {
    Numbers& n = TheNumbers();
    std::lock_guard<std::mutex> hold(n.lock);
    std::uint32_t number;
    if (!n.free.empty()) {
        number = n.free.back();
        n.free.pop_back();
    } else {
        // next reaches 0 only after counting past the largest number, so every nonzero number is
        // in use and nothing has been freed.
        if (n.next == 0)
            throw std::length_error("too many parameter documents at once");
        number = n.next++;
    }
    std::atomic<Slot*>& block = g_blocks[number >> kBlockBits];
    // Blocks are made under the lock on first use and never freed. The release store makes the
    // zeroed slots visible to a thread that loads the block pointer with acquire.
    if (!block.load(std::memory_order_relaxed))
        block.store(new Slot[kBlockSlots](), std::memory_order_release);
    block.load(std::memory_order_relaxed)[number & (kBlockSlots - 1)].store(
        doc, std::memory_order_release);
    return number;
}

// The slot is emptied and the number freed under one lock, so a number is never handed out while
// its old document is still in its slot.
void GiveNumber(std::uint32_t number) {
    Numbers& n = TheNumbers();
    std::lock_guard<std::mutex> hold(n.lock);
    g_blocks[number >> kBlockBits].load(std::memory_order_relaxed)[number & (kBlockSlots - 1)]
        .store(nullptr, std::memory_order_relaxed);
    n.free.push_back(number);
}
} // namespace

namespace detail {
// One block pointer for each value of the high bits, so every 32-bit number has a slot once its
// block exists. As a static, the array starts zeroed.
std::atomic<std::atomic<const Document*>*> documentBlocks[std::size_t(1) << (32 - kBlockBits)];
} // namespace detail

// Position in the document's keyword table, by pointer difference. It has meaning only for a
// keyword held in that table, which is why callers check doc_ first.
std::uint32_t Keyword::Index() const {
    return static_cast<std::uint32_t>(this - Doc()->impl().keywords.data());
}

std::string_view Keyword::Name() const {
    return doc_ ? Doc()->impl().names[name_] : "";
}
int Keyword::ParamCount() const {
    if (!doc_)
        return 0;
    const Document::Impl& d = Doc()->impl();
    return static_cast<int>(d.ParamCountOf(static_cast<std::uint32_t>(this - d.keywords.data())));
}
// index counts from 0 here. A keyword's values are contiguous in params from first_, and an
// out-of-range index gives kNoParam.
const Param& Keyword::ParamAt(int index) const {
    if (!doc_ || index < 0)
        return kNoParam;
    const Document::Impl& d = Doc()->impl();
    if (static_cast<std::uint32_t>(index) >= d.ParamCountOf(Index()))
        return kNoParam;
    return d.params[first_ + index];
}
Position Keyword::Pos() const {
    if (!doc_ || line_ == 0)
        return {};
    const Document::Impl& d = Doc()->impl();
    return {line_, d.KeywordColumnOf(static_cast<std::uint32_t>(this - d.keywords.data()))};
}
const Section& Keyword::Owner() const {
    if (!doc_)
        return kNoSection;
    const Document::Impl& d = Doc()->impl();
    return d.sections[d.OwnerOf(Index())];
}
bool Keyword::WasFound() const {
    if (!doc_)
        return false;
    const Document::Impl& d = Doc()->impl();
    return d.WasFound(static_cast<std::uint32_t>(this - d.keywords.data()), false);
}
// Columns are kept as steps. Each value's step is its distance from the previous value, and the
// first value's step is its distance from the keyword. Example: a keyword at column 5 with steps 8
// and 4 puts value 1 at 5 + 4 + 8 = 17.
Position Keyword::ParamPos(int index) const {
    const Position pos = Pos();
    if (index < 0 || index >= ParamCount())
        return pos;
    const Document::Impl& d = Doc()->impl();
    // Back along the steps to the keyword, or to a value whose column is kept whole.
    int column = 0;
    for (std::uint32_t at = first_ + static_cast<std::uint32_t>(index);; --at) {
        const std::uint8_t step = Access::ColumnOf(d.params[at]);
        // A step of 0 means the value was added by Builder and has no column of its own.
        if (step == 0)
            return pos; // built, not read
        // A value whose step does not fit is marked kWideColumn, and its absolute column is kept
        // in wideColumns; the steps of the values after it are added to that column.
        if (step == Document::Impl::kWideColumn) {
            const auto it = d.wideColumns.find(at);
            return it == d.wideColumns.end() ? pos : Position{pos.line, it->second + column};
        }
        column += step;
        if (at == first_)
            return {pos.line, pos.column + column};
    }
}

std::string_view Section::Name() const {
    return doc_ ? DocPtr()->impl().names[name_] : "";
}
Position Section::Pos() const {
    return pos_;
}
const Document& Section::Doc() const {
    return *DocPtr();
}
int Section::EntryCount() const {
    return static_cast<int>(entryCount_);
}

// An entry is a keyword index, or a section index with kSectionBit set. A section's entries occupy
// entryCount_ slots from firstEntry_ in the document's entries array.
bool Section::EntryIsSection(int index) const {
    if (index < 0 || static_cast<std::uint32_t>(index) >= entryCount_)
        return false;
    return (DocPtr()->impl().entries[firstEntry_ + index] & kSectionBit) != 0;
}

// A section entry or an index out of range gives kNoKeyword.
const Keyword& Section::KeywordAt(int index) const {
    if (index < 0 || static_cast<std::uint32_t>(index) >= entryCount_)
        return kNoKeyword;
    const Document::Impl& d = DocPtr()->impl();
    const std::uint32_t e = d.entries[firstEntry_ + index];
    return (e & kSectionBit) ? kNoKeyword : d.keywords[e];
}

const Section& Section::SectionAt(int index) const {
    if (index < 0 || static_cast<std::uint32_t>(index) >= entryCount_)
        return kNoSection;
    const Document::Impl& d = DocPtr()->impl();
    const std::uint32_t e = d.entries[firstEntry_ + index];
    return (e & kSectionBit) ? d.sections[e & ~kSectionBit] : kNoSection;
}

// n counts from 1: the nth direct subsection of that name. The look-up never adds names, so a name
// the document never held gives null. A hit is marked found, which UnreadEntries reads later.
const Section* Section::FindSection(std::string_view name, int n) const {
    if (!doc_)
        return nullptr;
    const Document::Impl& d = DocPtr()->impl();
    const std::int64_t at = d.FindEntry(static_cast<std::uint32_t>(this - d.sections.data()),
                                        firstEntry_, entryCount_, name, n, true);
    if (at < 0)
        return nullptr;
    d.MarkFound(static_cast<std::uint32_t>(at), true);
    return &d.sections[static_cast<size_t>(at)];
}

bool Section::WasFound() const {
    if (!doc_)
        return false;
    const Document::Impl& d = DocPtr()->impl();
    return d.WasFound(static_cast<std::uint32_t>(this - d.sections.data()), true);
}

// The keyword counterpart of FindSection: the nth keyword of that name, marked found when there.
const Keyword* Section::FindKeyword(std::string_view name, int n) const {
    if (!doc_)
        return nullptr;
    const Document::Impl& d = DocPtr()->impl();
    const std::int64_t at = d.FindEntry(static_cast<std::uint32_t>(this - d.sections.data()),
                                        firstEntry_, entryCount_, name, n, false);
    if (at < 0)
        return nullptr;
    d.MarkFound(static_cast<std::uint32_t>(at), false);
    return &d.keywords[static_cast<size_t>(at)];
}

// Goes through the per-thread pointer cache of NameTable::Find, so asking again with the same
// literal skips hashing. Nothing is marked here; the callers do that.
std::int64_t Access::EntryNamed(const Section& s, const char* name, int n, bool wantSection) {
    if (!s.doc_)
        return -1;
    const Document::Impl& d = s.DocPtr()->impl();
    const std::int64_t id = d.names.Find(name);
    if (id < 0)
        return -1;
    return d.FindEntryById(static_cast<std::uint32_t>(&s - d.sections.data()), s.firstEntry_,
                           s.entryCount_, static_cast<std::uint32_t>(id), n, wantSection);
}

const Section* Access::FindSection(const Section& s, const char* name, int n) {
    const std::int64_t at = EntryNamed(s, name, n, true);
    if (at < 0)
        return nullptr;
    const Document::Impl& d = s.DocPtr()->impl();
    d.MarkFound(static_cast<std::uint32_t>(at), true);
    return &d.sections[static_cast<std::size_t>(at)];
}

// index counts values from 1. When it is in range, that value is returned and index is recorded as
// the count read; otherwise only the keyword comes back and 0 is recorded. Example: index 2 of a
// 3-value keyword gives params[first_ + 1] and records 2, so ExtraValues later reports value 3.
Access::ToRead Access::FindToRead(const Section& s, const char* name, int n, int index) {
    const std::int64_t found = EntryNamed(s, name, n, false);
    if (found < 0)
        return {};
    const Document::Impl& d = s.DocPtr()->impl();
    const auto at = static_cast<std::uint32_t>(found);
    const Keyword& k = d.keywords[at];
    const bool has = index >= 1 && static_cast<std::uint32_t>(index) <= d.ParamCountOf(at);
    d.MarkValuesRead(at, has ? static_cast<std::uint32_t>(index) : 0);
    return {&k, has ? &d.params[k.first_ + static_cast<std::uint32_t>(index) - 1] : nullptr};
}

// Sorted (name id, entry index) pairs for one section, one list for subsections and one for
// keywords. Each list is built the first time it is needed, even from a const look-up.
const Document::Impl::LookupIndex::ByName&
Document::Impl::IndexOf(std::uint32_t sectionIndex, std::uint32_t firstEntry,
                        std::uint32_t entryCount, bool wantSection) const {
    // An entry range different from the one recorded means the section moved or grew since, so
    // both lists are dropped and built again.
    LookupIndex& index = lookupIndexes[sectionIndex];
    // A section still being built grows; its index is made again when it has.
    if (index.firstEntry != firstEntry || index.entryCount != entryCount)
        index = LookupIndex{firstEntry, entryCount, false, false, {}, {}};
    bool& built = wantSection ? index.hasSections : index.hasKeywords;
    LookupIndex::ByName& byName = wantSection ? index.sections : index.keywords;
    if (built)
        return byName;
    const std::uint32_t* e = entries.data() + firstEntry;
    for (std::uint32_t i = 0; i < entryCount; ++i) {
        const bool isSection = (e[i] & kSectionBit) != 0;
        if (isSection != wantSection)
            continue;
        const std::uint32_t at = e[i] & ~kSectionBit;
        byName.emplace_back(isSection ? sections[at].name_ : keywords[at].name_, at);
    }
    // The stable sort keeps file order among equal ids, so the nth pair with an id is the nth
    // occurrence in the file, exactly as the linear scan counts.
    std::stable_sort(byName.begin(), byName.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    built = true;
    return byName;
}

std::int64_t Document::Impl::FindEntry(std::uint32_t sectionIndex, std::uint32_t firstEntry,
                                       std::uint32_t entryCount, std::string_view name, int n,
                                       bool wantSection) const {
    // n below 1 never matches. An unknown name gives -1 without being interned.
    if (n < 1)
        return -1;
    const std::int64_t id = names.Find(name);
    if (id < 0)
        return -1;
    return FindEntryById(sectionIndex, firstEntry, entryCount, static_cast<std::uint32_t>(id), n,
                         wantSection);
}

std::int64_t Document::Impl::FindEntryById(std::uint32_t sectionIndex, std::uint32_t firstEntry,
                                           std::uint32_t entryCount, std::uint32_t id, int n,
                                           bool wantSection) const {
    if (n < 1)
        return -1;
    // Example: sorted ids [3, 5, 5, 5, 9], id 5, n 2. lower_bound lands on position 1, four pairs
    // remain, and one step gives position 2, whose id is 5, so it is returned. With n 4 the step
    // reaches position 4, which holds 9, so the result is -1.
    if (entryCount >= kIndexedEntries) {
        const LookupIndex::ByName& byName = IndexOf(sectionIndex, firstEntry, entryCount, wantSection);
        const std::uint32_t nameId = id;
        auto it = std::lower_bound(byName.begin(), byName.end(), nameId,
                                   [](const auto& entry, std::uint32_t v) { return entry.first < v; });
        // Checking what remains before stepping keeps the iterator from passing end.
        if (static_cast<std::size_t>(byName.end() - it) < static_cast<std::size_t>(n))
            return -1;
        it += n - 1;
        return it->first == nameId ? std::int64_t(it->second) : -1;
    }
    // Small sections are scanned in file order, counting down n over entries of the wanted kind
    // only.
    const std::uint32_t* e = entries.data() + firstEntry;
    for (std::uint32_t i = 0; i < entryCount; ++i) {
        const bool isSection = (e[i] & kSectionBit) != 0;
        if (isSection != wantSection)
            continue;
        const std::uint32_t at = e[i] & ~kSectionBit;
        const std::uint32_t entryName = isSection ? sections[at].name_ : keywords[at].name_;
        if (entryName == id && --n == 0)
            return at;
    }
    return -1;
}

// The "file:line:column: message" form.
std::string Diagnostic::ToString() const {
    return file + ':' + std::to_string(pos.line) + ':' + std::to_string(pos.column) + ": " +
           message;
}

// The document is registered under its number before anything else. Section 0 is the root, with
// name id 0 and no position, and the Impl points back to its Document through self.
Document::Document() : impl_(std::make_unique<Impl>()), number_(TakeNumber(this)) {
    impl_->self = this;
    impl_->sections.push_back(Access::MakeSection(this, 0, {}));
}

// The number's slot is cleared before the Impl is destroyed with impl_.
Document::~Document() {
    GiveNumber(number_);
}

const std::string& Document::FileName() const {
    return impl_->fileName;
}
void Document::SetFileName(std::string name) {
    impl_->fileName = std::move(name);
}
const Section& Document::Root() const {
    return impl_->sections[0];
}
const std::vector<Diagnostic>& Document::Warnings() const {
    return impl_->warnings;
}

// The method is const on the Document but changes the Impl behind impl_. Each warning takes the
// current file name and a count of 1.
void Document::AddWarning(Position pos, std::string message, bool lostOnSaving) const {
    impl_->warnings.push_back(Diagnostic{impl_->fileName, pos, std::move(message), 1, lostOnSaving});
}

// Cuts the warnings back to an earlier count, dropping those added since; a count at or past the
// size leaves them all.
void Document::DropWarningsFrom(std::size_t count) const {
    if (count < impl_->warnings.size())
        impl_->warnings.resize(count);
}

Position Document::End() const {
    return impl_->end;
}

namespace {

// Values past the last one read of a found keyword ("count = 3, 4"). A keyword found but
// none of whose values was read through a look-up is left alone: its reader looked only
// at whether it is there.
// path() gives the section's path, made only for a message: most keywords have none.
template <class PathOf>
std::optional<Diagnostic> ExtraValues(const Document::Impl& d, std::uint32_t at, const PathOf& path) {
    const Keyword& k = d.keywords[at];
    const std::uint32_t read = d.ValuesRead(at);
    const auto count = static_cast<std::uint32_t>(k.ParamCount());
    // read 0 means the keyword was found but none of its values was read through a look-up; read
    // equal to count means every value was read.
    if (read == 0 || read >= count)
        return std::nullopt;
    const std::string first = std::to_string(read + 1);
    const std::string last = std::to_string(count);
    // The position is that of the first unread value, whose 0-based index equals read. Example: a
    // keyword with 3 values of which 1 was read gives "values 2 to 3 are not read" at value 2's
    // column.
    return Diagnostic{d.fileName, k.ParamPos(static_cast<int>(read)),
                      Cat(fileio::ShownText(k.Name(), '\''), " in ", path(), " holds ", last, " values where ",
                          std::to_string(read), read == 1 ? " is" : " are", " read: ",
                          read + 1 == count ? Cat("value ", last, " is")
                                            : Cat("values ", first, " to ", last, " are"),
                          " not read, dropped on saving")};
}

} // namespace

// path names section in the messages; the names of inner sections are appended to it.
std::vector<Diagnostic> UnreadEntries(const Section& section, const std::string& path) {
    std::vector<Diagnostic> out;
    const Document* doc = Access::DocOf(section);
    if (!doc)
        return out;
    const Document::Impl& d = doc->impl();
    // The walk reports only entries never found or partly read: with none in the whole
    // document, there is nothing to report under any of its sections.
    if (d.NothingUnread())
        return out;
    // Depth first in the file's order, so that those told are the first ones of the file.
    // Only the open sections are kept: a path is put together from them only for a message.
    struct Frame {
        Frame(const Section* s, std::uint32_t n) : section(s), name(n) {}
        const Section* section;
        std::uint32_t name;
        std::uint32_t next = 0;
        bool namesKnown = false;
        // Names found among a large section's entries, sorted ([1] sections); a small
        // section is searched instead, so that a list of items costs no allocation per item.
        std::vector<std::uint32_t> foundNames[2];
    };
    // The given section sits at stack[0] with name 0; pathOf starts at stack[1], so path alone
    // stands for it.
    std::vector<Frame> stack;
    stack.emplace_back(&section, 0);
    auto pathOf = [&] {
        std::string p = path;
        for (std::size_t i = 1; i < stack.size(); ++i)
            p = Cat(p, "/", fileio::ShownText(d.names[stack[i].name]));
        return p;
    };
    // Each kind is told one by one up to kMaxUnreadTold, then counted: a file of a million
    // unknown keywords costs a count, not a million messages.
    enum Kind { kUnknownKeyword, kUnknownSection, kRepeatedKeyword, kRepeatedSection, kExtraValues, kKinds };
    struct Untold {
        std::size_t count = 0;
        Position first;
    } untold[kKinds];
    std::size_t told[kKinds] = {};
    // message is a callable, so its text and path are built only for entries that are told. Past
    // the limit, only a count and the first position are kept for each kind.
    auto tell = [&](Kind kind, Position pos, auto&& message) {
        if (told[kind] < kMaxUnreadTold) {
            ++told[kind];
            out.push_back(Diagnostic{d.fileName, pos, message()});
        } else if (untold[kind].count++ == 0) {
            untold[kind].first = pos;
        }
    };
    auto nameOf = [&](std::uint32_t entry) {
        const std::uint32_t a = entry & ~kSectionBit;
        return (entry & kSectionBit) ? Access::NameId(d.sections[a]) : Access::NameId(d.keywords[a]);
    };
    while (!stack.empty()) {
        Frame& f = stack.back();
        const Section& current = *f.section;
        const std::uint32_t* e = d.entries.data() + Access::FirstEntry(current);
        const std::uint32_t n = Access::EntryCount(current);
        // Every entry of the top frame has been visited, so the frame is left.
        if (f.next == n) {
            stack.pop_back();
            continue;
        }
        const std::uint32_t i = f.next++;
        const bool isSection = (e[i] & kSectionBit) != 0;
        const std::uint32_t at = e[i] & ~kSectionBit;
        const std::uint32_t name = nameOf(e[i]);
        // Found sections are entered; found keywords are checked only for values past those read.
        if (d.WasFound(at, isSection)) {
            if (isSection) {
                // emplace_back may reallocate the stack and leave f and current dangling. The next
                // round takes back() again.
                stack.emplace_back(&d.sections[at], name); // f is not used after this
            } else if (d.ValuesRead(at) > 0 &&
                       d.ValuesRead(at) < static_cast<std::uint32_t>(d.keywords[at].ParamCount())) {
                const Keyword& k = d.keywords[at];
                // The test above is the same as ExtraValues' own, so it always returns a
                // diagnostic here.
                tell(kExtraValues, k.ParamPos(static_cast<int>(d.ValuesRead(at))), [&] {
                    return ExtraValues(d, at, pathOf)->message;
                });
            }
            continue;
        }
        // A second occurrence of a name read once is a repetition, not an unknown.
        bool repeated = false;
        // A small section is rescanned for each unfound entry. A large one collects its found
        // names once per frame, sorts them, and binary-searches them for each entry.
        if (n < Document::Impl::kIndexedEntries) {
            for (std::uint32_t j = 0; j < n && !repeated; ++j)
                repeated = ((e[j] & kSectionBit) != 0) == isSection && nameOf(e[j]) == name &&
                           d.WasFound(e[j] & ~kSectionBit, isSection);
        } else {
            if (!f.namesKnown) {
                for (std::uint32_t j = 0; j < n; ++j) {
                    const bool s = (e[j] & kSectionBit) != 0;
                    // foundNames is indexed by the bool: [0] for keywords, [1] for sections.
                    if (d.WasFound(e[j] & ~kSectionBit, s))
                        f.foundNames[s].push_back(nameOf(e[j]));
                }
                for (auto& names : f.foundNames)
                    std::sort(names.begin(), names.end());
                f.namesKnown = true;
            }
            repeated = std::binary_search(f.foundNames[isSection].begin(),
                                          f.foundNames[isSection].end(), name);
        }
        const char* what = isSection ? "section" : "keyword";
        const Position pos = isSection ? d.sections[at].Pos() : d.keywords[at].Pos();
        if (repeated)
            tell(isSection ? kRepeatedSection : kRepeatedKeyword, pos, [&] {
                return Cat(what, " ", fileio::ShownText(d.names[name], '\''), " repeated in ", pathOf(),
                           ": only the first is read, this one is dropped on saving");
            });
        else
            tell(isSection ? kUnknownSection : kUnknownKeyword, pos, [&] {
                return Cat("unknown ", what, " ", fileio::ShownText(d.names[name], '\''), " in ", pathOf(),
                           ": not read, dropped on saving");
            });
    }
    static const char* const kMore[kKinds] = {
        " more unknown keywords in %s: not read, dropped on saving",
        " more unknown sections in %s: not read, dropped on saving",
        " more repeated keywords in %s: only the first of each is read, the others are dropped on saving",
        " more repeated sections in %s: only the first of each is read, the others are dropped on saving",
        " more keywords in %s hold values past those read: not read, dropped on saving",
    };
    // Each summary replaces %s with the given top-level path, not the inner section's path, and
    // carries the count of entries it stands for.
    for (int k = 0; k < kKinds; ++k) {
        if (untold[k].count == 0)
            continue;
        std::string more = kMore[k];
        more.replace(more.find("%s"), 2, path);
        out.push_back(Diagnostic{d.fileName, untold[k].first,
                                 Cat("and ", std::to_string(untold[k].count), more), untold[k].count});
    }
    // Sorting by line and then column puts the messages in file order. Each summary sits at its
    // first untold position, and entries at equal positions keep the order they were added in.
    std::stable_sort(out.begin(), out.end(), [](const Diagnostic& a, const Diagnostic& b) {
        return a.pos.line != b.pos.line ? a.pos.line < b.pos.line : a.pos.column < b.pos.column;
    });
    return out;
}

// --- Builder -----------------------------------------------------------------------------

struct Builder::State {
    struct Open {
        std::uint32_t section;
        // Slots past entryCount up to capacity are reserved, so appending there needs no move.
        std::uint32_t capacity; // entry slots the section owns from its first entry
    };
    std::vector<Open> open;
    std::int64_t keyword = -1; // receives the parameters added next
    int skipped = 0;           // sections opened past the depth limit, dropped whole
    std::string name;          // scratch for names that need repair
    // Where comments come from: the source's counterparts of the open sections (null where
    // the source has none); not followed while a section is copied.
    const Document* commentSource = nullptr;
    std::vector<const Section*> sourceOpen;
    // Counts nested CopySection calls. While it is above 0, sections that are begun are not looked
    // up in the comment source, because CopySection copies their comments itself.
    int copying = 0;
    std::function<std::string(std::string_view)> mapFileName;
};

Builder::Builder(Document& doc) : doc_(doc), state_(std::make_unique<State>()) {
    const Section& root = doc.Root();
    // The root opens with its current entry count as capacity, so new entries follow those it
    // already has.
    state_->open.push_back({0, Access::EntryCount(root)});
}

Builder::~Builder() = default;

namespace {

// ASCII letters and underscore only; digits may follow, but not lead.
bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9');
}

// The writer must produce text that reads back, so a name that could not be read is
// repaired rather than refused (refusing would unbalance the sections).
std::string_view ValidName(std::string_view name, std::string& scratch) {
    // Example: "2nd-value" becomes "_2nd_value", and the empty name becomes "_". The result may
    // view scratch, so it must be used before scratch changes; callers intern it at once.
    bool ok = !name.empty() && IsNameStart(name[0]);
    for (std::size_t i = 1; ok && i < name.size(); ++i)
        ok = IsNameChar(name[i]);
    if (ok)
        return name;
    scratch.clear();
    if (name.empty() || !IsNameStart(name[0]))
        scratch += '_';
    for (char c : name)
        scratch += IsNameChar(c) ? c : '_';
    return scratch;
}

// Appends to the innermost open section. While building, a section's entries may be
// followed by those of a later section; it then moves to the end with room to grow.
void AppendEntry(Document::Impl& d, Builder::State& st, std::uint32_t entry) {
    Builder::State::Open& o = st.open.back();
    Section& s = d.sections[o.section];
    std::uint32_t& first = Access::FirstEntry(s);
    std::uint32_t& count = Access::EntryCount(s);
    // The section's entries end the array, so the entry is pushed; capacity grows with count so
    // the section keeps those slots.
    if (first + count == d.entries.size()) {
        d.entries.push_back(entry);
        o.capacity = std::max(o.capacity, count + 1);
    } else if (count < o.capacity) {
        d.entries[first + count] = entry;
    } else {
        // Otherwise the section moves to the end. Example: 3 entries overtaken by a later section
        // move into max(4, 6) = 6 new slots, and the 4th entry is written there. The old slots
        // stay behind and belong to no section.
        const std::size_t to = d.entries.size();
        const std::uint32_t capacity = std::max<std::uint32_t>(4, count * 2);
        d.entries.resize(to + capacity, 0);
        std::copy_n(d.entries.begin() + first, count, d.entries.begin() + to);
        d.entries[to + count] = entry;
        first = static_cast<std::uint32_t>(to);
        o.capacity = capacity;
    }
    ++count;
}

// Comments are keyed like entries: kSectionBit | index for sections and the bare index for
// keywords. Closing comments exist only for sections and are keyed by the section index alone.
void CopyComments(const Document::Impl& from, std::uint32_t fromKey, Document::Impl& to,
                  std::uint32_t toKey) {
    if (from.comments.empty() && from.closingComments.empty())
        return;
    if (auto it = from.comments.find(fromKey); it != from.comments.end())
        to.comments[toKey] = it->second;
    if (fromKey & kSectionBit)
        if (auto it = from.closingComments.find(fromKey & ~kSectionBit);
            it != from.closingComments.end())
            to.closingComments[toKey & ~kSectionBit] = it->second;
}

// The source's entry of that name in the source's counterpart of the open section, or -1.
std::int64_t SourceEntry(const Builder::State& st, std::string_view name, bool wantSection) {
    // A null counterpart means the open section has no match in the source, so its entries have no
    // match either.
    const Section* parent = st.sourceOpen.empty() ? nullptr : st.sourceOpen.back();
    if (!parent)
        return -1;
    const Document::Impl& src = st.commentSource->impl();
    return src.FindEntry(static_cast<std::uint32_t>(parent - src.sections.data()),
                         Access::FirstEntry(*parent), Access::EntryCount(*parent), name, 1,
                         wantSection);
}

bool FollowsSource(const Builder::State& st) {
    return st.commentSource && st.copying == 0;
}

} // namespace

// Reserves room in the tables from the source's sizes, then, if the source has comments, aligns
// sourceOpen with open. The root maps to the source's root, and any section already open maps to
// null.
void Builder::TakeCommentsFrom(const Document& source) {
    State& st = *state_;
    // What follows a source rebuilds about as much as it holds: sized once, the tables do
    // not move (a move copies them and touches fresh memory twice their size), and the
    // writer sizes its text from the source's.
    Document::Impl& d = doc_.impl();
    const Document::Impl& src = source.impl();
    // About 1/16 more than the source: a source of 16000 sections reserves 17000.
    d.sections.reserve(src.sections.size() + src.sections.size() / 16);
    d.keywords.reserve(src.keywords.size() + src.keywords.size() / 16);
    d.params.reserve(src.params.size() + src.params.size() / 16);
    // Sections that outgrow their place move to the end with room to double.
    d.entries.reserve(src.entries.size() + src.entries.size() / 4);
    d.sourceBytes = std::max(d.sourceBytes, src.sourceBytes);
    // Without comments there is nothing to take: following the source would look up every
    // section built in its tables, memory as large again that the build would walk cold.
    if (src.comments.empty() && src.closingComments.empty())
        return;
    st.commentSource = &source;
    st.sourceOpen.assign(st.open.size(), nullptr);
    st.sourceOpen.front() = &source.Root();
    // The root is never begun through BeginSection, so its closing comment, under key 0, is copied
    // here.
    if (auto it = source.impl().closingComments.find(0);
        it != source.impl().closingComments.end())
        doc_.impl().closingComments[0] = it->second;
}

void Builder::BeginSection(std::string_view name) {
    State& st = *state_;
    // Values after a section header belong to no keyword until the next AddKeyword.
    st.keyword = -1;
    // Past kMaxDepth, the section and everything inside it are dropped. skipped counts the
    // nesting, so the matching EndSection calls stay balanced.
    if (st.skipped > 0 || Depth() >= kMaxDepth) {
        ++st.skipped;
        return;
    }
    Document::Impl& d = doc_.impl();
    const std::uint32_t id = d.names.Intern(ValidName(name, st.name), d.text);
    const auto index = static_cast<std::uint32_t>(d.sections.size());
    // The parent gets its entry before the new section's first entry is set, so the new section
    // starts after that entry, at the end of entries, with capacity 0.
    AppendEntry(d, st, kSectionBit | index);
    d.sections.push_back(Access::MakeSection(&doc_, id, {}));
    Access::FirstEntry(d.sections.back()) = static_cast<std::uint32_t>(d.entries.size());
    st.open.push_back({index, 0});
    // A null is pushed too when the source has no match, so sourceOpen stays parallel to open.
    if (FollowsSource(st)) {
        const std::int64_t at = SourceEntry(st, d.names[id], true);
        const Document::Impl& src = st.commentSource->impl();
        st.sourceOpen.push_back(at < 0 ? nullptr : &src.sections[static_cast<size_t>(at)]);
        if (at >= 0)
            CopyComments(src, kSectionBit | static_cast<std::uint32_t>(at), d,
                         kSectionBit | index);
    }
}

void Builder::EndSection() {
    State& st = *state_;
    st.keyword = -1;
    // Extra EndSection calls at the top never pop the root. sourceOpen pops only under
    // FollowsSource, as BeginSection pushed, because copying is the same when a section is begun
    // and when it is ended.
    if (st.skipped > 0) {
        --st.skipped;
    } else if (st.open.size() > 1) {
        st.open.pop_back();
        if (FollowsSource(st) && st.sourceOpen.size() > 1)
            st.sourceOpen.pop_back();
    }
}

void Builder::AddKeyword(std::string_view name) {
    State& st = *state_;
    st.keyword = -1;
    // A keyword at the top level is dropped, and keyword stays -1, so its values are dropped as
    // well.
    if (st.skipped > 0 || st.open.size() == 1)
        return; // the top level holds only sections
    Document::Impl& d = doc_.impl();
    const std::uint32_t id = d.names.Intern(ValidName(name, st.name), d.text);
    const auto index = static_cast<std::uint32_t>(d.keywords.size());
    AppendEntry(d, st, index);
    // The keyword's first value index is the current end of params; the values added next land
    // there.
    d.keywords.push_back(
        Access::MakeKeyword(&doc_, id, static_cast<std::uint32_t>(d.params.size()), 0));
    // Records the owning section, which Owner() reads back.
    d.NoteOwner(index, st.open.back().section);
    st.keyword = index;
    if (FollowsSource(st) && !st.commentSource->impl().comments.empty()) {
        const std::int64_t at = SourceEntry(st, d.names[id], false);
        if (at >= 0)
            CopyComments(st.commentSource->impl(), static_cast<std::uint32_t>(at), d, index);
    }
}

namespace {
// Values always go to the end of params, so keyword must be the last keyword made. Builder keeps
// this by setting keyword only in AddKeyword and clearing it on every other structural call.
void AddParam(Document::Impl& d, std::int64_t keyword, Param p) {
    if (keyword < 0)
        return;
    // A column of 0 marks the value as built, so ParamPos gives the keyword's position for it.
    Access::SetColumn(p, 0); // a copied value's column was that of its own text
    // A keyword whose values were all read is partly read once it holds one more. Values go
    // to the last keyword made, so that its count is where the next one's will start.
    const auto at = static_cast<std::uint32_t>(keyword);
    // The partly-read count is updated from the state before and after the push. Example: a
    // keyword whose 2 values were both read is partly read once a 3rd is added, so the count rises
    // by one.
    const bool wasPartly = d.PartlyRead(at);
    d.params.push_back(p);
    d.keywordsPartlyRead += d.PartlyRead(at);
    d.keywordsPartlyRead -= wasPartly;
}
} // namespace

void Builder::AddInt(std::int32_t v) {
    AddParam(doc_.impl(), state_->keyword, Access::Int(v));
}
void Builder::AddDouble(double v) {
    Param p = Access::Double(v);
    // Example: 1 + 2^-24 lies halfway between two floats. Its written text is parsed as float, and
    // that float is kept beside the double, so AsFloat gives what reading the saved file would
    // give.
    if (MayMisroundAsFloat(v)) {
        // Read as float, the value must agree with what its written text will give.
        char text[32];
        // text holds 32 bytes, as FormatReal needs.
        Access::SetFloat(p, doc_.impl().text, FloatOfText(text, FormatDouble(text, v), v));
    }
    AddParam(doc_.impl(), state_->keyword, p);
}
void Builder::AddFloat(float v) {
    AddParam(doc_.impl(), state_->keyword, Access::Float(v));
}
void Builder::AddBool(bool v) {
    AddParam(doc_.impl(), state_->keyword, Access::Bool(v));
}

// Returning early skips storing text in the arena for a value that would be dropped.
void Builder::AddString(std::string_view v) {
    if (state_->keyword < 0)
        return;
    Document::Impl& d = doc_.impl();
    AddParam(d, state_->keyword, Access::Text(ParamType::String, d.text.StoreCounted(v)));
}

void Builder::AddFileName(std::string_view v) {
    if (state_->keyword < 0)
        return;
    std::string mapped;
    // The mapped name is stored in its place; mapped keeps the text alive until it is stored.
    if (state_->mapFileName) {
        mapped = state_->mapFileName(v);
        v = mapped;
    }
    Document::Impl& d = doc_.impl();
    AddParam(d, state_->keyword, Access::Text(ParamType::FileName, d.text.StoreCounted(v)));
}

void Builder::MapFileNames(std::function<std::string(std::string_view)> map) {
    state_->mapFileName = std::move(map);
}

// Copies the section and everything in it as a new section inside the innermost open one, under
// the same depth limit as BeginSection.
void Builder::CopySection(const Section& section) {
    if (!Access::DocOf(section))
        return;
    if (Access::DocOf(section) == &doc_) {
        // Copying from ourselves would read entries that move as we append.
        Document copy;
        // The copy's root holds the copied section as its entry 0, which is copied from there into
        // this document.
        Builder(copy).CopySection(section);
        CopySection(copy.Root().SectionAt(0));
        return;
    }
    struct Frame {
        const Section* section;
        int next;
    };
    State& st = *state_;
    Document::Impl& d = doc_.impl();
    const Document::Impl& src = Access::Of(section);
    // Comments are copied only when the section was really made, not skipped. The new section is
    // then the last one in sections.
    auto begin = [&](const Section& s) {
        BeginSection(s.Name());
        if (st.skipped == 0)
            CopyComments(src, kSectionBit | static_cast<std::uint32_t>(&s - src.sections.data()),
                         d, kSectionBit | static_cast<std::uint32_t>(d.sections.size() - 1));
    };
    // copying stays raised for the whole walk, so BeginSection does not also look the copied
    // sections up in the comment source.
    ++st.copying;
    std::vector<Frame> stack{{&section, 0}};
    begin(section);
    while (!stack.empty()) {
        Frame& f = stack.back();
        // All entries of this section are done: it is closed, as BeginSection opened it.
        if (f.next == f.section->EntryCount()) {
            EndSection();
            stack.pop_back();
            continue;
        }
        const int i = f.next++;
        // f is not used after the push, which may reallocate the stack.
        if (f.section->EntryIsSection(i)) {
            const Section& child = f.section->SectionAt(i);
            begin(child);
            stack.push_back({&child, 0});
            continue;
        }
        const Keyword& k = f.section->KeywordAt(i);
        AddKeyword(k.Name());
        if (st.keyword >= 0)
            CopyComments(src, static_cast<std::uint32_t>(&k - src.keywords.data()), d,
                         static_cast<std::uint32_t>(st.keyword));
        // String and file-name values are stored again in this document's text, and file names
        // pass through MapFileNames. A double with a kept float is remade, because its float lives
        // in the source's text. Other values are copied as they are, and AddParam clears their
        // columns.
        for (int j = 0; j < k.ParamCount(); ++j) {
            const Param& p = k.ParamAt(j);
            if (p.Type() == ParamType::String || p.Type() == ParamType::FileName) {
                const std::string_view s = Access::TextOf(p);
                if (p.Type() == ParamType::String)
                    AddString(s);
                else
                    AddFileName(s);
            } else if (Access::HasFloat(p)) {
                // What p points to is the source's.
                Param own = Access::Double(Access::DoubleOf(p));
                Access::SetFloat(own, d.text, Access::KeptFloat(p));
                AddParam(d, state_->keyword, own);
            } else {
                AddParam(doc_.impl(), state_->keyword, p);
            }
        }
    }
    --st.copying;
}

// open holds the root, hence the -1; skipped sections count too, so the depth limit applies
// through them.
int Builder::Depth() const {
    return static_cast<int>(state_->open.size()) - 1 + state_->skipped;
}

// The names of the open sections joined with '/', the root left out; empty at the top level.
std::string Builder::Path() const {
    std::string out;
    const Document::Impl& d = doc_.impl();
    for (std::size_t i = 1; i < state_->open.size(); ++i) {
        if (i > 1)
            out += '/';
        out += d.sections[state_->open[i].section].Name();
    }
    return out;
}

} // namespace paramfile
