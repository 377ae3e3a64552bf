// mudsetup datafile info and new, run as a user runs them.
#include "support/CliTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using testsupport::ReadFile;
using Result = testsupport::CliResult;
using DatafileCli = testsupport::CliTest;
using namespace std::literals;

TEST_F(DatafileCli, NewFromACsvWithTimesAndInfoShowsIt) {
    // A semicolon-separated CSV with a header row and times 30 min apart.
    Write("tide.csv",
          "Time;Level;Speed\n"
          "2024-03-01 00:00:00;1.25;3\n"
          "2024-03-01 00:30:00;-0.5;4\n"
          "2024-03-01 01:00:00;0;5\n");
    // The first item gives name, unit type code and unit; the second names its unit type in words,
    // which the file records as code 100274 with unit m/s. Step 1800 comes from the spacing of the
    // times and steps 3 from the row count.
    Result r = Mudsetup("datafile new qrd0 --title Tide --item level:100000:cm "
                        "--item 'speed:wind speed' --from tide.csv -o tide.qrd0");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadFile(dir / "tide.qrd0"),
              "qrd0 1\ntitle \"Tide\"\nstart 2024-03-01 00:00:00\nstep 1800\nsteps 3\nitems 2\n"
              "item \"level\" 100000 \"cm\"\nitem \"speed\" 100274 \"m/s\"\nvalues\n1.25 3\n-0.5 4\n0 5\n");
    r = Mudsetup("datafile info tide.qrd0");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // info reads the file back; the step of 1800 s is shown as 30 min.
    EXPECT_EQ(r.out,
              "kind: time series (qrd0)\n"
              "title: Tide\n"
              "time: 3 time steps of 30 min from 2024-03-01 00:00:00 to 2024-03-01 01:00:00\n"
              "values: one value per item and time step\n"
              "items: 2\n"
              "  1  level  Water level (100000)  [cm]\n"
              "  2  speed  Wind speed (100274)  [m/s]\n");
}

TEST_F(DatafileCli, NewForEachLayoutWritesFilesThatReadBack) {
    struct Case {
        const char* args;
        const char* file;
        const char* values;
    };
    // One case per layout, each with the option that gives its shape; the time options are the
    // same for all of them.
    const Case cases[] = {
        {"qrd1 --points 3", "l.qrd1", "values: 3 points on the line\n"},
        {"qrd2 --grid 4,2 --origin 100,200 --cell-size 50,25", "g.qrd2",
         "values: 4 x 2 cells from (100, 200), cells of 50 x 25\n"},
        {"kx2 --grid 1,1", "g.kx2", "values: 1 x 1 cells from (0, 0), cells of 1 x 1\n"},
        {"qrdu --elements 7", "m.qrdu", "values: 7 elements of the mesh\n"},
    };
    for (const Case& c : cases) {
        // --start with a T between date and time is accepted, and step 600 reads back as 10 min.
        Result r = Mudsetup(std::string("datafile new ") + c.args +
                            " --item h:100084 --start 2024-01-01T06:00 --step 600 --steps 4 -o " + c.file);
        ASSERT_EQ(r.exitCode, 0) << c.args << ": " << r.err;
        r = Mudsetup(std::string("datafile info ") + c.file);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find(c.values), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("time: 4 time steps of 10 min from 2024-01-01 06:00:00"), std::string::npos) << r.out;
    }
}

