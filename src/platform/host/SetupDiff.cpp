#include "SetupDiff.h"

#include "KeywordReference.h"
#include "SetupDocument.h"
#include "common/FileNames.h"
#include "core/MudTransportModuleKiv.h"
#include "fem/UnitUtil.h"
#include "paramfile/ParamFileImpl.h"
#include "setupeditor/NodeWalk.h"
#include "setupeditor/ZoSEKivListBase.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

using paramfile::Access;
using paramfile::Keyword;
using paramfile::Param;
using paramfile::ParamType;
using paramfile::Section;

// The folders relative file names are read from, when the two setups stand in different
// ones.
struct Folders {
    std::string a;
    std::string b;
};

// The same text, or (a copy saved elsewhere, its names rebased) the same file.
bool SameFileName(std::string_view a, std::string_view b, const Folders* folders) {
    return a == b || (folders && RebasedFileName(a, folders->a, folders->b) == b);
}

bool SameParam(const Param& a, const Param& b, const Folders* folders = nullptr) {
    if (a.Type() != b.Type())
        return false;
    switch (a.Type()) {
    case ParamType::Integer:
    case ParamType::Boolean: return Access::IntOf(a) == Access::IntOf(b);
    case ParamType::Double: {
        // As the file holds them: -0.0 is not 0.0, and every nan is written "nan".
        const double x = Access::DoubleOf(a), y = Access::DoubleOf(b);
        return (std::isnan(x) && std::isnan(y)) || std::memcmp(&x, &y, sizeof x) == 0;
    }
    case ParamType::Float: {
        const float x = Access::FloatOf(a), y = Access::FloatOf(b);
        return (std::isnan(x) && std::isnan(y)) || std::memcmp(&x, &y, sizeof x) == 0;
    }
    case ParamType::String: return Access::TextOf(a) == Access::TextOf(b);
    case ParamType::FileName: return SameFileName(Access::TextOf(a), Access::TextOf(b), folders);
    }
    return false;
}

bool SameValues(const Keyword& a, const Keyword& b, const Folders* folders = nullptr) {
    if (a.ParamCount() != b.ParamCount())
        return false;
    for (int i = 0; i < a.ParamCount(); ++i)
        if (!SameParam(a.ParamAt(i), b.ParamAt(i), folders))
            return false;
    return true;
}

// A value and a declared default: numbers by value (a default "0" is a value "0.0"), a float
// to its own precision.
bool SameAsDefault(const Keyword& value, const Keyword& def) {
    if (value.ParamCount() != def.ParamCount())
        return false;
    const auto number = [](const Param& p, double& out) {
        switch (p.Type()) {
        case ParamType::Integer:
        case ParamType::Boolean: out = Access::IntOf(p); return true;
        case ParamType::Double: out = Access::DoubleOf(p); return true;
        case ParamType::Float: out = Access::FloatOf(p); return true;
        default: return false;
        }
    };
    for (int i = 0; i < value.ParamCount(); ++i) {
        const Param& v = value.ParamAt(i);
        const Param& d = def.ParamAt(i);
        double x = 0, y = 0;
        if (number(v, x) && number(d, y)) {
            if (v.Type() == ParamType::Float ? static_cast<float>(x) != static_cast<float>(y) : x != y)
                return false;
        } else if (!SameParam(v, d)) {
            return false;
        }
    }
    return true;
}

// Comments and places aside, the same entries with the same values in the same order.
bool SameSection(const Section& a, const Section& b) {
    if (a.EntryCount() != b.EntryCount())
        return false;
    for (int i = 0; i < a.EntryCount(); ++i) {
        if (a.EntryIsSection(i) != b.EntryIsSection(i))
            return false;
        if (a.EntryIsSection(i)) {
            if (a.SectionAt(i).Name() != b.SectionAt(i).Name() ||
                !SameSection(a.SectionAt(i), b.SectionAt(i)))
                return false;
        } else if (a.KeywordAt(i).Name() != b.KeywordAt(i).Name() ||
                   !SameValues(a.KeywordAt(i), b.KeywordAt(i))) {
            return false;
        }
    }
    return true;
}

