// The data-file reader and writer: each kind over good files, a table of bad ones, the
// values, dates and point files.
#include "datafile/DataFile.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fs = std::filesystem;
using namespace datafile;
using namespace std::literals;

namespace {

const char* const kSeries =
    "qrd0 1\n"
    "# tide at the mouth\n"
    "title \"Mouth \\\"west\\\"\"\n"
    "start 2024-01-01 00:00:00\n"
    "step 1800\n"
    "steps 3\n"
    "items 2\n"
    "item \"Wave height\" 100084 cm\n"
    "item period \"wave period\"\n"
    "values\n"
    "1.0 4\n"
    "1.5, 4.5  # a comment\n"
    "2.0;5\n";

std::string Text(const std::string& kind, const std::string& layout, int steps = 2) {
    // The start has no seconds, which the reader accepts.
    return kind + " 1\nstart 2024-01-01 00:00\nstep 60\nsteps " + std::to_string(steps) + "\n" +
           layout + "items 1\nitem h 100000\nvalues\n";
}

// A fixture with a scratch folder of its own: Write puts a file into it and P gives a path inside
// it.
class DataFileDir : public testsupport::FolderTest {
protected:
    // A test may take the folder's permissions away.
    void TearDown() override { fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add); }
};

}  // namespace

TEST(DataFile, TimeSeriesHeaderNamesItemsUnitsAndTimeAxis) {
    // The file name is passed as well as the text, because the reader checks the name's extension
    // against the kind word.
    HeaderResult r = ParseHeader(kSeries, "mouth.qrd0");
    ASSERT_FALSE(r.error) << r.error->ToString();
    const datafile::Header& h = *r.header;
    EXPECT_EQ(h.kind, Kind::TimeSeries);
    // The title's escaped quotes come back as plain quotes.
    EXPECT_EQ(h.title, "Mouth \"west\"");
    EXPECT_EQ(FormatDateTime(h.time.start), "2024-01-01 00:00:00");
    EXPECT_EQ(h.time.step, 1800.0);
    EXPECT_EQ(h.time.steps, 3);
    // End is the time of the last step, not one step past it: three steps of 1800 s from 00:00 are
    // 00:00, 00:30 and 01:00.
    EXPECT_EQ(FormatDateTime(static_cast<std::int64_t>(h.time.End())), "2024-01-01 01:00:00");
    ASSERT_EQ(h.items.size(), 2u);
    EXPECT_EQ(h.items[0].name, "Wave height");
    EXPECT_EQ(h.items[0].unitType, 100084);
    EXPECT_EQ(h.items[0].unit, "cm");
    // A unit type given by its name, the unit left to the type's first.
    EXPECT_EQ(h.items[1].unitType, 100085);
    // With no unit given, the unit is the first one of the named type.
    EXPECT_EQ(h.items[1].unit, "s");
    EXPECT_EQ(h.valuesLine, 11);
}

TEST(DataFile, EachKindReadsItsLayout) {
    struct Case {
        const char* name;
        std::string text;
        Kind kind;
        std::int64_t perStep;
    };
    // Values per step follow the layout: 1 for a time series, the point count for a line series,
    // columns times rows for a grid (3 × 2 = 6), and the element or node count for mesh data. The
    // old words kx0 and kx2 read as a time series and a grid. A name without an extension is taken
    // on the kind word alone.
    const Case cases[] = {
        {"old.kx0", Text("kx0", ""), Kind::TimeSeries, 1},
        {"line.qrd1", Text("qrd1", "points 4\n"), Kind::LineSeries, 4},
        {"grid.qrd2", Text("qrd2", "grid 3 2\norigin 10 20.5\ncell_size 5 5\n"), Kind::Grid, 6},
        {"old.kx2", Text("kx2", "grid 2 2\n"), Kind::Grid, 4},
        {"mesh.qrdu", Text("qrdu", "elements 7\n"), Kind::MeshData, 7},
        {"no-extension", Text("qrdu", "nodes 5\n"), Kind::MeshData, 5},
    };
    for (const Case& c : cases) {
        HeaderResult r = ParseHeader(c.text, c.name);
        ASSERT_FALSE(r.error) << c.name << ": " << r.error->ToString();
        EXPECT_EQ(r.header->kind, c.kind) << c.name;
        EXPECT_EQ(r.header->ValuesPerStep(), c.perStep) << c.name;
    }
    // The grid case is read again to check that origin and cell size are kept as given.
    const HeaderResult grid = ParseHeader(cases[2].text, "grid.qrd2");
    EXPECT_EQ(grid.header->x0, 10.0);
    EXPECT_EQ(grid.header->y0, 20.5);
    EXPECT_EQ(grid.header->dx, 5.0);
    // An "elements" line puts the mesh values on the elements.
    EXPECT_EQ(ParseHeader(cases[4].text, "m.qrdu").header->location, MeshLocation::Elements);
}

