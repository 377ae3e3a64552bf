/*
 * Reads and changes a setup by keyword path. A path is split into names, Descend walks the node
 * tree to the deepest node that writes a section of its own, and Reach parses that node's text and
 * follows the remaining names into subsections and a keyword, pairing it with its declaration. Get
 * and GetKeyword take the value from the keyword's line in that text. Set turns the user's text
 * into file text checked against the declaration and its range, rewrites and restores the node,
 * and keeps the change only if the setup then writes that value. SetAll brings the whole document
 * back when any assignment is refused.
 */
#include "SetupAccess.h"

#include "KeywordReference.h"
#include "SetupDocument.h"
#include "fem/UnitUtil.h"
#include "fileio/ShownText.h"
#include "outputs/MTOutputItemMainKiv.h"
#include "outputs/MTOutputKiv.h"
#include "outputs/MTOutputCoordListKiv.h"
#include "paramfile/ParamFile.h"
#include "setupeditor/InputMessages.h"
#include "setupeditor/NodeWalk.h"
#include "setupeditor/ZoSEKivListBase.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>

namespace setupaccess {
namespace {

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return std::string(s.substr(b, e - b));
}

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> names;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        // A length of npos takes the rest of the path, so "A//b" yields "A", "", "b"; Reach
        // refuses the empty name.
        names.push_back(path.substr(start, slash == std::string::npos ? slash : slash - start));
        if (slash == std::string::npos)
            return names;
        start = slash + 1;
    }
}

std::string JoinPath(const std::vector<std::string>& names, size_t count) {
    std::string path;
    // A count larger than the names stops at the last name.
    for (size_t i = 0; i < count && i < names.size(); ++i)
        path += (i ? "/" : "") + names[i];
    return path;
}

// The declarations by keyword path, by section and by keyword name, built once.
struct DeclarationIndex {
    std::unordered_map<std::string, const KeywordEntry*> byPath;
    std::unordered_map<std::string, std::vector<const KeywordEntry*>> bySection;
    std::unordered_map<std::string, std::vector<const KeywordEntry*>> byName;
};

const DeclarationIndex& Declarations() {
    // Built on first use from the reference; emplace keeps the first entry when two declarations
    // share a full path.
    static const DeclarationIndex index = [] {
        DeclarationIndex d;
        for (const KeywordEntry& e : KeywordReference()) {
            d.byPath.emplace(e.FullPath(), &e);
            // Keyed by the section's pattern path, which is how SectionKeywords looks up the
            // declared keywords that are not written.
            d.bySection[e.path].push_back(&e);
            d.byName[e.keyword].push_back(&e);
        }
        return d;
    }();
    return index;
}

// The deepest node on the path that writes a section of its own, and how many of the path's
// names lead to it. Nodes without a section write into their parent's, so the walk goes
// through them without taking a name, or taking their title where a path names one (as
// validation's paths do).
struct Place {
    CZoSEKivBase* node = nullptr;
    size_t depth = 0;
    std::vector<size_t> titles;  // the names that were titles
};

// sectioned is the node whose section node writes into.
void Descend(CZoSEKivBase* node, CZoSEKivBase* sectioned, const std::vector<std::string>& names,
             size_t depth, Place& best, std::vector<size_t>& titles) {
    auto visit = [&](CZoSEKivBase* c) {
        // Once a node has matched every name, the remaining siblings are skipped, so the first
        // full match wins.
        if (best.depth == names.size())
            return;
        // A sectionless node is tried two ways: passed through at the same depth, and, if its
        // title equals the next name, taking that name.
        if (c->GetSectionNamePattern().empty()) {
            Descend(c, sectioned, names, depth, best, titles);
            if (depth < names.size() && c->GetTitle() == names[depth]) {
                // For names "A", "T" where T titles a sectionless node inside A, best becomes A's
                // node at depth 2 with titles {1}.
                titles.push_back(depth);
                // A path that ends at a node without a section names the section it writes into.
                if (depth + 1 == names.size() && sectioned && depth + 1 > best.depth)
                    best = {sectioned, depth + 1, titles};
                Descend(c, sectioned, names, depth + 1, best, titles);
                // titles works as a stack for the current branch, so a sibling's walk never sees
                // this title.
                titles.pop_back();
            }
        } else if (depth < names.size() && c->GetSectionName() == names[depth]) {
            // Only a deeper match replaces best, so a later sibling at the same depth keeps the
            // earlier one.
            if (depth + 1 > best.depth)
                best = {c, depth + 1, titles};
            Descend(c, c, names, depth + 1, best, titles);
        }
    };
    ForEachBelow(node, visit);
}

