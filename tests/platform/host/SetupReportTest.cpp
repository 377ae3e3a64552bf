// The setup report: every value the setup writes, by its label, in the chosen units; the
// summary's file hash; validation and changes as the other commands say them.
#include "TestSupport.h"
#include "fem/UnitUtil.h"
#include "host/SetupDiff.h"
#include "host/SetupReport.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// Fixture for the report tests, built on FolderTest's folder.
class SetupReportTest : public FolderTest {
protected:
    void SetUp() override {
        // Copies the examples into the test's own folder, so that a test may rewrite a setup or
        // delete a data file there without touching the source tree.
        fs::copy(MUD_SOURCE_DIR "/examples", dir / "examples", fs::copy_options::recursive);
    }
    std::unique_ptr<CSetupDocument> Open(const std::string& name) {
        CSetupDocument::OpenResult r = CSetupDocument::Open(P(name));
        // gtest evaluates the streamed message only when the expectation fails, so r.error is
        // dereferenced only when it is set. The test is marked failed but goes on.
        EXPECT_FALSE(r.error) << r.error->ToString();
        return std::move(r.document);
    }
    static bool Holds(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
};

// Replaces the four characters the report escapes with their HTML entities, so that a label or
// value can be searched for in the page as written. An apostrophe is left alone.
std::string Escaped(std::string s) {
    // The ampersand comes first so that the entities added later are not escaped again. Each
    // search resumes after the inserted entity. For example, "a<b&c" becomes "a<b&amp;c" and then
    // "a&lt;b&amp;c".
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"&", "&amp;"}, {"<", "&lt;"},
                                   {">", "&gt;"}, {"\"", "&quot;"}})
        for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
            s.replace(at, from.size(), to);
    return s;
}

}  // namespace

TEST_F(SetupReportTest, HoldsEveryValueTheSetupWritesWithItsLabelAndTheSummary) {
    auto doc = Open("examples/estuary.setup");
    SetupReportOptions o;
    // Version and time are fixed so that the page can be checked for them, as in "mudsetup 9.9"
    // below.
    o.version = "9.9";
    o.generated = "2026-12-08 10:00 UTC";
    const std::string html = SetupReport(*doc, {}, o);
    // rfind from position 0 is a starts-with test: the page must begin with the doctype.
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_TRUE(Holds(html, "</html>"));
    // Nothing outside the file: no link, script or image from elsewhere.
    EXPECT_FALSE(Holds(html, "src=\"http"));
    EXPECT_FALSE(Holds(html, "<link"));
    const std::vector<SetupDifference> all = ListSetup(*doc);
    ASSERT_GT(all.size(), 300u);
    for (const SetupDifference& d : all) {
        // Values of other modules are not part of this setup's report and are skipped.
        if (d.kind == SetupDifferenceKind::OtherModule)
            continue;
        // The label cell must be followed directly by a cell that begins with the value. Only the
        // start of that cell is matched, so text after the value is allowed.
        EXPECT_TRUE(Holds(html, "<td>" + Escaped(d.label) + "</td><td>" + Escaped(d.newValue)))
            << d.path << "/" << d.keyword;
        if (!d.titles.empty()) {
            EXPECT_TRUE(Holds(html, Escaped(d.titles.back()))) << d.path;
        }
    }
    EXPECT_TRUE(Holds(html, FileSha256(P("examples/estuary.setup"), nullptr)));
    EXPECT_TRUE(Holds(html, "2202 nodes, 3496 elements, 3 open boundaries"));
    EXPECT_TRUE(Holds(html, "mudsetup 9.9"));
    EXPECT_TRUE(Holds(html, "The setup is valid"));
    // A data file is named with what it holds.
    EXPECT_TRUE(Holds(html, "boundary_sea.qrd0&#39;") || Holds(html, "boundary_sea.qrd0' (time series"))
        << "the boundary's data file";
}