TEST(DataFile, BadHeadersGiveTheirPlaceAndWhy) {
    struct Case {
        std::string_view text;
        const char* name;
        int line, column;
        const char* message;  // part of the message
    };
    // Used only by the check after the loop, where a header must get past its time lines.
    const std::string base = "qrd0 1\nstart 2024-01-01 00:00:00\nstep 60\nsteps 2\n";
    // Lines and columns count from 1, and the column is that of the offending token. "qrd0 2"
    // points at the version in column 6, and "item h 100084 km" at the unit in column 15. For
    // "grid 100000 100000" the rows in column 13 bring the cell count to 1e10. A key given twice
    // points at the start of its second line.
    const Case cases[] = {
        {"", "a.qrd0", 1, 1, "the file is empty"},
        {"x y z\n", "a.qrd0", 1, 1, "not a data file"},
        {"qrd0 2\n", "a.qrd0", 1, 6, "version must lie between 1 and 1"},
        {"qrd0 1\nstart 2024-01-01\n", "a.qrd0", 2, 7, "must be a date and time"},
        {"qrd0 1\nstart 2024-02-30 00:00\n", "a.qrd0", 2, 7, "must be a date and time"},
        {"qrd0 1\nstep 0\n", "a.qrd0", 2, 6, "more than 0 seconds"},
        {"qrd0 1\nstep abc\n", "a.qrd0", 2, 6, "must be a finite number"},
        {"qrd0 1\nsteps 0\n", "a.qrd0", 2, 7, "between 1 and"},
        {"qrd0 1\nsteps 2\nsteps 3\n", "a.qrd0", 3, 1, "given twice (first on line 2)"},
        {"qrd0 1\nitems 99999999\n", "a.qrd0", 2, 7, "between 1 and 10000"},
        {"qrd0 1\nitem h 123456\n", "a.qrd0", 2, 8, "unknown unit type \"123456\""},
        {"qrd0 1\nitem h 100084 km\n", "a.qrd0", 2, 15, "\"km\" is not a unit of Wave height"},
        {"qrd0 1\nitem h\n", "a.qrd0", 2, 7, "expected \"item NAME UNITTYPE [UNIT]\""},
        {"qrd0 1\nitem \"h 100084\n", "a.qrd0", 2, 6, "not closed"},
        {"qrd0 1\nitems 1\nitem a 100084\nitem b 100084\n", "a.qrd0", 4, 1,
         "more item lines than \"items\" on line 2 announces (1)"},
        {"qrd0 1\npoints 3\n", "a.qrd0", 2, 1, "belongs to a line series file"},
        {"qrd0 1\nwhatever 3\n", "a.qrd0", 2, 1, "unknown keyword \"whatever\""},
        {"qrd2 1\n", "a.qrd0", 1, 1, "declares a 2D grid (qrd2) but its name ends in the extension of a time series"},
        {"qrdu 1\nnodes 3\nelements 4\n", "a.qrdu", 3, 1, "either on the nodes or on the elements"},
        {"qrd2 1\ngrid 100000 100000\n", "a.qrd2", 2, 13, "more than 1000000000 cells"},
        // Truncated headers and wrong counts, found where the header ends.
        {"qrd0 1\nstart 2024-01-01 00:00\nstep 60\n", "a.qrd0", 4, 1, "without a \"values\" line"},
        {"qrd0 1\nstep 60\nsteps 1\nitems 1\nitem a 100084\nvalues\n", "a.qrd0", 6, 1,
         "no \"start\" line"},
        {"qrd0 1\nstart 2024-01-01 00:00\nstep 60\nsteps 1\nitems 2\nitem a 100084\nvalues\n",
         "a.qrd0", 7, 1, "announces 2 items but 1 item lines follow"},
        {"qrd1 1\nstart 2024-01-01 00:00\nstep 60\nsteps 1\nitems 1\nitem a 100084\nvalues\n",
         "a.qrd1", 7, 1, "no \"points\" line"},
        {"qrd0 1\nstart 2024-01-01 00:00\nstep 60\nsteps 1\nitems 1\nitem a 100084\nvalues 3\n",
         "a.qrd0", 7, 8, "stands alone"},
        // Only the escapes the format defines; no NUL byte in a text, quoted or not.
        {"qrd0 1\ntitle \"a\\qb\"\n", "a.qrd0", 2, 9, "unknown escape \"\\q\""},
        {"qrd0 1\nitem \"h\\\x01\" 100084\n", "a.qrd0", 2, 8, "unknown escape \"\\x01\""},
        {"qrd0 1\nitem \"a\0b\" 100084\n"sv, "a.qrd0", 2, 8, "a NUL byte"},
        {"qrd0 1\nitem a\0b 100084\n"sv, "a.qrd0", 2, 7, "a NUL byte"},
        {"qrd0 1\n\0\n"sv, "a.qrd0", 2, 1, "a NUL byte"},
    };
    // Every case must fail, give no header, and name the file it was given.
    for (const Case& c : cases) {
        HeaderResult r = ParseHeader(c.text, c.name);
        ASSERT_TRUE(r.error) << c.text;
        EXPECT_FALSE(r.header);
        EXPECT_EQ(r.error->file, c.name);
        EXPECT_EQ(r.error->line, c.line) << c.text << " -> " << r.error->ToString();
        EXPECT_EQ(r.error->column, c.column) << c.text << " -> " << r.error->ToString();
        EXPECT_NE(r.error->message.find(c.message), std::string::npos)
            << c.text << " -> " << r.error->ToString();
    }
    // What the format defines still reads, and a NUL byte in a comment is no text.
    const HeaderResult r = ParseHeader(base + "title \"q\\\"b\\\\s\\nn\\tt\" # \0\n"s +
                                           "items 1\nitem a 100084\nvalues\n",
                                       "a.qrd0");
    // Each escape the format defines is read, and a NUL byte after "#" is part of a comment, not
    // of the title.
    ASSERT_FALSE(r.error) << r.error->ToString();
    EXPECT_EQ(r.header->title, "q\"b\\s\nn\tt");
}