// Where a path leads: the node whose text holds it, that text, and the section or keyword
// in it.
struct Reached {
    CZoSEKivBase* node = nullptr;
    std::string text;
    std::unique_ptr<paramfile::Document> parsed;
    const paramfile::Section* section = nullptr;  // the path's section, or the keyword's
    std::string sectionPath;
    bool ownSection = false;                      // section is the node's own
    std::string keywordName;                      // empty when the path names a section
    const paramfile::Keyword* keyword = nullptr;  // null when not written
    const KeywordEntry* decl = nullptr;
};

bool Reach(CSetupDocument& doc, const std::string& path, Reached& r, std::string* error) {
    const std::vector<std::string> names = SplitPath(path);
    for (const std::string& n : names)
        if (n.empty()) {
            *error = "'" + path + "' is not a path: section names and a keyword joined by '/'";
            return false;
        }
    Place place;
    std::vector<size_t> titles;
    Descend(&doc, nullptr, names, 0, place, titles);
    // Titles are dropped and the walk runs again: names "M", "T", "x" with titles {1} are reached
    // as "M/x".
    if (!place.titles.empty()) {
        // The same place by section names alone.
        std::string canonical;
        for (size_t i = 0; i < names.size(); ++i)
            if (std::find(place.titles.begin(), place.titles.end(), i) == place.titles.end())
                canonical += (canonical.empty() ? "" : "/") + names[i];
        return Reach(doc, canonical, r, error);
    }
    // No node is found when the first name matches no section of the setup.
    if (!place.node) {
        *error = "unknown path '" + path + "': the setup has no section '" + names[0] + "'";
        return false;
    }
    r.node = place.node;
    r.text = CSetupDocument::NodeText(place.node);
    // The node's own text is parsed again, and its section is looked up at the root of that parse.
    paramfile::ParseResult parsed = paramfile::ParseText(r.text, {});
    const paramfile::Section* section =
        parsed.document ? parsed.document->Root().FindSection(place.node->GetSectionName()) : nullptr;
    if (!section) {
        *error = "'" + path + "' cannot be read from the setup";
        return false;
    }
    r.parsed = std::move(parsed.document);
    size_t depth = place.depth;
    // The remaining names go into subsections of the parsed text until one of them is not a
    // subsection.
    for (; depth < names.size(); ++depth) {
        const paramfile::Section* inner = section->FindSection(names[depth]);
        if (!inner)
            break;
        section = inner;
    }
    r.section = section;
    // ownSection holds when no subsection was entered, which KeywordsToSet and SetRowCount rely
    // on.
    r.ownSection = depth == place.depth;
    // When every name is a section, the path names a section and keywordName stays empty.
    if (depth == names.size()) {
        r.sectionPath = path;
        return true;
    }
    r.sectionPath = JoinPath(names, depth);
    // With exactly one name left it is a keyword, and the keyword is reached if it is either
    // written or declared, so a declared keyword that is not written comes back with keyword null.
    if (depth + 1 == names.size()) {
        r.keywordName = names[depth];
        r.keyword = section->FindKeyword(r.keywordName);
        r.decl = FindDeclaration(path);
        if (r.keyword || r.decl)
            return true;
    }
    *error = "unknown path '" + path + "': " + r.sectionPath + " has no " +
             (depth + 1 == names.size() ? "section or keyword '" : "section '") + names[depth] + "'";
    return false;
}