std::string ParamText(const Param& p) {
    char buf[32];
    switch (p.Type()) {
    case ParamType::Integer: return std::to_string(Access::IntOf(p));
    case ParamType::Double: return {buf, paramfile::FormatDouble(buf, Access::DoubleOf(p))};
    case ParamType::Float: return {buf, paramfile::FormatFloat(buf, Access::FloatOf(p))};
    case ParamType::Boolean: return Access::IntOf(p) ? "true" : "false";
    case ParamType::String: return KeywordStringText(std::string(Access::TextOf(p)));
    case ParamType::FileName: return KeywordFileNameText(std::string(Access::TextOf(p)));
    }
    return {};
}

// A section as a file would hold it, without comments.
void SectionText(const Section& s, int depth, std::string& out) {
    const std::string pad(static_cast<size_t>(depth) * 4, ' ');
    out += pad + std::string(s.Name()) + " {\n";
    for (int i = 0; i < s.EntryCount(); ++i) {
        if (s.EntryIsSection(i)) {
            SectionText(s.SectionAt(i), depth + 1, out);
            continue;
        }
        const Keyword& k = s.KeywordAt(i);
        out += pad + "    " + std::string(k.Name()) + " =";
        for (int p = 0; p < k.ParamCount(); ++p)
            out += (p ? ", " : " ") + ParamText(k.ParamAt(p));
        out += "\n";
    }
    out += pad + "}\n";
}

// "DREDGER_2" -> "Dredger 2", "mean_settling_velocity" -> "Mean settling velocity".
std::string Humanize(std::string_view name) {
    std::string s;
    for (char c : name)
        s += c == '_' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!s.empty())
        s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

// "Fraction 4" -> "FRACTION_4", to read its numbers as a section name's.
std::string Upper(std::string_view title) {
    std::string s;
    for (char c : title)
        s += c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

int Words(std::string_view s) {
    int n = 0;
    bool in = false;
    for (char c : s) {
        const bool letter = c != ' ';
        n += letter && !in;
        in = letter;
    }
    return n;
}

// The numbers of a name that stand between underscores or at its end ("BED_MASS_LAYER_2_FRACTION_3").
std::vector<std::string> NumbersOf(std::string_view name) {
    std::vector<std::string> numbers;
    for (size_t i = 0; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i])) || i == 0 || name[i - 1] != '_')
            continue;
        size_t j = i;
        while (j < name.size() && std::isdigit(static_cast<unsigned char>(name[j])))
            ++j;
        if (j == name.size() || name[j] == '_')
            numbers.emplace_back(name.substr(i, j - i));
        i = j;
    }
    return numbers;
}

// A numbered keyword's description was written for the first item ("SSC - fraction 1"):
// the keyword's own numbers take the places of the description's, where they agree in count.
std::string Renumbered(const std::string& text, std::string_view keyword) {
    const std::vector<std::string> numbers = NumbersOf(keyword);
    if (numbers.empty())
        return text;
    std::vector<std::pair<size_t, size_t>> spans;
    // A description declared for every number says "%d" where the number goes.
    for (size_t at = text.find("%d"); at != std::string::npos; at = text.find("%d", at + 2))
        spans.emplace_back(at, at + 2);
    for (size_t i = 0; i < text.size() && spans.empty(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            continue;
        size_t j = i;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
            ++j;
        const bool alone = (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1]))) &&
                           (j == text.size() || !std::isalnum(static_cast<unsigned char>(text[j])));
        if (alone)
            spans.emplace_back(i, j);
        i = j;
    }
    if (spans.size() != numbers.size())
        return text;
    std::string out = text;
    for (size_t n = spans.size(); n-- > 0;)
        out.replace(spans[n].first, spans[n].second - spans[n].first, numbers[n]);
    return out;
}