TEST(DataFile, ValuesAreReadForTheItemsAndPointAskedAndCounted) {
    ValuesRequest req;
    // Items are returned in the order asked, not the file's order, so each row is {item 1, item
    // 0}.
    req.items = {1, 0};
    datafile::Header h;
    // The last argument receives the header read on the way to the values.
    ValuesResult r = ParseValues(kSeries, "mouth.qrd0", req, &h);
    ASSERT_FALSE(r.error) << r.error->ToString();
    EXPECT_EQ(h.items.size(), 2u);
    ASSERT_EQ(r.rows.size(), 3u);
    // The first value line "1.0 4" gives {4, 1} for the items asked in that order.
    EXPECT_EQ(r.rows[0], (std::vector<double>{4, 1}));
    EXPECT_EQ(r.rows[2], (std::vector<double>{5, 2}));
    // Six values, three steps of two items, are counted. The minimum and maximum are taken over
    // them.
    EXPECT_EQ(r.valuesRead, 6);
    EXPECT_EQ(r.minimum, 1);
    EXPECT_EQ(r.maximum, 5);

    // Point 2 of a line series: values are step by step, item by item, point by point.
    const std::string line = Text("qrd1", "points 3\n") + "1 2 3\n4 5 nan\n";
    // Points count from 0, so point 2 is the third of three. The first step "1 2 3" gives 3, and
    // the "nan" of the second step is read as NaN, not refused.
    req.items = {0};
    req.point = 2;
    r = ParseValues(line, "l.qrd1", req);
    ASSERT_FALSE(r.error) << r.error->ToString();
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0][0], 3);
    EXPECT_TRUE(std::isnan(r.rows[1][0]));

    // A field: every point of the first item asked, at one step, the other item between.
    const std::string grid = "qrd2 1\nstart 2024-01-01 00:00\nstep 60\nsteps 2\ngrid 2 1\nitems 2\n"
                             "item a 100084\nitem b 100084\nvalues\n1 2 3 4\n5 6 7 8\n";
    // Resets the request so that the rows asked above are not carried over.
    req = {};
    req.items = {1};
    req.point = -1;
    // Point -1 with a field step asks for every point of the item at that step. Step 1 is "5 6 7
    // 8": with "grid 2 1" item 0 holds 5 and 6 and item 1 holds 7 and 8, so the field is {7, 8}.
    req.fieldStep = 1;
    r = ParseValues(grid, "g.qrd2", req);
    ASSERT_FALSE(r.error) << r.error->ToString();
    EXPECT_EQ(r.field, (std::vector<double>{7, 8}));
    // A field request fills the field alone and no rows.
    EXPECT_TRUE(r.rows.empty());
}

TEST(DataFile, BadValuesGiveTheirPlace) {
    struct Case {
        std::string text;
        int line, column;
        const char* message;
    };
    const std::string h = Text("qrd0", "", 3);  // 3 values, values on line 8
    // A missing value is reported on the line after the last, column 1. A value too many is
    // reported at its own column. 1e999 overflows a double and is refused as out of range. A run
    // of 100 digits is refused as not a number.
    const Case cases[] = {
        {h + "1\n2\n", 10, 1, "the file ends after 2 of 3 values (in time step 3, item 1)"},
        {h + "1\n2\n3 4\n", 10, 3, "more values than the header announces (3)"},
        {h + "1\n2x\n3\n", 9, 1, "\"2x\" is not a number"},
        {h + "1\n1e999\n3\n", 9, 1, "out of range"},
        {h + "1 " + std::string(100, '7') + "\n", 8, 3, "is not a number"},
    };
    for (const Case& c : cases) {
        ValuesResult r = ParseValues(c.text, "v.qrd0", {});
        ASSERT_TRUE(r.error) << c.text;
        EXPECT_EQ(r.error->line, c.line) << r.error->ToString();
        EXPECT_EQ(r.error->column, c.column) << r.error->ToString();
        EXPECT_NE(r.error->message.find(c.message), std::string::npos) << r.error->ToString();
    }
}

