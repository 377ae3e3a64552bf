// mudsetup get and set run as a user runs them: what they print, exit codes, the files.
#include "support/CliTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;
using Result = testsupport::CliResult;

namespace {

// The fraction count, which the lists tied to the fractions follow.
const std::string kFractions = "MUD_TRANSPORT_MODULE/MODEL_DEFINITION/number_of_fractions";
// A value with a unit, set in any listed unit and read back in the base unit.
const std::string kVelocity = "MUD_TRANSPORT_MODULE/WATER_COLUMN/SAND_FRACTIONS/FRACTION_1/mean_settling_velocity";

using AccessCli = testsupport::CliTest;

}  // namespace

TEST_F(AccessCli, GetPrintsAValueOrASectionAndNamesTheNearestSectionOfAnUnknownPath) {
    // Two fractions give a sand list of two items, so FRACTION_2 exists below and FRACTION_3 does
    // not.
    ASSERT_EQ(Mudsetup("new --fractions 2 -o " + P("a.setup")).exitCode, 0);
    Result r = Mudsetup("get " + P("a.setup") + " " + kFractions);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "2\n");

    r = Mudsetup("get " + P("a.setup") + " MUD_TRANSPORT_MODULE/WATER_COLUMN/SAND_FRACTIONS/FRACTION_2");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // A section prints as a block with each value at its default.
    EXPECT_EQ(r.out, "FRACTION_2 {\n    include_sand = true\n    mean_settling_velocity = 0.001\n}\n");

    // The message names the deepest section that exists and the part it lacks, not the last part
    // of the path; nothing goes to standard output.
    r = Mudsetup("get " + P("a.setup") + " MUD_TRANSPORT_MODULE/WATER_COLUMN/SAND_FRACTIONS/FRACTION_3/x");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "mudsetup: unknown path 'MUD_TRANSPORT_MODULE/WATER_COLUMN/SAND_FRACTIONS/FRACTION_3/x': "
                     "MUD_TRANSPORT_MODULE/WATER_COLUMN/SAND_FRACTIONS has no section 'FRACTION_3'\n");

    // An input that does not exist and a missing PATH exit 2, as an unknown path does.
    r = Mudsetup("get " + P("missing.setup") + " " + kFractions);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("missing.setup"), std::string::npos) << r.err;
    EXPECT_EQ(Mudsetup("get " + P("a.setup")).exitCode, 2);  // no PATH
}

TEST_F(AccessCli, SetOfTheFractionsGivesWhatNewGivesForThatMany) {
    ASSERT_EQ(Mudsetup("new -o " + P("a.setup")).exitCode, 0);
    // made.setup is the reference: what new gives for the counts the set below asks for.
    ASSERT_EQ(Mudsetup("new --fractions 3 --layers 2 -o " + P("made.setup")).exitCode, 0);
    const std::string original = ReadFile(dir / "a.setup");

    Result r = Mudsetup("set " + P("a.setup") + " " + kFractions +
                        "=3 MUD_TRANSPORT_MODULE/MODEL_DEFINITION/number_of_layers=2 -o " + P("b.setup"));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // Setting both counts must give the same bytes as new, resized lists included.
    EXPECT_EQ(ReadFile(dir / "b.setup"), ReadFile(dir / "made.setup"));
    EXPECT_EQ(ReadFile(dir / "a.setup"), original);  // -o leaves the input alone

    // In place without -o; -o - prints the result and writes nothing.
    r = Mudsetup("set " + P("a.setup") + " " + kFractions + "=3 -o -");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("number_of_fractions = 3"), std::string::npos);
    EXPECT_EQ(ReadFile(dir / "a.setup"), original);
    EXPECT_EQ(Mudsetup("set " + P("a.setup") + " " + kFractions + "=3").exitCode, 0);
    // After the in-place set the deposition list holds 3 items, so a count change reshapes the
    // lists that follow it, not only the count.
    EXPECT_EQ(Mudsetup("get " + P("a.setup") + " " +
                       "MUD_TRANSPORT_MODULE/WATER_COLUMN/DEPOSITION/ZoSEKivListItemCount").out,
              "3\n");
}

