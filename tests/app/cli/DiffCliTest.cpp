// mudsetup diff: exit status, text, the JSON form docs/json.md documents, units.
#include "support/CliTest.h"
#include "support/MiniJson.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using minijson::Value;
using T = Value::Type;
using testsupport::ReadFile;
using Result = testsupport::CliResult;

namespace {

// a.setup is the example, b.setup the example with one settling velocity changed.
class DiffCli : public testsupport::CliTest {
protected:
    // Builds two setups that differ in one value: a.setup is the example as read, and b.setup
    // swaps the 30-character text "mean_settling_velocity = 0.012" (22 + 3 + 5 characters) for the
    // same text with 0.015. If that text is not in the example, find gives npos and
    // std::string::replace throws std::out_of_range, so SetUp fails.
    void SetUp() override {
        example = ReadFile(MUD_SOURCE_DIR "/examples/estuary.setup");
        Write("a.setup", example);
        std::string changed = example;
        changed.replace(changed.find("mean_settling_velocity = 0.012"), 30, "mean_settling_velocity = 0.015");
        Write("b.setup", changed);
    }

    // Puts "diff " in front, so every test passes only the diff command's own arguments.
    Result Diff(const std::string& args) const { return Mudsetup("diff " + args); }
    // Parses standard output as one JSON document. A parse failure is a non-fatal failure that
    // reports the parser's offset and the whole output, and the value is still returned, so the
    // test goes on to its field checks.
    Value Json(const Result& r) {
        Value v;
        minijson::Parser parser(r.out);
        EXPECT_TRUE(parser.Parse(v)) << "not JSON at " << parser.Offset() << ":\n" << r.out;
        return v;
    }