TEST(DataFile, WrittenFilesReadBackTheSame) {
    datafile::Header h;
    h.kind = Kind::Grid;
    // The quote and the newline in the title must be escaped on writing and restored on reading.
    h.title = "Bed \"level\"\nmap";
    h.time.start = *ParseDateTime("2023-12-31 23:30:00");
    // 0.1 and 1e6 must be written with enough digits to read back as exactly the same doubles.
    h.time.step = 0.1;
    h.time.steps = 2;
    h.columns = 2;
    h.rows = 1;
    h.x0 = 1e6;
    h.dy = 0.25;
    // An item name with a comma must survive as one name.
    h.items = {{"Elevation", 100280, "cm"}, {"Wind, speed", 100274, "knot"}};
    // Eight values, two steps of two items of two points each, in file order. Step 0 holds item 0
    // {1, 2} and item 1 {3, 4}, so point 1 gives {2, 4}. Step 1 gives {-1e-300, NaN}.
    const std::vector<double> values = {1, 2, 3, 4, 0.1, -1e-300, 7, NAN};
    const std::string text = FormatDataFile(h, values);
    datafile::Header back;
    ValuesRequest req;
    req.items = {0, 1};
    req.point = 1;
    ValuesResult r = ParseValues(text, "g.qrd2", req, &back);
    ASSERT_FALSE(r.error) << r.error->ToString() << "\n" << text;
    EXPECT_EQ(back.title, h.title);
    EXPECT_EQ(back.time.start, h.time.start);
    EXPECT_EQ(back.time.step, 0.1);
    EXPECT_EQ(back.x0, 1e6);
    EXPECT_EQ(back.dy, 0.25);
    ASSERT_EQ(back.items.size(), 2u);
    EXPECT_EQ(back.items[1].name, "Wind, speed");
    EXPECT_EQ(back.items[1].unit, "knot");
    EXPECT_EQ(r.rows[0], (std::vector<double>{2, 4}));
    EXPECT_EQ(r.rows[1][0], -1e-300);
    EXPECT_TRUE(std::isnan(r.rows[1][1]));

    // Every value in the file's order, as written (NaN compares unequal, so by bits).
    ValuesRequest all;
    // "all" returns every value in r.values, in file order, and no rows.
    all.all = true;
    r = ParseValues(text, "g.qrd2", all);
    ASSERT_FALSE(r.error) << r.error->ToString();
    ASSERT_EQ(r.values.size(), values.size());
    // The comparison is by bytes, so NaN counts as equal to NaN.
    EXPECT_EQ(std::memcmp(r.values.data(), values.data(), values.size() * sizeof(double)), 0);
    EXPECT_TRUE(r.rows.empty());

    // An empty string means the header is fit to write; otherwise it is the message.
    EXPECT_EQ(CheckHeader(h), "");
    h.items[0].unit = "furlong";
    EXPECT_NE(CheckHeader(h).find("not a unit of Elevation"), std::string::npos);
}

TEST(DataFile, DatesReadStrictlyAndWriteBack) {
    // Times are whole seconds from 1970-01-01 00:00:00, negative before it. "T" may stand for the
    // blank, and the seconds may be left out.
    EXPECT_EQ(ParseDateTime("1970-01-01 00:00:00"), 0);
    EXPECT_EQ(ParseDateTime("1970-01-02T00:00"), 86400);
    EXPECT_EQ(ParseDateTime("1969-12-31 23:59:59"), -1);
    // 2024-01-01 is 1704067200; 59 days and 12 hours later gives 1709208000.
    EXPECT_EQ(ParseDateTime("2024-02-29 12:00:00"), 1709208000);
    // Refused: a day past the month's end, Feb 29 in a year that is not a leap year, a one-digit
    // month, hour 24, minute 60, a trailing colon, and a date alone.
    for (const char* bad : {"", "2024-02-30 00:00", "2023-02-29 00:00", "2024-1-01 00:00",
                            "2024-01-01 24:00", "2024-01-01 00:60", "2024-01-01 00:00:", "2024-01-01"})
        EXPECT_FALSE(ParseDateTime(bad)) << bad;
    // Writing gives back the same text, including 1900, which is not a leap year, and year 1.
    for (const char* t : {"2024-02-29 12:34:56", "1900-03-01 00:00:00", "0001-01-01 00:00:00"})
        EXPECT_EQ(FormatDateTime(*ParseDateTime(t)), t);
}

TEST(DataFile, PointFilesTakeXYZAndAnOptionalName) {
    // The comment and the blank line are skipped. A name may hold blanks. Commas and a CRLF ending
    // are accepted.
    XyzResult r = ParseXyz("# stations\n1 2 3 Cuxhaven pier\n\n4.5,5.5,-6\r\n", "p.xyz");
    ASSERT_FALSE(r.error) << r.error->ToString();
    ASSERT_EQ(r.Size(), 2u);
    EXPECT_EQ(r.Name(0), "Cuxhaven pier");
    EXPECT_EQ(r.z[1], -6);
    EXPECT_EQ(r.Name(1), "");

    // The missing z is placed at column 4, just past the end of "1 2".
    r = ParseXyz("1 2 3\n1 2\n", "p.xyz");
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->ToString(), "p.xyz:2:4: expected \"x y z name\" (name optional): the z value is missing");
    // On error no points are kept, not even those read before it.
    EXPECT_EQ(r.Size(), 0u);
    r = ParseXyz("1 two 3\n", "p.xyz");
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->column, 3);
    r = ParseXyz("1 2 3 pier\n1 2 3 a\0b\n"sv, "p.xyz");
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->ToString(), "p.xyz:2:8: a NUL byte (0x00) in the point's name");
    EXPECT_EQ(r.Size(), 0u);
}

TEST_F(DataFileDir, FilesOnDiskMissingFoldersAndUnreadable) {
    const std::string good = Write("mouth.qrd0", kSeries);
    EXPECT_FALSE(ReadHeader(good).error);
    ValuesRequest req;
    req.items = {0};
    EXPECT_EQ(ReadValues(good, req).rows.size(), 3u);

    struct Case {
        std::string path;
        const char* message;
    };
    fs::create_directories(dir / "folder.qrd0");
    const std::string locked = Write("locked.qrd0", kSeries);
    fs::permissions(locked, fs::perms::none);
    std::vector<Case> cases = {
        {(dir / "missing.qrd0").string(), "the file does not exist"},
        {(dir / "folder.qrd0").string(), "this is a folder, not a data file"},
    };
    // Root passes permission checks, so the unreadable case is tried only for other users.
    if (geteuid() != 0)  // root reads anything
        cases.push_back({locked, "the file cannot be read: Permission denied"});
    for (const Case& c : cases) {
        // Both the header reader and the values reader must give the same message for each path.
        for (const auto& error : {ReadHeader(c.path).error, ReadValues(c.path, req).error}) {
            ASSERT_TRUE(error) << c.path;
            EXPECT_EQ(error->ToString(), c.path + ": " + c.message);
        }
    }
}

