/*
 * Parses parameter text into a Document's tables: named sections in braces, which may nest, and
 * inside them keyword lines of the form name = value, value, ... where each value is a quoted
 * string, a quoted file name, a number or a bare word. A Reader moves one pointer either over a
 * whole string or over blocks of lines from a file. A counting pass first reserves the tables;
 * then Run dispatches on each byte to comments, section braces and keywords, and the value readers
 * push one Param per value. Entries of open sections wait in a stack and are copied to the
 * document when their section closes. Comment lines attach to the next entry, or to the entry on
 * their own line. ParseText and ParseFile build the Reader, and Parse turns its outcome into a
 * ParseResult.
 */
#include "paramfile/ParamFileImpl.h"

#include "fileio/GuardedFile.h"
#include "fileio/ShownText.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace paramfile {
namespace {

using fileio::ShownText;
using fileio::Utf8Length;

// Bit flags kept per byte value; one byte may carry several, e.g. '\n' has kEnd, kStrStop and
// kFileStop. Bytes 128 to 255 get no flag, so they end a name and cannot start anything, but pass
// through inside quoted values.
enum : std::uint8_t {
    kStart = 1, // first character of a name
    kName = 2,  // later characters of a name
    kDigit = 4,
    kBlank = 8,     // space, tab, CR
    kEnd = 16,      // ends a value: blank, newline, comma, '#', NUL
    kStrStop = 32,  // needs attention inside "...": quote, backslash, newline, NUL
    kFileStop = 64, // needs attention inside '...': quote, newline, NUL
};

// Built at compile time, so kClass is a constant table and the parser spends no start-up work on
// it.
constexpr std::array<std::uint8_t, 256> MakeClasses() {
    std::array<std::uint8_t, 256> t{};
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] |= kStart | kName;
    for (int c = 'A'; c <= 'Z'; ++c)
        t[c] |= kStart | kName;
    t['_'] |= kStart | kName;
    for (int c = '0'; c <= '9'; ++c)
        t[c] |= kName | kDigit;
    for (int c : {' ', '\t', '\r'})
        t[c] |= kBlank | kEnd;
    for (int c : {'\n', ',', '#', '\0'})
        t[c] |= kEnd;
    for (int c : {'"', '\\', '\n', '\0'})
        t[c] |= kStrStop;
    for (int c : {'\'', '\n', '\0'})
        t[c] |= kFileStop;
    return t;
}

constexpr std::array<std::uint8_t, 256> kClass = MakeClasses();

// The cast keeps bytes above 127 at indexes 128 to 255 instead of a negative index.
inline std::uint8_t Cls(char c) {
    return kClass[static_cast<unsigned char>(c)];
}

// Every power of ten up to 1e22 is exact in a double, which the fast path in ReadNumber depends
// on; it never indexes past 22.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Counted anywhere in the text, including inside strings and comments, so the numbers may exceed
// what the parse finds; they only size reservations.
struct Counts {
    std::size_t equals = 0, commas = 0, braces = 0;
};

// Sizes the tables up front: growing them by doubling costs copies and leaves slack.
Counts CountMarks(const char* p, std::size_t n) {
    Counts c;
    std::size_t i = 0;
#if defined(__SSE2__)
    // A matching byte compares to 0xFF, which is -1, so subtracting the compare result adds one to
    // that byte lane.
    const __m128i eq = _mm_set1_epi8('='), comma = _mm_set1_epi8(','), brace = _mm_set1_epi8('{'),
                  zero = _mm_setzero_si128();
    while (i + 16 <= n) {
        __m128i ae = zero, ac = zero, ab = zero;
        // Byte counters overflow after 255 rounds.
        for (int round = 0; round < 255 && i + 16 <= n; ++round, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            ae = _mm_sub_epi8(ae, _mm_cmpeq_epi8(v, eq));
            ac = _mm_sub_epi8(ac, _mm_cmpeq_epi8(v, comma));
            ab = _mm_sub_epi8(ab, _mm_cmpeq_epi8(v, brace));
        }
        // _mm_sad_epu8 against zero sums each group of eight byte lanes into a 64-bit half; the
        // low half is read as the low 32 bits and the high half as 16-bit word 4. With 255 rounds
        // of all-matching bytes, each half is 8 * 255 = 2040.
        auto sum = [&](__m128i a) {
            const __m128i s = _mm_sad_epu8(a, zero);
            return static_cast<std::size_t>(_mm_cvtsi128_si32(s)) +
                   static_cast<std::size_t>(_mm_extract_epi16(s, 4));
        };
        c.equals += sum(ae);
        c.commas += sum(ac);
        c.braces += sum(ab);
    }
#endif
    // Takes the last fewer than 16 bytes, or every byte when SSE2 is not available.
    for (; i < n; ++i) {
        c.equals += p[i] == '=';
        c.commas += p[i] == ',';
        c.braces += p[i] == '{';
    }
    return c;
}

