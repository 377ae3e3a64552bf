/*
 * Reads and writes the program's text data files, point files and CSV files, and parses and
 * formats the dates they use. A data file is a kind line, a header of keywords, a "values" line,
 * then numbers. Source hands out characters of a string, or of a file read in blocks, and tracks
 * line and column. HeaderParser splits lines into tokens and checks keywords into a Header, and
 * ParseValuesFrom goes on reading the same Source to pick requested values from the stream.
 * Writing goes the other way: FormatInto renders text in pieces through a flush callback, and
 * WriteChecked compares the count with what the header announces.
 */
#include "DataFile.h"

#include "fileio/ShownText.h"

#include "fem/UnitUtil.h"
#include "fileio/GuardedFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

namespace datafile {

namespace {

// ASCII comparison without case; the bytes go through unsigned char so tolower never sees a
// negative value.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Escapes '"', '\\' and newline in the forms the tokenizer reads back. A tab stays literal, since
// a quoted text may hold one as it is.
std::string Quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + '"';
}

// to_chars gives the shortest text that reads back to the same double. nan and inf are spelled the
// way from_chars parses them.
std::string FormatNumber(double v) {
    if (std::isnan(v))
        return "nan";
    if (std::isinf(v))
        return v > 0 ? "inf" : "-inf";
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Characters from a buffer or a file, with the line and column of the next one. Files are
// read in blocks, so that the header of a large file costs one block; limit (when >= 0)
// stops a file's reading there, at the size its guard checked.
class Source {
public:
    // Text mode: m_data points into the caller's text, which must outlive the Source; Refill never
    // replaces it, as m_file stays null.
    explicit Source(std::string_view text) : m_data(text.data()), m_end(text.size()) {}
    // File mode starts with an empty window, so the first Get or Peek reads the first block. A
    // limit of -1 means the file is read to its end.
    explicit Source(fileio::InFile& file, std::int64_t limit = -1)
        : m_file(&file), m_block(1 << 16), m_left(limit) {}

    int Get() {
        if (m_pos == m_end && !Refill())
            return EOF;
        const char c = m_data[m_pos++];
        ++m_consumed;
        // Places stop at the largest int rather than wrap on a file of billions of lines.
        if (c == '\n') {
            // Adding the bool increments only below INT_MAX, so the line number stops there
            // instead of overflowing.
            m_line += m_line < INT_MAX;
            m_column = 1;
        } else {
            m_column += m_column < INT_MAX;
        }
        return static_cast<unsigned char>(c);
    }
    int Peek() {
        if (m_pos == m_end && !Refill())
            return EOF;
        return static_cast<unsigned char>(m_data[m_pos]);
    }
    // The rest of the line into line, without its '\n'; a NUL byte ends it early, kept as its
    // last character. False at the end of the input, nothing read.
    bool ReadLine(std::string& line) {
        line.clear();
        // Peeking first makes a newline at the very end yield no extra empty line: "a\n" gives one
        // line, and the next call returns false.
        if (Peek() == EOF)
            return false;
        for (;;) {
            // A line that crosses a block boundary is appended one block's part at a time, and the
            // loop goes on until a newline, a NUL or the end.
            if (m_pos == m_end && !Refill())
                return true;
            const char* begin = m_data + m_pos;
            const std::size_t n = m_end - m_pos;
            const char* newline = static_cast<const char*>(std::memchr(begin, '\n', n));
            std::size_t take = newline ? static_cast<std::size_t>(newline - begin) : n;
            // The NUL search stops at the newline, so only a NUL within this line cuts it.
            const char* nul = static_cast<const char*>(std::memchr(begin, '\0', take));
            if (nul)
                take = static_cast<std::size_t>(nul - begin) + 1;
            line.append(begin, take);
            m_pos += take;
            m_consumed += take;
            // The column grows by take, clamped so that it never passes INT_MAX.
            m_column += static_cast<int>(std::min<std::size_t>(take, INT_MAX - m_column));
            if (nul)
                return true;
            if (newline) {
                // The newline is consumed and counted, but is not put into line.
                ++m_pos;
                ++m_consumed;
                m_line += m_line < INT_MAX;
                m_column = 1;
                return true;
            }
        }
    }
    int Line() const { return m_line; }
    int Column() const { return m_column; }
    std::size_t Consumed() const { return m_consumed; }
    bool ReadFailed() const { return m_failed; }

private:
    bool Refill() {
        // m_left is 0 once a limit is used up, and -1 when there is no limit. Text mode has no
        // file, so its end is final.
        if (!m_file || m_left == 0)
            return false;
        std::size_t want = m_block.size();
        // Example: a limit of 100000 with 64 KiB blocks reads 65536 bytes, then 34464, then stops,
        // even if the file has grown meanwhile.
        if (m_left > 0)
            want = static_cast<std::size_t>(
                std::min<std::int64_t>(m_left, static_cast<std::int64_t>(want)));
        const std::ptrdiff_t n = m_file->Read(m_block.data(), want);
        if (n <= 0) {
            // A read of 0 is a plain end; only a negative result marks the source as failed, which
            // callers report as a file that cannot be read to its end.
            m_failed = n < 0;
            return false;
        }
        if (m_left > 0)
            m_left -= n;
        m_data = m_block.data();
        m_pos = 0;
        m_end = static_cast<std::size_t>(n);
        return true;
    }

    fileio::InFile* m_file = nullptr;
    std::vector<char> m_block;
    // The bytes still allowed by the limit, or -1 for none.
    std::int64_t m_left = -1;
    const char* m_data = nullptr;
    std::size_t m_pos = 0, m_end = 0;
    // Bytes handed out so far through Get and ReadLine; the header parser bounds the whole header
    // with it.
    std::size_t m_consumed = 0;
    int m_line = 1, m_column = 1;
    bool m_failed = false;
};

// Where a reader meets a NUL byte it stops: no text file holds one, and zeros are what a file
// cut short and then filled (by a crash, or a copy that sets the size first) holds.
const char* const kNulInValues = "a NUL byte (0x00) in the values";
const char* const kNulInComment = "a NUL byte (0x00) in a comment";

// A value longer than this is no number; its first kTokenHead bytes are kept to show it.
constexpr std::int64_t kMaxNumberLength = 64;
constexpr std::size_t kTokenHead = 256;

// A header word. column is the 1-based byte position where it starts, or where its opening quote
// is. quoted marks text given in quotes, which is never taken as a keyword or a number.
struct Token {
    std::string text;
    int column = 0;
    bool quoted = false;
};

// Reads a header line by line from a Source, up to and including its "values" line, into a Header,
// stopping at the first error. It keeps references to the source and the name, so both must
// outlive it. Run is meant to be called once.
class HeaderParser {
public:
    HeaderParser(Source& src, const std::string& name) : m_src(src), m_name(name) {}

    HeaderResult Run();

private:
    Error Fail(int line, int column, std::string message) const {
        return Error{m_name, line, column, std::move(message)};
    }
    // One line into tokens; false at the end of the input (nothing read).
    bool NextLine(std::vector<Token>& tokens, std::optional<Error>& error);
    std::optional<Error> Tokenize(std::string_view line, std::vector<Token>& tokens) const;
    std::optional<Error> Keyword(const std::vector<Token>& t);
    std::optional<Error> Finish();

    std::optional<Error> Int(const Token& t, std::int64_t lo, std::int64_t hi, std::int64_t& out,
                             const char* what) const;
    std::optional<Error> Real(const Token& t, double& out, const char* what) const;
    std::optional<Error> Count(const std::vector<Token>& t, std::size_t n, const char* usage) const;

    Source& m_src;
    const std::string& m_name;
    Header m_h;
    // Line number of the header line being parsed, used in every error it reports.
    int m_line = 0;
    bool m_haveKind = false;
    bool m_sawValues = false;
    // First line of each keyword that may appear once.
    std::vector<std::pair<std::string, int>> m_seen;
    // -1 until an "items" line is seen. Until then, item lines are only bounded by kMaxItems.
    std::int64_t m_declaredItems = -1;
    int m_itemsLine = 0;
};

// Reads one physical line byte by byte and tokenizes it. An error still returns true, so that Run
// stops and reports it instead of treating the line as the end of the input.
bool HeaderParser::NextLine(std::vector<Token>& tokens, std::optional<Error>& error) {
    tokens.clear();
    if (m_src.Peek() == EOF)
        return false;
    m_line = m_src.Line();
    std::string line;
    bool nulInComment = false;
    for (int c = m_src.Get(); c != EOF && c != '\n'; c = m_src.Get()) {
        // The length is checked before appending, so a line is never held past kMaxHeaderLine
        // bytes. The error's column is that of the first byte too many.
        if (line.size() >= kMaxHeaderLine) {
            error = Fail(m_line, static_cast<int>(line.size()) + 1,
                         "a header line is longer than " + std::to_string(kMaxHeaderLine) +
                             " characters");
            return true;
        }
        line += static_cast<char>(c);
        // Only a comment may hold a NUL byte: anywhere else the line is refused there, not
        // a whole header line of zeros later.
        if (c == '\0' && !nulInComment) {
            // At the first NUL, the text so far, with the NUL, is tokenized. If a '#' came
            // earlier, Tokenize stops there and the NUL lies in a comment, so the line goes on.
            // Otherwise the NUL is reported at its own column, before the rest of a possibly
            // zero-filled line is read.
            if ((error = Tokenize(line, tokens)))
                return true;
            // The tokens are dropped because the whole line is tokenized again when it ends.
            tokens.clear();
            nulInComment = true;
        }
    }
    // Consumed counts every byte since the start of the input, so this bounds the whole header,
    // checked at the end of each line.
    if (m_src.Consumed() > kMaxHeaderBytes) {
        error = Fail(m_line, 1,
                     "the header is longer than " + std::to_string(kMaxHeaderBytes >> 20) +
                         " MiB without a \"values\" line");
        return true;
    }
    // A CRLF line ending loses its CR, so that the CR does not stick to the last token.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    error = Tokenize(line, tokens);
    return true;
}

// Splits a line at blanks. Outside quotes, '#' starts a comment, even right after a word: "steps
// 5#x" gives "steps" and "5". Quoted text takes the escapes \", \\, \n and \t, and may hold blanks
// and '#'.
std::optional<Error> HeaderParser::Tokenize(std::string_view line,
                                            std::vector<Token>& tokens) const {
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        if (c == '#')
            break;
        Token t;
        t.column = static_cast<int>(i) + 1;
        // A NUL byte would cut a name short wherever it is passed on as C text.
        auto nul = [&](std::size_t at) {
            return Fail(m_line, static_cast<int>(at) + 1, "a NUL byte (0x00) in a text");
        };
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\0')
                    return nul(i - 1);
                // A backslash as the line's last byte fails this test and is kept as a plain byte;
                // the quote then never closes, and that is the error reported.
                if (d == '\\' && i < line.size()) {
                    d = line[i++];
                    switch (d) {
                    case '"':
                    case '\\': break;
                    case 'n': d = '\n'; break;
                    case 't': d = '\t'; break;
                    default: {
                        const auto u = static_cast<unsigned char>(d);
                        char shown[8];
                        // A printable escape is shown as backslash and character, anything else as
                        // \x and two hex digits.
                        std::snprintf(shown, sizeof shown, u > 32 && u < 127 ? "\\%c" : "\\x%02X", u);
                        // i has moved past both bytes, so i - 1 is the 1-based column of the
                        // backslash.
                        return Fail(m_line, static_cast<int>(i) - 1,
                                    std::string("unknown escape \"") + shown +
                                        "\" in a quoted text (\\\", \\\\, \\n and \\t are known)");
                    }
                    }
                }
                t.text += d;
            }
            if (!closed)
                return Fail(m_line, t.column, "a quoted text is not closed");
        } else {
            // An unquoted token ends at a blank or at '#'.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '#') {
                if (line[i] == '\0')
                    return nul(i);
                t.text += line[i++];
            }
        }
        tokens.push_back(std::move(t));
    }
    return std::nullopt;
}