// Line n (1-based) of text.
std::string_view LineOf(const std::string& text, int n) {
    size_t start = 0;
    // Skips n-1 newlines; n of 1 or less gives the first line, and a line past the end gives an
    // empty view.
    for (int i = 1; i < n && start != std::string::npos; ++i) {
        start = text.find('\n', start);
        if (start != std::string::npos)
            ++start;
    }
    if (start == std::string::npos || start >= text.size())
        return {};
    const size_t end = text.find('\n', start);
    return std::string_view(text).substr(start, end == std::string::npos ? end : end - start);
}

// The values of a keyword as the canonical text writes them: what follows "keyword = ".
std::string ValueText(const std::string& text, const paramfile::Keyword& keyword) {
    // Pos().line must be a line of this same text, as it is when the keyword was parsed from
    // r.text; "  x = 1, 2" gives "1, 2".
    const std::string_view line = LineOf(text, keyword.Pos().line);
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return {};
    return Trim(line.substr(eq + 1));
}

KeywordValue ValueOf(const Reached& r, const paramfile::Keyword* keyword, const std::string& name,
                     const KeywordEntry* decl) {
    KeywordValue v;
    v.path = r.sectionPath + "/" + name;
    if (keyword) {
        v.written = true;
        v.value = ValueText(r.text, *keyword);
    }
    if (decl) {
        v.decl = *decl;
    } else {
        // An undeclared keyword gets a bare declaration: its section's pattern path and its name.
        v.decl.path = KeywordPathPattern(r.sectionPath);
        v.decl.keyword = name;
    }
    return v;
}

// --- Values from the user's text -------------------------------------------------------

using Choice = KeywordChoice;
using Bounds = KeywordBounds;
using Resolver = KeywordResolver;

std::vector<Choice> ParseChoices(const std::string& choices) { return ParseKeywordChoices(choices); }
Bounds ParseRange(const std::string& range, const Resolver& resolve) {
    return ParseKeywordRange(range, resolve);
}

// The range check of a value in the base unit, with the form's message in the user's unit.
bool InRange(double value, const Bounds& b, InputKind kind, long unitType, std::string* message) {
    // Bounds are held in the base unit and converted only for the message; unitType 0 shows them
    // as plain numbers.
    auto shown = [&](double v) { return unitType ? ToUserUnit(unitType, v) : v; };
    const std::string unit = unitType ? CUnitUtil::GetUnitName(CUnitUtil::GetUserUnit(unitType)) : "";
    // Open bounds are checked first and exclude equality: with minimum 0 open, 0 fails with the
    // "not above" message.
    if (b.minimumOpen && b.minimum && !(value > *b.minimum)) {
        *message = InputNotAbove(kind, shown(*b.minimum), unit);
        return false;
    }
    if (b.maximumOpen && b.maximum && !(value < *b.maximum)) {
        *message = InputNotBelow(kind, shown(*b.maximum), unit);
        return false;
    }
    // Open bounds were already checked above, so only the closed ones take part in the range
    // message.
    const std::optional<double> lo = b.minimumOpen ? std::nullopt : b.minimum;
    const std::optional<double> hi = b.maximumOpen ? std::nullopt : b.maximum;
    if ((lo && value < *lo) || (hi && value > *hi)) {
        auto show = [&](std::optional<double> v) { return v ? std::optional<double>(shown(*v)) : v; };
        *message = InputOutOfRange(kind, show(lo), show(hi), unit);
        return false;
    }
    return true;
}

bool ParseInteger(const std::string& text, long long& n) {
    std::string t = Trim(text);
    // from_chars does not accept a leading '+', and the whole text must be used, so "12abc" fails.
    if (!t.empty() && t[0] == '+')
        t.erase(0, 1);
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    return !t.empty() && ec == std::errc() && ptr == t.data() + t.size();
}

// The form's words, and what was given: a script's value is not in front of its author as a
// form's field is.
std::string NotOfKind(InputKind kind, const std::string& text) {
    const std::string given = Trim(text);
    std::string message = InputNotOfKind(kind);
    if (given.empty())
        return message;
    // The form message's last character is dropped and the given text is added after it, then a
    // full stop.
    message.pop_back();
    return message + ", not " + fileio::ShownText(given, '\'') + ".";
}

