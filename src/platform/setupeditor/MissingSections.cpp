/*
 * Finds which numbered subsections a read handle holds and reports the missing ones in one
 * warning. NumberedSections and ItemNumbersIn each scan the section's entries once and return the
 * item numbers in 1..count, sorted and each once. FindMissingNumbers takes such a list and returns
 * the missing count plus the first few gaps. WarnMissingSections turns those into a single kivWarn
 * message. FindMissingNumbers counts correctly only for a sorted, duplicate-free list inside
 * 1..count, and both scanners return exactly that.
 */
#include "MissingSections.h"

#include "paramfile/Kiv.h"
#include "paramfile/ParamFile.h"

#include <algorithm>
#include <charconv>
#include <string_view>

std::vector<int> NumberedSections(void* h, const CString& pattern, int count) {
    std::vector<int> numbers;
    const size_t at = pattern.find("%d");
    // A null handle, a pattern without "%d" or a count of zero or less gives an empty result. Only
    // the first "%d" of the pattern stands for the number.
    if (!h || at == CString::npos || count <= 0)
        return numbers;
    const std::string_view prefix(pattern.data(), at);
    const std::string_view suffix(pattern.data() + at + 2, pattern.size() - at - 2);
    const auto* s = static_cast<const paramfile::Section*>(h);
    for (int i = 0; i < s->EntryCount(); ++i) {
        if (!s->EntryIsSection(i))
            continue;
        const std::string_view name = s->SectionAt(i).Name();
        // The name must be strictly longer than prefix plus suffix, so digits is never empty and
        // digits[0] below is in range.
        if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
            !name.ends_with(suffix))
            continue;
        const std::string_view digits =
            name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        // Only the form "%d" writes: no sign, no leading zero.
        if (digits[0] < '1' || digits[0] > '9')
            continue;
        int n = 0;
        // from_chars reports overflow as an error, so a huge number is dropped. The whole
        // remainder must be digits: with pattern "POINT_%d", "POINT_3a" stops at 'a' and is
        // skipped.
        const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        if (r.ec == std::errc() && r.ptr == digits.data() + digits.size() && n <= count)
            numbers.push_back(n);
    }
    // Two sections of the same name would give a number twice. Sorting and uniquing make the list
    // fit FindMissingNumbers, which walks it in step with 1..count.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

std::vector<int> ItemNumbersIn(void* h, int count) {
    std::vector<int> numbers;
    if (!h || count <= 0)
        return numbers;
    const auto* s = static_cast<const paramfile::Section*>(h);
    for (int i = 0; i < s->EntryCount(); ++i) {
        if (!s->EntryIsSection(i))
            continue;
        const std::string_view name = s->SectionAt(i).Name();
        // Only the text after the last '_' counts, so "A_B_12" gives 12 whatever precedes it.
        const size_t underscore = name.rfind('_');
        if (underscore == std::string_view::npos || underscore + 1 == name.size() ||
            name[underscore + 1] < '1' || name[underscore + 1] > '9')
            continue;
        int n = 0;
        const auto r = std::from_chars(name.data() + underscore + 1, name.data() + name.size(), n);
        if (r.ec == std::errc() && r.ptr == name.data() + name.size() && n <= count)
            numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

MissingNumbers FindMissingNumbers(const std::vector<int>& present, int count) {
    MissingNumbers m;
    // present holds only numbers in 1..count, each once, so the missing count is count minus its
    // size. For example, count 5 and present {2,4} give 3.
    m.count = std::max(count, 0) - static_cast<int>(present.size());
    size_t next = 0;
    // The loop stops once min(missing, kMissingSectionsShown) numbers are listed. With count 5 and
    // present {2,4}, n=1 is listed, 2 is skipped, 3 is listed, 4 is skipped, 5 is listed, and the
    // loop ends.
    for (int n = 1; n <= count && static_cast<int>(m.first.size()) < std::min(m.count, kMissingSectionsShown); ++n) {
        if (next < present.size() && present[next] == n) {
            ++next;
            continue;
        }
        m.first.push_back(n);
    }
    return m;
}

void WarnMissingSections(void* h, const char* keyword, int count, int missing,
                         const std::vector<CString>& names, const char* consequence) {
    // Nothing is reported when no section is missing.
    if (missing <= 0)
        return;
    CString list;
    for (const CString& name : names)
        list += (list.empty() ? "" : ", ") + name;
    // more counts the missing sections left unnamed. For example, 12 missing with 5 names appends
    // " and 7 more".
    const int more = missing - static_cast<int>(names.size());
    if (more > 0)
        list += FormatString(" and %d more", more);
    // The noun and verb follow the numbers: count 1 with missing 1 reads "1 of 1 section is
    // missing (...)".
    kivWarn(h, keyword,
            FormatString("%d of %d section%s %s missing (%s); %s", missing, count,
                         count == 1 ? "" : "s", missing == 1 ? "is" : "are", list.c_str(),
                         consequence));
}
