/*
 * Turns keyword declarations into reference entries and moves values through the kiv parameter
 * calls chosen by declared type. It also builds numbered keyword names and the texts a file holds,
 * and checks values against a declaration's choice and range texts. Add rewrites paths and
 * keywords as patterns, so numbered sections collapse into one entry. ParseKeywordChoices and
 * ParseKeywordRange read the declaration texts that DeclaredValueProblem enforces. DefaultRule
 * writes and reads the "by layer" default texts.
 */
#include "Keywords.h"

#include "fem/UnitUtil.h"
#include "paramfile/Kiv.h"
#include "paramfile/ParamFileImpl.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <unordered_set>

const char* KeywordTypeName(KeywordType type) {
    switch (type) {
    case KeywordType::Int: return "int";
    case KeywordType::Double: return "double";
    case KeywordType::Float: return "float";
    case KeywordType::Bool: return "bool";
    case KeywordType::Flag: return "flag";
    case KeywordType::String: return "string";
    case KeywordType::FileName: return "filename";
    case KeywordType::ResultFileName: return "result filename";
    case KeywordType::IntList: return "int list";
    case KeywordType::DoubleList: return "double list";
    case KeywordType::Values: return "values";
    }
    return "";
}

std::string KeywordEntry::UnitText() const {
    // The unit shown is the first registered unit of the quantity; a unit type of 0 or an unknown
    // one gives "".
    const QuantityInfo* q = unitType ? CUnitUtil::FindQuantity(unitType) : nullptr;
    if (!q)
        return "";
    const CString unit = CUnitUtil::GetUnitName(CUnitUtil::GetFirstRegisteredUnit(unitType));
    return unit + " (" + q->name + ")";
}

void KeywordSink::AddAt(const std::string& path, const KeywordDecl& d) {
    Add(MakeKeywordEntry(path, d));
}

KeywordEntry MakeKeywordEntry(const std::string& path, const KeywordDecl& d) {
    KeywordEntry e;
    // An empty section keeps the node's path; "POINT_%d" under "A/B" becomes "A/B/POINT_%d".
    e.path = *d.section ? path + "/" + d.section : path;
    e.keyword = d.keyword;
    e.type = d.type;
    e.defaultValue = d.defaultValue;
    e.unitType = d.unitType;
    e.range = d.range;
    e.choices = d.choices;
    e.description = d.description;
    return e;
}

void KeywordSink::Add(KeywordEntry entry) {
    // Both parts become patterns before the duplicate check, so "DREDGER_1" and "DREDGER_2" count
    // as one entry and only the first is kept. The check is a linear scan over all entries.
    entry.path = KeywordPathPattern(entry.path);
    entry.keyword = KeywordPathPattern(entry.keyword);
    for (const KeywordEntry& e : m_entries)
        if (e.path == entry.path && e.keyword == entry.keyword)
            return;
    m_entries.push_back(std::move(entry));
}

namespace {
bool IsFileName(const KeywordDecl& d) {
    return d.type == KeywordType::FileName || d.type == KeywordType::ResultFileName;
}
}  // namespace

void kivPut(void* h, const KeywordDecl& decl, int value) { kivPutParam(h, decl.keyword, value); }
void kivPut(void* h, const KeywordDecl& decl, double value) { kivPutParam(h, decl.keyword, value); }
void kivPut(void* h, const KeywordDecl& decl, float value) { kivPutParam(h, decl.keyword, value); }
void kivPut(void* h, const KeywordDecl& decl, bool value) { kivPutParam(h, decl.keyword, value); }

void kivPut(void* h, const KeywordDecl& decl, const std::string& value) {
    if (IsFileName(decl))
        kivPutParamFilename(h, decl.keyword, value);
    else
        kivPutParam(h, decl.keyword, value);
}

// A null pointer is written as an empty string.
void kivPut(void* h, const KeywordDecl& decl, const char* value) {
    kivPut(h, decl, std::string(value ? value : ""));
}

void kivPutKeyword(void* h, const KeywordDecl& decl) { kivAddKeyword(h, decl.keyword); }

void kivGet(void* h, const KeywordDecl& decl, int* value) { kivGetParam(h, decl.keyword, value, 1, 1); }
void kivGet(void* h, const KeywordDecl& decl, double* value) { kivGetParam(h, decl.keyword, value, 1, 1); }
void kivGet(void* h, const KeywordDecl& decl, float* value) { kivGetParam(h, decl.keyword, value, 1, 1); }
void kivGet(void* h, const KeywordDecl& decl, bool* value) { kivGetParam(h, decl.keyword, value, 1, 1); }

void kivGet(void* h, const KeywordDecl& decl, std::string* value) {
    if (IsFileName(decl))
        kivGetParamFilename(h, decl.keyword, value, 1, 1);
    else
        kivGetParam(h, decl.keyword, value, 1, 1);
}