// An integer, or a choice by its number or text.
bool IntegerValue(const std::string& text, const KeywordEntry& decl, Bounds bounds,
                  std::string* out, std::string* message) {
    const std::vector<Choice> choices = ParseChoices(decl.choices);
    long long n = 0;
    bool known = ParseInteger(text, n);
    // Text that is not an integer may name a choice, compared trimmed and without regard to case.
    if (!known)
        for (const Choice& c : choices)
            if (Lower(c.text) == Lower(Trim(text))) {
                n = c.number;
                known = true;
            }
    if (!known) {
        *message = NotOfKind(InputKind::Integer, text);
        return false;
    }
    // With choices present, only their numbers are accepted and the declared range is not applied.
    if (!choices.empty()) {
        for (const Choice& c : choices)
            if (c.number == n) {
                *out = std::to_string(n);
                return true;
            }
        *message = "Please enter one of " + decl.choices + ".";
        return false;
    }
    // Every integer keyword holds 32 bits; a flag 0 or 1.
    const bool flag = decl.type == KeywordType::Flag;
    const double lo = flag ? 0 : INT_MIN, hi = flag ? 1 : INT_MAX;
    // The declared range is narrowed to what the keyword can hold: a range minimum of 5 on an Int
    // gives 5 to INT_MAX, and a Flag never leaves 0 to 1.
    bounds.minimum = bounds.minimum ? std::max(*bounds.minimum, lo) : lo;
    bounds.maximum = bounds.maximum ? std::min(*bounds.maximum, hi) : hi;
    if (!InRange(static_cast<double>(n), bounds, InputKind::Integer, 0, message))
        return false;
    *out = std::to_string(n);
    return true;
}

// A number in the base unit, or followed by a unit of the keyword's quantity.
bool NumberValue(const std::string& text, const KeywordEntry& decl, const Bounds& bounds,
                 std::string* out, std::string* message) {
    std::string t = Trim(text);
    if (!t.empty() && t[0] == '+')
        t.erase(0, 1);
    double v = 0.0;
    // Fixed and scientific forms are both accepted; what follows the number is read as a unit
    // name.
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    if (t.empty() || ec != std::errc() || !std::isfinite(v)) {
        *message = NotOfKind(InputKind::Number, text);
        return false;
    }
    // "3.5 km" leaves unit "km", and no unit means the number is already in the base unit.
    const std::string unit = Trim(std::string_view(t).substr(static_cast<size_t>(ptr - t.data())));
    if (!unit.empty()) {
        const QuantityInfo* q = decl.unitType ? CUnitUtil::FindQuantity(decl.unitType) : nullptr;
        // The units themselves, not a copy: found points into them after the loop.
        static const std::vector<UnitInfo> kNoUnits;
        const UnitInfo* found = nullptr;
        std::string names;
        // The loop looks for the unit and also gathers the nonempty unit names other than "()" for
        // the message.
        for (const UnitInfo& u : q ? q->units : kNoUnits) {
            if (unit == u.name)
                found = &u;
            if (*u.name && std::string(u.name) != "()")
                names += std::string(names.empty() ? "" : ", ") + u.name;
        }
        if (!found) {
            *message = names.empty() ? "'" + unit + "' is not a unit here: the value is a plain number."
                                     : "'" + unit + "' is not a unit of " + q->name + " (" + names + ").";
            return false;
        }
        // The value goes from the unit given to the quantity's first registered unit, the unit
        // that the bounds and the file use.
        v = CZoUnitConverter(found->id, CUnitUtil::GetFirstRegisteredUnit(decl.unitType)).Convert(v);
    }
    const bool isFloat = decl.type == KeywordType::Float;
    // A Float keyword refuses magnitudes beyond float's maximum before the value is narrowed to
    // float for writing.
    if (isFloat && std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
        *message = InputTooLarge();
        return false;
    }
    if (!InRange(v, bounds, InputKind::Number, decl.unitType, message))
        return false;
    *out = isFloat ? KeywordFloatText(static_cast<float>(v)) : KeywordNumberText(v);
    return true;
}