TEST_F(DataFileDir, WriteReplacesTheFileOnlyWhenTheWholeWriteSucceeds) {
    datafile::Header h;
    h.time.start = 0;
    h.time.step = 60;
    h.time.steps = 2;
    h.items = {{"Level", 100000, "m"}};
    const std::string path = (dir / "w.qrd0").string();
    std::string error;
    ASSERT_TRUE(WriteDataFile(path, h, {1, 2}, &error)) << error;
    EXPECT_FALSE(ReadValues(path, {}).error);

    // Two steps of one item make two values, so three are refused before anything is written, and
    // the file is kept.
    EXPECT_FALSE(WriteDataFile(path, h, {1, 2, 3}, &error));
    EXPECT_EQ(error, "the header announces 2 values but 3 are given");
    // The message carries the system's reason when the folder is missing.
    EXPECT_FALSE(WriteDataFile((dir / "no" / "such" / "w.qrd0").string(), h, {1, 2}, &error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    EXPECT_FALSE(ReadValues(path, {}).error);
    // The folder still holds the one file: neither failed write left a file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST(DataFile, KindsFromWordsAndExtensions) {
    // Extensions are matched without regard to case, and only on the last path part.
    EXPECT_EQ(KindFromExtension("a/B.QRD0"), Kind::TimeSeries);
    EXPECT_EQ(KindFromExtension("x.kx0"), Kind::TimeSeries);
    EXPECT_EQ(KindFromExtension("x.Kx2"), Kind::Grid);
    EXPECT_EQ(KindFromExtension("x.qrdu"), Kind::MeshData);
    EXPECT_EQ(KindFromExtension("x.xyz"), Kind::Points);
    EXPECT_FALSE(KindFromExtension("x.qrd0/readme"));
    EXPECT_FALSE(KindFromExtension("x.txt"));
    // Kind words, unlike extensions, are case-sensitive.
    EXPECT_FALSE(KindFromWord("QRD0"));
}

namespace {

// The reader of each kind of file over text in memory, as one error (or none).
struct TextReader {
    const char* name;
    std::function<std::optional<Error>(std::string_view text)> read;
};

// Lets one table of cases drive all three readers by name.
const TextReader kTextReaders[] = {
    {"values", [](std::string_view t) { return ParseValues(t, "values", {}).error; }},
    {"points", [](std::string_view t) { return ParseXyz(t, "f.xyz").error; }},
    {"csv", [](std::string_view t) -> std::optional<Error> {
         // The CSV reader is drained row by row; its error, if any, is read after Next returns
         // false.
         CsvReader csv;
         csv.OpenText(t, "f.csv");
         while (csv.Next()) {
         }
         return csv.Fault();
     }},
};

// An unknown name throws, so a mistyped reader in a case fails the test loudly.
const TextReader& Reader(std::string_view name) {
    for (const TextReader& r : kTextReaders)
        if (r.name == name)
            return r;
    throw std::logic_error("no such reader");
}

// Bytes this process has read from files so far (Linux); -1 where that is not told.
std::int64_t BytesRead() {
    // The rchar line of /proc/self/io counts the bytes this process has passed through read calls.
    std::ifstream io("/proc/self/io");
    std::string key;
    std::int64_t n = 0;
    // Reads key and number pairs until rchar is found. A missing file or key gives -1.
    while (io >> key >> n)
        if (key == "rchar:")
            return n;
    return -1;
}

bool HasRawControlBytes(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes below 0x20 and DEL count as raw control bytes.
        return u < 0x20 || u == 0x7F;
    });
}

}  // namespace

TEST(DataFile, ANulByteStopsEveryReaderAtItsPlace) {
    const std::string series = Text("qrd0", "", 3);  // values from line 8
    const std::string grid = Text("qrd2", "grid 2 1\n");
    struct Case {
        const char* reader;
        std::string text;
        int line, column;
        const char* message;
    };
    const Case cases[] = {
        // Cut within a value, between values, in a comment; then zeros.
        {"values", series + "1.5\n2.2\0\0\0"s, 9, 4, "a NUL byte (0x00) in the values"},
        {"values", series + "1.5 \0\0"s, 8, 5, "a NUL byte (0x00) in the values"},
        {"values", series + "1 # note\0\0\n2\n3\n"s, 8, 9, "a NUL byte (0x00) in a comment"},
        {"values", grid + "1 2\n3 4\0"s, 10, 4, "a NUL byte (0x00) in the values"},
        // Cut within the header: at the NUL, not a whole header line later.
        {"values", "qrd0 1\nstart 2024-01-01 00:00\nst\0\0\0"s, 3, 3, "a NUL byte (0x00) in a text"},
        {"values", "qrd0 1\n\"ti\0"s + std::string(100000, '\0'), 2, 4, "a NUL byte (0x00) in a text"},
        {"points", "1 2 3\n4 5.\0\0"s, 2, 5, "a NUL byte (0x00) in the values"},
        {"points", "1 2 3\n# survey\0\0"s, 2, 9, "a NUL byte (0x00) in a comment"},
        {"points", "1 2 3 quay\0\0"s, 1, 11, "a NUL byte (0x00) in the point's name"},
        {"points", "\0"s, 1, 1, "a NUL byte (0x00) in the values"},
        {"csv", "time,level\n2024-01-01 00:00,1\n2024-01-01 01:00,2\0\0"s, 3, 19, "a NUL byte (0x00) in the values"},
        {"csv", "1\n2 # checked\0"s, 2, 12, "a NUL byte (0x00) in a comment"},
    };
    for (const Case& c : cases) {
        // Messages are compared whole here, not by part.
        const std::optional<Error> e = Reader(c.reader).read(c.text);
        ASSERT_TRUE(e) << c.reader << ": " << c.text;
        EXPECT_EQ(e->line, c.line) << e->ToString();
        EXPECT_EQ(e->column, c.column) << e->ToString();
        EXPECT_EQ(e->message, c.message) << e->ToString();
    }
    // A comment of the header may hold one, as before.
    EXPECT_FALSE(ParseValues(series.substr(0, 7) + "# \0\n"s + series.substr(7) + "1 2 3\n", "f.qrd0", {}).error);
}