namespace {
// Each "%d" takes the next number, and once the numbers run out the last one repeats. With 3 and
// 2, "BED_MASS_LAYER_%d_FRACTION_%d" gives "BED_MASS_LAYER_3_FRACTION_2", and with only 4 it gives
// "..._4_FRACTION_4". Any other % text is copied as it stands.
std::string Numbered(const char* pattern, const int* numbers, size_t count) {
    std::string out;
    size_t used = 0;
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == 'd' && count > 0) {
            out += std::to_string(numbers[used < count ? used : count - 1]);
            ++used;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}
}  // namespace

std::string KeywordName(const KeywordDecl& decl, int n) { return Numbered(decl.keyword, &n, 1); }

std::string KeywordName(const KeywordDecl& decl, int n, int m) {
    const int numbers[] = {n, m};
    return Numbered(decl.keyword, numbers, 2);
}

std::string KeywordNumberText(double value) {
    char buf[32];
    return std::string(buf, paramfile::FormatDouble(buf, value));
}

std::string KeywordFloatText(float value) {
    char buf[32];
    return std::string(buf, paramfile::FormatFloat(buf, value));
}

// Quote, backslash, newline, tab and carriage return are escaped, so a"b becomes "a\"b".
std::string KeywordStringText(const std::string& value) {
    std::string s = "\"";
    for (char c : value) {
        switch (c) {
        case '"': s += "\\\""; break;
        case '\\': s += "\\\\"; break;
        case '\n': s += "\\n"; break;
        case '\t': s += "\\t"; break;
        case '\r': s += "\\r"; break;
        default: s += c;
        }
    }
    return s + "\"";
}

// A single quote is doubled: it's becomes 'it''s'.
std::string KeywordFileNameText(const std::string& value) {
    std::string s = "'";
    for (char c : value) {
        s += c;
        if (c == '\'')
            s += '\'';
    }
    return s + "'";
}

// A digit run becomes "%d" only when it follows '_' and ends at the end, at '_' or at '/'. So
// "DREDGER_12/POINT_3" becomes "DREDGER_%d/POINT_%d", while "LAYER_2A" and the 3 in "MUD3_4" stay
// as they are.
std::string KeywordPathPattern(const std::string& path) {
    std::string out;
    out.reserve(path.size());
    for (size_t i = 0; i < path.size();) {
        const bool afterUnderscore = i > 0 && path[i - 1] == '_';
        if (afterUnderscore && std::isdigit(static_cast<unsigned char>(path[i]))) {
            size_t j = i;
            while (j < path.size() && std::isdigit(static_cast<unsigned char>(path[j])))
                ++j;
            if (j == path.size() || path[j] == '_' || path[j] == '/') {
                out += "%d";
                i = j;
                continue;
            }
        }
        out += path[i++];
    }
    return out;
}

// --- What a declaration allows -------------------------------------------------------

namespace {
std::string TrimText(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return std::string(s.substr(b, e - b));
}

// A bound must parse as a number in full; otherwise the resolver is asked for it by name. An empty
// token or a missing resolver gives nullopt, which leaves that bound open.
std::optional<double> BoundValue(const std::string& token, const KeywordResolver& resolve) {
    const std::string t = TrimText(token);
    double v = 0.0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec == std::errc() && ptr == t.data() + t.size())
        return v;
    return t.empty() || !resolve ? std::nullopt : resolve(t);
}

// Whole values below 1e15 print without a fraction ("5", not "5.0"); all other values go through
// KeywordNumberText.
std::string BoundText(double v) {
    if (v == static_cast<double>(static_cast<long long>(v)) && std::fabs(v) < 1e15)
        return std::to_string(static_cast<long long>(v));
    return KeywordNumberText(v);
}
}  // namespace

// A choice ends at the next ", " that is followed by a digit, or by '-' and a digit, so commas
// inside a text stay in it. "0 none, 1 low order, fast algorithm, 2 higher order" gives three
// choices, the second "low order, fast algorithm". Parsing stops at the first place that does not
// start with a number.
std::vector<KeywordChoice> ParseKeywordChoices(const std::string& choices) {
    std::vector<KeywordChoice> out;
    size_t i = 0;
    while (i < choices.size()) {
        long long n = 0;
        auto [ptr, ec] = std::from_chars(choices.data() + i, choices.data() + choices.size(), n);
        if (ec != std::errc())
            break;
        const size_t start = static_cast<size_t>(ptr - choices.data());
        size_t next = start, end = choices.size();
        for (;;) {
            next = choices.find(", ", next);
            if (next == std::string::npos)
                break;
            const size_t after = next + 2;
            const size_t d = after + (after < choices.size() && choices[after] == '-' ? 1 : 0);
            if (d < choices.size() && std::isdigit(static_cast<unsigned char>(choices[d]))) {
                end = next;
                break;
            }
            next = after;
        }
        out.push_back({n, TrimText(std::string_view(choices).substr(start, end - start))});
        i = end == choices.size() ? end : end + 2;
    }
    return out;
}

// The comparisons are negated so that NaN fails any bound that is present.
bool KeywordBounds::Holds(double value) const {
    if (minimum && (minimumOpen ? !(value > *minimum) : !(value >= *minimum)))
        return false;
    if (maximum && (maximumOpen ? !(value < *maximum) : !(value <= *maximum)))
        return false;
    return true;
}