std::string LabelOf(const KeywordEntry* decl, const std::string& keyword) {
    if (!decl || decl->description.empty())
        return Humanize(keyword);
    std::string d = Renumbered(decl->description, keyword);
    // What follows a semicolon or a bracket explains rather than names.
    d = d.substr(0, std::min({d.find("; "), d.find(" ("), d.size()}));
    // A trailing "of the sand fraction" or "in the list" says what the titles already say.
    for (const char* joint : {" of the ", " in the "}) {
        const size_t at = d.rfind(joint);
        if (at == std::string::npos)
            continue;
        const std::string_view head(d.data(), at);
        const std::string_view tail = std::string_view(d).substr(at + std::strlen(joint));
        // "Base in the formula" would say too little.
        if (Words(head) >= 2 && Words(tail) <= 2 && head.rfind("A ", 0) != 0 &&
            head.find(" the ") == std::string_view::npos)
            return std::string(head);
    }
    return d;
}

bool IsCount(std::string_view keyword, const KeywordEntry* decl) {
    return keyword == "ZoSEKivListItemCount" ||
           (decl && decl->type == KeywordType::Int && decl->description.rfind("Number of ", 0) == 0);
}

// The declarations by "PATH/keyword" pattern.
const KeywordEntry* Declaration(const std::string& path, std::string_view keyword) {
    static const std::unordered_map<std::string, const KeywordEntry*> byPath = [] {
        std::unordered_map<std::string, const KeywordEntry*> m;
        for (const KeywordEntry& e : KeywordReference())
            m.emplace(e.FullPath(), &e);
        return m;
    }();
    const auto it = byPath.find(KeywordPathPattern(path + "/" + std::string(keyword)));
    return it == byPath.end() ? nullptr : it->second;
}

// "0 none, 1 constant, 2 time series": the text of value, or "" where it has none.
std::string ChoiceText(const std::string& choices, const std::string& value) {
    std::vector<std::string> parts;
    for (size_t from = 0; from <= choices.size();) {
        const size_t to = std::min(choices.find(", ", from), choices.size());
        const std::string part = choices.substr(from, to - from);
        const size_t space = part.find(' ');
        bool numbered = space != std::string::npos && space > 0;
        for (size_t i = 0; numbered && i < space; ++i)
            numbered = std::isdigit(static_cast<unsigned char>(part[i])) || (i == 0 && part[i] == '-');
        // A comma within a choice's text belongs to it.
        if (numbered || parts.empty())
            parts.push_back(part);
        else
            parts.back() += ", " + part;
        from = to + 2;
    }
    for (const std::string& p : parts)
        if (p.size() > value.size() + 1 && p.compare(0, value.size(), value) == 0 && p[value.size()] == ' ')
            return p.substr(value.size() + 1);
    return {};
}

// Values shown in the user's unit, or as the file holds them where there is nothing to
// convert. digits: significant digits for converted values.
std::string ValuesText(const Keyword* k, long unitType, int digits) {
    if (!k)
        return {};
    std::string s;
    for (int i = 0; i < k->ParamCount(); ++i) {
        const Param& p = k->ParamAt(i);
        if (i)
            s += ", ";
        if (unitType && (p.Type() == ParamType::Double || p.Type() == ParamType::Float)) {
            const double v = p.Type() == ParamType::Double ? Access::DoubleOf(p)
                                                           : static_cast<double>(Access::FloatOf(p));
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.*g", digits, ToUserUnit(unitType, v));
            s += buf;
        } else {
            s += ParamText(p);
        }
    }
    return s;
}

// One setup's side: its nodes found by section path, through an index of each parent's
// sections made when first asked for (a difference deep in a list of 10,000 items costs one
// pass over that list, not one per difference).
class Side {
public:
    explicit Side(CSetupDocument& doc) : m_doc(doc) {}
    CSetupDocument& Doc() const { return m_doc; }