// from_chars takes no '+' and no blanks, so "+5" and "5 " are refused as not whole.
// result_out_of_range still moves ptr past all the digits, so such a token reaches the range
// message instead.
std::optional<Error> HeaderParser::Int(const Token& t, std::int64_t lo, std::int64_t hi,
                                       std::int64_t& out, const char* what) const {
    std::int64_t v = 0;
    const char* b = t.text.data();
    const char* e = b + t.text.size();
    const auto r = std::from_chars(b, e, v);
    // A quoted number is refused even when its digits parse, so "5" in quotes is no count.
    if (t.quoted || r.ec == std::errc::invalid_argument || r.ptr != e)
        return Fail(m_line, t.column,
                    std::string(what) + " must be a whole number, not " + ShowText(t.text));
    if (r.ec == std::errc::result_out_of_range || v < lo || v > hi)
        return Fail(m_line, t.column,
                    std::string(what) + " must lie between " + std::to_string(lo) + " and " +
                        std::to_string(hi) + ", not " + ShowText(t.text));
    out = v;
    return std::nullopt;
}

std::optional<Error> HeaderParser::Real(const Token& t, double& out, const char* what) const {
    double v = 0;
    // A leading '+' is dropped because from_chars refuses it. from_chars does accept "inf" and
    // "nan"; isfinite refuses those, and an out-of-range ec refuses "1e999".
    std::string_view s = t.text;
    if (!s.empty() && s[0] == '+')
        s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (t.quoted || s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() ||
        !std::isfinite(v))
        return Fail(m_line, t.column,
                    std::string(what) + " must be a finite number, not " + ShowText(t.text));
    out = v;
    return std::nullopt;
}

// Returns nothing when the token count is right, else points at the first extra token or just past
// the last one. t must hold at least one token; Keyword is only called with a non-empty line.
std::optional<Error> HeaderParser::Count(const std::vector<Token>& t, std::size_t n,
                                         const char* usage) const {
    if (t.size() == n)
        return std::nullopt;
    // Example: "step" alone at column 1 is short, so the column is 1 + 4 = 5, right after the
    // word.
    const int column = t.size() > n ? t[n].column : t.back().column +
                                                        static_cast<int>(t.back().text.size());
    return Fail(m_line, column, std::string("expected \"") + usage + "\"");
}

