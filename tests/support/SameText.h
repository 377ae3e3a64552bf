// Two setup texts compared for a test: on a difference, the first line that differs with its
// number, rather than gtest's diff of both texts, which for megabytes can exhaust memory.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace testsupport {

inline ::testing::AssertionResult SameText(std::string_view actual, std::string_view expected) {
    if (actual == expected)
        return ::testing::AssertionSuccess();
    const size_t common = std::min(actual.size(), expected.size());
    size_t at = 0;
    while (at < common && actual[at] == expected[at])
        ++at;
    const size_t lineStart = at == 0 ? 0 : actual.rfind('\n', at - 1) + 1;  // npos + 1 is 0
    const size_t line = static_cast<size_t>(std::count(actual.begin(), actual.begin() + lineStart, '\n')) + 1;
    auto lineOf = [&](std::string_view text) {
        return std::string(text.substr(lineStart, text.find('\n', lineStart) - lineStart));
    };
    return ::testing::AssertionFailure() << "texts of " << actual.size() << " and " << expected.size()
                                         << " bytes differ first at line " << line
                                         << ":\n  actual:   " << lineOf(actual)
                                         << "\n  expected: " << lineOf(expected);
}

}  // namespace testsupport