KeywordBounds ParseKeywordRange(const std::string& range, const KeywordResolver& resolve) {
    KeywordBounds b;
    const std::string r = TrimText(range);
    if (r.empty())
        return b;
    // ".." is tested first, and ">=" before ">" so that ">= 0" is not read as an open bound of "=
    // 0". A bare value sets both bounds to it, and "0 .. first" without a resolver keeps only the
    // minimum 0.
    if (const size_t dots = r.find(".."); dots != std::string::npos) {
        b.minimum = BoundValue(r.substr(0, dots), resolve);
        b.maximum = BoundValue(r.substr(dots + 2), resolve);
    } else if (r.rfind(">=", 0) == 0) {
        b.minimum = BoundValue(r.substr(2), resolve);
    } else if (r.rfind("<=", 0) == 0) {
        b.maximum = BoundValue(r.substr(2), resolve);
    } else if (r[0] == '>') {
        b.minimum = BoundValue(r.substr(1), resolve);
        b.minimumOpen = true;
    } else if (r[0] == '<') {
        b.maximum = BoundValue(r.substr(1), resolve);
        b.maximumOpen = true;
    } else {
        b.minimum = b.maximum = BoundValue(r, resolve);
    }
    return b;
}

std::string DeclaredValueProblem(const KeywordEntry& entry, double value,
                                 const KeywordResolver& resolve) {
    const std::string subject = "'" + entry.keyword + "' is " +
                                (std::isfinite(value) ? BoundText(value) : KeywordNumberText(value)) +
                                "; it takes ";
    // No keyword of a setup is a measure that may be not a number or infinite.
    const bool real = entry.type == KeywordType::Double || entry.type == KeywordType::Float ||
                      entry.type == KeywordType::DoubleList;
    // The checks run in this order: finiteness for real types, then choices, then the flag rule,
    // then the range. When the choices parse, they replace the range check entirely.
    if (real && !std::isfinite(value))
        return subject + "a finite number";
    if (!entry.choices.empty()) {
        const std::vector<KeywordChoice> choices = ParseKeywordChoices(entry.choices);
        if (!choices.empty()) {
            std::string list;
            for (size_t i = 0; i < choices.size(); ++i) {
                if (static_cast<double>(choices[i].number) == value)
                    return "";
                // The list reads "0 or 1" for two choices and "0, 1 or 2" for three, so value 2
                // against "0 none, 1 constant" gives "'k' is 2; it takes 0 or 1".
                list += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") +
                        std::to_string(choices[i].number);
            }
            return subject + list;
        }
    }
    if (entry.type == KeywordType::Flag && value != 0.0 && value != 1.0)
        return subject + "0 or 1";
    const KeywordBounds b = ParseKeywordRange(entry.range, resolve);
    if (b.Empty() || b.Holds(value))
        return "";
    if (b.minimum && b.maximum && !b.minimumOpen && !b.maximumOpen)
        return subject + BoundText(*b.minimum) + " to " + BoundText(*b.maximum);
    // A ".." range always has both bounds closed and is answered above. This path covers single
    // bounds and ranges with one bound unresolved: ">= 0" with -2 gives "0 or more", and "> 0"
    // gives "values above 0".
    std::string what;
    if (b.minimum)
        what = b.minimumOpen ? "values above " + BoundText(*b.minimum)
                             : BoundText(*b.minimum) + " or more";
    if (b.maximum)
        what += (what.empty() ? "" : " and ") +
                (b.maximumOpen ? "values below " + BoundText(*b.maximum)
                               : BoundText(*b.maximum) + " or less");
    return subject + what;
}

namespace DefaultRule {
namespace {
constexpr std::string_view kByLayer = "by layer: ";
constexpr std::string_view kThen = "then ";
}  // namespace

// {"180.0", "300.0", "600.0"} gives "by layer: 180.0, 300.0, then 600.0"; a single value gets no
// "then".
std::string ByLayer(const std::vector<std::string>& values) {
    std::string out(kByLayer);
    for (size_t i = 0; i < values.size(); ++i)
        out += (i == 0 ? "" : ", ") + std::string(i + 1 == values.size() && i > 0 ? kThen : "") +
               values[i];
    return out;
}

// The text after the prefix is split at ", " and each leading "then " is removed. A layer past the
// list takes the last value, so with the rule above layer 2 gives "300.0" and layer 5 gives
// "600.0". The loop always pushes at least one value, so the index stays in range.
std::string OfLayer(const std::string& rule, int layer) {
    if (rule.rfind(kByLayer, 0) != 0 || layer < 1)
        return "";
    std::vector<std::string> values;
    size_t start = kByLayer.size();
    for (;;) {
        const size_t comma = rule.find(", ", start);
        std::string v = rule.substr(start, comma == std::string::npos ? comma : comma - start);
        if (v.rfind(kThen, 0) == 0)
            v.erase(0, kThen.size());
        values.push_back(v);
        if (comma == std::string::npos)
            break;
        start = comma + 2;
    }
    return values[std::min(values.size(), static_cast<size_t>(layer)) - 1];
}
}  // namespace DefaultRule
