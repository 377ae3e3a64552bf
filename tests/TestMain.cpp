// The main of the model tests.
#include "support/KeywordCheck.h"
#include "support/PrivateTempDir.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testsupport::PrivateTempDir temp;
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::CheckEveryKeywordWritten();
    return RUN_ALL_TESTS();
}
