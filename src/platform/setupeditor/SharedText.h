// Texts that many nodes hold alike: a list of 100,000 boundaries has millions of nodes
// titled "Fraction 3" in sections "SSC_FRACTION_%d". Each distinct text is held once and
// counted; a node keeps a pointer to it instead of two strings of its own.
#pragma once

#include "common/Platform.h"

#include <string_view>

class CSharedText {
public:
    CSharedText();  // the empty text
    explicit CSharedText(std::string_view text);
    CSharedText(const CSharedText& other) noexcept;
    CSharedText& operator=(const CSharedText& other) noexcept;
    ~CSharedText();

    const CString& Str() const;
    // Whether the text holds "%d" (ExpandNumberPattern), found once for all its holders.
    bool HasNumberPattern() const;

    // How many distinct texts are held, for tests.
    static std::size_t DistinctCount();

    struct Entry;

private:
    Entry* m_entry;
};