    // Kept so the tests can write their own variants of the example beside a.setup and b.setup.
    std::string example;
};

TEST_F(DiffCli, ExitsZeroWhenTheSameOneWhenDifferentTwoWhenUnreadable) {
    // The copy differs only by a leading comment line, so exit 0 and empty output show that diff
    // compares settings, not text.
    Write("copy.setup", "# the same, otherwise written\n" + example);
    const Result same = Diff("a.setup copy.setup");
    EXPECT_EQ(same.exitCode, 0);
    EXPECT_EQ(same.out, "");

    const Result different = Diff("a.setup b.setup");
    EXPECT_EQ(different.exitCode, 1);
    // The expected text line is the titles joined by " > ", then the label, then the old and new
    // value, each with its unit, around a right arrow.
    EXPECT_EQ(different.out, "Water Column Parameters > Sand Fractions > Fraction 3: "
                             "Mean settling velocity 0.012 m/s \u2192 0.015 m/s\n");

    // Reading's own messages, as the other commands print them.
    Write("broken.setup", "MUD_TRANSPORT_MODULE {\n    mode = 2\n");
    // A folder with a setup's name gives the "is a folder" refusal.
    fs::create_directories(dir / "folder.setup");
    const std::pair<std::string, std::string> unreadable[] = {
        {"a.setup missing.setup", "mudsetup: cannot read 'missing.setup': No such file or directory\n"},
        {"broken.setup a.setup", "broken.setup:3:1: "},
        {"a.setup folder.setup", "mudsetup: cannot read 'folder.setup': is a folder\n"},
    };
    for (const auto& [args, message] : unreadable) {
        const Result r = Diff(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_EQ(r.out, "") << args;
        // rfind(message, 0) == 0 is a starts-with test, so whatever follows the place or the
        // message is free.
        EXPECT_EQ(r.err.rfind(message, 0), 0u) << args << ": " << r.err;
    }
}

TEST_F(DiffCli, UnitsAreChosenByQuantityAndUnitName) {
    // The quantity is written in lower case here and capitalised in the JSON test, and both are
    // accepted. With mm/s, 0.012 m/s is shown as 12 and 0.015 m/s as 15.
    const Result r = Diff("a.setup b.setup --unit 'settling velocity=mm/s'");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("Mean settling velocity 12 mm/s \u2192 15 mm/s\n"), std::string::npos) << r.out;

    // The cases are an unknown unit, an unknown quantity and a value without "=". Each exits 2 and
    // prints the usage.
    for (const char* bad : {"'Settling velocity=furlong'", "'Speed=mm/s'", "mm/s"}) {
        const Result refused = Diff(std::string("a.setup b.setup --unit ") + bad);
        EXPECT_EQ(refused.exitCode, 2) << bad;
        EXPECT_NE(refused.err.find("usage: mudsetup diff"), std::string::npos) << refused.err;
    }
    // Refusing an unknown unit lists the units the quantity takes, m/s first.
    EXPECT_NE(Diff("a.setup b.setup --unit 'Settling velocity=furlong'").err.find("(m/s, mm/s"),
              std::string::npos);
}

TEST_F(DiffCli, JsonHoldsEveryDifferenceInItsDocumentedForm) {
    const Result r = Diff("a.setup b.setup --json --unit 'Settling velocity=mm/s'");
    EXPECT_EQ(r.exitCode, 1);
    // Exit 1 with an empty standard error: a difference is a result, not an error.
    EXPECT_EQ(r.err, "");
    const Value doc = Json(r);
    ASSERT_EQ(doc.type, T::Object);
    EXPECT_EQ(doc["a"].string, "a.setup");
    EXPECT_EQ(doc["b"].string, "b.setup");
    EXPECT_EQ(doc["same"].type, T::Bool);
    EXPECT_FALSE(doc["same"].boolean);
    EXPECT_EQ(doc["messages"].type, T::Array);
    ASSERT_EQ(doc["differences"].type, T::Array);
    ASSERT_EQ(doc["differences"].array.size(), 1u);
    const Value& d = doc["differences"].array[0];
    // Every field of a "changed" difference is a string, old and new included, converted to the
    // chosen unit (12 and 15 mm/s).
    const std::pair<const char*, const char*> fields[] = {
        {"kind", "changed"},
        {"path", "MUD_TRANSPORT_MODULE/WATER_COLUMN/SAND_FRACTIONS/FRACTION_3"},
        {"keyword", "mean_settling_velocity"},
        {"label", "Mean settling velocity"},
        {"old", "12"},
        {"new", "15"},
        {"unit", "mm/s"},
        {"text", "Water Column Parameters > Sand Fractions > Fraction 3: Mean settling velocity 12 mm/s \u2192 15 mm/s"},
    };
    for (const auto& [name, value] : fields) {
        ASSERT_TRUE(d.Has(name)) << name;
        EXPECT_EQ(d[name].type, T::String) << name;
        EXPECT_EQ(d[name].string, value) << name;
    }
    // title_path holds the same three titles that the text joins with " > ", with the innermost
    // last.
    ASSERT_EQ(d["title_path"].type, T::Array);
    ASSERT_EQ(d["title_path"].array.size(), 3u);
    EXPECT_EQ(d["title_path"].array[2].string, "Fraction 3");

    // Every kind carries every documented field.
    Write("c.setup", ReadFile(dir / "b.setup") + "OTHER_MODULE {\n    x = 1\n}\n");
    const Value kinds = Json(Diff("a.setup c.setup --json"));
    ASSERT_EQ(kinds["differences"].array.size(), 2u);
    EXPECT_EQ(kinds["differences"].array[1]["kind"].string, "other_module");
    // Every kind carries every field as a string, and title_path as an array, even where a field
    // has nothing to say for that kind.
    for (const Value& each : kinds["differences"].array) {
        for (const char* name : {"kind", "path", "keyword", "label", "old", "new", "unit", "text"}) {
            ASSERT_TRUE(each.Has(name)) << name;
            EXPECT_EQ(each[name].type, T::String) << name;
        }
        ASSERT_TRUE(each.Has("title_path"));
        EXPECT_EQ(each["title_path"].type, T::Array);
    }

    // The same file on both sides gives same true and an empty differences array, not a missing
    // one.
    const Value same = Json(Diff("a.setup a.setup --json"));
    EXPECT_TRUE(same["same"].boolean);
    EXPECT_TRUE(same["differences"].array.empty());
}

TEST_F(DiffCli, JsonOfAnUnreadableFileHoldsOnlyTheMessages) {
    // Appending a second MUD_TRANSPORT_MODULE block makes reading warned.setup give a warning, so
    // the messages must keep the readable file's warning ahead of the missing file's error.
    Write("warned.setup", example + "MUD_TRANSPORT_MODULE {\n    mode = 2\n}\n");
    const Result r = Diff("warned.setup missing.setup --json");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "");
    const Value doc = Json(r);
    // When a file cannot be read, same and differences are left out entirely, not written as false
    // or empty.
    EXPECT_FALSE(doc.Has("same"));
    EXPECT_FALSE(doc.Has("differences"));
    ASSERT_EQ(doc["messages"].array.size(), 2u);
    const Value& warning = doc["messages"].array[0];
    EXPECT_EQ(warning["severity"].string, "warning");
    EXPECT_EQ(warning["file"].string, "warned.setup");
    EXPECT_GE(warning["line"].number, 1);
    const Value& error = doc["messages"].array[1];
    EXPECT_EQ(error["severity"].string, "error");
    EXPECT_EQ(error["file"].string, "missing.setup");
    // The missing file was never read, so its error has no line.
    EXPECT_FALSE(error.Has("line"));
}

// --help goes to standard output with exit 0. One name, or an empty second name, is a usage error
// with exit 2.
TEST_F(DiffCli, HelpAndUsageErrors) {
    const Result help = Diff("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("usage: mudsetup diff A B [--json]", 0), 0u) << help.out;
    EXPECT_EQ(Diff("a.setup").exitCode, 2);
    EXPECT_EQ(Diff("a.setup ''").exitCode, 2);
}

}  // namespace
