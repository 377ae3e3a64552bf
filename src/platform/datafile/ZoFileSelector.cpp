/*
 * Checks a chosen data file against what a caller asks of it: the file kinds a filter or an
 * explicit list allows, the quantities of requested items, a minimum item count and a simulation
 * period that the file's time axis must cover. Callers configure a CZoFileSelector with
 * AddRequest, SetTimeValidation and the kind or filter settings, then call IsQrdFileValid. Both
 * overloads go through Check, which reads the file's header through datafile::CachedHeader after
 * resolving the name. Names are resolved against the document folder taken at construction, and
 * StoredName turns paths back into folder-relative ones. The filter helpers parse a bar-separated
 * filter string into descriptions and patterns and rebuild it in the ";;"-separated dialog form.
 */
#include "ZoFileSelector.h"

#include "DataFileCache.h"
#include "common/FileNames.h"

#include <limits.h>
#include "fem/UnitUtil.h"
#include "setupeditor/ZoSEKivBase.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

// Returns an empty string when s holds only spaces, tabs and line breaks, so callers can test the
// result with empty().
CString Trim(const CString& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == CString::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Joins with commas and a final " or ": {"a","b","c"} gives "a, b or c", a single part comes back
// alone, and no parts give an empty string.
CString JoinOr(const std::vector<CString>& parts) {
    CString out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += i + 1 == parts.size() ? " or " : ", ";
        out += parts[i];
    }
    return out;
}

// Floors to whole seconds before formatting, so 12.7 is shown as 12.
CString TimeText(double seconds) {
    return datafile::FormatDateTime(static_cast<std::int64_t>(std::floor(seconds)));
}

// The answer used when a filter accepts every file or names no extension that a kind is known for.
const std::vector<datafile::Kind> kAllKinds = {datafile::Kind::TimeSeries, datafile::Kind::LineSeries,
                                               datafile::Kind::Grid, datafile::Kind::MeshData};

}  // namespace

// Falls back to the number itself when no quantity is registered for it, so error texts always
// name something.
CString ZoUnitTypeName(long unitType) {
    if (const QuantityInfo* q = CUnitUtil::FindQuantity(unitType))
        return q->name;
    return FormatString("unit type %ld", unitType);
}

// An empty type list means the request takes an item of any quantity.
bool CZoItemRequest::Accepts(long unitType) const {
    return m_types.empty() || std::find(m_types.begin(), m_types.end(), unitType) != m_types.end();
}

CString CZoItemRequest::AcceptedText() const {
    if (m_types.empty())
        return "any quantity";
    std::vector<CString> names;
    for (long t : m_types)
        names.push_back(ZoUnitTypeName(t));
    return JoinOr(names);
}