// End of the name starting at p; sixteen bytes a step where the text allows.
const char* NameEnd(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i under = _mm_set1_epi8('_'), lower = _mm_set1_epi8(0x20);
    const __m128i a1 = _mm_set1_epi8('a' - 1), z1 = _mm_set1_epi8('z' + 1);
    const __m128i d1 = _mm_set1_epi8('0' - 1), d9 = _mm_set1_epi8('9' + 1);
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // OR with 0x20 folds 'A'..'Z' onto 'a'..'z', so one range test covers both cases. Digits
        // are tested on the unfolded bytes, because folding would also map 0x10..0x19 onto
        // '0'..'9'. Bytes of 0x80 and above are negative under the signed compares and fail both
        // ranges.
        const __m128i folded = _mm_or_si128(v, lower);
        const __m128i letter =
            _mm_and_si128(_mm_cmpgt_epi8(folded, a1), _mm_cmplt_epi8(folded, z1));
        const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(v, d1), _mm_cmplt_epi8(v, d9));
        const __m128i ok = _mm_or_si128(_mm_or_si128(letter, digit), _mm_cmpeq_epi8(v, under));
        // The movemask has one bit per name byte; inverted and kept to 16 bits, its lowest set bit
        // is the first byte that ends the name.
        const unsigned stop = ~static_cast<unsigned>(_mm_movemask_epi8(ok)) & 0xFFFFu;
        if (stop != 0)
            return p + __builtin_ctz(stop);
        p += 16;
    }
#endif
    (void)end;
    // The byte-wise tail stops at the first byte without kName, so it relies on a non-name byte
    // such as the trailing NUL being present at end.
    while (Cls(*p) & kName)
        ++p;
    return p;
}

// Shrinks only when the slack is more than an eighth of the size plus 256: size 800 and capacity
// 2000 shrink (limit 1156), capacity 1100 is kept.
template <class Vector> void Trim(Vector& v) {
    if (v.capacity() > v.size() + v.size() / 8 + 256)
        v.shrink_to_fit();
}

class Reader {
public:
    // text ends with a NUL byte past its end, as a std::string's does.
    Reader(std::string_view text, Document& doc)
        : doc_(doc), d_(doc.impl()), p_(text.data()), end_(text.data() + text.size()),
          lineStart_(text.data()) {}
    // A file read a block of lines at a time.
    Reader(fileio::LineBlocks& blocks, const std::string& path, Document& doc)
        : Reader(std::string_view("", 0), doc) {
        // The delegated constructor leaves p_ on the NUL of an empty literal with end_ equal to
        // p_, so the first step of Run's loop calls NextBlock to load the first block.
        blocks_ = &blocks;
        path_ = &path;
    }

    bool Run();
    Diagnostic error;
    // The document's root is its first section.
    bool OpenedASection() const { return d_.sections.size() > 1; }
    bool ReadError() const { return failed_; }

private:
    // Columns are 1-based byte offsets from the line start, not character counts: the first byte
    // of a line is column 1.
    Position PosOf(const char* at) const { return {line_, static_cast<int>(at - lineStart_) + 1}; }
    bool Fail(const char* at, std::string message) {
        error = Diagnostic{d_.fileName, PosOf(at), std::move(message)};
        return false;
    }
    bool FailEof(std::string message) {
        error = Diagnostic{d_.fileName, PosOf(end_), std::move(message)};
        return false;
    }
    void SkipBlanks() {
        const char* q = p_;
        while (Cls(*q) & kBlank)
            ++q;
        p_ = q;
    }
    // A NUL ends the line only at end_; an embedded NUL does not end the value list.
    bool LineEnds(const char* q) const {
        return *q == '\n' || *q == '#' || (*q == '\0' && q == end_);
    }
    // Names come in the same order section after section: the name that followed the one
    // before last time is compared first, and most often is the one, without hashing.
    std::uint32_t Intern(const char* b, const char* e) {
        // following_ is indexed by the previous name id, and id 0 means no guess. If sections keep
        // the order a, b, c, then after the first pass following_[a] is b, so the next a is
        // followed by a memcmp against b and no hashing. A wrong guess falls back to the full
        // Intern and replaces the stored guess. The table grows to twice its size or to previous_
        // + 64, whichever is larger.
        const auto n = static_cast<std::size_t>(e - b);
        std::uint32_t id = previous_ < following_.size() ? following_[previous_] : 0;
        if (id != 0) {
            const std::string_view guess = d_.names[id];
            if (guess.size() != n || std::memcmp(guess.data(), b, n) != 0)
                id = 0;
        }
        if (id == 0) {
            id = d_.names.Intern({b, n}, HashName(b, n), d_.text);
            if (previous_ >= following_.size())
                following_.resize(std::max<std::size_t>(2 * following_.size(), previous_ + 64), 0);
            following_[previous_] = id;
        }
        previous_ = id;
        return id;
    }
    std::string Token(const char* at) const;
    // In a file read by blocks: the next block, after the one read to its end; false at the
    // end of the file, or with error set when it cannot be read.
    bool NextBlock();
    bool ReadFailed(const fileio::Failure& failure) {
        // A read failure has no place in the text, so its position is {0, 0}; failed_ lets Run and
        // Parse tell it apart from a syntax error.
        error = Diagnostic{*path_, {0, 0}, Cat("cannot read '", *path_, "': ", failure.SystemText())};
        failed_ = true;
        return false;
    }
    Counts CountAll();
    // Tables are sized by a pass over the text. A file changed before the second pass may
    // need more; a table must not move while the other thread makes its pages.
    template <class T> void Room(Table<T>& table, std::size_t n = 1) {
        // Join is called only when this push would outgrow the capacity, so the table can
        // reallocate only after aside_ has been joined.
        if (table.size() + n > table.capacity() && aside_)
            aside_->Join();
    }