    // The node that writes the section at path, or null.
    CZoSEKivBase* NodeAt(const std::string& path) {
        size_t rest = 0;
        CZoSEKivBase* node = Deepest(path, rest);
        return rest > path.size() ? node : nullptr;
    }

    // The deepest node along path (the document itself when none); rest is where the part
    // of path below it starts (past the end when the node's own section is path).
    CZoSEKivBase* Deepest(const std::string& path, size_t& rest) {
        CZoSEKivBase* node = &m_doc;
        rest = 0;
        while (rest <= path.size()) {
            const size_t to = std::min(path.find('/', rest), path.size());
            auto [it, fresh] = m_index.try_emplace(node);
            if (fresh)
                IndexBelow(node, it->second);
            const auto found = it->second.find(path.substr(rest, to - rest));
            if (found == it->second.end())
                break;
            node = found->second;
            rest = to + 1;
        }
        return node;
    }

private:
    // The nodes that write their own sections directly into node's, by section name; nodes
    // without a section of their own are looked through.
    static void IndexBelow(CZoSEKivBase* node, std::unordered_map<std::string, CZoSEKivBase*>& index) {
        auto add = [&index](CZoSEKivBase* n) {
            const std::string name = n->GetSectionName();
            if (name.empty())
                IndexBelow(n, index);
            else
                index.emplace(name, n);
        };
        ForEachBelow(node, add);
    }

    CSetupDocument& m_doc;
    std::unordered_map<const CZoSEKivBase*, std::unordered_map<std::string, CZoSEKivBase*>> m_index;
};

// Whether another child of node's parent has the same title (an output's four "Parameters"
// sections). Items of a list are numbered apart, and a list may be long, so they are not
// asked.
bool TitleShared(const CZoSEKivBase* node, const CString& title) {
    CZoSEKivBase* parent = node->GetParent();
    if (!parent || dynamic_cast<CZoSEKivListBaseInterface*>(parent))
        return false;
    bool shared = false;
    ForEachBelow(parent, [&](CZoSEKivBase* c) { shared |= c != node && c->GetTitle() == title; });
    return shared;
}

// Titles from below the module down to node, as the message list names a section.
std::vector<std::string> TitlesOf(const CZoSEKivBase* node, const CZoSEKivBase* module) {
    std::vector<std::string> titles;
    for (const CZoSEKivBase* n = node; n && n->GetParent(); n = n->GetParent()) {
        if (n == module && n != node)
            break;
        // A section without a title of its own goes by its name, and one whose title a
        // sibling shares by both: two of them must not read the same.
        CString title = n->GetTitle().empty() ? Humanize(n->GetSectionName()) : n->GetTitle();
        if (!n->GetTitle().empty() && !n->GetSectionNamePattern().empty() && TitleShared(n, title))
            title += " (" + n->GetSectionName() + ")";
        if (!title.empty())
            titles.insert(titles.begin(), title);
    }
    return titles;
}

class Differ {
public:
    // listAll: every keyword of b is told, the same in a or not (a setup's listing is b
    // against itself).
    Differ(CSetupDocument& a, CSetupDocument& b, bool listAll = false) : m_a(a), m_b(b), m_listAll(listAll) {
        m_folders = {a.DocumentFolder(), b.DocumentFolder()};
        m_moved = !m_folders.a.empty() && !m_folders.b.empty() &&
                  RealPath(m_folders.a) != RealPath(m_folders.b);
    }

