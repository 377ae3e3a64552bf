// Every test checks the keywords it writes: a keyword the model writes without declaring
// it fails the test that wrote it.
#pragma once

#include "host/KeywordReference.h"
#include "paramfile/Kiv.h"

#include <gtest/gtest.h>

namespace testsupport {

inline void FailUndeclaredKeyword(const std::string& keyword) {
    ADD_FAILURE() << "keyword written but not declared: " << keyword;
}

inline void CheckEveryKeywordWritten() { CheckKeywordsWritten(&FailUndeclaredKeyword); }

// For tests of the writing calls themselves, which write keywords of their own.
class UncheckedKeywords {
public:
    UncheckedKeywords() : m_saved(kivGetWriteCheck()) { kivSetWriteCheck(nullptr); }
    ~UncheckedKeywords() { kivSetWriteCheck(m_saved); }
    UncheckedKeywords(const UncheckedKeywords&) = delete;
    UncheckedKeywords& operator=(const UncheckedKeywords&) = delete;

private:
    KivWriteCheck m_saved;
};

}  // namespace testsupport
