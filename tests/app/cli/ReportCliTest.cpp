// mudsetup report as a user runs it: where it writes, the two forms, exit codes.
#include "support/CliTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using testsupport::ReadFile;
using Result = testsupport::CliResult;

namespace {

// The fixture copies the examples into the test folder. Commands name them relative to that
// folder, so they run there.
class ReportCli : public testsupport::CliTest {
protected:
    void SetUp() override {
        fs::copy(MUD_SOURCE_DIR "/examples", dir / "examples", fs::copy_options::recursive);
    }
};

}  // namespace

TEST_F(ReportCli, WritesHtmlToTheFileOrMarkdownToStandardOutput) {
    // With -o the HTML goes to the file and nothing goes to standard output. --unit shows a
    // quantity in another unit, here settling velocity in mm/s.
    Result r = Mudsetup("report examples/estuary.setup -o report.html --unit 'Settling velocity=mm/s'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const std::string html = ReadFile(P("report.html"));
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("<td>mm/s</td>"), std::string::npos);

    // Without -o, markdown goes to standard output. Comparing the setup with itself through
    // --since gives no differences.
    r = Mudsetup("report examples/estuary.setup --format markdown --since examples/estuary.setup");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The output begins with a blank line before its first heading.
    EXPECT_EQ(r.out.rfind("\n# Model setup: examples/estuary.setup\n", 0), 0u) << r.out.substr(0, 80);
    EXPECT_NE(r.out.find("None: the setups are the same."), std::string::npos);
}

TEST_F(ReportCli, RefusesWhatItCannotReadAndWritesNothing) {
    // Every refusal exits 2. Checking that report.html is absent shows that nothing is written
    // when an input fails.
    Result r = Mudsetup("report missing.setup -o report.html");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_FALSE(fs::exists(P("report.html")));
    r = Mudsetup("report examples/estuary.setup --since missing.setup -o report.html");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_FALSE(fs::exists(P("report.html")));
    // An unknown format or unit is refused too, and a folder in place of the output file is named
    // in the error.
    r = Mudsetup("report examples/estuary.setup --format pdf");
    EXPECT_EQ(r.exitCode, 2) << r.err;
    r = Mudsetup("report examples/estuary.setup --unit 'Settling velocity=furlong'");
    EXPECT_EQ(r.exitCode, 2);
    fs::create_directory(P("folder.html"));
    r = Mudsetup("report examples/estuary.setup -o folder.html");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("folder.html"), std::string::npos) << r.err;
}

TEST_F(ReportCli, WithoutTheEditorBesideItWritesTheReportWithoutFiguresAndSaysSo) {
    fs::create_directory(P("bin"));
    // The program is copied alone into bin, with nothing beside it.
    fs::copy_file(MUDSETUP_EXE, P("bin/mudsetup"));
    const std::string alone = P("bin/mudsetup");
    for (const char* format : {"html", "markdown"}) {
        // The first letter picks the extension: html for html, md for markdown.
        const std::string out = std::string("alone.") + (format[0] == 'h' ? "html" : "md");
        // The shell changes to the test folder, runs the copy and keeps standard error in a file.
        const std::string cmd = "cd '" + dir.string() + "' && '" + alone + "' report examples/estuary.setup -o " +
                                out + " --format " + format + " 2>stderr.txt";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << format;
        EXPECT_NE(ReadFile(P("stderr.txt")).find("the report has no figures: mudsetup-editor is not installed"),
                  std::string::npos)
            << ReadFile(P("stderr.txt"));
        const std::string text = ReadFile(P(out));
        EXPECT_NE(text.find("No figures: mudsetup-editor is not installed beside mudsetup."), std::string::npos);
        EXPECT_NE(text.find("Open boundaries"), std::string::npos);
        // No base64 text means no embedded figures, and no alone_figures folder may be created
        // beside the output.
        EXPECT_EQ(text.find("base64"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(P("alone_figures")));
}