TEST_F(DatafileCli, BadFilesAndBadArgumentsExitTwoWithWhy) {
    Write("cut.qrd0", "qrd0 1\nstart 2024-01-01 00:00\nstep 60\nsteps 2\nitems 1\nitem a 100084\nvalues\n1\n");
    Write("odd.csv", "1,2\n3\n");
    // The second point has no name, which is allowed and counts as unnamed in info.
    Write("points.xyz", "1 2 3 A\n4 5 6\n");
    // The second row has only x and y, so the error points at column 4, where the z value should
    // start.
    Write("bad.xyz", "1 2 3 A\n4 5\n");
    struct Case {
        const char* args;
        const char* err;
    };
    // Here info errors begin with the file and position, and errors of new begin with "mudsetup:";
    // each exits 2 with nothing on standard output.
    const Case cases[] = {
        {"datafile info cut.qrd0", "cut.qrd0:9:1: the file ends after 1 of 2 values (in time step 2, item 1)\n"},
        {"datafile info missing.qrd0", "missing.qrd0: the file does not exist\n"},
        {"datafile info .", ".: this is a folder, not a data file\n"},
        {"datafile info bad.xyz", "bad.xyz:2:4: expected \"x y z name\" (name optional): the z value is missing\n"},
        {"datafile new qrd9 --item a:100084 -o x.qrd0", "mudsetup: unknown kind \"qrd9\" (qrd0, qrd1, qrd2, qrdu, kx0, kx2)\n"},
        {"datafile new qrd0 --item a -o x.qrd0", "mudsetup: --item a: expected NAME:UNITTYPE or NAME:UNITTYPE:UNIT\n"},
        {"datafile new qrd0 --item a:100084:km --start '2024-01-01 00:00' --step 1 --steps 1 -o x.qrd0",
         "mudsetup: --item a:100084:km: \"km\" is not a unit of Wave height (m, cm, ft)\n"},
        {"datafile new qrd0 --item a:100084 --start '2024-01-01 00:00' --step 1 --steps 2 --points 3 -o x.qrd0",
         "mudsetup: --points belongs to qrd1 files\n"},
        {"datafile new qrd1 --item a:100084 --start '2024-01-01 00:00' --step 1 --steps 2 -o x.qrd1",
         "mudsetup: a line series needs --points N\n"},
        {"datafile new qrd0 --item a:100084 --item b:100084 --start '2024-01-01 00:00' --step 1 --from odd.csv -o x.qrd0",
         "mudsetup: odd.csv:2: 1 values where a time step holds 2\n"},
        {"datafile new qrd0 --item a:100084 --start tomorrow --step 1 --steps 1 -o x.qrd0",
         "mudsetup: --start tomorrow: expected a date and time, yyyy-MM-dd HH:mm:ss\n"},
        {"datafile new qrd0 --item a:100084 --start '2024-01-01 00:00' --step 1 -o x.qrd0",
         "mudsetup: --steps is needed without --from\n"},
        {"datafile new qrd0 --item a:100084 --start '2024-01-01 00:00' --step 1 --steps 1 -o x.qrdu",
         "mudsetup: x.qrdu: the name ends in the extension of a mesh data, not of a time series\n"},
    };
    for (const Case& c : cases) {
        const Result r = Mudsetup(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_EQ(r.err, c.err) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
    }
    // None of the refused new calls left a file.
    EXPECT_FALSE(fs::exists(dir / "x.qrd0"));

    const Result xyz = Mudsetup("datafile info points.xyz");
    EXPECT_EQ(xyz.exitCode, 0);
    EXPECT_EQ(xyz.out, "kind: point file (xyz)\npoints: 2\nx: 1 to 4\ny: 2 to 5\nz: 3 to 6\nnamed: 1\n");

    for (const char* args : {"datafile --help", "datafile info --help", "datafile new --help"}) {
        const Result r = Mudsetup(args);
        EXPECT_EQ(r.exitCode, 0) << args;
        EXPECT_EQ(r.out.rfind("usage: mudsetup datafile", 0), 0u) << args << ": " << r.out;
    }
    // datafile with no subcommand is refused.
    const Result none = Mudsetup("datafile");
    EXPECT_EQ(none.exitCode, 2);
}

TEST_F(DatafileCli, TheExampleDataFilesAreValidAndCoverTheExamplePeriod) {
    for (const char* name : {"dredger_1.qrd0", "waves_mouth.qrd0", "boundary_sea.qrd0", "stations.xyz"}) {
        const Result r = Mudsetup(std::string("datafile info ") + MUD_SOURCE_DIR + "/examples/data/" + name);
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
        if (std::string(name).ends_with(".qrd0")) {
            // 145 steps of 1 h span the six days: 6 × 24 = 144 intervals plus the first step.
            EXPECT_NE(r.out.find("145 time steps of 1 h from 2021-06-01 00:00:00 to 2021-06-07 00:00:00"),
                      std::string::npos)
                << r.out;
        }
    }
}

TEST_F(DatafileCli, FilesCutShortAndFilledWithZerosAreRefusedAtTheFirstZero) {
    std::string series = "qrd0 1\nstart 2024-01-01 00:00\nstep 60\nsteps 1000\nitems 1\nitem a 100000\nvalues\n";
    // Values "1.2<i>" are added until the text reaches 1000 bytes, then it is cut at exactly 1000.
    for (int i = 0; series.size() < 1000; ++i)
        series += "1.2" + std::to_string(i) + "\n";
    series.resize(1000);  // within line 155, before its fourth character
    Write("cut.qrd0", series);
    Write("cut.csv", "level\n1.5\n2.\0\0"s);
    Write("cut.xyz", "1 2 3 quay\n4 5 6 qu\0\0"s);
    std::error_code failed;
    // Extends the cut file with zeros to 3 GiB; if the file system refuses, 1 MiB still puts zeros
    // right after the cut.
    fs::resize_file(dir / "cut.qrd0", 3ull << 30, failed);  // sparse where the file system allows
    if (failed)
        fs::resize_file(dir / "cut.qrd0", 1 << 20);
    // A header-only read stops before the values and succeeds with no message.
    const struct {
        const char* args;
        const char* err;
    } cases[] = {
        {"datafile info cut.qrd0", "cut.qrd0:155:4: a NUL byte (0x00) in the values\n"},
        {"datafile info --header-only cut.qrd0", ""},
        {"datafile info cut.xyz", "cut.xyz:2:9: a NUL byte (0x00) in the point's name\n"},
        {"datafile new qrd0 --item a:100000 --start 2024-01-01T00:00 --step 60 --from cut.csv -o x.qrd0",
         "mudsetup: cut.csv:3:3: a NUL byte (0x00) in the values\n"},
    };
    for (const auto& c : cases) {
        // A reader that went on through the zeros would take minutes, not a moment.
        const Result r = Mudsetup(c.args, "timeout 20 ");
        // An expected message means exit 2, none means exit 0.
        EXPECT_EQ(r.exitCode, *c.err ? 2 : 0) << c.args;
        EXPECT_EQ(r.err, c.err) << c.args;
    }
    const Result json = Mudsetup("datafile info --json cut.qrd0", "timeout 20 ");
    EXPECT_EQ(json.exitCode, 2);
    // The JSON form reports the same line and column as the text form.
    EXPECT_NE(json.out.find("\"line\": 155, \"column\": 4"), std::string::npos) << json.out;
    EXPECT_FALSE(fs::exists(dir / "x.qrd0"));
}

TEST_F(DatafileCli, NewFromALargeCsvWritesTheSameToAFileAndToStandardOutput) {
    // Times one minute apart, in seconds since 1970.
    std::string csv = "time,value\n";
    // 1704067200 is the start 2024-01-01 00:00:00 that the header below expects; rows 60 s apart
    // give step 60, and 20000 rows give steps 20000.
    for (int i = 0; i < 20000; ++i)
        csv += std::to_string(1704067200 + 60 * i) + "," + std::to_string(i * 0.25) + "\n";
    Write("big.csv", csv);
    Result r = Mudsetup("datafile new qrd0 --item v:100000 --from big.csv -o big.qrd0");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string written = ReadFile(dir / "big.qrd0");
    // -o - writes the same text to standard output as to a file.
    r = Mudsetup("datafile new qrd0 --item v:100000 --from big.csv -o -");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, written);
    EXPECT_NE(written.find("start 2024-01-01 00:00:00\nstep 60\nsteps 20000\n"), std::string::npos);
    // The last row is 19999 × 0.25 = 4999.75; the written value drops the trailing zeros
    // std::to_string added.
    EXPECT_TRUE(written.ends_with("\n4999.75\n"));

    // With --from, --steps must match the rows; a different count is refused, naming the row
    // count.
    r = Mudsetup("datafile new qrd0 --item v:100000 --steps 3 --from big.csv -o big.qrd0");
    EXPECT_EQ(r.err, "mudsetup: --steps 3: big.csv holds 20000 rows\n");

    // The times are checked as the rows come: the file is left as it was.
    csv.insert(csv.find("1704067380"), "1704067330,7\n");
    Write("big.csv", csv);
    r = Mudsetup("datafile new qrd0 --item v:100000 --from big.csv -o big.qrd0");
    EXPECT_EQ(r.err, "mudsetup: big.csv:5: the times do not follow the start and step of the file\n");
    EXPECT_EQ(ReadFile(dir / "big.qrd0"), written);
}

