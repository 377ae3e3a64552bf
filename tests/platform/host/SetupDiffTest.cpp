// Comparing two setups: what counts as a difference, and how each one reads.
#include "TestSupport.h"
#include "core/MudTransportModuleKiv.h"
#include "core/ParameterSelectionKiv.h"
#include "fem/UnitUtil.h"
#include "host/SetupDiff.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace testsupport;
using K = SetupDifferenceKind;

namespace {

// The example is read from disk on the first call only. The function-local static keeps the text
// for every later call and every test, and callers get a reference to it.
const std::string& Example() {
    static const std::string text = ReadFile(MUD_SOURCE_DIR "/examples/estuary.setup");
    return text;
}

// text with each (from, to) replaced once; a from that is not there fails the test.
std::string Edited(std::string text, std::initializer_list<std::pair<std::string, std::string>> edits) {
    // Edits apply in order, and each search starts from the top of the text as already edited. A
    // later `from` can therefore match text that an earlier `to` put in. Only the first match of
    // each `from` is replaced.
    for (const auto& [from, to] : edits) {
        const size_t at = text.find(from);
        // This is EXPECT rather than ASSERT, so the helper still returns. A missing `from` marks
        // the test failed, and that edit is skipped.
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
    }
    return text;
}

// The example's DREDGER_1 section, whole.
std::string Dredger1() {
    const std::string& s = Example();
    // The section is found by its header at exactly eight spaces of indentation. The 10 added to
    // the end position is the length of the closing line "        }\n" (eight spaces, brace,
    // newline), so the substring ends just after that line's newline.
    const size_t from = s.find("        DREDGER_1 {");
    const size_t to = s.find("        }\n", from) + 10;
    return s.substr(from, to - from);
}

// The example with a second dredger, "Harbour basin".
std::string WithTwoDredgers() {
    // The copy is renamed only at its first "DREDGER_1" and first "Fairway hopper", which are its
    // header and its name.
    std::string second = Dredger1();
    second = Edited(second, {{"DREDGER_1", "DREDGER_2"}, {"Fairway hopper", "Harbour basin"}});
    // The second dredger is inserted right after the first, and both counts are raised from 1 to 2
    // together. The Count lines checked in the added-items test come from these two count
    // keywords.
    return Edited(Example(), {{Dredger1(), Dredger1() + second},
                              {"ZoSEKivListItemCount = 1\n        number_of_dredgers = 1",
                               "ZoSEKivListItemCount = 2\n        number_of_dredgers = 2"}});
}

// The user's units are reset before and after each test. A unit picked with `SetUserUnit` in one
// test would otherwise change how values read in the next.
class SetupDiff : public ::testing::Test {
protected:
    void SetUp() override { CUnitUtil::ResetUserUnits(); }
    void TearDown() override { CUnitUtil::ResetUserUnits(); }