// Text already in the file's quoting: "..." for a string, '...' for a file name.
bool IsQuoted(const std::string& text, char quote) {
    // Text that starts and ends with the quote is kept only when it parses as exactly one value of
    // the wanted type, so text like "a" "b" is quoted again as a whole.
    if (text.size() < 2 || text.front() != quote || text.back() != quote)
        return false;
    // The value is wrapped in a one-keyword section so the file's own parser decides.
    paramfile::ParseResult p = paramfile::ParseText("S {\n v = " + text + "\n}\n", {});
    if (!p.document)
        return false;
    const paramfile::Keyword* k = p.document->Root().FindSection("S")->FindKeyword("v");
    const paramfile::ParamType want =
        quote == '"' ? paramfile::ParamType::String : paramfile::ParamType::FileName;
    return k && k->ParamCount() == 1 && k->ParamAt(0).Type() == want;
}

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    // Blank text gives no items, so a list keyword is set to no values.
    if (Trim(text).empty())
        return items;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // Items keep their spaces; IntegerValue and NumberValue trim each one.
        items.push_back(text.substr(start, comma == std::string::npos ? comma : comma - start));
        if (comma == std::string::npos)
            return items;
        start = comma + 1;
    }
}

// The user's text as the file holds it, checked against the declaration.
bool FileValue(const std::string& text, const KeywordEntry& decl, const Resolver& resolve,
               std::string* out, std::string* message) {
    const Bounds bounds = ParseRange(decl.range, resolve);
    // List items are checked one by one against the same choices and bounds as a single value.
    switch (decl.type) {
    case KeywordType::Int:
    case KeywordType::Flag:
        return IntegerValue(text, decl, bounds, out, message);
    case KeywordType::Double:
    case KeywordType::Float:
        return NumberValue(text, decl, bounds, out, message);
    case KeywordType::Bool: {
        const std::string t = Lower(Trim(text));
        // The four accepted spellings are written as true or false.
        if (t == "true" || t == "1" || t == "false" || t == "0") {
            *out = t == "true" || t == "1" ? "true" : "false";
            return true;
        }
        *message = "Please enter true or false.";
        return false;
    }
    case KeywordType::String:
        *out = IsQuoted(text, '"') ? text : KeywordStringText(text);
        return true;
    case KeywordType::FileName:
    case KeywordType::ResultFileName:
        *out = IsQuoted(text, '\'') ? text : KeywordFileNameText(text);
        return true;
    case KeywordType::IntList:
    case KeywordType::DoubleList: {
        std::string joined;
        for (const std::string& item : SplitList(text)) {
            std::string one;
            const bool ok = decl.type == KeywordType::IntList
                                ? IntegerValue(item, decl, bounds, &one, message)
                                : NumberValue(item, decl, bounds, &one, message);
            if (!ok)
                return false;
            joined += (joined.empty() ? "" : ", ") + one;
        }
        *out = joined;
        return true;
    }
    case KeywordType::Values:
        // Values are only checked to parse as a keyword's values; they are kept trimmed and
        // otherwise as given.
        if (!paramfile::ParseText("S {\n v = " + text + "\n}\n", {}).document) {
            *message = "Please enter values as a setup file writes them.";
            return false;
        }
        *out = Trim(text);
        return true;
    }
    return false;
}

// A name in a range: a keyword of the same section, else the one keyword of that name
// outside any list.
Resolver MakeResolver(CSetupDocument& doc, const Reached& r) {
    // The resolver holds doc and r by reference, so it may be called only while both live, as in
    // Set and DeclaredValueProblemAt.
    return [&doc, &r](const std::string& name) -> std::optional<double> {
        std::string text;
        if (const paramfile::Keyword* k = r.section->FindKeyword(name)) {
            text = ValueText(r.text, *k);
        } else {
            const auto& byName = Declarations().byName;
            const auto it = byName.find(name);
            // A name declared more than once, or only inside a list section (its path holds "%d"),
            // has no single value and leaves the bound unchecked.
            if (it == byName.end() || it->second.size() != 1 ||
                it->second[0]->path.find("%d") != std::string::npos)
                return std::nullopt;
            KeywordValue v;
            std::string ignored;
            if (!GetKeyword(doc, it->second[0]->FullPath(), &v, &ignored) || !v.written)
                return std::nullopt;
            text = v.value;
        }
        double v = 0.0;
        // The whole text must be one number: a list such as "1, 2" resolves to nothing.
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        return ec == std::errc() && ptr == text.data() + text.size() ? std::optional<double>(v)
                                                                     : std::nullopt;
    };
}