// Splits at '|' into alternating description and pattern-list parts and pairs them up. A trailing
// odd part is dropped, and parsing stops at the first blank description. Each list is split at ';'
// and trimmed, and blank patterns are skipped: "Text (*.txt)|*.txt; *.csv|" yields one entry with
// "*.txt" and "*.csv".
std::vector<ZoFilterEntry> ZoParseFilter(const CString& filter) {
    std::vector<CString> parts;
    std::size_t pos = 0;
    // The <= lets a filter ending in '|' add one last empty part, which keeps descriptions and
    // lists paired.
    while (pos <= filter.size()) {
        const std::size_t bar = filter.find('|', pos);
        const std::size_t end = bar == CString::npos ? filter.size() : bar;
        parts.push_back(filter.substr(pos, end - pos));
        if (bar == CString::npos)
            break;
        pos = bar + 1;
    }
    std::vector<ZoFilterEntry> entries;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        const CString description = Trim(parts[i]);
        if (description.empty())
            break;
        ZoFilterEntry e{description, {}};
        std::size_t p = 0;
        const CString& list = parts[i + 1];
        while (p <= list.size()) {
            const std::size_t semi = list.find(';', p);
            const std::size_t end = semi == CString::npos ? list.size() : semi;
            const CString pattern = Trim(list.substr(p, end - p));
            if (!pattern.empty())
                e.patterns.push_back(pattern);
            if (semi == CString::npos)
                break;
            p = semi + 1;
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

// Builds "description (p1 p2)" entries joined by ";;": "Text (*.txt)|*.txt;*.csv" becomes "Text
// (*.txt *.csv)", because the repeated parenthesised patterns are stripped first.
CString ZoQtFilter(const CString& filter) {
    CString out;
    for (const ZoFilterEntry& e : ZoParseFilter(filter)) {
        CString text = e.description;
        // The description usually repeats the patterns in parentheses; the dialog adds its own.
        if (!text.empty() && text.back() == ')') {
            // Only a last parenthesis that holds a '*' is taken for a pattern list, so a
            // description such as "Levels (m)" keeps its text.
            const std::size_t open = text.rfind('(');
            if (open != CString::npos && text.find('*', open) != CString::npos)
                text = Trim(text.substr(0, open));
        }
        CString patterns;
        for (const CString& p : e.patterns)
            patterns += (patterns.empty() ? "" : " ") + (p == "*.*" ? CString("*") : p);
        if (!out.empty())
            out += ";;";
        out += text + " (" + patterns + ")";
    }
    return out;
}

// Without a context or a root the base folder stays empty, and AbsolutePath and StoredName then
// leave relative names as given.
CZoFileSelector::CZoFileSelector(const CZoSEKivBase* context) {
    if (context && context->GetRoot())
        m_baseFolder = context->GetRoot()->DocumentFolder();
}

// Trims the name, turns backslashes into slashes, and joins a relative name to the base folder
// before SystemPath. An absolute name, or any name when there is no base folder, goes to
// SystemPath alone.
CString CZoFileSelector::AbsolutePath(const CString& fileName) const {
    CString name = Trim(fileName);
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.empty())
        return name;
    // No system opens such a name (its opening says so); taking it apart would cost seconds.
    if (name.size() >= PATH_MAX)
        return name;
    // As the system resolves it: "link/../x" is not "x".
    std::filesystem::path p(name);
    if (p.is_absolute() || m_baseFolder.empty())
        return SystemPath(name);
    return SystemPath((std::filesystem::path(m_baseFolder) / p).string());
}

// Gives the path relative to the base folder when it lies inside it: with base "/proj",
// "/proj/data/a.txt" gives "data/a.txt". "/other/a.txt" would start with ".." and comes back
// unchanged, as does a path for which no relative form exists.
CString CZoFileSelector::StoredName(const CString& path) const {
    if (m_baseFolder.empty() || path.empty())
        return path;
    const std::filesystem::path p = std::filesystem::path(path).lexically_normal();
    const std::filesystem::path rel = p.lexically_relative(std::filesystem::path(m_baseFolder).lexically_normal());
    if (rel.empty() || *rel.begin() == "..")
        return path;
    return rel.string();
}

std::vector<datafile::Kind> CZoFileSelector::AcceptedKinds() const {
    // An explicit kind list set on the selector takes precedence over the filter.
    if (m_kinds)
        return *m_kinds;
    std::vector<datafile::Kind> kinds;
    for (const ZoFilterEntry& e : ZoParseFilter(m_filter))
        for (const CString& p : e.patterns) {
            // A catch-all pattern means every kind, whatever the other entries say.
            if (p == "*.*" || p == "*")
                return kAllKinds;
            // Patterns whose extension maps to no kind are ignored, and each kind is listed once,
            // in the order it is first met.
            if (const auto k = datafile::KindFromExtension(p))
                if (std::find(kinds.begin(), kinds.end(), *k) == kinds.end())
                    kinds.push_back(*k);
        }
    // When the filter names only unknown extensions, or none at all, every kind is accepted rather
    // than none.
    return kinds.empty() ? kAllKinds : kinds;
}

// Check passes each chosen item's position as the request index to CanAssign.
CZoItemRequest& CZoFileSelector::AddRequest(const CString& description) {
    return m_requests.emplace_back(description);
}

// Check then requires the file's time axis to span from start to start + steps × interval.
void CZoFileSelector::SetTimeValidation(std::int64_t start, std::int64_t steps, double interval) {
    m_time = Period{start, steps, interval};
}

// Resolves the name first, so a relative name is read from the document folder.
std::shared_ptr<const datafile::HeaderResult> CZoFileSelector::Header(const CString& fileName) const {
    return datafile::CachedHeader(AbsolutePath(fileName));
}

// Item numbers are 1-based. An empty name, an unreadable header or a number outside 1..count gives
// an empty string.
CString CZoFileSelector::GetNameOfItem(int itemNumber) const {
    if (Trim(m_fileName).empty())
        return {};
    const auto r = Header(m_fileName);
    if (!r->header || itemNumber < 1 || itemNumber > static_cast<int>(r->header->items.size()))
        return {};
    return r->header->items[static_cast<std::size_t>(itemNumber - 1)].name;
}

// The item range is checked before the request, so even items beyond the requests must exist in
// the file. A request index outside the requests puts no quantity rule on the item: with two
// requests, a third chosen item passes whatever its quantity.
bool CZoFileSelector::CanAssign(const datafile::Header& h, int request, int itemNumber,
                                CString* reason) const {
    auto fail = [&](CString why) {
        if (reason)
            *reason = std::move(why);
        return false;
    };
    if (itemNumber < 1 || itemNumber > static_cast<int>(h.items.size()))
        return fail(FormatString("item %d: the file holds %d items", itemNumber,
                                 static_cast<int>(h.items.size())));
    if (request < 0 || request >= RequestCount())
        return true;
    const datafile::Item& item = h.items[static_cast<std::size_t>(itemNumber - 1)];
    const CZoItemRequest& r = Request(request);
    if (r.Accepts(item.unitType))
        return true;
    return fail(FormatString("item %d %s is a %s; \"%s\" needs %s", itemNumber,
                             datafile::ShowText(item.name).c_str(),
                             ZoUnitTypeName(item.unitType).c_str(),
                             r.Description().c_str(), r.AcceptedText().c_str()));
}

bool CZoFileSelector::IsQrdFileValid(const CString& fileName, const std::vector<int>& items,
                                     CString* error) const {
    return Check(fileName, &items, error);
}

bool CZoFileSelector::IsQrdFileValid(const CString& fileName, CString* error) const {
    return Check(fileName, nullptr, error);
}

// Runs the checks in a fixed order and stops at the first failure: name, header, kind, items, then
// time axis. Only that first reason reaches error.
bool CZoFileSelector::Check(const CString& fileName, const std::vector<int>* items,
                            CString* error) const {
    auto fail = [&](CString why) {
        if (error)
            *error = std::move(why);
        return false;
    };
    const CString name = Trim(fileName);
    if (name.empty())
        return fail("no data file is given");
    const auto r = Header(name);
    if (r->error) {
        // The error is copied so the name as the user gave it can be set without changing the
        // cached result.
        datafile::Error e = *r->error;
        e.file = name;
        return fail(e.ToString());
    }
    const datafile::Header& h = *r->header;
    const std::vector<datafile::Kind> kinds = AcceptedKinds();
    if (std::find(kinds.begin(), kinds.end(), h.kind) == kinds.end()) {
        std::vector<CString> names;
        for (datafile::Kind k : kinds)
            names.push_back(datafile::KindName(k));
        return fail(name + ": a " + datafile::KindName(h.kind) + " file, where a " + JoinOr(names) +
                    " file is needed");
    }
    const int held = static_cast<int>(h.items.size());
    if (items) {
        // With a minimum of 1 and three requests, at least three items must be chosen. Items
        // beyond the requests are only range-checked.
        const int needed = std::max(m_minItems, RequestCount());
        if (static_cast<int>(items->size()) < needed)
            return fail(FormatString("%s: %d items must be chosen, %d are", name.c_str(), needed,
                                     static_cast<int>(items->size())));
        for (std::size_t k = 0; k < items->size(); ++k) {
            CString why;
            if (!CanAssign(h, static_cast<int>(k), (*items)[k], &why))
                return fail(name + ": " + why);
        }
    } else {
        // When no items are chosen, the file only has to hold enough items and, for each request,
        // at least one item of an accepted quantity. One item may serve several requests.
        if (held < m_minItems)
            return fail(FormatString("%s: the file holds %d items, at least %d are needed",
                                     name.c_str(), held, m_minItems));
        for (const CZoItemRequest& req : m_requests)
            if (std::none_of(h.items.begin(), h.items.end(),
                             [&](const datafile::Item& i) { return req.Accepts(i.unitType); }))
                return fail(name + ": no item of the file can be the \"" + req.Description() +
                            "\" (" + req.AcceptedText() + ")");
    }
    if (m_time) {
        const double start = static_cast<double>(m_time->start);
        // Start 0 with 10 steps of 60 s gives an end of 600.
        const double end = start + static_cast<double>(m_time->steps) * m_time->interval;
        const double fileStart = static_cast<double>(h.time.start);
        const double fileEnd = h.time.End();
        constexpr double kSlack = 1e-3;  // seconds: rounding of the step, not of the data
        // Because of the slack, a file ending at 599.9995 still covers an end of 600, since
        // 599.9995 is not below 599.999.
        if (fileStart > start + kSlack || fileEnd < end - kSlack)
            return fail(name + ": the time axis (" + TimeText(fileStart) + " to " +
                        TimeText(fileEnd) + ") does not cover the simulation period (" +
                        TimeText(start) + " to " + TimeText(end) + ")");
    }
    return true;
}