    bool OpenSection(const char* name, const char* nameEnd);
    void CloseSection();
    bool ReadKeyword(const char* name, const char* nameEnd);
    bool ReadValue();
    bool ReadString();
    bool ReadFileName();
    bool ReadNumber();
    bool ReadWord();
    void Push(Param p) {
        // The column is stored as the step from the previous value, or from the keyword, in one
        // byte. A keyword at column 5 with a value at column 12 stores 7. A step at or above
        // kWideColumn stores the marker instead and keeps the full column in wideColumns, keyed by
        // the param's index.
        const auto column = static_cast<std::size_t>(valueStart_ - lineStart_) + 1;
        const std::size_t step = column - lastColumn_;
        if (step < Document::Impl::kWideColumn) {
            Access::SetColumn(p, static_cast<std::uint8_t>(step));
        } else {
            Access::SetColumn(p, Document::Impl::kWideColumn);
            d_.wideColumns[static_cast<std::uint32_t>(d_.params.size())] = static_cast<int>(column);
        }
        lastColumn_ = column;
        Room(d_.params);
        d_.params.push_back(p);
    }
    void ReadComment();
    // The entry just made takes the comment lines before it.
    void Attach(std::uint32_t key) {
        if (!pendingComment_.empty()) {
            d_.comments[key].before = std::move(pendingComment_);
            pendingComment_.clear();
        }
        // The line is kept so that a comment later on the same line becomes this entry's trailing
        // comment.
        lastEntry_ = key;
        lastEntryLine_ = line_;
    }
    void CheckUtf8(const char* begin, const char* end, const char* what);

    struct Open {
        std::uint32_t section;
        // Index in pending_ where this section's own entries begin, just past the section's own
        // entry, which belongs to its parent's run.
        std::uint32_t pendingStart;
    };

    Document& doc_;
    Document::Impl& d_;
    fileio::LineBlocks* blocks_ = nullptr;
    const std::string* path_ = nullptr;
    bool failed_ = false; // the file could not be read
    bool firstBlock_ = true;
    PrefaultedTables* aside_ = nullptr;
    const char* p_;
    const char* end_;
    const char* lineStart_;
    const char* valueStart_ = nullptr; // where the value being read begins
    std::size_t lastColumn_ = 0;       // of the value before, or of the keyword
    int line_ = 1;
    std::vector<Open> open_;
    // Entries of the open sections, innermost last; a section's run moves to the
    // document when it closes, so every section's entries end up contiguous.
    std::vector<std::uint32_t> pending_;
    std::string scratch_;
    std::string pendingComment_;
    std::uint32_t previous_ = 0;           // name of the entry before, or of the section opened
    std::vector<std::uint32_t> following_; // by name: the name that followed it last (0: none)
    std::int64_t lastEntry_ = -1; // entry key of the last keyword or section opened
    int lastEntryLine_ = 0;
};