TEST_F(SetupReportTest, ShowsValuesInTheChosenUnitAndMarksThoseThatDifferFromTheirDefault) {
    auto doc = Open("examples/estuary.setup");
    long type = 0;
    int unit = 0;
    ASSERT_EQ(CUnitUtil::FindNamedUnit("Settling velocity", "mm/s", &type, &unit), "");
    const int old = CUnitUtil::GetUserUnit(type);
    // The user unit is global state. It is set only around ListSetup and restored at once, so that
    // later tests see the old unit.
    CUnitUtil::SetUserUnit(type, unit);
    const std::vector<SetupDifference> all = ListSetup(*doc);
    CUnitUtil::SetUserUnit(type, old);
    int checked = 0;
    for (const SetupDifference& d : all) {
        if (d.keyword != "mean_settling_velocity" || d.unit != "mm/s")
            continue;
        // Shown in mm/s, the value converts back to what the file holds.
        const std::string stored = ReadFile(P("examples/estuary.setup"));
        const double shown = std::stod(d.newValue);
        char text[40];
        // The file holds 0.012, so 12 mm/s is shown. 12 / 1000 printed with %g gives
        // "mean_settling_velocity = 0.012", which must be found in the file.
        std::snprintf(text, sizeof text, "mean_settling_velocity = %g", shown / 1000);
        EXPECT_NE(stored.find(text), std::string::npos) << d.newValue;
        EXPECT_TRUE(d.defaultKnown);
        // A value counts as at its default exactly when its shown text equals the default's text.
        EXPECT_EQ(d.atDefault, d.newValue == d.defaultValue) << d.newValue;
        ++checked;
    }
    EXPECT_GT(checked, 0);
    const auto at = std::find_if(all.begin(), all.end(), [](const SetupDifference& d) {
        return d.keyword == "time_step_interval";
    });
    ASSERT_NE(at, all.end());
    EXPECT_TRUE(at->defaultKnown && at->atDefault) << at->newValue << " against " << at->defaultValue;
}

TEST_F(SetupReportTest, ListsValidationMessagesAndTheChangesSinceAnotherSetupAsMarkdown) {
    std::string text = ReadFile(P("examples/estuary.setup"));
    const std::string from = "mean_settling_velocity = 0.012";
    // The example must hold this exact text. Otherwise find returns npos and replace throws.
    text.replace(text.find(from), from.size(), "mean_settling_velocity = 0.015");
    Write("examples/changed.setup", text);
    // The missing data file makes validation fail, so the report has messages to list.
    fs::remove(dir / "examples/data/boundary_sea.qrd0");
    auto doc = Open("examples/changed.setup");
    auto before = Open("examples/estuary.setup");
    SetupReportOptions o;
    o.markdown = true;
    o.since = before.get();
    o.sinceName = "estuary.setup";
    const std::string md = SetupReport(*doc, {}, o);
    EXPECT_FALSE(Holds(md, "<table"));
    EXPECT_TRUE(Holds(md, "| Value | Setting | Unit | Default |"));
    EXPECT_TRUE(Holds(md, "## Changes since estuary.setup"));
    for (const SetupDifference& d : DiffSetups(*before, *doc))
        EXPECT_TRUE(Holds(md, "- " + DifferenceText(d))) << DifferenceText(d);
    // The report must list the same messages that a full validation of the document gives.
    doc->ValidateAll();
    ASSERT_FALSE(doc->Errors().empty());
    for (const auto& e : doc->Errors())
        EXPECT_TRUE(Holds(md, e.Text())) << e.Text();
}