TEST(DataFile, AHugeOrUnprintableTokenIsShownShortAndEscaped) {
    // "1." plus 10485758 zeros plus "x" makes 10485761 characters.
    const std::string huge = "1." + std::string(10485758, '0') + "x";  // 10 MiB and one
    // Shown as its first 40 characters, then three bytes marking the cut, then its full length.
    const std::string hugeShown = "\"1." + std::string(38, '0') + "\xE2\x80\xA6\" (10485761 characters)";
    struct Case {
        const char* reader;
        std::string text;
        std::string shown;  // as the message quotes it
    };
    const std::string series = Text("qrd0", "", 2);
    // Control bytes are shown as \xNN escapes and a carriage return as \r. A key's over-long
    // number is cut to 40 characters like a value.
    const Case cases[] = {
        {"values", series + "1\n" + huge + "\n", hugeShown + " is not a number"},
        {"values", series + "1\n\x01\x1b[2J\n", "\"\\x01\\x1B[2J\" is not a number"},
        {"points", "1 " + huge + " 3\n", hugeShown + " is not a number"},
        {"csv", "1\n" + huge + "\n", hugeShown + " is not a number"},
        {"csv", "1\n2\r5\n", "\"2\\r5\" is not a number"},
        {"values", "qrd0 1\nsteps " + std::string(60000, '9') + "\n",
         "not \"" + std::string(40, '9') + "\xE2\x80\xA6\" (60000 characters)"},
        {"values", "qrd0 1\nitem h \"\x1b]0;x\x07\"\n", "unknown unit type \"\\x1B]0;x\\x07\""},
    };
    for (const Case& c : cases) {
        const std::optional<Error> e = Reader(c.reader).read(c.text);
        ASSERT_TRUE(e) << c.reader;
        EXPECT_NE(e->message.find(c.shown), std::string::npos) << e->message;
        // However long the token, the message stays under 200 bytes and holds no raw control byte.
        EXPECT_LT(e->message.size(), 200u) << c.reader;
        EXPECT_FALSE(HasRawControlBytes(e->ToString())) << e->message;
    }
}

TEST(DataFile, ShowTextKeepsUtf8AndEscapesTheRest) {
    EXPECT_EQ(ShowText("2x"), "\"2x\"");
    EXPECT_EQ(ShowText(""), "\"\"");
    // NUL, tab, backslash and quote are shown as C escapes.
    EXPECT_EQ(ShowText("a\0b\t\\\"c"sv), "\"a\\0b\\t\\\\\\\"c\"");
    // Valid UTF-8 text outside ASCII is kept as it is.
    EXPECT_EQ(ShowText("Höhe °C"), "\"Höhe °C\"");
    // Bytes that are no UTF-8 (a lone lead, a C1 control, a surrogate) are shown by their value.
    EXPECT_EQ(ShowText("a\xC3(\xC2\x9B\xED\xA0\x80"), "\"a\\xC3(\\xC2\\x9B\\xED\\xA0\\x80\"");
    // Forty characters, then the length: multi-byte characters are not cut.
    const std::string wide = std::string(39, 'a') + "ää";
    // 39 a's and two ä's make 41 characters but 43 bytes; the cut comes after 40 characters and
    // never inside an ä.
    EXPECT_EQ(ShowText(wide), "\"" + std::string(39, 'a') + "ä\xE2\x80\xA6\" (41 characters)");
    // Exactly 40 characters are shown whole, with no length.
    EXPECT_EQ(ShowText(std::string(40, 'a')), "\"" + std::string(40, 'a') + "\"");
    // Only a beginning at hand: the whole length is told.
    EXPECT_EQ(ShowText("1.5", 7000), "\"1.5\xE2\x80\xA6\" (7000 characters)");
    // Counts characters, not bytes: "ää1" is five bytes and three characters.
    EXPECT_EQ(CountCharacters("ää1"), 3);
}

