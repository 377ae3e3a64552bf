#include "DeclaredValues.h"

#include "KeywordReference.h"
#include "setupeditor/Keywords.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_map>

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

// Declarations that say what a value may be, by full path pattern; and their rules by
// keyword name, so that a value every declaration of its name allows (nearly all) is passed
// without building a path.
struct Rules {
    std::unordered_map<std::string, const KeywordEntry*> byPath;
    std::unordered_map<std::string_view, std::vector<Rule>> byName;  // views of the entries
};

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
            r.byName[e.keyword].push_back(std::move(rule));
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

void Walk(const paramfile::Section& s, const std::string& path, const std::string& fileName,
          std::vector<DeclaredValueFinding>& out) {
    const Rules& rules = DeclaredRules();
    std::string sectionPattern;  // made when a keyword of the section has a rule
    for (int i = 0; i < s.EntryCount(); ++i) {
        if (s.EntryIsSection(i)) {
            const paramfile::Section& inner = s.SectionAt(i);
            Walk(inner, path + "/" + std::string(inner.Name()), fileName, out);
            continue;
        }
        const paramfile::Keyword& k = s.KeywordAt(i);
        if (!k.WasFound() || k.ParamCount() == 0)
            continue;
        // Most keywords end here, without a copy of their name or a path.
        const bool numbered = HasNumber(k.Name());
        const std::string pattern = numbered ? KeywordPathPattern(std::string(k.Name())) : "";
        const std::string_view name = numbered ? std::string_view(pattern) : k.Name();
        const auto named = rules.byName.find(name);
        if (named == rules.byName.end())
            continue;
        bool allowed = true;
        for (int p = 0; p < k.ParamCount() && allowed; ++p) {
            double v = 0.0;
            if (k.ParamAt(p).AsDouble(v))
                for (const Rule& rule : named->second)
                    allowed = allowed && rule.Allows(v);
        }
        if (allowed)
            continue;
        if (sectionPattern.empty())
            sectionPattern = KeywordPathPattern(path);
        const auto it = rules.byPath.find(sectionPattern + "/" + std::string(name));
        if (it == rules.byPath.end())
            continue;
        const KeywordEntry& e = *it->second;
        const bool list = e.type == KeywordType::IntList || e.type == KeywordType::DoubleList;
        const int count = list ? k.ParamCount() : 1;
        for (int p = 0; p < count; ++p) {
            double v = 0.0;
            if (!k.ParamAt(p).AsDouble(v))
                continue;  // a value of another type is reported by the read itself
            const std::string problem = DeclaredValueProblem(
                e, v, [&s](const std::string& n) { return SameSection(s, n); });
            if (problem.empty())
                continue;
            std::vector<double> values;
            for (int q = 0; q < k.ParamCount(); ++q) {
                double x = std::nan("");
                k.ParamAt(q).AsDouble(x);
                values.push_back(x);
            }
            out.push_back({path + "/" + std::string(k.Name()), std::move(values),
                           paramfile::Diagnostic{fileName, k.ParamPos(p), problem},
                           e.checkedByNode});
            break;
        }
    }
}

}  // namespace

std::vector<DeclaredValueFinding> CheckDeclaredValues(
    const paramfile::Section& root, const std::string& fileName,
    const std::function<bool(std::string_view)>& owned) {
    std::vector<DeclaredValueFinding> out;
    // The sample the reference is made from holds nothing to check.
    if (KeywordReferenceBeingBuilt())
        return out;
    for (int i = 0; i < root.EntryCount(); ++i) {
        if (!root.EntryIsSection(i))
            continue;
        const paramfile::Section& s = root.SectionAt(i);
        if (s.WasFound() && owned(s.Name()))
            Walk(s, std::string(s.Name()), fileName, out);
    }
    return out;
}