TEST(FileSha256, IsTheDigestOfTheFilesBytesAndSaysWhyWhenUnreadable) {
    TestFolder folder;
    const std::string path = folder.Write("abc.txt", "abc");
    // The expected value is the SHA-256 digest of the three bytes "abc".
    EXPECT_EQ(FileSha256(path, nullptr), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    std::string error;
    // An unreadable file gives an empty digest and a reason in error.
    EXPECT_EQ(FileSha256(folder.Path("missing"), &error), "");
    EXPECT_NE(error, "");
}

TEST(Base64, EncodesEveryLengthOfTheLastGroup) {
    // One and two bytes in the last group are padded with two and one "=", and three need none.
    EXPECT_EQ(Base64(""), "");
    EXPECT_EQ(Base64("f"), "Zg==");
    EXPECT_EQ(Base64("fo"), "Zm8=");
    EXPECT_EQ(Base64("foo"), "Zm9v");
    EXPECT_EQ(Base64("foobar"), "Zm9vYmFy");
    // The string is built with its length so that the trailing zero byte is kept. The bits of ff
    // fe 00, taken six at a time, are 63 63 56 0, which gives "//4A".
    EXPECT_EQ(Base64(std::string("\xff\xfe\x00", 3)), "//4A");
}

TEST_F(SetupReportTest, PlotsEachTimeSeriesFileOnceAndPutsFiguresInlineOrBesideMarkdown) {
    auto doc = Open("examples/estuary.setup");
    size_t total = 0;
    const std::vector<SetupReportSeries> series = ReportTimeSeries(*doc, &total);
    // The boundary names one file for three fractions; it is plotted once.
    std::vector<std::string> files;
    for (const SetupReportSeries& s : series) {
        EXPECT_TRUE(fs::is_regular_file(s.path)) << s.path;
        files.push_back(fs::path(s.path).filename().string());
    }
    // Nothing is left out here: every series found is returned.
    EXPECT_EQ(total, series.size());
    EXPECT_EQ(std::count(files.begin(), files.end(), "boundary_sea.qrd0"), 1);
    EXPECT_EQ(std::count(files.begin(), files.end(), "dredger_1.qrd0"), 1);
    EXPECT_EQ(std::count(files.begin(), files.end(), "waves_mouth.qrd0"), 1);

    SetupReportOptions o;
    o.figures = {{"The map", "map.png", std::string("\x89PNG\r\n\x1a\n<map>", 13)},
                 {"A & B", "series_1.png", "\x89PNG\r\n\x1a\n<s1>"}};
    const std::string html = SetupReport(*doc, {}, o);
    // In HTML each figure is embedded as a base64 data URI, and its caption is escaped.
    EXPECT_TRUE(Holds(html, "src=\"data:image/png;base64," + Base64(o.figures[0].png) + "\""));
    EXPECT_TRUE(Holds(html, "<figcaption>A &amp; B</figcaption>"));

    o.markdown = true;
    std::string error;
    ASSERT_TRUE(WriteSetupReport(P("out/chapter.md"), *doc, {}, o, &error)) << error;
    // In Markdown the figures go to a folder beside the output, named after its stem with
    // "_figures", and are linked relative to the file.
    EXPECT_EQ(ReportFigureFolder(P("out/chapter.md")), P("out/chapter_figures"));
    const std::string md = ReadFile(P("out/chapter.md"));
    EXPECT_TRUE(Holds(md, "![The map](chapter_figures/map.png)"));
    EXPECT_EQ(ReadFile(P("out/chapter_figures/series_1.png")), o.figures[1].png);
    EXPECT_FALSE(Holds(md, "base64"));
}

TEST_F(SetupReportTest, AsksForFiguresOnlyWhenThereIsAMeshOrATimeSeries) {
    int asked = 0;
    SetupReportOptions o;
    // The callback counts its calls and checks what it is given. It returns one figure and a note.
    o.drawFigures = [&](const std::vector<SetupReportSeries>& series, size_t total, std::string* note) {
        ++asked;
        EXPECT_EQ(series.size(), 3u);
        EXPECT_EQ(total, 3u);
        *note = "1 of 2 drawn.";
        return std::vector<SetupReportFigure>{{"The map", "map.png", "\x89PNG"}};
    };
    CSetupDocument empty;
    EXPECT_TRUE(Holds(SetupReport(empty, {}, o), "No figures: the setup names no mesh and no time-series file."));
    // An empty document has neither mesh nor series, so the callback is never called.
    EXPECT_EQ(asked, 0);
    auto doc = Open("examples/estuary.setup");
    std::vector<SetupReportFigure> drawn;
    const std::string html = SetupReport(*doc, {}, o, &drawn);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Holds(html, "<p>1 of 2 drawn.</p>"));
    // The figures the callback drew are handed back through the last argument.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].fileName, "map.png");
}