// The node's text with the keywords given their new values; a keyword not written yet is
// added at the top of its section.
std::string WithValues(const Reached& r, const std::vector<std::string>& keywords,
                       const std::string& value) {
    std::vector<std::string> lines;
    // A final newline does not add an empty line, and each line is written back with one.
    for (size_t start = 0; start < r.text.size();) {
        const size_t end = r.text.find('\n', start);
        lines.push_back(r.text.substr(start, end == std::string::npos ? end : end - start));
        start = end == std::string::npos ? r.text.size() : end + 1;
    }
    std::optional<std::string> added;
    for (const std::string& name : keywords) {
        const paramfile::Keyword* k = r.section->FindKeyword(name);
        // A written keyword's line is replaced at the original indentation; an empty value writes
        // "name =".
        if (k && k->Pos().line >= 1 && static_cast<size_t>(k->Pos().line) <= lines.size()) {
            std::string& line = lines[static_cast<size_t>(k->Pos().line - 1)];
            const size_t indent = line.find_first_not_of(' ');
            line = line.substr(0, indent) + name + " =" + (value.empty() ? "" : " " + value);
        } else if (!k && name == keywords.front()) {
            added = name + " =" + (value.empty() ? "" : " " + value);
        }
    }
    const size_t opening = static_cast<size_t>(std::max(r.section->Pos().line, 1));
    if (added && opening <= lines.size()) {
        const std::string& open = lines[opening - 1];
        const size_t indent = open.find_first_not_of(' ');
        // Inserting at the 1-based opening line's number puts the new keyword just after the
        // opening, four spaces deeper than it.
        lines.insert(lines.begin() + static_cast<long>(opening),
                     std::string(indent == std::string::npos ? 0 : indent, ' ') + "    " + *added);
    }
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// A list's count is written twice where the engine reads a count of its own
// (ZoSEKivListItemCount and number_of_dredgers): both change together.
std::vector<std::string> KeywordsToSet(const Reached& r) {
    std::vector<std::string> names{r.keywordName};
    auto* list = dynamic_cast<CZoSEKivListBaseInterface*>(r.node);
    // Only a path into the list node's own section changes both counts.
    const char* other = list && r.ownSection ? list->CountKeyword() : nullptr;
    // Setting ZoSEKivListItemCount to 3 also writes 3 to the list's own count keyword, and the
    // reverse.
    if (other && r.keywordName == "ZoSEKivListItemCount")
        names.push_back(other);
    else if (other && r.keywordName == other)
        names.push_back("ZoSEKivListItemCount");
    return names;
}

// An output keeps its points, or its area's corners, as rows that its grid adds and
// removes; the count it writes is theirs, so it changes as the grid changes it.
bool SetRowCount(const Reached& r, const std::string& fileValue) {
    auto* output = dynamic_cast<CMTOutputItemMainKiv*>(r.node);
    if (!output || r.keywordName != "number_of_points")
        return false;
    // Points are counted in the output's own section, corners in its AREA subsection, each only
    // when the output uses that geometry.
    const bool points = r.ownSection && output->UsesPoints();
    const bool corners = !r.ownSection && r.section->Name() == "AREA" && output->UsesPolygon();
    if (!points && !corners)
        return false;
    // The geometry becomes rows, the rows take the new count from the checked value text, and the
    // rows become geometry again, so shape and count stay matched.
    output->GeometryToCoordList(true);
    output->CoordList()->SetItemCount(std::stoi(fileValue), 1);
    output->CoordListToGeometry();
    return true;
}

void WalkSections(const paramfile::Section& s, const std::string& path, std::vector<std::string>& out) {
    // Pre-order: each section path comes before those of its subsections.
    out.push_back(path);
    for (int i = 0; i < s.EntryCount(); ++i)
        if (s.EntryIsSection(i)) {
            const paramfile::Section& inner = s.SectionAt(i);
            WalkSections(inner, path + "/" + std::string(inner.Name()), out);
        }
}

}  // namespace

