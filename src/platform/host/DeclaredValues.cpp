#include "DeclaredValues.h"

#include "KeywordReference.h"
#include "paramfile/ParamFileImpl.h"
#include "setupeditor/Keywords.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace {

bool HasRule(const KeywordEntry& e) {
    switch (e.type) {
    case KeywordType::Int:
    case KeywordType::Flag:
    case KeywordType::IntList:
        return !e.choices.empty() || !e.range.empty() || e.type == KeywordType::Flag;
    case KeywordType::Double:
    case KeywordType::Float:
    case KeywordType::DoubleList:
        return true;  // a finite number at least
    default:
        return false;
    }
}

// A declaration's rule parsed once, for the quick test that most values pass.
struct Rule {
    std::vector<long long> choices;  // sorted; empty for none
    bool flag = false;
    bool real = false;               // a finite number
    KeywordBounds bounds;            // those given as numbers
    bool namesKeyword = false;       // a bound is another keyword's value: ask the entry

    bool Allows(double v) const {
        if (namesKeyword || (real && !std::isfinite(v)))
            return false;
        if (!choices.empty())
            return v == std::floor(v) && std::fabs(v) < 1e18 &&
                   std::binary_search(choices.begin(), choices.end(), static_cast<long long>(v));
        if (flag)
            return v == 0.0 || v == 1.0;
        return bounds.Holds(v);
    }
};

// What every declaration of one keyword name allows, in one flat test: reading asks it of
// every value it takes (millions in a large setup), and a value it passes is allowed
// wherever it stands. One it fails is looked at again with its section.
struct Filter {
    bool slow = false;                // a declaration it cannot state: ask each value's own
    bool real = false;                // a finite number
    bool whole = false;               // an integer among choices (mask)
    std::uint64_t choices = 0;        // bit n: n allowed, for choices 0 to 63
    double lo = -INFINITY, hi = INFINITY;
    bool loOpen = false, hiOpen = false;

    void Add(const Rule& r) {
        if (r.namesKeyword) {
            slow = true;
            return;
        }
        real |= r.real;
        std::uint64_t mask = 0;
        bool masked = false;
        if (!r.choices.empty() || r.flag) {
            masked = true;
            for (long long c : r.flag ? std::vector<long long>{0, 1} : r.choices) {
                if (c < 0 || c > 63) {
                    slow = true;
                    return;
                }
                mask |= std::uint64_t{1} << c;
            }
        }
        if (masked) {
            choices = whole ? (choices & mask) : mask;
            whole = true;
        }
        if (r.bounds.minimum && (*r.bounds.minimum > lo || (*r.bounds.minimum == lo && r.bounds.minimumOpen))) {
            lo = *r.bounds.minimum;
            loOpen = r.bounds.minimumOpen;
        }
        if (r.bounds.maximum && (*r.bounds.maximum < hi || (*r.bounds.maximum == hi && r.bounds.maximumOpen))) {
            hi = *r.bounds.maximum;
            hiOpen = r.bounds.maximumOpen;
        }
    }

    bool Passes(double v) const {
        if (slow || (real && !std::isfinite(v)))
            return false;
        if (whole && !(v >= 0 && v <= 63 && v == std::floor(v) &&
                       (choices >> static_cast<int>(v) & 1)))
            return false;
        return (loOpen ? v > lo : v >= lo) && (hiOpen ? v < hi : v <= hi);
    }
};

// Declarations that say what a value may be: by full path pattern, by their own section's
// name and the keyword ("SSC_FRACTION_%d/type"), and the flat filter of each keyword name.
struct Rules {
    std::unordered_map<std::string, const KeywordEntry*> byPath;
    std::unordered_map<std::string, std::vector<Rule>> bySection;
    std::unordered_map<std::string_view, Filter> byName;  // views of the entries' keywords
};