TEST_F(DataFileDir, ASparseFileOfZerosIsRefusedWithoutReadingIt) {
    // Cut after about 1000 bytes and filled to a size given at once, as a crash or a copy
    // that sets the size first leaves it.
    std::string series = Text("qrd0", "", 1000000);
    // The header announces a million steps, so the values never end before the zeros.
    for (int i = 0; series.size() < 1000; ++i)
        series += std::to_string(i) + ".25\n";
    // Cut at 1000 bytes, often in the middle of a line, so the zeros may begin inside a value.
    series.resize(1000);
    std::string points;
    for (int i = 0; points.size() < 1000; ++i)
        points += std::to_string(i) + " 5960800.5 -3.25 p" + std::to_string(i) + "\n";
    points.resize(1000);
    std::string csv = "time,level\n";
    for (int i = 0; csv.size() < 1000; ++i)
        csv += "2024-01-01 00:00," + std::to_string(i) + "\n";
    csv.resize(1000);
    struct Case {
        std::string path;
        std::uintmax_t size;
        std::function<std::optional<Error>(const std::string&)> read;
    };
    // The time series files grow to 3 GiB. Point and CSV files grow to one byte under 1 GiB, so
    // the size limit does not refuse them before the zeros are reached.
    const Case cases[] = {
        {Write("cut.qrd0", series), 3ull << 30, [](const std::string& p) { return ReadValues(p, {}).error; }},
        {Write("cut-header.qrd0", series.substr(0, 32)), 3ull << 30,
         [](const std::string& p) { return ReadHeader(p).error; }},
        // Point and CSV files are read up to 1 GB.
        {Write("cut.xyz", points), (1ull << 30) - 1, [](const std::string& p) { return ReadXyz(p).error; }},
        {Write("cut.csv", csv), (1ull << 30) - 1, [](const std::string& p) -> std::optional<Error> {
             CsvReader r;
             if (auto e = r.Open(p))
                 return e;
             while (r.Next()) {
             }
             return r.Fault();
         }},
    };
    // Without the byte counter the test cannot tell whether the zeros were read, so it is skipped.
    if (BytesRead() < 0)
        GTEST_SKIP() << "no /proc/self/io to count the bytes read";
    for (const Case& c : cases) {
        std::error_code failed;
        // Growing a file leaves a hole of zeros that takes no disk space where the file system
        // allows it.
        fs::resize_file(c.path, c.size, failed);
        struct stat st {};
        // st_blocks counts 512-byte units. More than 16 MiB allocated means the hole was written
        // out, and the test is skipped.
        if (failed || ::stat(c.path.c_str(), &st) != 0 || st.st_blocks * 512 > (1 << 24))
            GTEST_SKIP() << "no sparse files here";
        const std::int64_t before = BytesRead();
        const std::optional<Error> e = c.read(c.path);
        // The difference is what the read alone cost. It must stay under 1 MiB, so the reader
        // stops at the first zero instead of reading the gigabytes.
        const std::int64_t read = BytesRead() - before;
        ASSERT_TRUE(e) << c.path;
        // The message must begin with the NUL text, not with some later complaint such as a value
        // count.
        EXPECT_EQ(e->message.find("a NUL byte (0x00)"), 0u) << e->ToString();
        EXPECT_FALSE(HasRawControlBytes(e->ToString())) << e->ToString();
        EXPECT_LT(read, 1 << 20) << e->ToString();
    }
    // Where the first zero lies.
    const Error e = *ReadValues(P("cut.qrd0"), {}).error;
    const std::string_view head(series);
    // The first zero is at index 1000. Its line is one plus the newlines before it, and its column
    // is its distance from the last newline: a newline at index 995 puts it in column 5.
    EXPECT_EQ(e.line, 1 + std::count(head.begin(), head.end(), '\n'));
    EXPECT_EQ(e.column, static_cast<int>(head.size() - head.rfind('\n')));
    // The header alone is read when it ends before the zeros.
    EXPECT_FALSE(ReadHeader(P("cut.qrd0")).error);
}

TEST(DataFile, CsvRowsAndTimesReadAsWritten) {
    struct Row {
        int line;
        std::vector<double> values;
        double time = 0;
    };
    struct Case {
        std::string text;
        bool times;
        std::vector<Row> rows;
    };
    // The time of the first row of the dated cases.
    const double t0 = static_cast<double>(*ParseDateTime("2024-03-01 00:00"));
    // With a time heading, a first column of dates or of plain seconds ("0", "60.5") gives the row
    // times, and the time column is not among the values. Without a heading the first line is
    // data. Blank and comment lines are skipped but still counted, so rows keep their file lines.
    // A heading with no rows gives no rows and no times.
    const Case cases[] = {
        {"Time;Level;Speed\n2024-03-01 00:00:00;1.25;3\n2024-03-01 00:30:00;-0.5;4\n", true,
         {{2, {1.25, 3}, t0}, {3, {-0.5, 4}, t0 + 1800}}},
        // Blank-separated: a date and its time are two cells.
        {"time level\n2024-03-01 00:00 1.5\r\n2024-03-01 00:30 2\n", true,
         {{2, {1.5}, t0}, {3, {2}, t0 + 1800}}},
        {"TIME,a\n0,1\n60.5,2\n", true, {{2, {1}, 0}, {3, {2}, 60.5}}},
        // No heading; blank lines, comments, tabs, signs and blanks around cells.
        {"1 2\n\n# note\n3   4 # two\n+5\t-6e2\n 7 , 8 \n", false,
         {{1, {1, 2}}, {4, {3, 4}}, {5, {5, -600}}, {6, {7, 8}}}},
        {"a,b\n", false, {}},
    };
    for (const Case& c : cases) {
        CsvReader csv;
        csv.OpenText(c.text, "t.csv");
        std::vector<Row> rows;
        while (csv.Next())
            rows.push_back({csv.Line(), csv.Values(), csv.HasTimes() ? csv.Time() : 0});
        ASSERT_FALSE(csv.Fault()) << csv.Fault()->ToString();
        EXPECT_EQ(csv.HasTimes(), c.times) << c.text;
        ASSERT_EQ(rows.size(), c.rows.size()) << c.text;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].line, c.rows[i].line) << c.text;
            EXPECT_EQ(rows[i].values, c.rows[i].values) << c.text;
            EXPECT_EQ(rows[i].time, c.rows[i].time) << c.text;
        }
    }
    // An empty cell between two commas is a value that is not a number, reported at its column. A
    // word in the time column is neither a date nor seconds.
    const std::pair<const char*, const char*> bad[] = {
        {"1,2\n1,,2\n", "t.csv:2:3: \"\" is not a number"},
        {"1\n2 x\n", "t.csv:2:3: \"x\" is not a number"},
        {"time,a\nyesterday,1\n", "t.csv:2:1: \"yesterday\" is neither a date and time nor a number of seconds"},
    };
    for (const auto& [text, message] : bad) {
        CsvReader csv;
        csv.OpenText(text, "t.csv");
        while (csv.Next()) {
        }
        ASSERT_TRUE(csv.Fault()) << text;
        EXPECT_EQ(csv.Fault()->ToString(), message);
    }
}