// Checks one keyword line against the kind named on the first line and stores its values in m_h.
// The first failing check is returned, and the line's values are kept only when all its checks
// pass.
std::optional<Error> HeaderParser::Keyword(const std::vector<Token>& t) {
    const std::string& kw = t[0].text;
    const Kind kind = m_h.kind;
    // Keywords that may appear once are looked up in m_seen and added at their first line. The
    // scan is linear, which suits the few keywords a header has.
    auto once = [&]() -> std::optional<Error> {
        for (const auto& [name, line] : m_seen)
            if (name == kw)
                return Fail(m_line, t[0].column,
                            "\"" + kw + "\" is given twice (first on line " +
                                std::to_string(line) + ")");
        m_seen.emplace_back(kw, m_line);
        return std::nullopt;
    };
    auto onlyFor = [&](Kind k) -> std::optional<Error> {
        if (kind == k)
            return std::nullopt;
        return Fail(m_line, t[0].column,
                    "\"" + kw + "\" belongs to a " + KindName(k) + " file, not to a " +
                        KindName(kind) + " file");
    };
    std::optional<Error> e;
    if (kw == "title") {
        // once runs before Count, so a repeated keyword is reported as repeated even when its
        // second line is also malformed.
        if ((e = once()) || (e = Count(t, 2, "title \"TEXT\"")))
            return e;
        m_h.title = t[1].text;
    } else if (kw == "start") {
        if ((e = once()))
            return e;
        // Blanks split tokens, so the date and the time arrive as two tokens, or as one when
        // quoted or joined by 'T'; they are joined with a blank before parsing.
        if (t.size() < 2 || t.size() > 3)
            return Count(t, 2, "start yyyy-MM-dd HH:mm:ss");
        std::string text = t[1].text;
        if (t.size() == 3)
            text += " " + t[2].text;
        const auto s = ParseDateTime(text);
        if (!s)
            return Fail(m_line, t[1].column,
                        "the start must be a date and time (yyyy-MM-dd HH:mm:ss), not " +
                            ShowText(text));
        m_h.time.start = *s;
    } else if (kw == "step") {
        if ((e = once()) || (e = Count(t, 2, "step SECONDS")) ||
            (e = Real(t[1], m_h.time.step, "the time step")))
            return e;
        // Real has already refused NaN, so this test refuses exactly 0 and negative steps.
        if (!(m_h.time.step > 0))
            return Fail(m_line, t[1].column, "the time step must be more than 0 seconds");
    } else if (kw == "steps") {
        if ((e = once()) || (e = Count(t, 2, "steps N")) ||
            (e = Int(t[1], 1, kMaxSteps, m_h.time.steps, "the number of time steps")))
            return e;
    } else if (kw == "items") {
        if ((e = once()) || (e = Count(t, 2, "items N")) ||
            (e = Int(t[1], 1, kMaxItems, m_declaredItems, "the number of items")))
            return e;
        m_itemsLine = m_line;
        // Item lines may come before "items", so the count already read is checked here. The last
        // check, in Finish, needs the two to be equal.
        if (static_cast<std::int64_t>(m_h.items.size()) > m_declaredItems)
            return Fail(m_line, t[1].column,
                        "\"items\" says " + t[1].text + " but " +
                            std::to_string(m_h.items.size()) + " item lines come before it");
    } else if (kw == "item") {
        if (t.size() < 3 || t.size() > 4)
            return Count(t, 3, "item NAME UNITTYPE [UNIT]");
        // An item line beyond the announced count is refused at once, naming the "items" line.
        if (m_declaredItems >= 0 && static_cast<std::int64_t>(m_h.items.size()) >= m_declaredItems)
            return Fail(m_line, t[0].column,
                        "more item lines than \"items\" on line " + std::to_string(m_itemsLine) +
                            " announces (" + std::to_string(m_declaredItems) + ")");
        if (m_h.items.size() >= static_cast<std::size_t>(kMaxItems))
            return Fail(m_line, t[0].column,
                        "more than " + std::to_string(kMaxItems) + " items");
        Item item;
        item.name = t[1].text;
        if (item.name.empty())
            return Fail(m_line, t[1].column, "an item needs a name");
        const QuantityInfo* q = nullptr;
        long code = 0;
        const auto r = std::from_chars(t[2].text.data(), t[2].text.data() + t[2].text.size(), code);
        // An unquoted whole number is a quantity code. Anything else, including a quoted number,
        // is matched against the quantity names without case.
        if (!t[2].quoted && r.ec == std::errc() && r.ptr == t[2].text.data() + t[2].text.size()) {
            q = CUnitUtil::FindQuantity(code);
        } else {
            for (const QuantityInfo& info : CUnitUtil::Quantities())
                if (EqualsNoCase(info.name, t[2].text))
                    q = &info;
        }
        if (!q)
            return Fail(m_line, t[2].column,
                        "unknown unit type " + ShowText(t[2].text) + " (see docs/data-files.md)");
        item.unitType = q->code;
        // With no unit given, the quantity's first unit is used.
        item.unit = q->units.front().name;
        if (t.size() == 4) {
            const auto u = std::find_if(q->units.begin(), q->units.end(), [&](const UnitInfo& ui) {
                // Unit names, unlike quantity names, must match exactly, case included.
                return t[3].text == ui.name;
            });
            if (u == q->units.end()) {
                std::string known;
                for (const UnitInfo& ui : q->units)
                    known += (known.empty() ? "" : ", ") + std::string(ui.name);
                return Fail(m_line, t[3].column,
                            ShowText(t[3].text) + " is not a unit of " + q->name + " (" + known +
                                ")");
            }
            item.unit = u->name;
        }
        m_h.items.push_back(std::move(item));
    } else if (kw == "points") {
        if ((e = onlyFor(Kind::LineSeries)) || (e = once()) || (e = Count(t, 2, "points N")) ||
            (e = Int(t[1], 1, kMaxValuesPerStep, m_h.points, "the number of points")))
            return e;
    } else if (kw == "grid") {
        if ((e = onlyFor(Kind::Grid)) || (e = once()) || (e = Count(t, 3, "grid COLUMNS ROWS")) ||
            (e = Int(t[1], 1, kMaxValuesPerStep, m_h.columns, "the number of columns")) ||
            (e = Int(t[2], 1, kMaxValuesPerStep, m_h.rows, "the number of rows")))
            return e;
        // Compares without multiplying, so columns * rows cannot overflow. rows is at least 1
        // after Int, so the division is defined.
        if (m_h.columns > kMaxValuesPerStep / m_h.rows)
            return Fail(m_line, t[2].column,
                        "the grid has more than " + std::to_string(kMaxValuesPerStep) + " cells");
    } else if (kw == "origin") {
        if ((e = onlyFor(Kind::Grid)) || (e = once()) || (e = Count(t, 3, "origin X Y")) ||
            (e = Real(t[1], m_h.x0, "x")) || (e = Real(t[2], m_h.y0, "y")))
            return e;
    } else if (kw == "cell_size") {
        if ((e = onlyFor(Kind::Grid)) || (e = once()) || (e = Count(t, 3, "cell_size DX DY")) ||
            (e = Real(t[1], m_h.dx, "the cell width")) || (e = Real(t[2], m_h.dy, "the cell height")))
            return e;
        if (!(m_h.dx > 0) || !(m_h.dy > 0))
            return Fail(m_line, t[1].column, "the cell size must be more than 0");
    } else if (kw == "nodes" || kw == "elements") {
        if ((e = onlyFor(Kind::MeshData)))
            return e;
        // "nodes" and "elements" share one slot: giving either twice, or both, is refused, naming
        // the first line.
        for (const auto& [name, line] : m_seen)
            if (name == "nodes" || name == "elements")
                return Fail(m_line, t[0].column,
                            "\"" + kw + "\" after \"" + name + "\" on line " + std::to_string(line) +
                                ": the values lie either on the nodes or on the elements");
        m_seen.emplace_back(kw, m_line);
        if ((e = Count(t, 2, kw == "nodes" ? "nodes N" : "elements N")) ||
            (e = Int(t[1], 1, kMaxValuesPerStep, m_h.count,
                     kw == "nodes" ? "the number of nodes" : "the number of elements")))
            return e;
        m_h.location = kw == "nodes" ? MeshLocation::Nodes : MeshLocation::Elements;
    } else {
        return Fail(m_line, t[0].column, "unknown keyword " + ShowText(kw));
    }
    return std::nullopt;
}

// Runs at the "values" line and checks what no single keyword line can: the required keywords, the
// item count against "items", the layout the kind needs, and bounds on the total values and on the
// time axis.
std::optional<Error> HeaderParser::Finish() {
    auto missing = [&](const char* what) {
        return Fail(m_line, 1, std::string("the header has no \"") + what + "\" line");
    };
    for (const char* kw : {"start", "step", "steps", "items"})
        if (std::none_of(m_seen.begin(), m_seen.end(), [&](const auto& s) { return s.first == kw; }))
            return missing(kw);
    if (static_cast<std::int64_t>(m_h.items.size()) != m_declaredItems)
        return Fail(m_line, 1,
                    "\"items\" on line " + std::to_string(m_itemsLine) + " announces " +
                        std::to_string(m_declaredItems) + " items but " +
                        std::to_string(m_h.items.size()) + " item lines follow");
    switch (m_h.kind) {
    case Kind::LineSeries:
        // Int requires at least 1, so a 0 here means the keyword was never given.
        if (m_h.points == 0)
            return missing("points");
        break;
    case Kind::Grid:
        if (m_h.columns == 0)
            return missing("grid");
        break;
    case Kind::MeshData:
        if (m_h.count == 0)
            return Fail(m_line, 1, "the header has neither a \"nodes\" nor an \"elements\" line");
        break;
    default:
        break;
    }
    const double total = static_cast<double>(m_h.time.steps) * static_cast<double>(m_h.items.size()) *
                         static_cast<double>(m_h.ValuesPerStep());
    // The product is taken in double so it cannot overflow. 9e18 lies below the int64 maximum, so
    // ParseValuesFrom can form the same product in int64.
    if (total > 9e18)
        return Fail(m_line, 1, "the header announces more values than a file can hold");
    const double end = m_h.time.End();
    // Written as !(end < 1e15) so that a NaN end is refused too.
    if (!(end < 1e15))
        return Fail(m_line, 1, "the time axis ends beyond any date");
    // Values start on the line after "values".
    m_h.valuesLine = m_line + 1;
    return std::nullopt;
}

