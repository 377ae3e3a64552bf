// The command line run as a user runs it: exit codes, standard output and error, files.
#include "common/FileNames.h"
#include "datafile/ZoFileSelector.h"
#include "paramfile/ParamFile.h"
#include "support/CliTest.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;
using Result = testsupport::CliResult;

namespace {

using Cli = testsupport::CliTest;

// The setup written by new must validate without messages. Without -o, new must write the same
// bytes to standard output.
TEST_F(Cli, NewWritesAValidSetupWithTheCountsAsked) {
    Result r = Mudsetup("new --fractions 3 --layers 2 -o " + P("estuary.setup"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // dir / name and P(name) refer to the same file in the test's folder, one as a path and one as
    // a string.
    const std::string text = ReadFile(dir / "estuary.setup");
    EXPECT_NE(text.find("MUD_TRANSPORT_MODULE {\n    mode = 2\n    EQUATION {"), std::string::npos);
    EXPECT_NE(text.find("number_of_fractions = 3\n        number_of_layers = 2\n"), std::string::npos);

    // A valid setup produces no output and exit 0.
    r = Mudsetup("validate " + P("estuary.setup"));
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");

    Result toStdout = Mudsetup("new --fractions 3 --layers 2");
    EXPECT_EQ(toStdout.exitCode, 0);
    EXPECT_EQ(toStdout.out, text);
}

TEST_F(Cli, ValidateReportsEachMessageWithItsPathAndExitsOne) {
    // Nine fractions and thirteen layers are both out of range. They come out as one message for
    // the section, on standard output, with exit 1.
    WriteFile(dir / "bad.setup",
              "MUD_TRANSPORT_MODULE {\n mode = 2\n MODEL_DEFINITION {\n  number_of_fractions = 9\n"
              "  number_of_layers = 13\n }\n}\n");
    Result r = Mudsetup("validate " + P("bad.setup"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "MUD_TRANSPORT_MODULE/MODEL_DEFINITION: Values out of range\n");
}

TEST_F(Cli, SyntaxErrorExitsTwoWithPlaceAndChangesNothing) {
    // The MODEL_DEFINITION section is opened and never closed, so parsing fails at the end of the
    // file.
    const std::string broken = "MUD_TRANSPORT_MODULE {\n    mode = 2\n    MODEL_DEFINITION {\n";
    WriteFile(dir / "broken.setup", broken);
    // Each command must fail with exit 2, its error must start with the file name and a colon, and
    // the file must stay unchanged; format in particular must not rewrite it.
    for (const char* command : {"validate", "format", "show"}) {
        Result r = Mudsetup(std::string(command) + " " + P("broken.setup"));
        EXPECT_EQ(r.exitCode, 2) << command;
        // rfind with start position 0 can only match at the beginning, so a result of 0 means the
        // text starts with the prefix.
        EXPECT_EQ(r.err.rfind(P("broken.setup") + ":", 0), 0u) << r.err;
        EXPECT_EQ(ReadFile(dir / "broken.setup"), broken);
    }
    // A file that does not exist also gives exit 2, and the message names it.
    Result missing = Mudsetup("validate " + P("nowhere.setup"));
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("nowhere.setup"), std::string::npos);
}

TEST_F(Cli, FormatIsIdempotentAndKeepsValues) {
    // Missing spaces, a leading comment and a section the tool does not know, holding a decimal
    // and a quoted value, check that formatting keeps what it does not model.
    WriteFile(dir / "messy.setup",
              "# hand-written\nMUD_TRANSPORT_MODULE{\nmode=2\n  MODEL_DEFINITION {\nnumber_of_fractions = 2\n"
              "number_of_layers=3\n}\n}\nOTHER {\n x = 1.50, 'a b'\n}\n");
    ASSERT_EQ(Mudsetup("format " + P("messy.setup") + " -o " + P("once.setup")).exitCode, 0);
    ASSERT_EQ(Mudsetup("format " + P("once.setup") + " -o " + P("twice.setup")).exitCode, 0);
    const std::string once = ReadFile(dir / "once.setup");
    // Formatting its own output again must change nothing.
    EXPECT_EQ(once, ReadFile(dir / "twice.setup"));
    EXPECT_NE(once.find("number_of_layers = 3"), std::string::npos);
    // The unknown section is kept with four-space indentation, and 1.50 is written as 1.5.
    EXPECT_NE(once.find("OTHER {\n    x = 1.5, 'a b'\n}"), std::string::npos) << once;

    // Without -o, format rewrites the input in place, and an already formatted file stays the
    // same. With -o -, the result goes to standard output.
    ASSERT_EQ(Mudsetup("format " + P("once.setup")).exitCode, 0);
    EXPECT_EQ(ReadFile(dir / "once.setup"), once);
    Result toStdout = Mudsetup("format " + P("once.setup") + " -o -");
    EXPECT_EQ(toStdout.out, once);
}

TEST_F(Cli, FormatWithoutCommentsGivesGitTheValuesOnly) {
    // Comments stand before, beside and inside sections. A # also appears inside a double-quoted
    // string with an escaped quote and inside a single-quoted one with a doubled quote; only the
    // real comments may go.
    WriteFile(dir / "noted.setup",
              "# run of 3 May\nMUD_TRANSPORT_MODULE {  # the module\n    mode = 2\n"
              "    # calibrated\n    MODEL_DEFINITION {\n        number_of_fractions = 1\n    }\n}\n"
              "OTHER {\n    s = \"a # b \\\" # c\", 'it''s # d'  # e\n}\n");
    Result r = Mudsetup("format --no-comments " + P("noted.setup") + " -o -");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.find("run of"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("the module"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("calibrated"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("MUD_TRANSPORT_MODULE {\n"), std::string::npos) << r.out;
    // The quoted values keep their # marks, while the trailing # e comment after them is gone.
    EXPECT_NE(r.out.find("    s = \"a # b \\\" # c\", 'it''s # d'\n}"), std::string::npos) << r.out;
    // The same values as the form with comments, line for line less the comments.
    Result with = Mudsetup("format " + P("noted.setup") + " -o -");
    EXPECT_NE(with.out.find("calibrated"), std::string::npos);
    // Dropping comments in place is refused as a usage error; --no-comments is accepted here only
    // with an output given by -o.
    EXPECT_EQ(Mudsetup("format --no-comments " + P("noted.setup")).exitCode, 2);
}

// Every file name a setup holds, by its place (sections, keyword, value number), with the
// file it stands for; names no folder changes as they are written.
std::map<std::string, std::string> FilesNamedBy(const fs::path& setup) {
    // A file that does not parse gives an empty map.
    paramfile::ParseResult parsed = paramfile::ParseFile(setup.string());
    std::map<std::string, std::string> out;
    if (!parsed.document)
        return out;
    CZoFileSelector resolver;
    // Relative names are resolved against the setup's own folder and normalized, so the same file
    // yields the same string wherever the setup lies.
    resolver.SetBaseFolder(fs::absolute(setup).parent_path().lexically_normal().string());
    // The lambda recurses by taking itself as a parameter, since a lambda cannot name itself. The
    // path grows by a slash and the section name at each level of nesting.
    auto walk = [&](auto& self, const paramfile::Section& s, const std::string& path) -> void {
        for (int i = 0; i < s.EntryCount(); ++i) {
            if (s.EntryIsSection(i)) {
                self(self, s.SectionAt(i), path + "/" + std::string(s.SectionAt(i).Name()));
                continue;
            }
            const paramfile::Keyword& k = s.KeywordAt(i);
            for (int j = 0; j < k.ParamCount(); ++j) {
                std::string name;
                // Only FileName parameters count. The key is section path, keyword and value
                // index, such as "/SPECTRAL_WAVES_MODULE/bathymetry#0". Empty and absolute names
                // are kept as written.
                if (k.ParamAt(j).Type() == paramfile::ParamType::FileName && k.ParamAt(j).AsString(name))
                    out[path + "/" + std::string(k.Name()) + "#" + std::to_string(j)] =
                        name.empty() || IsAbsoluteFileName(name) ? name : resolver.AbsolutePath(name);
            }
        }
    };
    walk(walk, parsed.document->Root(), "");
    return out;
}

TEST_F(Cli, FormatIntoAnotherFolderKeepsTheFilesTheSetupNames) {
    fs::create_directories(dir / "project");
    // The whole examples folder, data included, is copied so that the relative names in the setup
    // resolve.
    fs::copy(MUD_SOURCE_DIR "/examples", dir / "project", fs::copy_options::recursive);
    // A section of another module names files too.
    std::ofstream(dir / "project" / "estuary.setup", std::ios::app)
        << "SPECTRAL_WAVES_MODULE {\n    bathymetry = 'data\\dredger_1.qrd0', 'estuary.2dm'\n"
           "    spectra = '/srv/north.qrd0', 'C:\\runs\\wind.qrd0'\n}\n";
    const fs::path input = dir / "project" / "estuary.setup";
    const std::map<std::string, std::string> named = FilesNamedBy(input);
    // The appended section adds a relative name with a backslash, a plain relative name and two
    // absolute names. Requiring at least 12 entries also guards against an empty map from a setup
    // that failed to parse.
    ASSERT_GE(named.size(), 12u);

    fs::create_directories(dir / "runs" / "april");
    // The output lies two folders away from the input, so every relative name must be rewritten
    // for the map of resolved files to come out equal.
    Result r = Mudsetup("format " + input.string() + " -o " + P("runs/april/moved.setup"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(FilesNamedBy(dir / "runs" / "april" / "moved.setup"), named);
    // The moved setup still finds its data and validates without messages.
    r = Mudsetup("validate " + P("runs/april/moved.setup"));
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
}

TEST_F(Cli, WarningsGoToStandardErrorAndTheFileStillLoads) {
    // A quoted word stands where the count is an integer.
    WriteFile(dir / "odd.setup",
              "MUD_TRANSPORT_MODULE {\n    mode = 2\n    MODEL_DEFINITION {\n"
              "        number_of_fractions = \"two\"\n    }\n}\n");
    Result r = Mudsetup("validate " + P("odd.setup"));
    // The setup itself is valid, but the file does not hold what it says.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    // The warning begins the error text and carries the file and the fourth line, where the value
    // stands; it alone makes validation exit 1.
    EXPECT_EQ(r.err.rfind("warning: " + P("odd.setup") + ":4:", 0), 0u) << r.err;
}

TEST_F(Cli, ShowPrintsTheTreeIndented) {
    // show prints display names rather than keywords, indented two spaces per level.
    ASSERT_EQ(Mudsetup("new -o " + P("a.setup")).exitCode, 0);
    Result r = Mudsetup("show " + P("a.setup"));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.rfind("Mud Transport Module\n  Parameter Selection\n  Solution technique\n", 0), 0u)
        << r.out;
}

TEST_F(Cli, OutputThatCannotBeWrittenIsAFailure) {
    // Every write to /dev/full fails for lack of space, so a command that ignored write errors
    // would exit 0. Systems without the device skip the test.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    ASSERT_EQ(Mudsetup("new -o " + P("a.setup")).exitCode, 0);
    WriteFile(dir / "bad.setup",
              "MUD_TRANSPORT_MODULE {\n mode = 2\n MODEL_DEFINITION {\n  number_of_fractions = 9\n }\n}\n");
    // Each command writes its result to standard output. Validate of bad.setup writes its range
    // message there and would otherwise exit 1.
    for (const std::string& args : {std::string("new"), "show " + P("a.setup"),
                                   "format " + P("a.setup") + " -o -", "validate " + P("bad.setup")}) {
        // The command runs through the shell rather than Mudsetup so that standard output can be
        // sent to /dev/full. MUDSETUP_EXE is the built program.
        const std::string cmd = std::string(MUDSETUP_EXE) + " " + args + " >/dev/full 2>/dev/null";
        const int status = std::system(cmd.c_str());
        // WIFEXITED rules out death by a signal before WEXITSTATUS is read.
        ASSERT_TRUE(WIFEXITED(status)) << args;
        EXPECT_EQ(WEXITSTATUS(status), 2) << args;
    }
}

// Files that read with warnings: validate lists them and exits 1; format in place writes
// nothing (byte for byte) when it would drop reported content, unless --force.
TEST_F(Cli, WarningsMakeAFileInvalidAndFormatKeepsWhatItWouldDrop) {
    // The model prefix leaves both sections open; each case closes them or adds sections inside.
    const std::string model = "MUD_TRANSPORT_MODULE {\n    mode = 2\n    MODEL_DEFINITION {\n"
                              "        number_of_fractions = 1\n        number_of_layers = 1\n";
    struct Case {
        const char* name;
        std::string text;
        const char* warning; // on standard error, with FILE:LINE:COLUMN; null for none
        // The expected exit code of validate for the case.
        int validate;
        // The expected exit code of format in place: 1 where saving would drop reported content.
        int format;
    };
    // Each warning is matched as the text after the file name, starting with line and column. The
    // case with only ":3:9: " checks the place and not the wording.
    const Case cases[] = {
        {"clean", model + "    }\n}\n", nullptr, 0, 0},
        {"unknown section", model + "    }\n    PARTICLE_TRACKING {\n        a = 1\n    }\n}\n",
         ":7:5: unknown section 'PARTICLE_TRACKING'", 1, 1},
        {"nested unknown section",
         model + "    }\n    FORCINGS {\n        TIDES {\n        }\n    }\n}\n",
         ":8:9: unknown section 'TIDES'", 1, 1},
        {"count no setup holds",
         "MUD_TRANSPORT_MODULE {\n    MODEL_DEFINITION {\n"
         "        number_of_fractions = 2000000000\n    }\n}\n",
         ":3:9: ", 1, 0},
        {"counts that disagree",
         model + "    }\n    BED {\n        BED_DENSITY {\n            ZoSEKivListItemCount = 3\n"
                 "        }\n    }\n}\n",
         ":9:13: ZoSEKivListItemCount = 3, but the setup has 1 layer", 1, 0},
        {"empty file", "", ":1:1: no section 'MUD_TRANSPORT_MODULE'", 1, 0},
        // One value read where two stand: the second would vanish on saving.
        {"a byte flipped into a comma",
         "MUD_TRANSPORT_MODULE {\n    mode = 2\n    MODEL_DEFINITION {\n"
         "        number_of_fractions = 1,005\n        number_of_layers = 1\n    }\n}\n",
         ":4:33: 'number_of_fractions' in MUD_TRANSPORT_MODULE/MODEL_DEFINITION holds 2 values "
         "where 1 is read: value 2 is not read, dropped on saving",
         1, 1},
        {"a list count given twice",
         model + "    }\n    OUTPUTS {\n        ZoSEKivListItemCount = 0, 4\n    }\n}\n",
         ":8:35: 'ZoSEKivListItemCount' in MUD_TRANSPORT_MODULE/OUTPUTS holds 2 values", 1, 1},
        {"a count without its value",
         model + "    }\n    DREDGING {\n        number_of_dredgers =\n    }\n}\n",
         ":8:9: 'number_of_dredgers' has no value; kept 0", 1, 0},
        {"outputs counted twice, differently",
         model + "    }\n    OUTPUTS {\n        ZoSEKivListItemCount = 0\n"
                 "        number_of_outputs = 3\n    }\n}\n",
         ":9:9: number_of_outputs = 3, but ZoSEKivListItemCount = 0; 3 outputs are read", 1, 0},
    };
    // Every case reuses the same file, rewritten at the start of the case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / "case.setup";
        WriteFile(file, c.text);
        Result v = Mudsetup("validate " + file.string());
        EXPECT_EQ(v.exitCode, c.validate) << v.out << v.err;
        // Where no warning is expected, standard error must be empty.
        if (c.warning)
            EXPECT_NE(v.err.find("warning: " + file.string() + c.warning), std::string::npos)
                << v.err;
        else
            EXPECT_EQ(v.err, "");
        Result f = Mudsetup("format " + file.string());
        EXPECT_EQ(f.exitCode, c.format) << f.err;
        // A refused format leaves the file byte for byte as written. Writing to standard output is
        // still allowed and also leaves the file untouched; only --force rewrites it.
        if (c.format == 1) {
            EXPECT_EQ(ReadFile(file), c.text);
            EXPECT_NE(f.err.find("not written: saving would drop the entry reported above; "
                                 "--force writes it anyway"),
                      std::string::npos)
                << f.err;
            EXPECT_EQ(Mudsetup("format " + file.string() + " -o -").exitCode, 0);
            EXPECT_EQ(ReadFile(file), c.text);
            Result forced = Mudsetup("format --force " + file.string());
            EXPECT_EQ(forced.exitCode, 0) << forced.err;
            EXPECT_NE(ReadFile(file), c.text);
        }
    }
    // The help of format names --force.
    EXPECT_NE(Mudsetup("format --help").out.find("--force"), std::string::npos);
}

// "File is not valid" is a fixed text; the reason follows it on its line.
TEST_F(Cli, FileIsNotValidSaysWhyOnTheSameLine) {
    // The example without its data folder, one output writing into a folder that is not there.
    std::string text = ReadFile(fs::path(MUD_SOURCE_DIR) / "examples/estuary.setup");
    // Pointing the stations output into a folder that does not exist, and copying only the mesh
    // without the data folder, produces both kinds of reason.
    const std::string stations = "file_name = 'stations.qrd0'";
    ASSERT_NE(text.find(stations), std::string::npos);
    text.replace(text.find(stations), stations.size(), "file_name = 'nowhere/stations.qrd0'");
    WriteFile(dir / "estuary.setup", text);
    fs::copy_file(fs::path(MUD_SOURCE_DIR) / "examples/estuary.2dm", dir / "estuary.2dm");
    const Result r = Mudsetup("validate " + P("estuary.setup"));
    EXPECT_EQ(r.exitCode, 1);
    // Matching is by substring, so the lines that start with a slash are the ends of longer
    // section paths. Each must carry its reason after "File is not valid" on the same line.
    for (const char* line : {
             "/WAVE_FIELD/Wave field data file: File is not valid: data/waves_mouth.qrd0: the "
             "file does not exist\n",
             "/DREDGER_1/MT Dredging file: File is not valid: data/dredger_1.qrd0: the file "
             "does not exist\n",
             "MUD_TRANSPORT_MODULE/BOUNDARY_CONDITIONS/BOUNDARY_1/SSC_FRACTION_1: File is not "
             "valid: data/boundary_sea.qrd0: the file does not exist\n",
             "/OUTPUT_1: File is not valid: the folder 'nowhere' does not exist\n",
         })
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\nin\n" << r.out;
}

// Only regular files are read: a device, a FIFO or a folder is refused at once.
TEST_F(Cli, InputThatIsNoSetupFileIsRefused) {
    // Opening a FIFO for reading blocks until a writer appears, so this case hangs unless the
    // input is refused by its type.
    ASSERT_EQ(::mkfifo(P("fifo").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    WriteFile(dir / "huge.setup", "");
    // 3 << 30 is 3221225472 bytes and prints as 3.0 GB, so GB here counts 2^30 bytes.
    fs::resize_file(dir / "huge.setup", 3ull << 30);  // sparse: no room taken
    const struct {
        std::string input;
        const char* why;
    } cases[] = {
        {"/dev/zero", "is not a regular file (a character device)"},
        {P("fifo"), "is not a regular file (a FIFO)"},
        {P("folder"), "is a folder"},
        {P("huge.setup"), "is 3.0 GB; setup files are read up to 2.0 GB"},
        {P("nowhere.setup"), "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        // A reader that waited or read on would be stopped by timeout (exit 124).
        Result r = Mudsetup("validate " + c.input, "timeout 20 ");
        EXPECT_EQ(r.exitCode, 2);
        // Without a place in the file to point to, the message has none.
        EXPECT_EQ(r.err, "mudsetup: cannot read '" + c.input + "': " + c.why + "\n");
    }
    // Text that does not start with a section is no setup: a parser's message would not say so.
    const struct {
        const char* name;
        std::string text;
        int line;
    } contents[] = {
        {"picture.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 1},
        {"series.csv", "time,level\n0,1.5\n", 1},
        {"notes.setup", "# the estuary\n\nmode = 2\nMUD_TRANSPORT_MODULE {\n}\n", 3},
        {"brace.setup", "}\n", 1},
    };
    // The expected line is the first one that is neither blank nor a comment and is not a section:
    // "mode = 2" is the third line of notes.setup, and a lone closing brace is the first. The PNG
    // bytes include nulls, hence the explicit length.
    for (const auto& c : contents) {
        SCOPED_TRACE(c.name);
        WriteFile(dir / c.name, c.text);
        // format is used so that the file can be checked as unchanged after the refusal.
        Result r = Mudsetup(std::string("format ") + P(c.name));
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err, "mudsetup: " + P(c.name) + " is not a setup file: no section at line " +
                             std::to_string(c.line) + "\n");
        EXPECT_EQ(ReadFile(dir / c.name), c.text);
    }
}

// A count of millions with no items behind it is one warning, and the setup saves small.
TEST_F(Cli, AHugeCountOfMissingPointsIsOneWarning) {
    // A fresh setup holds no outputs. The empty output list is replaced by one output claiming
    // 2000000 points, with no point sections behind it.
    ASSERT_EQ(Mudsetup("new -o " + P("base.setup")).exitCode, 0);
    std::string text = ReadFile(dir / "base.setup");
    const std::string empty = "ZoSEKivListItemCount = 0\n        number_of_outputs = 0\n";
    const size_t at = text.find(empty);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, empty.size(),
                 "number_of_outputs = 1\n        OUTPUT_1 {\n            number_of_points = 2000000\n"
                 "        }\n");
    WriteFile(dir / "big.setup", text);
    Result r = Mudsetup("format " + P("big.setup") + " -o " + P("out.setup"));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Fewer than ten lines and under 1000 bytes means one message for the whole count, not one per
    // missing point.
    EXPECT_LT(std::count(r.err.begin(), r.err.end(), '\n'), 10) << r.err.substr(0, 2000);
    EXPECT_LT(r.err.size(), 1000u);
    EXPECT_NE(r.err.find("2000000 of 2000000 sections are missing"), std::string::npos) << r.err;
    // The output has no points: it is no bigger than the setup it came from with one output.
    EXPECT_LT(fs::file_size(dir / "out.setup"), text.size() + 20000);
    // The count written matches the points actually present, which is none.
    EXPECT_NE(ReadFile(dir / "out.setup").find("number_of_points = 0"), std::string::npos);
}

// Saving replaces only regular files (through links); a size limit fails the save cleanly,
// and what a killed save left behind goes with the next save.
TEST_F(Cli, OutputGoesOnlyWhereASetupBelongs) {
    // canonical is the formatted form of this minimal setup and the reference for what real.setup
    // holds after each save.
    WriteFile(dir / "real.setup", "MUD_TRANSPORT_MODULE {\nmode = 2\n}\n");
    const std::string canonical = Mudsetup("format " + P("real.setup") + " -o -").out;
    // The link target is relative. Formatting through the link rewrites real.setup and leaves the
    // link a link.
    fs::create_symlink("real.setup", dir / "link.setup");
    Result r = Mudsetup("format " + P("link.setup"));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(dir / "link.setup"));
    EXPECT_TRUE(ReadFile(dir / "real.setup") == canonical);

    ASSERT_EQ(::mkfifo(P("fifo").c_str(), 0600), 0);
    // A FIFO and a character device are refused as outputs with exit 2. The timeout catches a
    // writer blocked opening a FIFO with no reader, and both outputs remain what they were.
    for (const std::string& output : {P("fifo"), std::string("/dev/null")}) {
        SCOPED_TRACE(output);
        r = Mudsetup("format " + P("real.setup") + " -o " + output, "timeout 20 ");
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("cannot write '" + output + "': is not a regular file"),
                  std::string::npos)
            << r.err;
    }
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    // A pid above any pid_max is of no living process.
    WriteFile(dir / ".real.setup.tmp4194305_0", "half");
    // ulimit -f caps how large a file the command may write, so eight fractions and twelve layers
    // cannot be saved. real.setup must keep its old content, and no temporary file may remain, the
    // stale one included.
    r = Mudsetup("new --fractions 8 --layers 12 -o " + P("real.setup"), "ulimit -f 4; ");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("cannot write '" + P("real.setup") + "': File too large"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(ReadFile(dir / "real.setup") == canonical);
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".real.setup.tmp"), std::string::npos)
            << e.path();
}

TEST_F(Cli, HelpAndBadArguments) {
    // Help for each command goes to standard output with exit 0.
    for (const char* command : {"--help", "new --help", "validate --help", "format --help", "show --help"}) {
        Result r = Mudsetup(command);
        EXPECT_EQ(r.exitCode, 0) << command;
        EXPECT_NE(r.out.find("usage: mudsetup"), std::string::npos) << command;
    }
    // An empty command, an unknown one, a count out of range, a count that is no number, missing
    // or extra arguments and empty file names all exit 2 with usage on standard error.
    for (const char* command : {"", "frobnicate", "new --fractions 9", "new --layers x",
                                "validate", "validate a b", "validate ''", "format",
                                "format a.setup -o ''", "new -o ''"}) {
        Result r = Mudsetup(command);
        EXPECT_EQ(r.exitCode, 2) << command;
        EXPECT_NE(r.err.find("usage:"), std::string::npos) << command;
    }
}

}  // namespace