// A time series from a spreadsheet's CSV by the rules of the table's paste: decimal commas,
// dates that read day first (said so), irregular times interpolated to --step (said so), a bad
// cell refused at its row and column.
TEST_F(DatafileCli, NewSeriesFromASpreadsheetsCsvTakesItAsTheTableTakesAPaste) {
    // Semicolons, decimal commas, dates 03/04/2024 that read either way, and times 00:00, 01:00,
    // 02:30, 03:00 with an uneven gap.
    const std::string rows = "Datum;SSC;Q\n"
                             "03/04/2024 00:00;0,5;100\n"
                             "03/04/2024 01:00;1,5;200\n"
                             "03/04/2024 02:30;3;350\n"
                             "03/04/2024 03:00;2;300\n";
    Write("sea.csv", rows);
    const std::string items = "datafile new qrd0 --item ssc:100403 --item q:100195 --from sea.csv ";
    // --step 1800 asks for 30 min steps, which the uneven times meet only by interpolation.
    Result r = Mudsetup(items + "--step 1800 -o sea.qrd0");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err,
              "note: sea.csv: the dates read both day first and month first; they were read day first\n"
              "note: sea.csv: the times are not all at steps of 30 min from 2024-04-03 00:00:00: the values at "
              "the steps are interpolated linearly between the rows around them\n");
    // Interpolated: 00:30 lies halfway between 0.5/100 and 1.5/200, giving 1 and 150; 01:30 lies a
    // third of the way from 01:00 to 02:30, giving 1.5 + 1.5/3 = 2 and 200 + 150/3 = 250; 02:00
    // gives 2.5 and 300.
    EXPECT_TRUE(ReadFile(dir / "sea.qrd0").ends_with("values\n0.5 100\n1 150\n1.5 200\n2 250\n2.5 300\n3 350\n2 300\n"))
        << ReadFile(dir / "sea.qrd0");
    r = Mudsetup("datafile info sea.qrd0");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Seven steps: 00:00 to 03:00 at 30 min.
    EXPECT_NE(r.out.find("time: 7 time steps of 30 min from 2024-04-03 00:00:00 to 2024-04-03 03:00:00"),
              std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1  ssc  Concentration (100403)  [kg/m^3]"), std::string::npos) << r.out;

    // The order asked for is taken without a word; standard output holds the same file.
    r = Mudsetup(items + "--step 1800 --dates month-first -o -");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Month first reads 03/04 as 4 March, hence the start 2024-03-04 and no note about the order.
    EXPECT_NE(r.out.find("start 2024-03-04 00:00:00\nstep 1800\nsteps 7\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("day first"), std::string::npos) << r.err;

    // No header row here, so the second line is row 2, and "2x0" is its third column.
    Write("bad.csv", "03/04/2024 00:00;0,5;100\n03/04/2024 01:00;1,5;2x0\n");
    // Refused: a cell that is not a number, uneven times with no --step (the first gap of 1 h is
    // taken as the step), one item against two value columns, and --dates on a line series.
    const struct {
        const char* args;
        const char* err;
    } refused[] = {
        {"datafile new qrd0 --item ssc:100403 --item q:100195 --from bad.csv --step 60 -o x.qrd0",
         "mudsetup: bad.csv: row 2, column 3: \"2x0\" is not a number\n"},
        {"datafile new qrd0 --item ssc:100403 --item q:100195 --from sea.csv -o x.qrd0",
         "mudsetup: sea.csv: the time 2024-04-03 02:30:00 is not 1 h after the one before it; give a step to "
         "interpolate the rows to it\n"},
        {"datafile new qrd0 --item ssc:100403 --from sea.csv --step 60 -o x.qrd0",
         "mudsetup: sea.csv: the rows have 2 values each where a time step holds 1\n"},
        {"datafile new qrd1 --points 2 --item ssc:100403 --from sea.csv --dates day-first -o x.qrd1",
         "mudsetup: --dates belongs to a time series (qrd0, kx0) read --from a CSV file\n"},
    };
    for (const auto& c : refused) {
        r = Mudsetup(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_EQ(r.err, c.err) << c.args;
    }
    // None of the refused calls wrote x.qrd0.
    EXPECT_FALSE(fs::exists(dir / "x.qrd0"));
}

// A field's description is shown on its own and beside the mesh data it describes; a faulty
// one is refused at its line.
TEST_F(DatafileCli, InfoShowsAFieldsDescription) {
    // Mesh data of 3 elements, for the field description beside it to describe.
    ASSERT_EQ(Mudsetup("datafile new qrdu --elements 3 --item h:100084 --start 2024-01-01T06:00 --step 600 --steps 1 -o m.qrdu").exitCode, 0);
    // One polygon of value 0.5: an outer ring of 3 corners and one hole of 3 corners.
    Write("m.qrdu.field", "mudsetup-field 1\non elements\nbase 2\nmethod nearest\npoints bed.xyz\n"
                          "polygon 0.5\n0 0\n1 0\n1 1\nhole\n0.1 0.1\n0.2 0.1\n0.2 0.2\n");
    Result r = Mudsetup("datafile info m.qrdu.field");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "kind: field description\n"
                     "field: on elements, base 2; points bed.xyz (nearest point); 1 polygon (later over earlier)\n"
                     "  1  value 0.5  3 corners, 1 holes\n");
    // info on the mesh data also shows the description found beside it, m.qrdu.field.
    r = Mudsetup("datafile info m.qrdu");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\ndescription: m.qrdu.field: on elements, base 2; points bed.xyz"), std::string::npos) << r.out;

    r = Mudsetup("datafile info --json m.qrdu.field");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The JSON form also lists entries the file does not give: outside as nearest, and null
    // value_field and grid_cell.
    EXPECT_EQ(r.out, "{\n  \"file\": \"m.qrdu.field\",\n  \"messages\": [],\n  \"kind\": \"field\",\n"
                     "  \"on\": \"elements\",\n  \"base\": 2,\n  \"method\": \"nearest\",\n  \"outside\": \"nearest\",\n"
                     "  \"points\": \"bed.xyz\",\n  \"value_field\": null,\n  \"grid_cell\": null,\n"
                     "  \"polygons\": [\n    {\"value\": 0.5, \"corners\": 3, \"holes\": 1}\n  ]\n}\n");

    Write("m.qrdu.field", "mudsetup-field 1\non elements\nbase 2\npolygon 0.5\n0 0\n");
    r = Mudsetup("datafile info m.qrdu.field");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "m.qrdu.field:5: a polygon's ring needs 3 corners or more\n");
    r = Mudsetup("datafile info --json m.qrdu.field");
    EXPECT_EQ(r.exitCode, 2);
    // The JSON form exits 2 as well and carries the error with its line in messages, with no field
    // entries.
    EXPECT_EQ(r.out, "{\n  \"file\": \"m.qrdu.field\",\n  \"messages\": [\n    {\"severity\": \"error\", \"text\": "
                     "\"a polygon's ring needs 3 corners or more\", \"file\": \"m.qrdu.field\", \"line\": 5}\n  ]\n}\n");
}