// The first line with tokens must name the kind and version 1. Further lines are keywords until an
// unquoted "values" stands alone, and then Finish checks the whole before the Header is returned.
// Blank and comment lines are skipped.
HeaderResult HeaderParser::Run() {
    std::vector<Token> t;
    std::optional<Error> error;
    auto fail = [](Error e) {
        HeaderResult r;
        r.error = std::move(e);
        return r;
    };
    while (NextLine(t, error)) {
        if (error)
            return fail(*error);
        if (t.empty())
            continue;
        if (!m_haveKind) {
            const auto kind = KindFromWord(t[0].text);
            // A quoted kind is refused, so a quoted word is never taken for the kind.
            if (!kind || t[0].quoted)
                return fail(Fail(m_line, t[0].column,
                                 "not a data file: the first line must name the kind "
                                 "(qrd0, qrd1, qrd2, qrdu) and the version, as in \"qrd0 1\""));
            std::int64_t version = 0;
            if ((error = Count(t, 2, "KIND 1")) ||
                (error = Int(t[1], 1, 1, version, "the format version")))
                return fail(*error);
            m_h.kind = *kind;
            m_h.kindWord = t[0].text;
            m_haveKind = true;
            const auto byName = KindFromExtension(m_name);
            // A name with no known extension passes; only a known extension of another kind is
            // refused. The names given to ParseHeader are checked the same way.
            if (byName && *byName != *kind)
                return fail(Fail(m_line, t[0].column,
                                 std::string("the file declares a ") + KindName(*kind) + " (" +
                                     t[0].text + ") but its name ends in the extension of a " +
                                     KindName(*byName)));
            continue;
        }
        // A quoted "values" falls through to the check below and is refused as a line with no
        // keyword.
        if (t[0].text == "values" && !t[0].quoted) {
            if (t.size() > 1)
                return fail(Fail(m_line, t[1].column, "\"values\" stands alone on its line"));
            m_sawValues = true;
            if ((error = Finish()))
                return fail(*error);
            HeaderResult r;
            r.header = std::move(m_h);
            return r;
        }
        if (t[0].quoted)
            return fail(Fail(m_line, t[0].column, "a header line starts with a keyword"));
        if ((error = Keyword(t)))
            return fail(*error);
    }
    // The input ended before "values". A failed read, an input that never named its kind (blank or
    // all comments), and a cut-short header are told apart.
    if (m_src.ReadFailed())
        return fail(Fail(m_src.Line(), m_src.Column(), "the file cannot be read to its end"));
    if (!m_haveKind)
        return fail(Fail(m_src.Line(), m_src.Column(), "the file is empty"));
    return fail(Fail(m_src.Line(), m_src.Column(),
                     "the header ends without a \"values\" line (the file is cut short)"));
}

// Data files and point files are opened alike; the messages keep the words the selector
// and the command line have always shown.
std::optional<Error> OpenFile(fileio::InFile& file, const std::string& path,
                              const fileio::FileKind& kind = fileio::kDataFiles) {
    const std::optional<fileio::Failure> failure = file.Open(path, kind);
    if (!failure)
        return std::nullopt;
    if (failure->err == ENOENT)
        return Error{path, 0, 0, "the file does not exist"};
    if (failure->err == EISDIR)
        return Error{path, 0, 0, "this is a folder, not a data file"};
    if (!failure->reason.empty())
        return Error{path, 0, 0, "the file " + failure->reason};
    return Error{path, 0, 0, std::string("the file cannot be read: ") + std::strerror(failure->err)};
}

// Parses the header, then reads the numbers on the same Source in file order. The point index runs
// fastest, then the item, then the time step. It keeps what req asks for: rows of requested items
// at one point, one item's field at one step, or every value. With req.check, the count must match
// the header exactly.
ValuesResult ParseValuesFrom(Source& src, const std::string& name, const ValuesRequest& req,
                             Header* out) {
    ValuesResult r;
    HeaderResult hr = HeaderParser(src, name).Run();
    if (hr.error) {
        r.error = std::move(hr.error);
        return r;
    }
    const Header& h = *hr.header;
    const std::int64_t perStep = h.ValuesPerStep();
    const std::int64_t items = static_cast<std::int64_t>(h.items.size());
    // This fits in int64 because Finish refused any total above 9e18.
    const std::int64_t total = h.time.steps * items * perStep;
    // Which item's slot each item fills in a row (-1: not wanted).
    std::vector<int> slot(h.items.size(), -1);
    for (std::size_t k = 0; k < req.items.size(); ++k)
        if (req.items[k] >= 0 && req.items[k] < items)
            slot[static_cast<std::size_t>(req.items[k])] = static_cast<int>(k);
    const std::int64_t stepsWanted = std::min(req.maxSteps, h.time.steps);
    if (!req.items.empty() && stepsWanted > 0)
        r.rows.reserve(static_cast<std::size_t>(std::min<std::int64_t>(stepsWanted, 1 << 20)));
    bool first = true;
    std::int64_t step = 0, item = 0, point = 0;
    std::string token;
    // Values may be separated by blanks, line breaks, commas or semicolons, and CR is taken as a
    // blank.
    auto separator = [](int c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ';';
    };
    for (;;) {
        int c = src.Peek();
        if (c == EOF)
            break;
        if (separator(c)) {
            src.Get();
            continue;
        }
        // A comment runs to the end of its line; a NUL inside it is reported at its position.
        if (c == '#') {
            while ((c = src.Peek()) != EOF && c != '\n') {
                if (c == '\0') {
                    r.error = Error{name, src.Line(), src.Column(), kNulInComment};
                    return r;
                }
                src.Get();
            }
            continue;
        }
        const int line = src.Line();
        const int column = src.Column();
        // Tested before the token is read, so the error points at the start of the first value too
        // many.
        if (r.valuesRead >= total) {
            r.error = Error{name, line, column,
                            "more values than the header announces (" + std::to_string(total) +
                                ")"};
            return r;
        }
        // Only the token's beginning is kept: enough for any number, and to show one that is not.
        token.clear();
        // bytes measures the length against kMaxNumberLength. characters counts the bytes that are
        // not UTF-8 continuation bytes (10xxxxxx), for ShowText, since token keeps only the head.
        std::int64_t bytes = 0, characters = 0;
        while ((c = src.Peek()) != EOF && !separator(c) && c != '#') {
            if (c == '\0') {
                r.error = Error{name, src.Line(), src.Column(), kNulInValues};
                return r;
            }
            if (token.size() < kTokenHead)
                token += static_cast<char>(c);
            ++bytes;
            characters += (c & 0xC0) != 0x80;
            src.Get();
        }
        const bool tooLong = bytes > kMaxNumberLength;
        std::string_view s = token;
        if (!s.empty() && s[0] == '+')
            s.remove_prefix(1);
        double v = 0;
        const auto fc = std::from_chars(s.data(), s.data() + s.size(), v);
        // An out-of-range result is let through here so that it gets its own message, as for
        // "1e999".
        if (tooLong || s.empty() || fc.ptr != s.data() + s.size() ||
            (fc.ec != std::errc() && fc.ec != std::errc::result_out_of_range)) {
            r.error = Error{name, line, column, ShowText(token, characters) + " is not a number"};
            return r;
        }
        if (fc.ec == std::errc::result_out_of_range) {
            r.error = Error{name, line, column, ShowText(token) + " is out of range"};
            return r;
        }
        // At the requested point, each wanted item fills its column of the current step's row. A
        // step's row is added when its first wanted value arrives, NaN-filled, so a row index
        // always equals its step. Only finite values move the minimum and maximum, and first is
        // true until one has been seen.
        if (point == req.point && slot[static_cast<std::size_t>(item)] >= 0 && step < stepsWanted) {
            if (static_cast<std::int64_t>(r.rows.size()) <= step)
                r.rows.emplace_back(req.items.size(), std::numeric_limits<double>::quiet_NaN());
            r.rows.back()[static_cast<std::size_t>(slot[static_cast<std::size_t>(item)])] = v;
            if (std::isfinite(v)) {
                if (first || v < r.minimum)
                    r.minimum = v;
                if (first || v > r.maximum)
                    r.maximum = v;
                first = false;
            }
        }
        // The field is the values of every point for the first requested item, slot 0, at
        // req.fieldStep.
        if (step == req.fieldStep && slot[static_cast<std::size_t>(item)] == 0)
            r.field.push_back(v);
        if (req.all)
            r.values.push_back(v);
        ++r.valuesRead;
        // Example: 3 points and 2 items make values 0 to 2 item 0 of step 0, values 3 to 5 item 1
        // of step 0, and value 6 the start of step 1.
        if (++point == perStep) {
            point = 0;
            if (++item == items) {
                item = 0;
                ++step;
                // Without check, reading stops once the wanted steps are complete, so the rest of
                // a large file is never read.
                if (!req.check && step >= stepsWanted)
                    break;
            }
        }
    }
    if (src.ReadFailed()) {
        r.error = Error{name, src.Line(), src.Column(), "the file cannot be read to its end"};
        return r;
    }
    // Example: 2 steps of 1 item with 3 points announce 6 values. Ending after 4 gives "in time
    // step 2, item 1", because step, item and point have already moved on.
    if (req.check && r.valuesRead < total) {
        r.error = Error{name, src.Line(), src.Column(),
                        "the file ends after " + std::to_string(r.valuesRead) + " of " +
                            std::to_string(total) + " values (in time step " +
                            std::to_string(step + 1) + ", item " + std::to_string(item + 1) + ")"};
        return r;
    }
    // The header is given out only when the whole parse succeeded.
    if (out)
        *out = h;
    return r;
}

}  // namespace

