// The conditions as the command line shows and validates them.
#include "support/CliTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ConditionsCli = testsupport::CliTest;

// The lines of text from the first that starts with from up to, not including, to.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
    const size_t a = text.find(from);
    const size_t b = text.find(to, a);
    return a == std::string::npos ? std::string() : text.substr(a, b - a);
}

}  // namespace

TEST_F(ConditionsCli, NewShowAndValidate) {
    ASSERT_EQ(Mudsetup("new --fractions 3 --layers 2 -o a.setup").exitCode, 0);
    testsupport::CliResult r = Mudsetup("validate a.setup");
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(r.exitCode, 0);
    r = Mudsetup("show a.setup");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Between(r.out, "  Sources\n", "  Morphology\n"),
              "  Sources\n"
              "  Initial Conditions\n"
              "    Fraction Concentration\n"
              "      Fraction 1\n      Fraction 2\n      Fraction 3\n"
              "    Layer Thickness\n"
              "      Layer 1\n      Layer 2\n"
              "    Fraction Distribution\n"
              "  Boundary Conditions (not used)\n");

    // A share edited so that the layer no longer adds up to 100.
    std::string text = testsupport::ReadFile(dir / "a.setup");
    const size_t at = text.find("constant_value = 34.0");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 21, "constant_value = 33.99");
    Write("a.setup", text);
    r = Mudsetup("validate a.setup");
    EXPECT_EQ(r.out + r.err,
              "MUD_TRANSPORT_MODULE/INITIAL_CONDITIONS/Fraction Distribution/"
              "BED_DISTRIBUTION_LAYER_1: The sum of fraction distributions in a layer must be "
              "100\n");
    EXPECT_EQ(r.exitCode, 1);
}