    // Each of the host's and the module's top-level nodes as saving writes it, one pair at a
    // time so that only one pair of written sections is held at once. Both documents hold
    // the same nodes in the same order.
    std::vector<SetupDifference> Run() {
        CSetupDocument& a = m_a.Doc();
        CSetupDocument& b = m_b.Doc();
        POSITION pa = 0, pb = 0;
        CZoSEKivBase* ca = a.GetFirstChild(pa);
        for (CZoSEKivBase* cb = b.GetFirstChild(pb); ca && cb;
             ca = a.GetNextChild(pa), cb = b.GetNextChild(pb)) {
            paramfile::Document da, db;
            {
                paramfile::Builder builder(da);
                ca->Save(&builder);
            }
            // A listing compares the setup with itself: one written section serves as both.
            if (&a != &b) {
                paramfile::Builder builder(db);
                cb->Save(&builder);
            }
            std::string path;
            CompareSections(&da.Root(), &a != &b ? &db.Root() : &da.Root(), path);
        }
        CompareOtherModules();
        return std::move(m_out);
    }
    // Each difference handed to sink as it is found, in the same order, instead of a list.
    void Run(const std::function<void(const SetupDifference&)>& sink) {
        m_sink = &sink;
        Run();
    }

private:
    // Entries matched by kind, name and occurrence; most sections hold the same names in
    // the same order, and those pair up without a look-up table.
    // path: the sections' own, extended and restored on the way down.
    void CompareSections(const Section* a, const Section* b, std::string& path) {
        const int na = a->EntryCount(), nb = b->EntryCount();
        bool aligned = na == nb;
        for (int i = 0; aligned && i < na; ++i)
            aligned = a->EntryIsSection(i) == b->EntryIsSection(i) && EntryName(*a, i) == EntryName(*b, i);
        if (aligned) {
            for (int i = 0; i < na; ++i)
                ComparePair(a, i, b, i, path);
            return;
        }
        std::unordered_map<std::string, int> inA;
        std::unordered_map<std::string, int> seen;
        for (int i = 0; i < na; ++i) {
            std::string key = EntryKey(*a, i);
            inA.emplace(key + "#" + std::to_string(++seen[key]), i);
        }
        seen.clear();
        std::vector<bool> matched(static_cast<size_t>(na), false);
        for (int j = 0; j < nb; ++j) {
            std::string key = EntryKey(*b, j);
            const auto it = inA.find(key + "#" + std::to_string(++seen[key]));
            const int i = it == inA.end() ? -1 : it->second;
            if (i >= 0)
                matched[static_cast<size_t>(i)] = true;
            ComparePair(i >= 0 ? a : nullptr, i, b, j, path);
        }
        for (int i = 0; i < na; ++i)
            if (!matched[static_cast<size_t>(i)])
                ComparePair(a, i, nullptr, -1, path);
    }

    static std::string_view EntryName(const Section& s, int i) {
        return s.EntryIsSection(i) ? s.SectionAt(i).Name() : s.KeywordAt(i).Name();
    }
    static std::string EntryKey(const Section& s, int i) {
        return (s.EntryIsSection(i) ? "S" : "K") + std::string(EntryName(s, i));
    }

    // Either side may be missing (null).
    void ComparePair(const Section* a, int i, const Section* b, int j, std::string& path) {
        const Section* some = b ? b : a;
        const int at = b ? j : i;
        if (some->EntryIsSection(at)) {
            const Section* sa = a ? &a->SectionAt(i) : nullptr;
            const Section* sb = b ? &b->SectionAt(j) : nullptr;
            const size_t outer = path.size();
            if (outer)
                path += '/';
            path += some->SectionAt(at).Name();
            if (sa && sb)
                CompareSections(sa, sb, path);
            else
                AddItem(sb ? *sb : *sa, sb != nullptr, path.substr(0, outer), path);
            path.resize(outer);
            return;
        }
        const Keyword* ka = a ? &a->KeywordAt(i) : nullptr;
        const Keyword* kb = b ? &b->KeywordAt(j) : nullptr;
        if (!m_listAll && ka && kb && SameValues(*ka, *kb, m_moved ? &m_folders : nullptr))
            return;
        AddKeyword(path, ka, kb);
    }