const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::TimeSeries:
        return "time series";
    case Kind::LineSeries:
        return "line series";
    case Kind::Grid:
        return "2D grid";
    case Kind::MeshData:
        return "mesh data";
    case Kind::Points:
        return "point file";
    }
    return "?";
}

const char* KindWord(Kind kind) {
    switch (kind) {
    case Kind::TimeSeries:
        return "qrd0";
    case Kind::LineSeries:
        return "qrd1";
    case Kind::Grid:
        return "qrd2";
    case Kind::MeshData:
        return "qrdu";
    case Kind::Points:
        return "xyz";
    }
    return "?";
}

// "kx0" and "kx2" are read as the same kinds as "qrd0" and "qrd2".
std::optional<Kind> KindFromWord(std::string_view word) {
    if (word == "qrd0" || word == "kx0")
        return Kind::TimeSeries;
    if (word == "qrd1")
        return Kind::LineSeries;
    if (word == "qrd2" || word == "kx2")
        return Kind::Grid;
    if (word == "qrdu")
        return Kind::MeshData;
    return std::nullopt;
}

std::optional<Kind> KindFromExtension(std::string_view fileName) {
    const std::size_t dot = fileName.find_last_of('.');
    // The text after the last dot is the extension, unless a slash or backslash follows that dot:
    // "a.b/c" has none. Case is ignored, so "run.QRD2" gives a grid.
    if (dot == std::string_view::npos || fileName.find_first_of("/\\", dot) != std::string_view::npos)
        return std::nullopt;
    const std::string_view ext = fileName.substr(dot + 1);
    for (const char* w : {"qrd0", "kx0", "qrd1", "qrd2", "kx2", "qrdu"})
        if (EqualsNoCase(ext, w))
            return KindFromWord(w);
    if (EqualsNoCase(ext, "xyz"))
        return Kind::Points;
    return std::nullopt;
}

std::string Error::ToString() const {
    const std::string name = fileio::ShownName(file);
    // A line of 0 or less means the error has no position, as for open failures.
    if (line <= 0)
        return name + ": " + message;
    return name + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
}

std::string ShowText(std::string_view text, std::int64_t characters) {
    return fileio::ShownText(text, '"', kShownCharacters, characters);
}

// Trims blanks (space and \t to \r) on both sides and accepts a leading '+'. Unlike the header's
// Real, it lets "inf" and "nan" through.
std::optional<double> ParseNumber(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    if (!s.empty() && s[0] == '+')
        s.remove_prefix(1);
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size())
        return std::nullopt;
    return v;
}

// Time series, point files and any other kind have one value per item and step.
std::int64_t Header::ValuesPerStep() const {
    switch (kind) {
    case Kind::LineSeries:
        return points;
    case Kind::Grid:
        return columns * rows;
    case Kind::MeshData:
        return count;
    default:
        return 1;
    }
}

// Reads the file only up to its "values" line, a block at a time, so a large file's header costs
// one block.
HeaderResult ReadHeader(const std::string& path) {
    HeaderResult r;
    fileio::InFile file;
    if ((r.error = OpenFile(file, path)))
        return r;
    Source src(file);
    return HeaderParser(src, path).Run();
}

HeaderResult ParseHeader(std::string_view text, const std::string& name) {
    Source src(text);
    return HeaderParser(src, name).Run();
}

ValuesResult ReadValues(const std::string& path, const ValuesRequest& request, Header* header) {
    fileio::InFile file;
    if (std::optional<Error> error = OpenFile(file, path)) {
        ValuesResult r;
        r.error = std::move(error);
        return r;
    }
    Source src(file);
    return ParseValuesFrom(src, path, request, header);
}

ValuesResult ParseValues(std::string_view text, const std::string& name,
                         const ValuesRequest& request, Header* header) {
    Source src(text);
    return ParseValuesFrom(src, name, request, header);
}

namespace {

// Values from a source, a block at a time.
class ValueCursor {
public:
    explicit ValueCursor(const ValueSource& source) : m_source(source) {}