TEST(DataFile, PointsVisitedOrCollectedAlikeWithTheirNames) {
    std::string text = "# survey\n";
    // Every third point (0, 3, …, 4998) gets a name padded with blanks, which the reader trims:
    // 1667 names. The z values are written with a minus sign.
    for (int i = 0; i < 5000; ++i)
        text += std::to_string(i) + ", " + std::to_string(i * 0.5) + "\t-" + std::to_string(i % 7) +
                (i % 3 ? "" : "  st " + std::to_string(i) + " ") + "\n";
    const XyzResult r = ParseXyz(text, "p.xyz");
    ASSERT_FALSE(r.error) << r.error->ToString();
    ASSERT_EQ(r.Size(), 5000u);
    EXPECT_EQ(r.NamedCount(), 1667u);
    std::size_t i = 0;
    // The visiting reader must hand the same points, names included, in the same order as the
    // collecting one.
    const std::optional<Error> e = ParseXyz(text, "p.xyz", [&](double x, double y, double z, std::string_view name) {
        EXPECT_EQ(x, r.x[i]);
        EXPECT_EQ(y, r.y[i]);
        EXPECT_EQ(z, r.z[i]);
        EXPECT_EQ(name, r.Name(i));
        EXPECT_EQ(name, i % 3 ? "" : "st " + std::to_string(i));
        ++i;
    });
    EXPECT_FALSE(e);
    EXPECT_EQ(i, 5000u);
    // y was written as 4999 × 0.5 = 2499.5.
    EXPECT_EQ(r.y[4999], 2499.5);
}

TEST_F(DataFileDir, ValuesFromASourceAreWrittenOnlyWhenTheyMatchTheHeader) {
    datafile::Header h;
    h.kind = Kind::Grid;
    h.time.steps = 3;
    h.time.step = 60;
    h.columns = 300;
    h.rows = 200;
    h.items = {{"Level", 100000, "m"}};
    // 180000 values make three steps of a 300 × 200 grid with one item.
    std::vector<double> values(180000);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<double>(i) / 7;
    // source(count) makes a reader that yields count values in all, 1 past the end of the vector,
    // and returns how many it wrote on each call. A call that writes none marks the end.
    auto source = [&](std::size_t count) {
        return [&values, count, at = std::size_t{0}](double* out, std::size_t n) mutable {
            n = std::min(n, count - at);
            for (std::size_t k = 0; k < n; ++k)
                out[k] = at + k < values.size() ? values[at + k] : 1;
            at += n;
            return n;
        };
    };
    // In pieces, as the whole text.
    std::string text, error;
    // The text handed to the sink piece by piece, joined, must equal the text made at once.
    ASSERT_TRUE(FormatDataFile(h, source(values.size()), [&](std::string_view piece) {
        text += piece;
        return true;
    }, &error)) << error;
    EXPECT_EQ(text, FormatDataFile(h, values));
    int pieces = 0;
    // A sink that returns false on its second piece stops the write. The result is false, but the
    // error stays empty because the stop is not a fault.
    EXPECT_FALSE(FormatDataFile(h, source(values.size()), [&](std::string_view) { return ++pieces < 2; }, &error));
    EXPECT_EQ(error, "");

    const std::string path = Write("g.qrd2", "old");
    EXPECT_FALSE(WriteDataFile(path, h, source(values.size() - 1), &error));
    // One value short and one value too many are both found and reported with their counts.
    EXPECT_EQ(error, "the values end after 179999 of the 180000 the header announces");
    EXPECT_FALSE(WriteDataFile(path, h, source(values.size() + 1), &error));
    EXPECT_EQ(error, "more values than the 180000 the header announces");
    // After the two refused writes the old content is still there.
    EXPECT_EQ(testsupport::ReadFile(path), "old");
    ASSERT_TRUE(WriteDataFile(path, h, source(values.size()), &error)) << error;
    EXPECT_EQ(testsupport::ReadFile(path), text);
    // The successful write replaced the file and left no other file in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}