    // Titles of the node that writes path, from first where it has one; a section that
    // a node writes inside its own (an output's AREA, a point) adds its name.
    // A declaration's label, made again only for another keyword (a numbered one).
    const std::string& LabelFor(const KeywordEntry* decl, const std::string& keyword) {
        Label& l = m_labels[decl];
        if (!l.known || l.keyword != keyword) {
            l = {keyword, LabelOf(decl, keyword), true};
        }
        return l.label;
    }
    // The keywords of a section follow one another: their titles are found once.
    const std::vector<std::string>& TitlesAt(const std::string& path, Side& first, Side& second) {
        if (m_titlesKnown && path == m_titlesPath && &first == m_titlesFirst && &second == m_titlesSecond)
            return m_titles;
        m_titlesKnown = true;
        m_titlesPath = path;
        m_titlesFirst = &first;
        m_titlesSecond = &second;
        m_titles = FindTitles(path, first, second);
        return m_titles;
    }
    std::vector<std::string> FindTitles(const std::string& path, Side& first, Side& second) {
        size_t restFirst = 0, restSecond = 0;
        CZoSEKivBase* node = first.Deepest(path, restFirst);
        CZoSEKivBase* other = second.Deepest(path, restSecond);
        Side* side = &first;
        size_t rest = restFirst;
        if (restSecond > restFirst) {
            node = other;
            side = &second;
            rest = restSecond;
        }
        std::vector<std::string> titles;
        if (node != &side->Doc())
            titles = TitlesOf(node, side->Doc().Module());
        while (!path.empty() && rest <= path.size()) {
            const size_t to = std::min(path.find('/', rest), path.size());
            titles.push_back(Humanize(std::string_view(path).substr(rest, to - rest)));
            rest = to + 1;
        }
        return titles;
    }