// A refused value prints the form's message and leaves the file as it was, byte for byte
// (comments and layout included), however many assignments came before it.
TEST_F(AccessCli, ARefusedValueLeavesTheFileByteForByte) {
    ASSERT_EQ(Mudsetup("new --fractions 2 -o " + P("a.setup")).exitCode, 0);
    std::string text = ReadFile(dir / "a.setup");
    text.insert(0, "# the estuary, by hand\n");
    // 23 is the length of "number_of_fractions = 2"; the hand-made layout and trailing comment
    // would not survive a rewrite, so equal bytes show nothing was written.
    text.replace(text.find("number_of_fractions = 2"), 23, "number_of_fractions=2   # two");
    WriteFile(dir / "a.setup", text);

    // Out of range, not a number, not a listed choice, not a unit, an unknown section and no '=';
    // the fifth puts two valid assignments before the refused one, so a partly applied set would
    // show.
    const std::pair<std::string, std::string> cases[] = {
        {kFractions + "=9", kFractions + ": Please enter an integer between 1 and 8."},
        {kFractions + "=many", kFractions + ": Please enter an integer, not 'many'."},
        {"MUD_TRANSPORT_MODULE/WATER_COLUMN/SETTLING_VELOCITY/hindered_settling_description=7",
         "MUD_TRANSPORT_MODULE/WATER_COLUMN/SETTLING_VELOCITY/hindered_settling_description: Please enter "
         "one of 0 none, 1 Winterwerp, 2 Richardson and Zaki."},
        {kVelocity + "=3furlongs",
         kVelocity + ": 'furlongs' is not a unit of Settling velocity (m/s, mm/s, cm/s, m/day, ft/s)."},
        {kFractions + "=1 " + kVelocity + "=2mm/s SIMULATION_PERIOD/time_step_interval=0",
         "SIMULATION_PERIOD/time_step_interval: Please enter a number greater than 0 s."},
        {"MUD_TRANSPORT_MODULE/NOWHERE/x=1",
         "unknown path 'MUD_TRANSPORT_MODULE/NOWHERE/x': MUD_TRANSPORT_MODULE has no section 'NOWHERE'"},
        {kFractions, "'" + kFractions + "' is not PATH=VALUE"},
    };
    for (const auto& [assignments, message] : cases) {
        for (const char* output : {"", " -o out.setup"}) {
            // Only whether output is empty matters here: the -o target is always out.setup in the
            // test folder.
            const Result r = Mudsetup("set " + P("a.setup") + " " + assignments +
                                      (*output ? " -o " + P("out.setup") : ""));
            EXPECT_EQ(r.exitCode, 2) << assignments;
            EXPECT_EQ(r.err, "mudsetup: " + message + "\n");
            EXPECT_EQ(ReadFile(dir / "a.setup"), text) << assignments;
            // A refused set creates no output file either.
            EXPECT_FALSE(fs::exists(dir / "out.setup")) << assignments;
        }
    }
}

// The mesh names its open boundaries and gives their number: set refuses to change them,
// as the editor's page does, and changes what the setup itself says (a code).
TEST_F(AccessCli, TheBoundariesAMeshNamesAreNotRenamedOrCountedBySet) {
    // Copied so the set calls below cannot touch the source tree's examples.
    fs::copy(MUD_SOURCE_DIR "/examples", dir / "proj", fs::copy_options::recursive);
    const std::string setup = P("proj/estuary.setup");
    const std::string text = ReadFile(dir / "proj/estuary.setup");
    const std::string names = "DOMAIN/BOUNDARY_NAMES";
    const std::string fixed = ": The mesh names its open boundaries and gives their order: change them in the "
                              "mesh and open it again on the Domain page\n";
    for (const std::string& path : {names + "/BOUNDARY_1/name", names + "/ZoSEKivListItemCount"}) {
        const Result r = Mudsetup("set " + setup + " " + path + "=4");
        EXPECT_EQ(r.exitCode, 2) << path;
        EXPECT_EQ(r.err, "mudsetup: " + path + fixed);
        EXPECT_EQ(ReadFile(dir / "proj/estuary.setup"), text);
    }
    // A boundary's code belongs to the setup: the set may exit 0 or 1 by validity, but not 2 as a
    // refusal.
    Result r = Mudsetup("set " + setup + " " + names + "/BOUNDARY_3/code=4 -o -");
    EXPECT_NE(r.exitCode, 2) << r.err;

    // Without a mesh the setup's own list is named here.
    ASSERT_EQ(Mudsetup("new -o " + P("a.setup")).exitCode, 0);
    // With no mesh, the count and a name in the list are set in one call, and the name reads back
    // quoted.
    r = Mudsetup("set " + P("a.setup") + " " + names + "/ZoSEKivListItemCount=2 " + names +
                 "/BOUNDARY_2/name=North");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Mudsetup("get " + P("a.setup") + " " + names + "/BOUNDARY_2/name").out, "\"North\"\n");
}