void Reader::ReadComment() {
    // The stored text starts at the '#' and loses trailing blanks and CR. p_ is left on the
    // newline so that Run still counts the line.
    const void* nl = std::memchr(p_, '\n', static_cast<std::size_t>(end_ - p_));
    const char* e = nl ? static_cast<const char*>(nl) : end_;
    const char* t = e;
    while (t > p_ && (t[-1] == ' ' || t[-1] == '\t' || t[-1] == '\r'))
        --t;
    const std::string_view text(p_, std::size_t(t - p_));
    // A comment on the line of the last keyword or opened section becomes that entry's trailing
    // comment; any other comment joins the lines waiting for the next entry. Run sets lastEntry_
    // to -1 at each '}', so a comment after a brace waits.
    if (lastEntry_ >= 0 && lastEntryLine_ == line_) {
        d_.comments[static_cast<std::uint32_t>(lastEntry_)].after.assign(text);
    } else {
        if (!pendingComment_.empty())
            pendingComment_ += '\n';
        pendingComment_.append(text);
    }
    p_ = e;
}

// Values are read only inside ReadKeyword, so keywords.back() is the keyword whose value is
// checked. At most one NUL warning and one UTF-8 warning come from a call, since the scan stops at
// the first invalid sequence.
void Reader::CheckUtf8(const char* begin, const char* end, const char* what) {
    // No file can be named with a NUL byte, and a program given it would stop there.
    if (const void* nul = std::memchr(begin, '\0', static_cast<std::size_t>(end - begin)))
        doc_.AddWarning(PosOf(static_cast<const char*>(nul)),
                        Cat(what, " of ", ShownText(d_.names[Access::NameId(d_.keywords.back())], '\''),
                            " holds a NUL byte; kept byte for byte"));
    const auto* p = reinterpret_cast<const unsigned char*>(begin);
    const auto* e = reinterpret_cast<const unsigned char*>(end);
    // An ASCII prefix needs no decoding and is skipped byte by byte.
    while (p < e && *p < 0x80)
        ++p;
    while (p < e) {
        const std::size_t n = Utf8Length(p, e);
        if (n == 0) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", *p);
            doc_.AddWarning(PosOf(reinterpret_cast<const char*>(p)),
                            Cat(what, " of ", ShownText(d_.names[Access::NameId(d_.keywords.back())], '\''),
                                " is not valid UTF-8 (byte ", byte, "); kept byte for byte"));
            return;
        }
        p += n;
    }
}

std::string Reader::Token(const char* at) const {
    const char* e = at;
    // Scans to the next kEnd byte, the trailing NUL included, so the message shows the whole
    // malformed token.
    while (!(Cls(*e) & kEnd))
        ++e;
    return ShownText(std::string_view(at, std::size_t(e - at)), '\'');
}

// Printable ASCII is shown as the character; anything else appears in hex, e.g. 0x7F gives
// "unexpected byte 0x7F".
std::string DescribeChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u > 32 && u < 127)
        return Cat("unexpected '", c, "'");
    char buf[32];
    std::snprintf(buf, sizeof buf, "unexpected byte 0x%02X", u);
    return buf;
}

Counts Reader::CountAll() {
    // In block mode the whole file is read once for the counts and then rewound for the parse; a
    // read failure sets failed_, which Run checks.
    if (!blocks_)
        return CountMarks(p_, static_cast<std::size_t>(end_ - p_));
    Counts all;
    std::string_view block;
    std::optional<fileio::Failure> failure;
    while (blocks_->Next(block, failure)) {
        const Counts c = CountMarks(block.data(), block.size());
        all.equals += c.equals;
        all.commas += c.commas;
        all.braces += c.braces;
    }
    if (failure)
        ReadFailed(*failure);
    blocks_->Rewind();
    return all;
}

bool Reader::NextBlock() {
    if (!blocks_)
        return false;
    std::string_view block;
    std::optional<fileio::Failure> failure;
    if (!blocks_->Next(block, failure)) {
        if (failure)
            ReadFailed(*failure);
        return false;
    }
    p_ = lineStart_ = block.data();
    end_ = block.data() + block.size();
    // The byte-order mark can appear only at the start of the file, so only the first block is
    // tested for it.
    if (firstBlock_ && end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0)
        lineStart_ = p_ += 3; // byte-order mark some editors add
    firstBlock_ = false;
    return true;
}