    void AddKeyword(const std::string& path, const Keyword* ka, const Keyword* kb) {
        const std::string_view name = (kb ? kb : ka)->Name();
        const KeywordEntry* decl = Declaration(path, name);
        SetupDifference d;
        d.kind = IsCount(name, decl) ? SetupDifferenceKind::Count : SetupDifferenceKind::Changed;
        d.path = path;
        d.keyword = name;
        d.titles = TitlesAt(path, m_b, m_a);
        d.label = LabelFor(decl, d.keyword);
        // "Settling velocity: the constant" below the title "Settling velocity".
        if (!d.titles.empty() && d.label.size() > d.titles.back().size() + 2 &&
            d.label.rfind(d.titles.back() + ": ", 0) == 0) {
            d.label.erase(0, d.titles.back().size() + 2);
            d.label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(d.label[0])));
        }
        long unitType = 0;
        if (decl && decl->unitType &&
            (decl->type == KeywordType::Double || decl->type == KeywordType::Float ||
             decl->type == KeywordType::DoubleList)) {
            unitType = decl->unitType;
            const CString unit = CUnitUtil::GetUnitName(CUnitUtil::GetUserUnit(unitType));
            if (unit != "()")
                d.unit = unit;
            // In the stored unit the file's own text says it exactly.
            if (CUnitUtil::GetUserUnit(unitType) == CUnitUtil::GetFirstRegisteredUnit(unitType))
                unitType = 0;
        }
        // Enough digits that values which differ do not read the same.
        for (int digits = 6; digits <= 17; ++digits) {
            d.oldValue = ValuesText(ka, unitType, digits);
            d.newValue = ValuesText(kb, unitType, digits);
            if (!unitType || m_listAll || d.oldValue != d.newValue)
                break;
        }
        if (m_listAll && kb)
            DefaultOf(decl, *kb, unitType, d, m_defaults);
        if (decl && !decl->choices.empty())
            for (std::string* v : {&d.oldValue, &d.newValue, &d.defaultValue})
                if (const std::string text = ChoiceText(decl->choices, *v); !text.empty())
                    *v += " (" + text + ")";
        Emit(std::move(d));
    }

    // The declared default where it is a value (not a rule such as "by layer: ..."), shown
    // as the value is, and whether the value is it.
    // defaults: each declaration's default read once (a listing asks for it millions of times).
    using Defaults = std::unordered_map<const KeywordEntry*, std::unique_ptr<paramfile::Document>>;
    static void DefaultOf(const KeywordEntry* decl, const Keyword& k, long unitType, SetupDifference& d,
                          Defaults& defaults) {
        if (!decl || decl->defaultValue.empty())
            return;
        auto [at, isNew] = defaults.try_emplace(decl);
        if (isNew)
            at->second = paramfile::ParseText("D {\n d = " + decl->defaultValue + "\n}\n", "").document;
        const Section* s = at->second ? at->second->Root().FindSection("D") : nullptr;
        const Keyword* dk = s ? s->FindKeyword("d") : nullptr;
        if (!dk || dk->ParamCount() != k.ParamCount())
            return;
        d.defaultKnown = true;
        d.atDefault = SameAsDefault(k, *dk);
        for (int digits = 6; digits <= 17; ++digits) {
            d.defaultValue = ValuesText(dk, unitType, digits);
            if (!unitType || d.atDefault || d.defaultValue != d.newValue)
                break;
        }
    }

    void AddItem(const Section& item, bool added, const std::string& parent, const std::string& path) {
        const std::string name(item.Name());
        Side& side = added ? m_b : m_a;
        SetupDifference d;
        d.kind = added ? SetupDifferenceKind::ItemAdded : SetupDifferenceKind::ItemRemoved;
        d.path = path;
        d.titles = TitlesAt(parent, side, added ? m_a : m_b);
        d.label = Humanize(name);
        // "Fraction 4" says it all; "Dredger 2 "Fairway hopper"" needs both.
        const CZoSEKivBase* node = side.NodeAt(path);
        CString title = node ? node->GetTitle() : CString();
        // A section that is no node of its own may still have a name (an output's point).
        for (int i = 0; !node && i < item.EntryCount(); ++i)
            if (!item.EntryIsSection(i) && item.KeywordAt(i).Name() == "name" &&
                item.KeywordAt(i).ParamCount() == 1 &&
                item.KeywordAt(i).ParamAt(0).Type() == ParamType::String) {
                title = std::string(Access::TextOf(item.KeywordAt(i).ParamAt(0)));
                break;
            }
        const std::vector<std::string> numbers = NumbersOf(name);
        if (!title.empty() && !numbers.empty() && NumbersOf(Upper(title)) == numbers)
            d.label = title;
        else if (!title.empty() && title != d.label)
            d.label += " \"" + title + "\"";
        Emit(std::move(d));
    }

    // The top-level sections saving keeps as they were read: those no node owns, and
    // repeats of those a node owns. Matched by name and occurrence, wherever they stand.
    void CompareOtherModules() {
        const std::vector<Kept> a = KeptSections(m_a.Doc()), b = KeptSections(m_b.Doc());
        std::unordered_map<std::string, size_t> inA;
        for (size_t i = 0; i < a.size(); ++i)
            inA.emplace(a[i].key, i);
        std::vector<bool> matched(a.size(), false);
        for (const Kept& kb : b) {
            const auto it = inA.find(kb.key);
            if (it == inA.end()) {
                AddOther(nullptr, kb.section);
                continue;
            }
            matched[it->second] = true;
            if (!SameSection(*a[it->second].section, *kb.section))
                AddOther(a[it->second].section, kb.section);
        }
        for (size_t i = 0; i < a.size(); ++i)
            if (!matched[i])
                AddOther(a[i].section, nullptr);
    }

    struct Kept {
        std::string key;
        const Section* section;
    };
    static std::vector<Kept> KeptSections(const CSetupDocument& doc) {
        std::vector<Kept> kept;
        if (!doc.Source())
            return kept;
        const Section& root = doc.Source()->Root();
        std::unordered_map<std::string_view, int> seen;
        for (int i = 0; i < root.EntryCount(); ++i) {
            if (!root.EntryIsSection(i))
                continue;
            const Section& s = root.SectionAt(i);
            const int n = ++seen[s.Name()];
            if (n == 1 && doc.OwnsSection(s.Name()))
                continue;
            kept.push_back({std::string(s.Name()) + "#" + std::to_string(n), &s});
        }
        return kept;
    }

    void AddOther(const Section* a, const Section* b) {
        SetupDifference d;
        d.kind = SetupDifferenceKind::OtherModule;
        d.path = std::string((b ? b : a)->Name());
        d.label = d.path;
        if (a)
            SectionText(*a, 0, d.oldValue);
        if (b)
            SectionText(*b, 0, d.newValue);
        Emit(std::move(d));
    }

    void Emit(SetupDifference&& d) {
        if (m_sink)
            (*m_sink)(d);
        else
            m_out.push_back(std::move(d));
    }

    Side m_a;
    Side m_b;
    Folders m_folders;
    bool m_moved = false;
    bool m_listAll = false;
    std::vector<SetupDifference> m_out;
    const std::function<void(const SetupDifference&)>* m_sink = nullptr;
    Defaults m_defaults;
    struct Label {
        std::string keyword, label;
        bool known = false;
    };
    std::unordered_map<const KeywordEntry*, Label> m_labels;
    bool m_titlesKnown = false;
    std::string m_titlesPath;
    const Side* m_titlesFirst = nullptr;
    const Side* m_titlesSecond = nullptr;
    std::vector<std::string> m_titles;
};