    // Refills the block when it is used up. A block shorter than asked marks the source's end, so
    // the source is not called again; a refill that gets 0 returns false.
    bool Has() {
        if (m_pos < m_end)
            return true;
        if (m_done)
            return false;
        m_pos = 0;
        m_end = m_source(m_block.data(), m_block.size());
        m_done = m_end < m_block.size();
        return m_end > 0;
    }
    double Take() {
        ++m_taken;
        return m_block[m_pos++];
    }
    std::int64_t Taken() const { return m_taken; }

private:
    // A reference: the ValueSource must outlive the cursor.
    const ValueSource& m_source;
    std::vector<double> m_block = std::vector<double>(4096);
    std::size_t m_pos = 0, m_end = 0;
    std::int64_t m_taken = 0;
    bool m_done = false;
};

ValueSource FromVector(const std::vector<double>& values) {
    // The vector is captured by reference and must outlive the source. at remembers how far the
    // copying has got; each call copies at most n values and returns how many, and 0 once all are
    // out.
    return [&values, at = std::size_t{0}](double* out, std::size_t n) mutable {
        const std::size_t k = std::min(n, values.size() - at);
        std::copy_n(values.data() + at, k, out);
        at += k;
        return k;
    };
}

// The file's text in pieces: flush takes out whenever it has grown past a block, and once
// at the end, so that a large file is never held whole. False when flush returned false.
bool FormatInto(const Header& h, ValueCursor& values, std::string& out,
                const std::function<bool(std::string&)>& flush) {
    // Writes the header in an order and with quoting that HeaderParser accepts. A kindWord given
    // is kept, so a file read as "kx0" is written back as "kx0".
    constexpr std::size_t kBlock = 1 << 20;
    out = std::string(h.kindWord.empty() ? KindWord(h.kind) : h.kindWord.c_str()) + " 1\n";
    if (!h.title.empty())
        out += "title " + Quote(h.title) + "\n";
    out += "start " + FormatDateTime(h.time.start) + "\n";
    out += "step " + FormatNumber(h.time.step) + "\n";
    out += "steps " + std::to_string(h.time.steps) + "\n";
    switch (h.kind) {
    case Kind::LineSeries:
        out += "points " + std::to_string(h.points) + "\n";
        break;
    case Kind::Grid:
        out += "grid " + std::to_string(h.columns) + " " + std::to_string(h.rows) + "\n";
        out += "origin " + FormatNumber(h.x0) + " " + FormatNumber(h.y0) + "\n";
        out += "cell_size " + FormatNumber(h.dx) + " " + FormatNumber(h.dy) + "\n";
        break;
    case Kind::MeshData:
        out += std::string(h.location == MeshLocation::Nodes ? "nodes " : "elements ") +
               std::to_string(h.count) + "\n";
        break;
    default:
        break;
    }
    out += "items " + std::to_string(h.items.size()) + "\n";
    for (const Item& item : h.items)
        out += "item " + Quote(item.name) + " " + std::to_string(item.unitType) + " " +
               Quote(item.unit) + "\n";
    out += "values\n";
    // Clamped to at least 1, so a layout of 0 still takes values.
    const std::size_t perStep = static_cast<std::size_t>(std::max<std::int64_t>(h.ValuesPerStep(), 1));
    const std::size_t items = h.items.size();
    // Formatting stops early when the values run out; WriteChecked compares the count with the
    // header afterwards.
    for (std::int64_t step = 0; step < h.time.steps && values.Has(); ++step) {
        // A time series is one line per step, with its items side by side.
        if (h.kind == Kind::TimeSeries) {
            for (std::size_t k = 0; k < items && values.Has(); ++k)
                out += (k ? " " : "") + FormatNumber(values.Take());
            out += '\n';
            if (out.size() >= kBlock && !flush(out))
                return false;
            continue;
        }
        // Other kinds get a comment line with the step number and time before each step, and then
        // each item's values on one line. The reader skips such comments.
        out += "# step " + std::to_string(step + 1) + ": " +
               FormatDateTime(h.time.start + static_cast<std::int64_t>(std::llround(h.time.step * static_cast<double>(step)))) + "\n";
        for (std::size_t k = 0; k < items; ++k) {
            for (std::size_t p = 0; p < perStep && values.Has(); ++p) {
                out += (p ? " " : "") + FormatNumber(values.Take());
                // Flushing inside a line keeps a grid step of millions of values from piling up in
                // out.
                if (out.size() >= kBlock && !flush(out))
                    return false;
            }
            out += '\n';
        }
        if (out.size() >= kBlock && !flush(out))
            return false;
    }
    // The last piece is always flushed, and its result is the function's.
    return flush(out);
}

// In double, so the product cannot overflow whatever the header holds.
double ValuesAnnounced(const Header& h) {
    return static_cast<double>(h.time.steps) * static_cast<double>(h.items.size()) *
           static_cast<double>(h.ValuesPerStep());
}

// The whole file through flush; false with error set when the values are not those the
// header announces, false with error empty when flush stopped.
bool WriteChecked(const Header& h, const ValueSource& source,
                  const std::function<bool(std::string&)>& flush, std::string* error) {
    ValueCursor values(source);
    std::string out;
    if (!FormatInto(h, values, out, flush))
        return false;
    const double expected = ValuesAnnounced(h);
    std::string problem;
    if (static_cast<double>(values.Taken()) < expected)
        problem = "the values end after " + std::to_string(values.Taken()) + " of the " +
                  FormatNumber(expected) + " the header announces";
    else if (values.Has())
        problem = "more values than the " + FormatNumber(expected) + " the header announces";
    if (problem.empty())
        return true;
    if (error)
        *error = std::move(problem);
    return false;
}

}  // namespace

// Writes the whole text into one string without any count check. Values beyond the announced count
// are left out, and missing ones shorten the values part.
std::string FormatDataFile(const Header& h, const std::vector<double>& values) {
    std::string out, whole;
    const ValueSource source = FromVector(values);
    ValueCursor cursor(source);
    FormatInto(h, cursor, out, [&whole](std::string& piece) {
        whole += piece;
        piece.clear();
        return true;
    });
    return whole;
}

bool FormatDataFile(const Header& h, const ValueSource& values,
                    const std::function<bool(std::string_view)>& write, std::string* error) {
    // Cleared first, so false with an empty error means write refused a piece.
    if (error)
        error->clear();
    const auto flush = [&](std::string& piece) {
        const bool ok = write(piece);
        piece.clear();
        return ok;
    };
    return WriteChecked(h, values, flush, error);
}

// Writes the header alone and parses it back, so any header the reader would refuse is refused
// before a file is written. An empty message means it passes. Example: steps 0 is written as
// "steps 0", which Int refuses as below 1. The name is empty, so no extension is checked.
std::string CheckHeader(const Header& h) {
    if (!KindFromWord(h.kindWord.empty() ? KindWord(h.kind) : h.kindWord) || h.kind == Kind::Points)
        return std::string("a data file of this kind cannot be written here: ") + KindName(h.kind);
    const std::string text = FormatDataFile(h, {});
    HeaderResult r = ParseHeader(text, "");
    if (r.error)
        return r.error->message;
    return {};
}

bool WriteDataFile(const std::string& path, const Header& header, const std::vector<double>& values,
                   std::string* error) {
    if (std::string problem = CheckHeader(header); !problem.empty()) {
        if (error)
            *error = std::move(problem);
        return false;
    }
    const double expected = ValuesAnnounced(header);
    // The value count must match exactly before anything is written.
    if (static_cast<double>(values.size()) != expected) {
        if (error)
            *error = "the header announces " + FormatNumber(expected) + " values but " +
                     std::to_string(values.size()) + " are given";
        return false;
    }
    // FromVector keeps a reference to values, which lives through the call.
    return WriteDataFile(path, header, FromVector(values), error);
}

bool WriteDataFile(const std::string& path, const Header& header, const ValueSource& values,
                   std::string* error) {
    auto fail = [&](std::string message) {
        if (error)
            *error = std::move(message);
        return false;
    };
    if (std::string problem = CheckHeader(header); !problem.empty())
        return fail(problem);
    fileio::AtomicWriter writer;
    std::optional<fileio::Failure> failure = writer.Open(path);
    if (failure)
        return fail(path + ": " + failure->SystemText());
    std::string problem;
    // A failed write is kept in failure, and returning false stops the formatting at once.
    const bool written = WriteChecked(header, values, [&](std::string& piece) {
        failure = writer.Write(piece);
        piece.clear();
        return !failure;
    }, &problem);
    if (!written && !failure)
        return fail(problem);  // nothing committed: the target stays as it was
    // Commit is reached only when every piece was written and the count matched what the header
    // announces.
    if (!failure)
        failure = writer.Commit();
    if (failure)
        return fail(path + ": " + failure->SystemText());
    return true;
}

// --- dates -----------------------------------------------------------------------------

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // March is shifted to the start of the year so that the leap day falls at the end. Days are
    // counted in 400-year eras of 146097 days, starting from year 0, then moved so that day 0 is
    // the epoch. Worked through: y 1969, era 4, yoe 369, doy 306 and doe 135080 give 584388 +
    // 135080 - 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil: days since the epoch back to year, month and day, through the same
// March-based eras. Day 0 gives year 1970, month 1, day 1.
void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// Exactly n decimal digits at at; false when s is too short or a byte is no digit.
bool Digits(std::string_view s, std::size_t at, std::size_t n, int& out) {
    if (at + n > s.size())
        return false;
    out = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

}  // namespace

// Takes yyyy-MM-dd, then a blank or 'T', then HH:mm with an optional :ss, and returns whole
// seconds since the epoch, without any time zone. The year needs 4 digits and no sign.
std::optional<std::int64_t> ParseDateTime(std::string_view s) {
    int y, mo, d, h, mi, sec = 0;
    if (!Digits(s, 0, 4, y) || s.size() < 16 || s[4] != '-' || !Digits(s, 5, 2, mo) || s[7] != '-' ||
        !Digits(s, 8, 2, d) || (s[10] != ' ' && s[10] != 'T') || !Digits(s, 11, 2, h) ||
        s[13] != ':' || !Digits(s, 14, 2, mi))
        return std::nullopt;
    // Only 16 or 19 bytes are accepted, so text after the seconds is refused.
    if (s.size() != 16 && (s.size() != 19 || s[16] != ':' || !Digits(s, 17, 2, sec)))
        return std::nullopt;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // February takes 29 days in Gregorian leap years; a 60th second is refused.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] + (mo == 2 && leap) || h > 23 || mi > 59 ||
        sec > 59)
        return std::nullopt;
    return DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 +
           h * 3600 + mi * 60 + sec;
}