bool Reader::Run() {
    // Block mode skips the mark in NextBlock instead, since no block is loaded yet.
    if (!blocks_ && end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0)
        lineStart_ = p_ += 3; // byte-order mark some editors add
    const Counts counts = CountAll();
    if (failed_)
        return false;
    PrefaultedTables prefaulted;
    aside_ = &prefaulted;
    prefaulted.Defer();
    d_.keywords.reserve(counts.equals);
    d_.params.reserve(counts.equals + counts.commas);
    d_.sections.reserve(counts.braces + 1);
    d_.entries.reserve(counts.equals + counts.braces);
    prefaulted.MakeAside();
    // A run of keywords starts after a section opens or closes at most: reserved whole, its
    // pages made as they are written.
    d_.ownerRuns.reserve(2 * static_cast<std::size_t>(counts.braces) + 1);
    // The root stays open for the whole parse, with its pending run starting at index 0;
    // open_.size() == 1 therefore means no section is open.
    open_.push_back({0, 0});

    for (;;) {
        const char c = *p_;
        if (c == ' ') {
            // Indentation comes in runs of four.
            while (end_ - p_ >= 8 && std::memcmp(p_, "        ", 8) == 0)
                p_ += 8;
            while (*p_ == ' ')
                ++p_;
            continue;
        }
        if (Cls(c) & kBlank) {
            ++p_;
            continue;
        }
        if (c == '\n') {
            ++line_;
            lineStart_ = ++p_;
            continue;
        }
        if (c == '#') {
            ReadComment();
            continue;
        }
        // An embedded NUL is not at end_, so it falls through to the kStart test and fails as
        // "unexpected byte 0x00".
        if (c == '\0' && p_ == end_) {
            if (NextBlock())
                continue;
            if (failed_)
                return false;
            break;
        }
        if (c == '}') {
            // With only the root open there is no section for the brace to close.
            if (open_.size() == 1)
                return Fail(p_, "unexpected '}'");
            CloseSection();
            lastEntry_ = -1;
            ++p_;
            continue;
        }
        if (!(Cls(c) & kStart))
            return Fail(p_, DescribeChar(c));
        const char* name = p_;
        const char* nameEnd = NameEnd(p_, end_);
        p_ = nameEnd;
        SkipBlanks();
        // After a name and blanks, '{' opens a section. With only the root open, anything else is
        // an error, so keywords may appear only inside sections.
        if (*p_ == '{') {
            if (!OpenSection(name, nameEnd))
                return false;
            ++p_;
        } else if (open_.size() == 1) {
            if (*p_ == '=')
                return Fail(name,
                            Cat("keyword ", ShownText({name, std::size_t(nameEnd - name)}, '\''),
                                " outside a section"));
            return Fail(p_, Cat("expected '{' after section name ",
                                ShownText({name, std::size_t(nameEnd - name)}, '\'')));
        } else if (*p_ == '=') {
            ++p_;
            if (!ReadKeyword(name, nameEnd))
                return false;
        } else {
            return Fail(p_, Cat("expected '=' after keyword ",
                                ShownText({name, std::size_t(nameEnd - name)}, '\'')));
        }
    }
    // Only the innermost unclosed section is reported, with the line where it opened.
    if (open_.size() > 1) {
        const Section& s = d_.sections[open_.back().section];
        return FailEof(Cat("missing '}' for section ", ShownText(s.Name(), '\''), " opened at line ",
                           std::to_string(s.Pos().line)));
    }
    d_.end = PosOf(end_);
    // Closing the root copies the top-level section entries, which are still pending, as the last
    // run of entries.
    CloseSection();
    prefaulted.Join();
    Trim(d_.keywords);
    Trim(d_.params);
    Trim(d_.sections);
    Trim(d_.entries);
    return true;
}

bool Reader::OpenSection(const char* name, const char* nameEnd) {
    // open_ holds the root as well, so this counts the root together with the sections already
    // open.
    if (open_.size() > kMaxDepth)
        return Fail(name,
                    Cat("sections nested deeper than ", std::to_string(kMaxDepth), " levels"));
    const auto index = static_cast<std::uint32_t>(d_.sections.size());
    Room(d_.sections);
    d_.sections.push_back(Access::MakeSection(&doc_, Intern(name, nameEnd), PosOf(name)));
    // A section's own entry goes into its parent's run, tagged with kSectionBit; keyword entries
    // are plain keyword indexes.
    pending_.push_back(kSectionBit | index);
    open_.push_back({index, static_cast<std::uint32_t>(pending_.size())});
    Attach(kSectionBit | index);
    return true;
}

void Reader::CloseSection() {
    const Open o = open_.back();
    open_.pop_back();
    Section& s = d_.sections[o.section];
    // The next name is guessed from what followed this section's name, such as the name of the
    // next sibling section.
    previous_ = Access::NameId(s);
    if (!pendingComment_.empty()) {
        d_.closingComments[o.section] = std::move(pendingComment_);
        pendingComment_.clear();
    }
    // Example: the root opens A, so pending_ is [A] and A's run starts at 1. Keywords k0 and k1
    // make it [A, k0, k1]. Closing A appends k0 and k1 to entries, records where they start and a
    // count of 2, and cuts pending_ back to [A].
    Access::FirstEntry(s) = static_cast<std::uint32_t>(d_.entries.size());
    Access::EntryCount(s) = static_cast<std::uint32_t>(pending_.size() - o.pendingStart);
    Room(d_.entries, pending_.size() - o.pendingStart);
    d_.entries.insert(d_.entries.end(), pending_.begin() + o.pendingStart, pending_.end());
    pending_.resize(o.pendingStart);
}