TEST_F(AccessCli, ValuesWithAUnitAreStoredInTheBaseUnit) {
    ASSERT_EQ(Mudsetup("new -o " + P("a.setup")).exitCode, 0);
    // Quoted for the space in the value; 1.5 mm/s reads back as 0.0015 and 1h as 3600 s.
    ASSERT_EQ(Mudsetup("set " + P("a.setup") + " '" + kVelocity + "=1.5 mm/s' SIMULATION_PERIOD/time_step_interval=1h")
                  .exitCode,
              0);
    EXPECT_EQ(Mudsetup("get " + P("a.setup") + " " + kVelocity).out, "0.0015\n");
    EXPECT_EQ(Mudsetup("get " + P("a.setup") + " SIMULATION_PERIOD/time_step_interval").out, "3600.0\n");
}

// Saved either way; the exit status says whether the result is valid, as validate's does.
TEST_F(AccessCli, AnInvalidResultIsSavedWithItsMessagesAndExitsOne) {
    ASSERT_EQ(Mudsetup("new -o " + P("a.setup")).exitCode, 0);
    // The sand list gets 2 items while the setup has 1 fraction: the file is still written, and
    // validate's exit 1 afterwards shows it was.
    const Result r = Mudsetup("set " + P("a.setup") +
                              " MUD_TRANSPORT_MODULE/WATER_COLUMN/SAND_FRACTIONS/ZoSEKivListItemCount=2");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("MUD_TRANSPORT_MODULE/WATER_COLUMN/SAND_FRACTIONS: 2 items, but the setup has 1 fraction"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(Mudsetup("validate " + P("a.setup")).exitCode, 1);
}

// Content that no part of the setup reads is not dropped in silence, as with format.
TEST_F(AccessCli, SetWritesNothingWhenSavingWouldDropContentUnlessForced) {
    ASSERT_EQ(Mudsetup("new -o " + P("a.setup")).exitCode, 0);
    std::string text = ReadFile(dir / "a.setup");
    // A replace of zero characters inserts an entry that no section reads, just before
    // MODEL_DEFINITION.
    text.replace(text.find("    MODEL_DEFINITION {\n"), 0, "    colour = 3\n");
    WriteFile(dir / "a.setup", text);

    Result r = Mudsetup("set " + P("a.setup") + " " + kFractions + "=2");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("not written: saving would drop the entry reported above"), std::string::npos) << r.err;
    // Saving was refused: exit 1 and the file untouched.
    EXPECT_EQ(ReadFile(dir / "a.setup"), text);

    r = Mudsetup("set " + P("a.setup") + " " + kFractions + "=2 --force");
    EXPECT_EQ(r.exitCode, 1);  // the file drew a warning: not valid as it was written
    EXPECT_EQ(Mudsetup("get " + P("a.setup") + " " + kFractions).out, "2\n");
    // Forced, the set is written and the unread entry is gone.
    EXPECT_EQ(ReadFile(dir / "a.setup").find("colour"), std::string::npos);
}

TEST_F(AccessCli, GetAndSetAnswerHelp) {
    for (const char* cmd : {"get", "set"}) {
        const Result r = Mudsetup(std::string(cmd) + " --help");
        EXPECT_EQ(r.exitCode, 0);
        // rfind with start 0 returns 0 only when the output begins with the usage line.
        EXPECT_EQ(r.out.rfind(std::string("usage: mudsetup ") + cmd + " FILE", 0), 0u) << r.out;
    }
}