std::string Shown(const std::string& value, const std::string& unit) {
    if (value.empty())
        return "(none)";
    return unit.empty() ? value : value + " " + unit;
}

}  // namespace

const char* SetupDifferenceKindName(SetupDifferenceKind kind) {
    switch (kind) {
    case SetupDifferenceKind::Changed: return "changed";
    case SetupDifferenceKind::ItemAdded: return "item_added";
    case SetupDifferenceKind::ItemRemoved: return "item_removed";
    case SetupDifferenceKind::Count: return "count";
    case SetupDifferenceKind::OtherModule: return "other_module";
    }
    return "";
}

std::string KeywordLabel(const std::string& path, const std::string& keyword) {
    return LabelOf(Declaration(path, keyword), keyword);
}

std::vector<SetupDifference> DiffSetups(CSetupDocument& a, CSetupDocument& b) {
    return Differ(a, b).Run();
}

std::vector<SetupDifference> ListSetup(CSetupDocument& doc) {
    return Differ(doc, doc, true).Run();
}

void ForEachSetupValue(CSetupDocument& doc, const std::function<void(const SetupDifference&)>& visit) {
    Differ(doc, doc, true).Run(visit);
}

std::string DifferenceText(const SetupDifference& d) {
    std::string s;
    for (size_t i = 0; i < d.titles.size(); ++i)
        s += (i ? " > " : "") + d.titles[i];
    if (!s.empty())
        s += ": ";
    switch (d.kind) {
    case SetupDifferenceKind::Changed:
    case SetupDifferenceKind::Count:
        return s + d.label + " " + Shown(d.oldValue, d.unit) + " \u2192 " + Shown(d.newValue, d.unit);
    case SetupDifferenceKind::ItemAdded: return s + "+ " + d.label;
    case SetupDifferenceKind::ItemRemoved: return s + "- " + d.label;
    case SetupDifferenceKind::OtherModule:
        return s + "Other module's section " + d.label +
               (d.oldValue.empty() ? " added" : d.newValue.empty() ? " removed" : " changed");
    }
    return s;
}