std::string FormatDateTime(std::int64_t seconds) {
    // Division truncates toward zero, so a negative rest moves back one day. Example: -1 gives
    // days -1 and rest 86399, which is 23:59:59 of the day before the epoch.
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    std::int64_t y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u %02d:%02d:%02d", static_cast<long long>(y), m,
                  d, static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                  static_cast<int>(rest % 60));
    return buf;
}

// Uses the largest unit the value reaches: days, hours or minutes, rounded to 3 decimals, else
// seconds. Example: 5400 gives "1.5 h", and 86400 gives "1 day". The singular is used only when
// the quotient is exactly 1.
std::string FormatDuration(double seconds) {
    struct Unit {
        double size;
        const char* one;
        const char* many;
    };
    static const Unit kUnits[] = {{86400, "day", "days"}, {3600, "h", "h"}, {60, "min", "min"}};
    for (const Unit& u : kUnits)
        if (std::fabs(seconds) >= u.size) {
            const double n = seconds / u.size;
            return FormatNumber(std::round(n * 1000) / 1000) + " " + (n == 1 ? u.one : u.many);
        }
    return FormatNumber(seconds) + " s";
}

std::string DescribeTimeAxis(const TimeAxis& t) {
    std::string s = std::to_string(t.steps) + (t.steps == 1 ? " time step" : " time steps");
    if (t.steps > 1)
        s += " of " + FormatDuration(t.step);
    s += " from " + FormatDateTime(t.start);
    if (t.steps > 1)
        s += " to " + FormatDateTime(static_cast<std::int64_t>(std::floor(t.End())));
    return s;
}

std::string DescribeLayout(const Header& h) {
    switch (h.kind) {
    case Kind::LineSeries:
        return std::to_string(h.points) + " points on the line";
    case Kind::Grid:
        return std::to_string(h.columns) + " x " + std::to_string(h.rows) + " cells from (" +
               FormatNumber(h.x0) + ", " + FormatNumber(h.y0) + "), cells of " + FormatNumber(h.dx) +
               " x " + FormatNumber(h.dy);
    case Kind::MeshData:
        return std::to_string(h.count) +
               (h.location == MeshLocation::Nodes ? " nodes of the mesh" : " elements of the mesh");
    default:
        return "one value per item and time step";
    }
}

std::string DescribeUnitType(long unitType) {
    if (const QuantityInfo* q = CUnitUtil::FindQuantity(unitType))
        return std::string(q->name) + " (" + std::to_string(unitType) + ")";
    return std::to_string(unitType);
}

// --- point files ------------------------------------------------------------------------

namespace {

// One line of a point file (its '\n' left off): whether it holds a point, or the error. A
// line that a NUL byte cut short always ends in an error, at the NUL.
std::optional<Error> ParsePointLine(std::string_view l, int line, const std::string& file,
                                    double (&xyz)[3], std::string_view& pointName, bool& point) {
    // Blanks and commas separate fields. A line whose first field starts with '#' is a comment,
    // while a '#' after the numbers is part of the name. The first three fields must be finite
    // numbers, and the rest, blanks included, trimmed of trailing blanks, is the name. pointName
    // points into l and is valid only until the line's text changes.
    point = false;
    if (!l.empty() && l.back() == '\r')
        l.remove_suffix(1);
    std::size_t i = 0;
    auto skip = [&] {
        while (i < l.size() && (l[i] == ' ' || l[i] == '\t' || l[i] == ','))
            ++i;
    };
    auto fail = [&](std::size_t at, std::string message) {
        return Error{file, line, static_cast<int>(std::min<std::size_t>(at, INT_MAX - 1)) + 1,
                     std::move(message)};
    };
    skip();
    if (i < l.size() && l[i] == '#') {
        if (const std::size_t nul = l.find('\0', i); nul != std::string_view::npos)
            return fail(nul, kNulInComment);
        return std::nullopt;
    }
    if (i == l.size())
        return std::nullopt;
    for (int c = 0; c < 3; ++c) {
        skip();
        std::size_t j = i;
        while (j < l.size() && l[j] != ' ' && l[j] != '\t' && l[j] != ',')
            ++j;
        const std::string_view token = l.substr(i, j - i);
        if (const std::size_t nul = token.find('\0'); nul != std::string_view::npos)
            return fail(i + nul, kNulInValues);
        std::string_view s = token;
        if (!s.empty() && s[0] == '+')
            s.remove_prefix(1);
        const auto fc = std::from_chars(s.data(), s.data() + s.size(), xyz[c]);
        if (s.empty() || fc.ec != std::errc() || fc.ptr != s.data() + s.size() ||
            !std::isfinite(xyz[c]))
            return fail(i, std::string("expected \"x y z name\" (name optional): ") +
                               (s.empty() ? std::string("the ") + "xyz"[c] + " value is missing"
                                          : ShowText(token) + " is not a number"));
        i = j;
    }
    skip();
    std::string_view rest = l.substr(i);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t'))
        rest.remove_suffix(1);
    if (const std::size_t nul = rest.find('\0'); nul != std::string_view::npos)
        return fail(i + nul, "a NUL byte (0x00) in the point's name");
    pointName = rest;
    point = true;
    return std::nullopt;
}

std::optional<Error> ScanPoints(Source& src, const std::string& file, const XyzVisitor& visit) {
    std::string text;
    double xyz[3];
    std::string_view pointName;
    bool point = false;
    // The line number is taken before ReadLine, so it is that of the line just read.
    for (int line = src.Line(); src.ReadLine(text); line = src.Line()) {
        if (std::optional<Error> e = ParsePointLine(text, line, file, xyz, pointName, point))
            return e;
        if (point)
            visit(xyz[0], xyz[1], xyz[2], pointName);
    }
    if (src.ReadFailed())
        return Error{file, src.Line(), src.Column(), "the file cannot be read to its end"};
    return std::nullopt;
}

// Line breaks before the first NUL byte: one more is as many points as text can hold, so
// that the arrays are made once at their size rather than grown by doubling.
std::size_t LineBreaks(std::string_view text) {
    const std::string_view before = text.substr(0, text.find('\0'));
    return static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
}

// Reserves every array once at capacity, then lets scan add points and names. On an error, the
// result is emptied, keeping only the error, so no partial set of points is returned.
XyzResult CollectPoints(std::size_t capacity,
                        const std::function<std::optional<Error>(const XyzVisitor&)>& scan) {
    XyzResult r;
    r.x.reserve(capacity);
    r.y.reserve(capacity);
    r.z.reserve(capacity);
    r.error = scan([&r](double x, double y, double z, std::string_view name) {
        if (!name.empty())
            r.AddName(r.x.size(), name);
        r.x.push_back(x);
        r.y.push_back(y);
        r.z.push_back(z);
    });
    if (r.error) {
        std::optional<Error> e = std::move(r.error);
        r = XyzResult();
        r.error = std::move(e);
    }
    return r;
}

}  // namespace

// m_named holds the named point indexes in increasing order, so a binary search finds one. The
// names are concatenated in m_names, with m_nameEnds marking where each ends. Example: "a" at
// point 2 and "bc" at point 5 give "abc" and ends {1, 3}, so Name(5) takes bytes 1 to 3, which is
// "bc".
std::string_view XyzResult::Name(std::size_t point) const {
    const auto it = std::lower_bound(m_named.begin(), m_named.end(), point);
    if (it == m_named.end() || *it != point)
        return {};
    const std::size_t k = static_cast<std::size_t>(it - m_named.begin());
    const std::size_t begin = k ? m_nameEnds[k - 1] : 0;
    return std::string_view(m_names).substr(begin, m_nameEnds[k] - begin);
}

// Must be called in increasing point order, which keeps Name's binary search valid; CollectPoints
// adds names in that order.
void XyzResult::AddName(std::size_t point, std::string_view name) {
    m_named.push_back(point);
    m_names.append(name);
    m_nameEnds.push_back(m_names.size());
}

std::optional<Error> ParseXyz(std::string_view text, const std::string& name,
                              const XyzVisitor& visit) {
    Source src(text);
    return ScanPoints(src, name, visit);
}