const KeywordEntry* FindDeclaration(const std::string& keywordPath) {
    const auto& byPath = Declarations().byPath;
    // The path is turned into its pattern form, the form the index is keyed by.
    const auto it = byPath.find(KeywordPathPattern(keywordPath));
    return it == byPath.end() ? nullptr : it->second;
}

std::vector<std::string> Sections(CSetupDocument& doc) {
    std::vector<std::string> out;
    POSITION pos = 0;
    // Only top-level nodes that write a section of their own are listed; the others are skipped.
    for (CZoSEKivBase* c = doc.GetFirstChild(pos); c; c = doc.GetNextChild(pos)) {
        if (c->GetSectionNamePattern().empty())
            continue;
        paramfile::ParseResult parsed = paramfile::ParseText(CSetupDocument::NodeText(c), {});
        if (!parsed.document)
            continue;
        const paramfile::Section& root = parsed.document->Root();
        for (int i = 0; i < root.EntryCount(); ++i)
            if (root.EntryIsSection(i))
                WalkSections(root.SectionAt(i), std::string(root.SectionAt(i).Name()), out);
    }
    return out;
}

bool SectionKeywords(CSetupDocument& doc, const std::string& sectionPath,
                     std::vector<KeywordValue>* keywords, std::string* error) {
    Reached r;
    if (!Reach(doc, sectionPath, r, error))
        return false;
    if (!r.keywordName.empty()) {
        *error = "'" + sectionPath + "' is a keyword, not a section";
        return false;
    }
    keywords->clear();
    // Written keywords come first in file order, then declared ones not written, with written left
    // false and no value.
    for (int i = 0; i < r.section->EntryCount(); ++i) {
        if (r.section->EntryIsSection(i))
            continue;
        const paramfile::Keyword& k = r.section->KeywordAt(i);
        const std::string name(k.Name());
        keywords->push_back(ValueOf(r, &k, name, FindDeclaration(sectionPath + "/" + name)));
    }
    // The section path is turned into its pattern form so the declarations found match bySection's
    // keys.
    const auto& bySection = Declarations().bySection;
    if (const auto it = bySection.find(KeywordPathPattern(sectionPath)); it != bySection.end())
        for (const KeywordEntry* e : it->second)
            if (!r.section->FindKeyword(e->keyword))
                keywords->push_back(ValueOf(r, nullptr, e->keyword, e));
    return true;
}

bool GetKeyword(CSetupDocument& doc, const std::string& path, KeywordValue* keyword,
                std::string* error) {
    Reached r;
    if (!Reach(doc, path, r, error))
        return false;
    if (r.keywordName.empty()) {
        *error = "'" + path + "' is a section, not a keyword";
        return false;
    }
    *keyword = ValueOf(r, r.keyword, r.keywordName, r.decl);
    return true;
}

bool DeclaredValueProblemAt(CSetupDocument& doc, const std::string& path, CZoSEKivBase** node,
                            std::string* message) {
    Reached r;
    std::string ignored;
    if (!Reach(doc, path, r, &ignored) || !r.keyword || !r.decl)
        return false;
    const bool list = r.decl->type == KeywordType::IntList || r.decl->type == KeywordType::DoubleList;
    const Resolver resolve = MakeResolver(doc, r);
    // A list keyword checks every parameter, any other keyword only its first; parameters that are
    // not numbers are skipped, and the first problem found is returned.
    for (int p = 0; p < (list ? r.keyword->ParamCount() : std::min(r.keyword->ParamCount(), 1)); ++p) {
        double v = 0.0;
        if (!r.keyword->ParamAt(p).AsDouble(v))
            continue;
        std::string problem = DeclaredValueProblem(*r.decl, v, resolve);
        if (!problem.empty()) {
            *node = r.node;
            *message = std::move(problem);
            return true;
        }
    }
    return false;
}