bool Reader::ReadKeyword(const char* name, const char* nameEnd) {
    // keywords.size() is the index the new keyword is about to get, so it serves both as its entry
    // key and its pending entry.
    Attach(static_cast<std::uint32_t>(d_.keywords.size()));
    pending_.push_back(static_cast<std::uint32_t>(d_.keywords.size()));
    Room(d_.keywords);
    const auto at = static_cast<std::uint32_t>(d_.keywords.size());
    // The keyword records the index of its first param; its values follow in params up to the next
    // keyword's first param.
    d_.keywords.push_back(Access::MakeKeyword(&doc_, Intern(name, nameEnd),
                                              static_cast<std::uint32_t>(d_.params.size()), line_));
    d_.NoteOwner(at, open_.back().section);
    d_.SetKeywordColumn(at, open_.back().section, static_cast<int>(name - lineStart_) + 1);
    lastColumn_ = static_cast<std::size_t>(name - lineStart_) + 1;
    SkipBlanks();
    // Nothing after '=' gives a keyword with no values; a trailing comma instead is an error
    // below.
    if (LineEnds(p_))
        return true;
    for (;;) {
        if (!ReadValue())
            return false;
        SkipBlanks();
        if (*p_ == ',') {
            ++p_;
            SkipBlanks();
            if (LineEnds(p_))
                return Fail(p_, "expected a value after ','");
            continue;
        }
        if (LineEnds(p_))
            return true;
        return Fail(p_, "expected ',' or end of line after a value");
    }
}

bool Reader::ReadValue() {
    // Push measures the value's column from here, so for quoted values it is the column of the
    // opening quote.
    valueStart_ = p_;
    const char c = *p_;
    if (c == '"')
        return ReadString();
    if (c == '\'')
        return ReadFileName();
    // '-' and '.' go to ReadNumber, which also reads "-inf"; plain "inf" and "nan" are words.
    if ((Cls(c) & kDigit) || c == '-' || c == '.')
        return ReadNumber();
    if (Cls(c) & kStart)
        return ReadWord();
    return Fail(p_, "expected a value");
}

bool Reader::ReadString() {
    const char* open = p_++;
    const char* q = p_;
    while (!(Cls(*q) & kStrStop))
        ++q;
    // Without escapes the value is stored straight from the text, with no copy into scratch_.
    if (*q == '"') {
        Push(Access::Text(ParamType::String, d_.text.StoreCounted({p_, std::size_t(q - p_)})));
        CheckUtf8(p_, q, "string");
        p_ = q + 1;
        return true;
    }
    // Slow path: the escape-free prefix is copied, then escapes and runs between them are
    // appended. An unescaped newline or the end of the input makes the string unterminated.
    scratch_.assign(p_, q);
    p_ = q;
    for (;;) {
        const char c = *p_;
        if (c == '"')
            break;
        if (c == '\n' || (c == '\0' && p_ == end_))
            return Fail(open, "unterminated string");
        if (c == '\\') {
            const char e = p_[1];
            switch (e) {
            case '"':
            case '\\':
                scratch_ += e;
                break;
            case 'n':
                scratch_ += '\n';
                break;
            case 't':
                scratch_ += '\t';
                break;
            case 'r':
                scratch_ += '\r';
                break;
            default:
                // A backslash just before a newline or the end of the input is reported as an
                // unterminated string, not as an unknown escape.
                if (e == '\n' || (e == '\0' && p_ + 1 == end_))
                    return Fail(open, "unterminated string");
                if (static_cast<unsigned char>(e) > 32 && static_cast<unsigned char>(e) < 127)
                    return Fail(p_, Cat("unknown escape '\\", e, "' in string"));
                return Fail(p_, "unknown escape in string");
            }
            p_ += 2;
            continue;
        }
        // The first byte is taken unconditionally: it is an embedded NUL, or an ordinary byte
        // after an escape, and testing it again as a stop byte would loop forever.
        const char* run = p_++; // an embedded NUL byte is kept as it is
        while (!(Cls(*p_) & kStrStop))
            ++p_;
        scratch_.append(run, p_);
    }
    // The check covers the raw text, escapes as written.
    CheckUtf8(open + 1, p_, "string");
    ++p_;
    Push(Access::Text(ParamType::String, d_.text.StoreCounted(scratch_)));
    return true;
}