std::string LastName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const Rules& DeclaredRules() {
    static const Rules rules = [] {
        Rules r;
        for (const KeywordEntry& e : KeywordReference()) {
            if (!HasRule(e))
                continue;
            r.byPath.emplace(e.FullPath(), &e);
            Rule rule;
            for (const KeywordChoice& c : ParseKeywordChoices(e.choices))
                rule.choices.push_back(c.number);
            std::sort(rule.choices.begin(), rule.choices.end());
            rule.flag = e.type == KeywordType::Flag;
            rule.real = e.type == KeywordType::Double || e.type == KeywordType::Float ||
                        e.type == KeywordType::DoubleList;
            rule.bounds = ParseKeywordRange(e.range, [&rule](const std::string&) {
                rule.namesKeyword = true;
                return std::optional<double>();
            });
            r.byName[e.keyword].Add(rule);
            r.bySection[LastName(e.path) + "/" + e.keyword].push_back(std::move(rule));
        }
        return r;
    }();
    return rules;
}

bool HasNumber(std::string_view name) {
    for (size_t i = 1; i < name.size(); ++i)
        if (name[i - 1] == '_' && std::isdigit(static_cast<unsigned char>(name[i])))
            return true;
    return false;
}

// The first value of a keyword of the same section, without a look-up that would count as
// reading it.
std::optional<double> SameSection(const paramfile::Section& s, const std::string& name) {
    for (int i = 0; i < s.EntryCount(); ++i) {
        if (s.EntryIsSection(i))
            continue;
        const paramfile::Keyword& k = s.KeywordAt(i);
        double v = 0.0;
        if (k.Name() == name && k.ParamCount() > 0 && k.ParamAt(0).AsDouble(v))
            return v;
    }
    return std::nullopt;
}

// The filter of each name of one document, found once per name: a value read is then
// passed with one look-up in an array.
class RulesByName {
public:
    explicit RulesByName(const paramfile::Document::Impl& d)
        : m_doc(d), m_found(d.names.Size(), nullptr), m_known(d.names.Size(), 0) {}

    const Filter* Of(const paramfile::Keyword& k) {
        const std::uint32_t id = paramfile::Access::NameId(k);
        if (id >= m_found.size())
            return nullptr;
        if (!m_known[id]) {
            m_known[id] = 1;
            const std::string_view name = m_doc.names[id];
            const Rules& rules = DeclaredRules();
            const auto it = HasNumber(name) ? rules.byName.find(KeywordPathPattern(std::string(name)))
                                            : rules.byName.find(name);
            m_found[id] = it == rules.byName.end() ? nullptr : &it->second;
        }
        return m_found[id];
    }

private:
    const paramfile::Document::Impl& m_doc;
    std::vector<const Filter*> m_found;
    std::vector<std::uint8_t> m_known;
};

// The path of every section of doc, for the few keywords a finding names.
void SectionPaths(const paramfile::Section& s, const std::string& path,
                  std::unordered_map<const paramfile::Section*, std::string>& out) {
    out.emplace(&s, path);
    for (int i = 0; i < s.EntryCount(); ++i)
        if (s.EntryIsSection(i)) {
            const paramfile::Section& inner = s.SectionAt(i);
            SectionPaths(inner, path.empty() ? std::string(inner.Name())
                                             : path + "/" + std::string(inner.Name()),
                         out);
        }
}

}  // namespace

struct DeclaredValueCheck::State {
    const paramfile::Document& doc;
    RulesByName rulesOf;
    std::vector<std::pair<const paramfile::Keyword*, int>> outside;  // keyword, value index
};

namespace {
thread_local DeclaredValueCheck::State* t_active = nullptr;

void CheckRead(const paramfile::Keyword& k, const paramfile::Param& value, int index) {
    DeclaredValueCheck::State* state = t_active;
    if (!state || paramfile::Access::DocNumberOf(k) != state->doc.Number())
        return;
    const Filter* filter = state->rulesOf.Of(k);
    double v = 0.0;
    if (!filter || !value.AsDouble(v))
        return;
    if (!filter->Passes(v))
        state->outside.emplace_back(&k, index);
}
}  // namespace

