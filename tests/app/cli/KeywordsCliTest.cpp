// mudsetup keywords: the reference as text, JSON and the generated docs/keywords.md.
#include "app/cli/Json.h"
#include "support/CliTest.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Fixture whose Keywords helper puts the keywords subcommand first, so each test passes only its
// options.
class KeywordsCli : public testsupport::CliTest {
protected:
    testsupport::CliResult Keywords(const std::string& args) const {
        return Mudsetup("keywords " + args);
    }
};

// Counts matches of what in text, overlapping ones included, since each search resumes one byte
// past the previous match: Count("aaa", "aa") is 2.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace

TEST_F(KeywordsCli, TheCommittedReferenceIsCurrent) {
    const testsupport::CliResult r = Keywords("--markdown");
    ASSERT_EQ(r.exitCode, 0);
    // The committed file must equal the generated markdown byte for byte. MUD_SOURCE_DIR is a
    // string literal joined with the path at compile time, and the failure message names the build
    // target that regenerates the file.
    EXPECT_TRUE(testsupport::ReadFile(MUD_SOURCE_DIR "/docs/keywords.md") == r.out)
        << "docs/keywords.md is not current: regenerate it with "
           "`cmake --build build/default --target keywords-doc` and commit it";
}

TEST_F(KeywordsCli, TextAndJsonHoldTheSameKeywordsWithTypeDefaultUnitAndText) {
    const testsupport::CliResult text = Keywords("");
    const testsupport::CliResult json = Keywords("--json");
    ASSERT_EQ(text.exitCode, 0);
    ASSERT_EQ(json.exitCode, 0);
    // A text line holds path and keyword joined by a slash, then type, default, unit with its
    // quantity in parentheses, and range, with two spaces between fields. The two spaces after the
    // range show that more follows.
    EXPECT_NE(text.out.find("MUD_TRANSPORT_MODULE/WATER_COLUMN/SAND_FRACTIONS/FRACTION_%d/"
                            "mean_settling_velocity  float  default 0.001  m/s (Settling velocity)"
                            "  >= 0  "),
              std::string::npos);
    EXPECT_NE(text.out.find("MUD_TRANSPORT_MODULE/MODEL_DEFINITION/number_of_fractions  int  "
                            "default 1  1 .. 8  "),
              std::string::npos);
    // JSON has one object per keyword and text has one line per keyword, so the two counts agree
    // only while the text form prints no header or blank lines.
    EXPECT_EQ(Count(json.out, "{\"path\": "), Count(text.out, "\n"));
    // JSON keeps path and keyword apart and adds the numeric unit_type, which the text form does
    // not show.
    EXPECT_NE(json.out.find("{\"path\": \"MUD_TRANSPORT_MODULE/WATER_COLUMN/SAND_FRACTIONS/"
                            "FRACTION_%d\", \"keyword\": \"mean_settling_velocity\", \"type\": "
                            "\"float\", \"default\": \"0.001\", \"unit_type\": 100128, \"unit\": "
                            "\"m/s\", \"quantity\": \"Settling velocity\""),
              std::string::npos);
    // String defaults keep their quotes, escaped.
    EXPECT_NE(json.out.find("\"default\": \"\\\"Output %d\\\"\""), std::string::npos);
}

TEST_F(KeywordsCli, JsonAndMarkdownTogetherAreAUsageError) {
    // Exit code 2 marks a usage error.
    EXPECT_EQ(Keywords("--json --markdown").exitCode, 2);
}

TEST_F(KeywordsCli, JsonStringsEscapeWhatJsonForbids) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "\"plain\""},
        {"a \"b\" \\c", "\"a \\\"b\\\" \\\\c\""},
        {"l1\nl2\tx\r", "\"l1\\nl2\\tx\\r\""},
        {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
        {"Brunsbüttel", "\"Brunsbüttel\""},
        // Bytes that are not UTF-8 (Latin-1, an overlong form, a cut sequence, a surrogate)
        // as lone surrogates, so the document stays UTF-8 and the bytes can be recovered.
        {"Brunsb\xfcttel", "\"Brunsb\\udcfcttel\""},
        {"\xc0\xaf", "\"\\udcc0\\udcaf\""},
        {"ab\xe6\xb0", "\"ab\\udce6\\udcb0\""},
        {"\xed\xa0\x80", "\"\\udced\\udca0\\udc80\""},
        {"\xf0\x9f\x8c\x8a", "\"\xf0\x9f\x8c\x8a\""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(cli::JsonString(in), out);
}