bool Get(CSetupDocument& doc, const std::string& path, std::string* text, std::string* error) {
    Reached r;
    if (!Reach(doc, path, r, error))
        return false;
    if (r.keywordName.empty()) {
        // The section is copied into a fresh document so it is written alone as text.
        paramfile::Document out;
        paramfile::Builder builder(out);
        builder.CopySection(*r.section);
        *text = paramfile::WriteText(out);
        return true;
    }
    // The keyword is declared but is not in the text the node writes now.
    if (!r.keyword) {
        *error = path + ": not written as the setup stands (the section does not use it now)";
        return false;
    }
    *text = ValueText(r.text, *r.keyword);
    return true;
}

bool Set(CSetupDocument& doc, const std::string& path, const std::string& value,
         std::string* error, std::string* applied) {
    Reached r;
    if (!Reach(doc, path, r, error))
        return false;
    if (r.keywordName.empty()) {
        *error = "'" + path + "' is a section; set takes a keyword";
        return false;
    }
    // A written keyword without a declaration is refused too, since nothing would read it.
    if (!r.decl) {
        *error = path + ": no part of the setup reads this keyword";
        return false;
    }
    // The node may hold a keyword fixed, and its reason becomes the error.
    if (const char* fixed = r.node->FixedReason(r.keywordName)) {
        *error = path + ": " + fixed;
        return false;
    }
    std::string fileValue, message;
    if (!FileValue(value, *r.decl, MakeResolver(doc, r), &fileValue, &message)) {
        *error = path + ": " + message;
        return false;
    }
    // The node's text before the change, restored if the setup does not keep the value.
    const std::string before = r.text;
    // Point and corner counts go through the output's geometry; any other value is written by
    // rewriting the node's text and restoring the node from it.
    if (!SetRowCount(r, fileValue) &&
        !CSetupDocument::RestoreNode(r.node, WithValues(r, KeywordsToSet(r), fileValue))) {
        *error = path + ": '" + value + "' cannot be written as a value";
        return false;
    }
    // Reading keeps what it cannot use, and a section may leave a keyword out as things
    // stand: the value counts as set only when the setup now writes it.
    Reached now;
    std::string ignored;
    // The keyword is reached again in the node's new text and must read back exactly as written,
    // since restoring may drop or replace the value.
    const bool taken = Reach(doc, path, now, &ignored) && now.keyword &&
                       ValueText(now.text, *now.keyword) == fileValue;
    if (!taken) {
        CZoSEKivBase* node = r.node;
        CSetupDocument::RestoreNode(node, before);
        *error = path + ": the setup does not take " + fileValue +
                 (now.keyword ? " (it keeps " + ValueText(now.text, *now.keyword) + ")"
                              : " as it stands (the section does not use it now)");
        return false;
    }
    // New outputs are named as the outputs' form names them when it adds one.
    if (auto* outputs = dynamic_cast<CMTOutputKiv*>(r.node))
        outputs->NameNewOutputs();
    // Marked only after the value has been taken, so a refusal never marks the node.
    r.node->SetHasBeenTouched(true);
    if (applied)
        *applied = fileValue;
    return true;
}

bool ParseAssignment(const std::string& text, Assignment* assignment, std::string* error) {
    // The first '=' splits: "a/b=x=y" gives path "a/b" and value "x=y"; an empty path is refused,
    // while an empty value writes "name =".
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
        *error = "'" + text + "' is not PATH=VALUE";
        return false;
    }
    assignment->path = text.substr(0, eq);
    assignment->value = text.substr(eq + 1);
    return true;
}

bool SetAll(CSetupDocument& doc, const std::vector<Assignment>& assignments, std::string* error) {
    // One assignment needs no snapshot: Set restores its own node when it refuses.
    if (assignments.size() == 1)
        return Set(doc, assignments[0].path, assignments[0].value, error);
    // A count set early may have resized lists that a later refusal must bring back whole.
    const std::string before = doc.ToText();
    for (const Assignment& a : assignments)
        if (!Set(doc, a.path, a.value, error)) {
            doc.Restore(before);
            return false;
        }
    return true;
}

}  // namespace setupaccess