    // If either text fails to load, the result is an empty vector. That reads the same as "no
    // differences", so tests that expect emptiness first check their texts some other way.
    std::vector<SetupDifference> Diff(const std::string& a, const std::string& b) {
        auto da = Load(a);
        auto db = Load(b);
        if (!da || !db)
            return {};
        return DiffSetups(*da, *db);
    }
    // The lines come out in the order `DiffSetups` returned the differences, one line for each.
    std::vector<std::string> Lines(const std::string& a, const std::string& b) {
        std::vector<std::string> lines;
        for (const SetupDifference& d : Diff(a, b))
            lines.push_back(DifferenceText(d));
        return lines;
    }
};

// The text under test wraps the example between two foreign modules, one before it and one after,
// so the reordering further down has sections of both kinds to move.
TEST_F(SetupDiff, FormattingCommentsAndTheOrderOfOtherModulesAreNoDifferences) {
    const std::string a = "OTHER_MODULE {\n    x = 1\n    INNER {\n        f = 'a.txt'\n    }\n}\n" +
                          Example() + "SECOND_MODULE {\n    y = \"text\", 2.5\n}\n";
    // A setup compared with itself must give nothing. This is the baseline before any edits.
    EXPECT_TRUE(Diff(a, a).empty());

    // Other indentation, comments, reals written otherwise, the host's and the other modules'
    // sections in another order.
    std::string b = Edited(a, {{"mean_settling_velocity = 0.012", "mean_settling_velocity   =  1.2e-2  # sand"},
                               {"cgel = 50.0", "cgel = 5e1"},
                               {"    x = 1\n", "x=1 # kept\n"},
                               {"y = \"text\", 2.5", "y = \"text\",2.50"}});
    // This cuts OTHER_MODULE, meaning everything from its name up to MODULE_SELECTION, which
    // follows it in `a`. The cut text is appended after the rest, and a comment line goes at the
    // very top.
    const size_t other = b.find("OTHER_MODULE");
    const size_t module = b.find("MODULE_SELECTION");
    const std::string otherText = b.substr(other, module - other);
    b.erase(other, module - other);
    b = "# a setup\n" + b + "\n\n" + otherText;
    // The DOMAIN section, up to SIMULATION_PERIOD, is moved to the end, so the host's own sections
    // also change order.
    const size_t domain = b.find("DOMAIN {");
    const size_t period = b.find("SIMULATION_PERIOD {");
    const std::string domainText = b.substr(domain, period - domain);
    b.erase(domain, period - domain);
    b += domainText;
    // This guards against edits that changed nothing, which would let the test pass trivially.
    ASSERT_NE(a, b);
    const std::vector<std::string> lines = Lines(a, b);
    // `lines.front()` is only streamed when the expectation fails, and then the vector is not
    // empty.
    EXPECT_TRUE(lines.empty()) << lines.front();
}

// A copy saved into another folder names the same files by other names: no difference.
TEST_F(SetupDiff, FileNamesAreComparedAsTheFilesTheyNameFromEachFolder) {
    namespace fs = std::filesystem;
    const TestFolder folder;
    const fs::path& dir = folder.Dir();
    fs::create_directories(dir / "runs" / "a");
    // Giving a file name places the document in `dir`, so its relative names such as 'estuary.2dm'
    // resolve from there.
    CSetupDocument::OpenResult a = CSetupDocument::FromText(Example(), (dir / "estuary.setup").string());
    ASSERT_TRUE(a.document);
    std::string error;
    const std::string copy = (dir / "runs" / "a" / "copy.setup").string();
    ASSERT_TRUE(a.document->SaveAs(copy, &error)) << error;
    // `a` is read again from the example text, so it sits once more at dir/estuary.setup and not
    // at the copy it was saved as.
    a = CSetupDocument::FromText(Example(), (dir / "estuary.setup").string());
    CSetupDocument::OpenResult b = CSetupDocument::Open(copy);
    ASSERT_TRUE(b.document);
    EXPECT_TRUE(DiffSetups(*a.document, *b.document).empty());

    // Another name for another file is a difference, shown as each setup writes it; the same
    // text is none (git compares an old version kept in a temporary folder).
    CSetupDocument::OpenResult c = CSetupDocument::FromText(
        Edited(Example(), {{"'estuary.2dm'", "'../estuary.2dm'"}}), copy);
    // `c` sits in runs/a. From there '../estuary.2dm' names runs/estuary.2dm, while `a`'s
    // 'estuary.2dm' names dir/estuary.2dm, so the two differ.
    ASSERT_TRUE(c.document);
    std::vector<std::string> lines;
    for (const SetupDifference& d : DiffSetups(*a.document, *c.document))
        lines.push_back(DifferenceText(d));
    EXPECT_EQ(lines, std::vector<std::string>({"Domain: Mesh file 'estuary.2dm' \u2192 '../estuary.2dm'"}));
    // Here the same text is placed in runs/a. Its 'estuary.2dm' names a file other than `a`'s, yet
    // identical written names give no difference.
    CSetupDocument::OpenResult same = CSetupDocument::FromText(Example(), copy);
    EXPECT_TRUE(DiffSetups(*a.document, *same.document).empty());
}

TEST_F(SetupDiff, AChangedValueReadsByTitlesInTheUsersUnit) {
    struct Case {
        const char* from;
        const char* to;
        const char* unit;  // the unit shown, "" for none
        // This is the quantity whose user unit is chosen; 0 leaves every unit at its default.
        long quantity;
        // This index is into that quantity's list of units, and is used only when the quantity is
        // nonzero.
        int unitIndex;
        const char* line;
    };
    const Case cases[] = {
        {"mean_settling_velocity = 0.012", "mean_settling_velocity = 0.015", "m/s", 0, 0,
         "Water Column Parameters > Sand Fractions > Fraction 3: Mean settling velocity 0.012 m/s \u2192 0.015 m/s"},
        {"mean_settling_velocity = 0.012", "mean_settling_velocity = 0.015", "mm/s", 100128, 1,
         "Water Column Parameters > Sand Fractions > Fraction 3: Mean settling velocity 12 mm/s \u2192 15 mm/s"},
        // Converted values show as many digits as it takes to tell them apart.
        {"cgel = 50.0", "cgel = 50.0000001", "g/m^3", 100403, 1,
         "Water Column Parameters > Settling: Gelling concentration, at which the mud forms a gel 50000 g/m^3 \u2192 50000.0001 g/m^3"},
        // A data-input value: the label does not say its title twice.
        {"constant_value = 1e-04", "constant_value = 2e-04", "mm/s", 100128, 1,
         "Water Column Parameters > Settling > Fraction 1 > Settling velocity: Settling velocity of the fraction without flocculation where it is constant 0.1 mm/s \u2192 0.2 mm/s"},
        // Choices with their texts; keywords without a unit as the file holds them.
        {"hindered_settling_description = 0", "hindered_settling_description = 2", "", 0, 0,
         "Water Column Parameters > Settling: Formulation of the hindered settling at high concentrations, used with flocculation 0 (none) \u2192 2 (Richardson and Zaki)"},
        {"name = \"Fairway hopper\"", "name = \"Fairway \\\"hopper\\\"\"", "", 0, 0,
         "Dredging > Fairway \"hopper\": Name of the dredger, shown in the list and the tree \"Fairway hopper\" \u2192 \"Fairway \\\"hopper\\\"\""},
        {"weights_fraction = 45.0, 35.0, 20.0", "weights_fraction = 45.0, 30.0, 25.0", "", 0, 0,
         "Dredging > Fairway hopper: Split of the dredged mass over the fractions in percent, one weight a fraction 45.0, 35.0, 20.0 \u2192 45.0, 30.0, 25.0"},
    };
    // Units are reset at the start of each case, so one case's unit never carries into the next.
    // For example, with the second unit picked, 0.012 m/s reads as 12 mm/s and 0.015 as 15.
    // Likewise, cgel 50.0000001 reads as 50000.0001 g/m^3.
    for (const Case& c : cases) {
        CUnitUtil::ResetUserUnits();
        if (c.quantity) {
            ASSERT_TRUE(CUnitUtil::SetUserUnit(c.quantity, CUnitUtil::FindQuantity(c.quantity)->units[c.unitIndex].id));
        }
        // Each case edits a single keyword, so exactly one Changed difference is expected.
        const std::vector<SetupDifference> diff = Diff(Example(), Edited(Example(), {{c.from, c.to}}));
        ASSERT_EQ(diff.size(), 1u) << c.to;
        EXPECT_EQ(diff[0].kind, K::Changed) << c.to;
        EXPECT_EQ(DifferenceText(diff[0]), c.line);
        // `unit` holds the unit as shown. It is empty for choices, strings and lists.
        EXPECT_EQ(diff[0].unit, c.unit);
    }

    // This reruns the first edit to check the raw fields. The path joins section names with "/",
    // the titles are the shown names of those sections, and the values are the file's texts.
    const SetupDifference d = Diff(Example(), Edited(Example(), {{cases[0].from, cases[0].to}}))[0];
    EXPECT_EQ(d.path, "MUD_TRANSPORT_MODULE/WATER_COLUMN/SAND_FRACTIONS/FRACTION_3");
    EXPECT_EQ(d.keyword, "mean_settling_velocity");
    EXPECT_EQ(d.titles, (std::vector<std::string>{"Water Column Parameters", "Sand Fractions", "Fraction 3"}));
    EXPECT_EQ(d.label, "Mean settling velocity");
    EXPECT_EQ(d.oldValue, "0.012");
    EXPECT_EQ(d.newValue, "0.015");
}

// Both count keywords come before the item itself. The added item reads by its number and its
// name.
TEST_F(SetupDiff, ItemsAddedAndRemovedGoByNumberAndTitleAfterTheirCounts) {
    const std::vector<SetupDifference> added = Diff(Example(), WithTwoDredgers());
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(added[0].kind, K::Count);
    EXPECT_EQ(DifferenceText(added[0]), "Dredging: Number of items 1 \u2192 2");
    EXPECT_EQ(added[1].kind, K::Count);
    EXPECT_EQ(DifferenceText(added[1]), "Dredging: Number of dredgers 1 \u2192 2");
    EXPECT_EQ(added[2].kind, K::ItemAdded);
    EXPECT_EQ(added[2].path, "MUD_TRANSPORT_MODULE/DREDGING/DREDGER_2");
    EXPECT_EQ(DifferenceText(added[2]), "Dredging: + Dredger 2 \"Harbour basin\"");

    // Swapping the arguments turns the added item into a removed one. The two count changes still
    // come first, which is why the removed line is third.
    const std::vector<SetupDifference> removed = Diff(WithTwoDredgers(), Example());
    ASSERT_EQ(removed.size(), 3u);
    EXPECT_EQ(removed[2].kind, K::ItemRemoved);
    EXPECT_EQ(DifferenceText(removed[2]), "Dredging: - Dredger 2 \"Harbour basin\"");
}

// POINT_3 is inserted before the LINE section of the stations output. The expected order is the
// count change, then the new point, then the change in the Area node's own section.
TEST_F(SetupDiff, SectionsANodeWritesWithinItsOwnGoByTheNodesTitlesAndTheirNames) {
    const std::string point3 = "            POINT_3 {\n                name = \"Otterndorf\"\n"
                               "                x = 490000.0\n                y = 5965000.0\n"
                               "                z = -4.0\n                layer = 1\n            }\n";
    const std::string b = Edited(Example(), {{"layer_max = 10", "layer_max = 12"},
                                             {"number_of_points = 2\n", "number_of_points = 3\n"},
                                             {"            LINE {", point3 + "            LINE {"}});
    std::vector<std::string> lines = Lines(Example(), b);
    const std::vector<std::string> expected = {
        "Outputs > Stations: Number of the output's points, each in a section POINT_n 2 \u2192 3",
        "Outputs > Stations: + Point 3 \"Otterndorf\"",
        "Outputs > Stations > Area: Highest layer of a volume output 10 \u2192 12",
    };
    EXPECT_EQ(lines, expected);
}

// Each edit is matched by its exact indentation. Eight spaces before x picks the host's source,
// and sixteen before W_VELOCITY picks the setting inside a parameter section.
TEST_F(SetupDiff, PlacesOfTheSameTitleReadApart) {
    // The host's sources and the module's, and an output's four parameter sections.
    const std::string b = Edited(Example(), {{"        x = 513200.0\n", "        x = 513300.0\n"},
                                             {"                W_VELOCITY = 0\n", "                W_VELOCITY = 1\n"}});
    const std::vector<std::string> lines = Lines(Example(), b);
    ASSERT_EQ(lines.size(), 2u);
    // `rfind(prefix, 0) == 0` is a starts-with test.
    EXPECT_EQ(lines[0].rfind("Hydrodynamic Sources > Brunsbüttel outfall: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[1].find("> Parameters (PARAMETERS_3D): "), std::string::npos) << lines[1];
}

// The fraction count is changed through the model definition, as the editor would do it. The
// edited document's text is then compared with the example.
TEST_F(SetupDiff, AFractionCountChangeShowsInEveryListThatFollowsIt) {
    // As the editor changes it: every per-fraction list follows.
    auto b = Load(Example());
    ASSERT_TRUE(b);
    ModelDefinition(b->Module())->NumberOfFractions(2);
    // Comparing against `b->ToText()` has the edited state re-read as saved text, the same way the
    // other side is.
    const std::vector<SetupDifference> diff = Diff(Example(), b->ToText());
    ASSERT_FALSE(diff.empty());
    EXPECT_EQ(diff[0].kind, K::Count);
    EXPECT_EQ(DifferenceText(diff[0]), "Parameter Selection: Number of suspended sediment fractions 3 \u2192 2");
    std::vector<std::string> removed;
    for (const SetupDifference& d : diff)
        if (d.kind == K::ItemRemoved)
            removed.push_back(DifferenceText(d));
    // An item whose title holds its number goes by its title alone.
    for (const char* line : {"Water Column Parameters > Settling: - Fraction 3",
                             "Boundary Conditions > River Elbe: - Fraction 3",
                             "Sources > Cuxhaven harbour: - Fraction 3",
                             // Sections without titles of their own go by their names.
                             "Initial Conditions > Fraction Distribution > Bed distribution layer 2: - Bed distribution fraction 3"})
        EXPECT_NE(std::find(removed.begin(), removed.end(), line), removed.end()) << line;
}

// The foreign sections are matched by name, not by position. SECOND_MODULE changes, THIRD_MODULE
// is new and OTHER_MODULE is gone.
TEST_F(SetupDiff, OtherModulesSectionsAreComparedWholeByNameWhereverTheyStand) {
    const std::string a = "OTHER_MODULE {\n    x = 1\n}\n" + Example() +
                          "SECOND_MODULE {\n    y = \"a\"\n}\n";
    const std::string b = Example() + "SECOND_MODULE {\n    y = \"b\" # new\n}\n" +
                          "THIRD_MODULE {\n    z = 1.5\n}\n";
    const std::vector<SetupDifference> diff = Diff(a, b);
    ASSERT_EQ(diff.size(), 3u);
    for (const SetupDifference& d : diff) {
        EXPECT_EQ(d.kind, K::OtherModule);
        EXPECT_TRUE(d.titles.empty());
    }
    // The expected order is changed, then added, then removed. Changed and added follow `b`'s
    // order, and the removed one comes last.
    EXPECT_EQ(DifferenceText(diff[0]), "Other module's section SECOND_MODULE changed");
    EXPECT_EQ(diff[0].oldValue, "SECOND_MODULE {\n    y = \"a\"\n}\n");
    // The stored section text no longer holds the "# new" comment, so the comment alone would not
    // count as a change.
    EXPECT_EQ(diff[0].newValue, "SECOND_MODULE {\n    y = \"b\"\n}\n");
    EXPECT_EQ(DifferenceText(diff[1]), "Other module's section THIRD_MODULE added");
    EXPECT_EQ(diff[1].oldValue, "");
    EXPECT_EQ(DifferenceText(diff[2]), "Other module's section OTHER_MODULE removed");
    EXPECT_EQ(diff[2].newValue, "");
}

// The second MUD_TRANSPORT_MODULE section is not read as the module. It is compared whole, like a
// foreign section, under its own name.
TEST_F(SetupDiff, ASecondCopyOfTheModuleIsKeptAndComparedAsItStands) {
    const std::string a = Example() + "MUD_TRANSPORT_MODULE {\n    mode = 2\n}\n";
    const std::string b = Example() + "MUD_TRANSPORT_MODULE {\n    mode = 3\n}\n";
    const std::vector<SetupDifference> diff = Diff(a, b);
    ASSERT_EQ(diff.size(), 1u);
    EXPECT_EQ(diff[0].kind, K::OtherModule);
    EXPECT_EQ(diff[0].label, "MUD_TRANSPORT_MODULE");
}

// The keyword's own numbers fill its label, as with layer 2 and fraction 3 below. A keyword that
// has no declaration gets its name with underscores turned into spaces and the first letter
// capitalized.
TEST(SetupDiffLabels, LabelsComeFromTheDeclarationsWithTheKeywordsOwnNumbers) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"MUD_TRANSPORT_MODULE/WATER_COLUMN/SAND_FRACTIONS/FRACTION_3", "mean_settling_velocity",
         "Mean settling velocity"},
        {"MUD_TRANSPORT_MODULE/DREDGING", "ZoSEKivListItemCount", "Number of items"},
        {"MUD_TRANSPORT_MODULE/WATER_COLUMN/SETTLING_VELOCITY", "cgel", "Gelling concentration, at which the mud forms a gel"},
        // Only a plain trailing "of the ..." goes; lists and fuller phrases stay.
        {"MUD_TRANSPORT_MODULE/WATER_COLUMN/DENSITY_AND_VISCOSITY", "base_in_viscosity_formula",
         "Base in the formula by which suspended sediment changes the viscosity"},
        {"MUD_TRANSPORT_MODULE/DREDGING/DREDGER_1", "item_numbers",
         "Items of the file for x, y, rate of dredged mass and spill"},
        {"MUD_TRANSPORT_MODULE/DREDGING/DREDGER_1", "weights_fraction",
         "Split of the dredged mass over the fractions in percent, one weight a fraction"},
        {"MUD_TRANSPORT_MODULE/OUTPUTS/OUTPUT_2/PARAMETERS_2D", "BED_MASS_LAYER_2_FRACTION_3",
         "Whether the output writes the mass in bed layer 2 of fraction 3"},
        // What no declaration describes goes by its name.
        {"MUD_TRANSPORT_MODULE", "some_new_keyword", "Some new keyword"},
    };
    for (const auto& [path, keyword, label] : cases)
        EXPECT_EQ(KeywordLabel(path, keyword), label) << keyword;
}