bool Reader::ReadFileName() {
    const char* open = p_++;
    scratch_.clear();
    for (;;) {
        const char* run = p_;
        for (;;) {
            // A NUL before end_ is part of the name; the inner loop steps over it and goes on
            // scanning.
            while (!(Cls(*p_) & kFileStop))
                ++p_;
            if (*p_ != '\0' || p_ == end_)
                break;
            ++p_; // an embedded NUL byte is kept as it is
        }
        if (*p_ != '\'')
            return Fail(open, "unterminated file name");
        // Only a doubled quote continues the name: 'it''s' appends "it'", skips both quotes, then
        // reads "s" and gives it's. There are no backslash escapes in file names.
        if (p_[1] != '\'') {
            CheckUtf8(open + 1, p_, "file name");
            // With no doubled quote the name is stored straight from the text; scratch_ is used
            // only once a '' has appeared.
            if (scratch_.empty() && run == open + 1) {
                const std::string_view s(run, std::size_t(p_ - run));
                Push(Access::Text(ParamType::FileName, d_.text.StoreCounted(s)));
            } else {
                scratch_.append(run, p_);
                Push(Access::Text(ParamType::FileName, d_.text.StoreCounted(scratch_)));
            }
            ++p_;
            return true;
        }
        scratch_.append(run, p_ + 1); // '' stands for one quote
        p_ += 2;
    }
}

bool Reader::ReadWord() {
    const char* w = p_;
    while (Cls(*p_) & kName)
        ++p_;
    const std::string_view word(w, std::size_t(p_ - w));
    // Words are matched exactly and case-sensitively; any other bare word is rejected, pointing
    // the user to double quotes.
    if (word == "true")
        Push(Access::Bool(true));
    else if (word == "false")
        Push(Access::Bool(false));
    else if (word == "nan")
        Push(Access::Double(std::numeric_limits<double>::quiet_NaN()));
    else if (word == "inf")
        Push(Access::Double(std::numeric_limits<double>::infinity()));
    else
        return Fail(w, Cat("unknown value ", ShownText(word, '\''), " (text needs double quotes)"));
    return true;
}