DeclaredValueCheck::DeclaredValueCheck(const paramfile::Document& doc) {
    // The sample the reference is made from holds nothing to check, and the rules are made
    // from the reference: they are made before the check starts.
    if (KeywordReferenceBeingBuilt())
        return;
    DeclaredRules();
    paramfile::SetReadCheck(&CheckRead);
    m_state.reset(new State{doc, RulesByName(paramfile::Access::Of(doc.Root())), {}});
    m_outer = t_active;
    t_active = m_state.get();
}

DeclaredValueCheck::~DeclaredValueCheck() {
    if (m_state)
        t_active = m_outer;
}

std::vector<DeclaredValueFinding> DeclaredValueCheck::Findings(const std::string& fileName,
                                                               size_t* more) const {
    std::vector<DeclaredValueFinding> out;
    *more = 0;
    if (!m_state || m_state->outside.empty())
        return out;
    // Values are read in file order, section by section, so the first ones found are the
    // first ones in the file.
    // Most values the flat test stops are allowed by the declarations of their own
    // section's name; only the others need the full paths.
    std::vector<std::pair<const paramfile::Keyword*, int>> doubtful;
    for (const auto& [keyword, index] : m_state->outside) {
        double v = 0.0;
        if (!keyword->ParamAt(index).AsDouble(v))
            continue;
        const std::string name(keyword->Name());
        const auto it = DeclaredRules().bySection.find(
            KeywordPathPattern(std::string(keyword->Owner().Name())) + "/" +
            (HasNumber(name) ? KeywordPathPattern(name) : name));
        bool allowed = it != DeclaredRules().bySection.end();
        if (allowed)
            for (const Rule& rule : it->second)
                allowed = allowed && rule.Allows(v);
        if (!allowed)
            doubtful.emplace_back(keyword, index);
    }
    if (doubtful.empty())
        return out;
    std::unordered_map<const paramfile::Section*, std::string> paths;
    SectionPaths(m_state->doc.Root(), "", paths);
    std::unordered_set<const paramfile::Keyword*> told;
    for (size_t i = 0; i < doubtful.size(); ++i) {
        if (out.size() == kMaxDeclaredValueFindings) {
            *more = doubtful.size() - i;
            break;
        }
        const auto& [keyword, index] = doubtful[i];
        const paramfile::Keyword& k = *keyword;
        // A keyword read twice is told once.
        if (told.count(&k))
            continue;
        const auto at = paths.find(&k.Owner());
        if (at == paths.end())
            continue;
        const std::string name(k.Name());
        const auto it = DeclaredRules().byPath.find(
            KeywordPathPattern(at->second) + "/" + (HasNumber(name) ? KeywordPathPattern(name) : name));
        if (it == DeclaredRules().byPath.end())
            continue;
        const KeywordEntry& e = *it->second;
        const bool list = e.type == KeywordType::IntList || e.type == KeywordType::DoubleList;
        double v = 0.0;
        if ((!list && index > 0) || !k.ParamAt(index).AsDouble(v))
            continue;
        const paramfile::Section& s = k.Owner();
        const std::string problem = DeclaredValueProblem(
            e, v, [&s](const std::string& n) { return SameSection(s, n); });
        if (problem.empty())
            continue;
        told.insert(&k);
        std::vector<double> values;
        for (int q = 0; q < k.ParamCount(); ++q) {
            double x = std::nan("");
            k.ParamAt(q).AsDouble(x);
            values.push_back(x);
        }
        out.push_back({at->second + "/" + name, std::move(values),
                       paramfile::Diagnostic{fileName, k.ParamPos(index), problem},
                       e.checkedByNode});
    }
    std::stable_sort(out.begin(), out.end(), [](const DeclaredValueFinding& a, const DeclaredValueFinding& b) {
        return a.warning.pos.line != b.warning.pos.line ? a.warning.pos.line < b.warning.pos.line
                                                        : a.warning.pos.column < b.warning.pos.column;
    });
    return out;
}