// Titles join with " > " and end in ": ", and no titles means no prefix at all. A changed value
// shows its unit on both sides, and an empty value reads "(none)" without a unit.
TEST(SetupDiffText, EachKindReadsAsOneLine) {
    auto make = [](K kind, std::vector<std::string> titles, const char* label, const char* from,
                   const char* to, const char* unit) {
        SetupDifference d;
        d.kind = kind;
        d.titles = std::move(titles);
        d.label = label;
        d.oldValue = from;
        d.newValue = to;
        d.unit = unit;
        return d;
    };
    // ItemAdded and ItemRemoved read as "+ label" and "- label". An OtherModule difference reads
    // as added when the old text is empty, removed when the new text is empty, and changed
    // otherwise.
    const std::pair<SetupDifference, const char*> cases[] = {
        {make(K::Changed, {"A", "B"}, "Value", "1", "2", "m"), "A > B: Value 1 m \u2192 2 m"},
        {make(K::Changed, {"A"}, "Value", "", "2", "m"), "A: Value (none) \u2192 2 m"},
        {make(K::Count, {"A"}, "Number of items", "1", "", ""), "A: Number of items 1 \u2192 (none)"},
        {make(K::ItemAdded, {"Dredging"}, "Dredger 2 \"x\"", "", "", ""), "Dredging: + Dredger 2 \"x\""},
        {make(K::ItemRemoved, {}, "Fraction 1", "", "", ""), "- Fraction 1"},
        {make(K::OtherModule, {}, "M", "", "M {\n}\n", ""), "Other module's section M added"},
        {make(K::OtherModule, {}, "M", "M {\n}\n", "", ""), "Other module's section M removed"},
        {make(K::OtherModule, {}, "M", "M {\n}\n", "M {\n    x = 1\n}\n", ""), "Other module's section M changed"},
    };
    for (const auto& [d, line] : cases)
        EXPECT_EQ(DifferenceText(d), line);
    // The kinds also have snake_case names.
    EXPECT_STREQ(SetupDifferenceKindName(K::ItemAdded), "item_added");
    EXPECT_STREQ(SetupDifferenceKindName(K::OtherModule), "other_module");
}

}  // namespace