std::optional<Error> ReadXyz(const std::string& path, const XyzVisitor& visit) {
    fileio::InFile file;
    if (std::optional<Error> e = OpenFile(file, path, fileio::kPointFiles))
        return e;
    // At most the size the guard saw, should the file grow meanwhile.
    Source src(file, file.Size());
    return ScanPoints(src, path, visit);
}

XyzResult ParseXyz(std::string_view text, const std::string& name) {
    // One more than the line breaks bounds the points the text can hold.
    return CollectPoints(LineBreaks(text) + 1, [&](const XyzVisitor& visit) {
        return ParseXyz(text, name, visit);
    });
}

// Two passes over the file: the first only counts line breaks, so that the second fills arrays of
// the right size.
XyzResult ReadXyz(const std::string& path) {
    // A first reading only counts the lines (up to a NUL byte, where the second stops).
    std::size_t lines = 0;
    {
        fileio::InFile file;
        if (std::optional<Error> e = OpenFile(file, path, fileio::kPointFiles)) {
            XyzResult r;
            r.error = std::move(e);
            return r;
        }
        std::vector<char> block(1 << 16);
        for (std::int64_t left = file.Size(); left > 0;) {
            const auto want = std::min<std::int64_t>(left, static_cast<std::int64_t>(block.size()));
            const std::ptrdiff_t n = file.Read(block.data(), static_cast<std::size_t>(want));
            if (n <= 0)
                break;
            const std::string_view part(block.data(), static_cast<std::size_t>(n));
            lines += LineBreaks(part);
            // A block holding a NUL ends the count, since the parse stops there.
            if (part.find('\0') != std::string_view::npos)
                break;
            left -= n;
        }
    }
    return CollectPoints(lines + 1, [&](const XyzVisitor& visit) { return ReadXyz(path, visit); });
}

// --- CSV files -------------------------------------------------------------------------

struct CsvReader::State {
    std::string name;
    fileio::InFile file;
    std::optional<Source> src;
    // cells point into this text, so they are valid only until the next line is read.
    std::string text;  // the line being read
    std::vector<std::pair<std::string_view, int>> cells;
    std::vector<double> values;
    double time = 0;
    int line = 0;
    // first is true until the first non-blank line, which may be a heading. times is set when the
    // heading's first cell is "time".
    bool first = true, times = false;
    bool row = false;  // the line read holds a row (not a heading, not blank)
    std::optional<Error> fault;

    bool Fail(int column, std::string message) {
        fault = Error{name, line, column, std::move(message)};
        return false;
    }
    // The line in text into cells, then Row; false at a fault (a NUL byte cuts the line short).
    bool Split();
    // The row of the line split into cells, if it holds one; false at a fault.
    bool Row(bool delimited);
};

// An empty line and a comment-only line give no cells, or one empty cell, which Row takes as no
// row.
bool CsvReader::State::Split() {
    std::string_view l = text;
    const std::size_t hash = l.find('#');
    // ReadLine ends a line at a NUL byte: only the last can be one.
    if (!l.empty() && l.back() == '\0')
        return Fail(static_cast<int>(std::min<std::size_t>(l.size() - 1, INT_MAX - 1)) + 1,
                    hash < l.size() ? kNulInComment : kNulInValues);
    if (!l.empty() && l.back() == '\r')
        l.remove_suffix(1);
    if (hash != std::string_view::npos)
        l = l.substr(0, hash);
    // Cells are split at commas, semicolons or tabs where the line has them, else at blanks.
    auto delimiter = [](char c) { return c == ',' || c == ';' || c == '\t'; };
    // A line with any comma, semicolon or tab is split at those, and the others at spaces, so each
    // line picks its own separator.
    const bool delimited = std::any_of(l.begin(), l.end(), delimiter);
    cells.clear();
    // Running to i == size gives a delimited line's trailing empty cell: "1,2," yields "1", "2"
    // and "". With spaces, empty cells are dropped, so runs of spaces count as one.
    for (std::size_t i = 0; i <= l.size();) {
        std::size_t j = i;
        while (j < l.size() && (delimited ? !delimiter(l[j]) : l[j] != ' '))
            ++j;
        std::size_t b = i, e = j;
        while (b < e && l[b] == ' ')
            ++b;
        while (e > b && l[e - 1] == ' ')
            --e;
        if (delimited || e > b)
            cells.emplace_back(l.substr(b, e - b),
                               static_cast<int>(std::min<std::size_t>(i, INT_MAX - 1)) + 1);
        i = j + 1;
    }
    return Row(delimited);
}

bool CsvReader::State::Row(bool delimited) {
    values.clear();
    row = false;
    // A blank line: no row, no error.
    if (cells.empty() || (cells.size() == 1 && cells[0].first.empty()))
        return true;
    if (first) {
        first = false;
        // The first non-blank line is a heading when any cell is neither a number nor a date; a
        // heading sets times and yields no row.
        const bool heading = std::any_of(cells.begin(), cells.end(), [](const auto& c) {
            return !ParseNumber(c.first) && !ParseDateTime(c.first);
        });
        if (heading) {
            // Times are read only when a heading names the first column "time"; a file without a
            // heading has none.
            times = EqualsNoCase(cells[0].first, "time");
            return true;
        }
    }
    for (std::size_t c = 0; c < cells.size(); ++c) {
        // A time in a blank-separated file spans two cells.
        if (times && c == 0) {
            std::string when(cells[0].first);
            // With blanks as separators, "date time" arrives as two cells; they are joined when
            // the first alone is no date and the pair is one.
            if (!delimited && cells.size() > 1 && !ParseDateTime(when) &&
                ParseDateTime(when + " " + std::string(cells[1].first))) {
                when += " " + std::string(cells[1].first);
                ++c;
            }
            // A time is a date and time, giving seconds since the epoch, or a plain number of
            // seconds.
            if (const auto t = ParseDateTime(when))
                time = static_cast<double>(*t);
            else if (const auto s = ParseNumber(when))
                time = *s;
            else
                return Fail(cells[0].second,
                            ShowText(when) + " is neither a date and time nor a number of seconds");
            continue;
        }
        const auto v = ParseNumber(cells[c].first);
        // An empty cell between delimiters is no number, so it is an error in a data row.
        if (!v)
            return Fail(cells[c].second, ShowText(cells[c].first) + " is not a number");
        values.push_back(*v);
    }
    row = true;
    return true;
}

CsvReader::CsvReader() : m(std::make_unique<State>()) {}
CsvReader::~CsvReader() = default;

std::optional<Error> CsvReader::Open(const std::string& path) {
    // A fresh State per Open lets one reader be reused and drops any earlier fault.
    m = std::make_unique<State>();
    m->name = path;
    if (const auto failure = m->file.Open(path, fileio::kCsvFiles)) {
        m->fault = Error{path, 0, 0, failure->Text()};
        return m->fault;
    }
    // The Source is limited to the size seen at open.
    m->src.emplace(m->file, m->file.Size());
    return std::nullopt;
}

void CsvReader::OpenText(std::string_view text, const std::string& name) {
    m = std::make_unique<State>();
    m->name = name;
    m->src.emplace(text);
}

bool CsvReader::Next() {
    State& s = *m;
    // A fault sticks: once one is set, or when nothing was opened, Next returns false.
    if (s.fault || !s.src)
        return false;
    // Headings, blank lines and comments are skipped; true comes back only for a row, with Values
    // and Time filled from it.
    for (;;) {
        s.line = s.src->Line();
        if (!s.src->ReadLine(s.text))
            break;
        if (!s.Split())
            return false;
        if (s.row)
            return true;
    }
    // Reaching the end is no fault unless the read failed.
    if (s.src->ReadFailed())
        s.Fail(s.src->Column(), "the file cannot be read to its end");
    return false;
}

const std::vector<double>& CsvReader::Values() const { return m->values; }
bool CsvReader::HasTimes() const { return m->times; }
double CsvReader::Time() const { return m->time; }
int CsvReader::Line() const { return m->line; }
const std::optional<Error>& CsvReader::Fault() const { return m->fault; }
const fileio::FileIdentity& CsvReader::Identity() const { return m->file.Identity(); }

}  // namespace datafile