bool Reader::ReadNumber() {
    const char* start = p_;
    const char* q = p_;
    const bool neg = *q == '-';
    if (neg) {
        ++q;
        // "-inf" is taken only when a value-ending byte follows, so "-info" goes on to fail as an
        // invalid number.
        if (q[0] == 'i' && q[1] == 'n' && q[2] == 'f' && (Cls(q[3]) & kEnd)) {
            Push(Access::Double(-std::numeric_limits<double>::infinity()));
            p_ = q + 3;
            return true;
        }
    }
    // 19 digits always fit: 10^19 - 1 is below 2^64. Leading zeros are skipped and do not count as
    // significant.
    std::uint64_t m = 0; // up to 19 significant digits
    int sig = 0;
    std::int64_t exp10 = 0;
    int digits = 0;
    bool truncated = false;
    bool real = false;
    while (*q == '0') {
        ++q;
        ++digits;
    }
    while (Cls(*q) & kDigit) {
        if (sig < 19) {
            m = m * 10 + unsigned(*q - '0');
            ++sig;
        } else {
            // Integer digits past the 19th scale by ten each; truncated records that a nonzero
            // digit was dropped.
            ++exp10;
            truncated |= *q != '0';
        }
        ++q;
        ++digits;
    }
    if (*q == '.') {
        real = true;
        ++q;
        // Zeros right after the point, before any significant digit, only move the exponent.
        // "0.0025" gives exp10 -2 after the zeros, then m = 25 with exp10 -4, i.e. 25e-4.
        if (sig == 0) {
            while (*q == '0') {
                ++q;
                --exp10;
                ++digits;
            }
        }
        while (Cls(*q) & kDigit) {
            if (sig < 19) {
                m = m * 10 + unsigned(*q - '0');
                ++sig;
                --exp10;
            } else {
                truncated |= *q != '0';
            }
            ++q;
            ++digits;
        }
    }
    if (digits == 0)
        return Fail(start, Cat("invalid number ", Token(start)));
    if (*q == 'e' || *q == 'E') {
        real = true;
        ++q;
        const bool eneg = *q == '-';
        if (*q == '+' || *q == '-')
            ++q;
        if (!(Cls(*q) & kDigit))
            return Fail(start, Cat("invalid number ", Token(start)));
        int e = 0;
        while (Cls(*q) & kDigit) {
            // Growth stops once e reaches 100000, which keeps it from overflowing int while still
            // leaving the value far outside a double's range.
            if (e < 100000)
                e = e * 10 + (*q - '0');
            ++q;
        }
        exp10 += eneg ? -e : e;
    }
    if (!(Cls(*q) & kEnd))
        return Fail(start, Cat("invalid number ", Token(start)));
    p_ = q;

    if (!real) {
        // A plain integer with more than 19 significant digits has exp10 > 0 and is out of range.
        // A negative one may reach 2^63: for -9223372036854775808, 0 - m wraps to 2^63, which
        // converts to INT64_MIN.
        if (exp10 > 0 || m > std::uint64_t(INT64_MAX) + (neg ? 1 : 0))
            return Fail(start, Cat("integer ", ShownText({start, std::size_t(q - start)}),
                                   " is out of range"));
        Push(Access::Int(neg ? static_cast<std::int64_t>(0 - m) : static_cast<std::int64_t>(m)));
        return true;
    }
    double d;
    if (m == 0) {
        // Zero keeps its sign for reals, so "-0.0" gives -0.0; the integer "-0" gives plain 0.
        d = neg ? -0.0 : 0.0;
    } else if (!truncated && m <= (std::uint64_t(1) << 53) && exp10 >= -22 && exp10 <= 22) {
        // Both operands exact, so the one rounding is the correct one.
        d = static_cast<double>(m);
        // m up to 2^53 and 10^22 are both exact doubles, so one multiply or divide gives the
        // nearest double: "12.5" is m = 125, exp10 = -1, giving 125 / 10.
        d = exp10 < 0 ? d / kPow10[-exp10] : d * kPow10[exp10];
        if (neg)
            d = -d;
    } else {
        // Other reals go to from_chars over the whole token, sign included; an out-of-range result
        // is reported as its own error.
        const auto r = std::from_chars(start, q, d);
        if (r.ec == std::errc::result_out_of_range)
            return Fail(start, Cat("number ", ShownText({start, std::size_t(q - start)}),
                                   " is out of range"));
        if (r.ec != std::errc() || r.ptr != q)
            return Fail(start, Cat("invalid number ", Token(start)));
    }
    Param p = Access::Double(d);
    // For a double that MayMisroundAsFloat flags, a float computed from the text by FloatOfText is
    // stored with the param as well.
    if (MayMisroundAsFloat(d))
        Access::SetFloat(p, d_.text, FloatOfText(start, q, d));
    Push(p);
    return true;
}

} // namespace

namespace {

ParseResult Parse(Reader& reader, std::unique_ptr<Document> doc) {
    ParseResult result;
    if (!reader.Run()) {
        result.error = std::move(reader.error);
        // beforeFirstSection is set only for a syntax error found before any section was opened,
        // not for a read failure. The Document is discarded whenever Run fails.
        result.beforeFirstSection = !reader.ReadError() && !reader.OpenedASection();
        return result;
    }
    result.document = std::move(doc);
    return result;
}

} // namespace

ParseResult ParseText(const std::string& text, std::string fileName) {
    auto doc = std::make_unique<Document>();
    doc->SetFileName(std::move(fileName));
    // Positions hold int columns and offsets, so text of INT_MAX bytes or more is refused before
    // parsing.
    if (text.size() >= std::size_t(INT_MAX)) {
        ParseResult result;
        result.error = Diagnostic{doc->FileName(), {1, 1}, "file too large"};
        return result;
    }
    doc->impl().sourceBytes = text.size();
    Reader reader(text, *doc);
    return Parse(reader, std::move(doc));
}

ParseResult ParseFile(const std::string& path, std::size_t blockBytes) {
    fileio::LineBlocks blocks(blockBytes);
    // A file that cannot be opened is reported at position {0, 0}, as read failures during the
    // parse are.
    if (auto failure = blocks.Open(path, fileio::kSetupFiles)) {
        ParseResult r;
        r.error = Diagnostic{path, {0, 0}, "cannot read '" + path + "': " + failure->SystemText()};
        return r;
    }
    auto doc = std::make_unique<Document>();
    doc->SetFileName(path);
    doc->impl().sourceBytes = static_cast<std::size_t>(blocks.Size());
    Reader reader(blocks, path, *doc);
    ParseResult r = Parse(reader, std::move(doc));
    // The identity of the file as read is returned with both a successful and a failed parse.
    r.identity = blocks.Identity();
    return r;
}

ParseResult ParseFile(const std::string& path) {
    // Blocks of 256 << 10 = 262144 bytes.
    return ParseFile(path, std::size_t(256) << 10);
}

} // namespace paramfile
