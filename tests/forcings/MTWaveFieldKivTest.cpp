/*
 * Checks the wave field section of the mud transport forcings: a new document saves it with
 * constants, file items and soft start in a fixed order, and loading keeps stored values while
 * missing keywords fall back to defaults. The data file is validated by wave type, format, file
 * ending, the header's item types and the period the file covers. Each test builds a
 * CSetupDocument, reaches the wave field through Field and its file through File, then compares
 * getters, CheckFile results or the messages ValidateAll leaves under /WAVE_FIELD. In the table
 * test CheckFile and document validation must agree case by case.
 */
#include "ForcingsTestSupport.h"
#include "fem/SimulationPeriodKiv.h"
#include "forcings/MTWaveFieldFile.h"

using namespace testsupport;
using namespace forcingstest;
using paramfile::ParamType;

// The saved keywords are compared as one vector, so adding or moving a keyword in the writer fails
// here before any default is checked.
TEST(MTWaveFieldKiv, NewSectionWritesConstantsFileItemsAndSoftStartInOrder) {
    CSetupDocument doc;
    auto saved = Saved(doc);
    const paramfile::Section* s =
        Find(*saved, {"MUD_TRANSPORT_MODULE", "FORCINGS", "WAVES", "WAVE_FIELD"});
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Entries(*s),
              (std::vector<std::string>{
                  "format", "wave_height", "wave_period", "wave_direction", "file_name",
                  "item_number_for_wave_height", "item_number_for_wave_period",
                  "item_number_for_wave_direction", "item_name_for_wave_height",
                  "item_name_for_wave_period", "item_name_for_wave_direction",
                  "type_of_soft_start", "soft_time_interval"}));
    EXPECT_EQ(Int(*s, "format"), 0);
    EXPECT_EQ(Double(*s, "wave_height"), 1.0);
    EXPECT_EQ(Double(*s, "wave_period"), 3.0);
    EXPECT_EQ(Double(*s, "wave_direction"), 180.0);
    // file_name must be saved as a file name parameter rather than a plain string, even while it
    // is empty.
    EXPECT_EQ(s->FindKeyword("file_name")->ParamAt(0).Type(), ParamType::FileName);
    EXPECT_EQ(String(*s, "file_name"), "");
    EXPECT_EQ(Int(*s, "item_number_for_wave_height"), 1);
    EXPECT_EQ(Int(*s, "item_number_for_wave_period"), 2);
    EXPECT_EQ(Int(*s, "item_number_for_wave_direction"), 3);
    EXPECT_EQ(s->FindKeyword("item_name_for_wave_height")->ParamAt(0).Type(), ParamType::String);
    EXPECT_EQ(Int(*s, "type_of_soft_start"), 2);
    EXPECT_EQ(Double(*s, "soft_time_interval"), 0.0);
    EXPECT_EQ(s->FindKeyword("soft_time_interval")->ParamAt(0).Type(), ParamType::Double);
}

// The file name is quoted with a backslash that must survive reading unchanged; the period, its
// item number and the period item name are left out so their defaults show through.
TEST(MTWaveFieldKiv, ReadsTheFileAndItsItemsAndKeepsWhatIsMissing) {
    auto doc = Load(R"(
MUD_TRANSPORT_MODULE {
    FORCINGS {
        WAVES {
            WAVE_FIELD {
                format = 2
                wave_height = 0.5
                file_name = 'data\waves.qrd2'
                item_number_for_wave_height = 4
                item_number_for_wave_direction = 6
                item_name_for_wave_height = "Hm0"
                item_name_for_wave_direction = "MWD"
                soft_time_interval = 3600.0
            }
        }
    }
}
)");
    CMTWaveFieldKiv* f = Field(*doc);
    EXPECT_EQ(f->GetFormat(), 2);
    EXPECT_EQ(f->WaveHeight(), 0.5);
    EXPECT_EQ(f->WavePeriod(), 3.0);
    EXPECT_EQ(f->File()->FileName(), "data\\waves.qrd2");
    // Height and direction item numbers come from the text and period keeps its default 2, giving
    // {4, 2, 6}.
    EXPECT_EQ(f->File()->ItemNumber(), (std::vector<int>{4, 2, 6}));
    EXPECT_EQ(f->File()->ItemName(1), "Hm0");
    // No name was given for the period item, so it reads back empty.
    EXPECT_EQ(f->File()->ItemName(2), "");
    EXPECT_EQ(f->File()->ItemName(3), "MWD");
    EXPECT_EQ(f->SoftStartType(), 2);
    EXPECT_EQ(f->SoftStartInterval(), 3600.0);
    // A stored format 2 is written back as it was.
    const std::string text = doc->ToText();
    EXPECT_NE(text.find("format = 2"), std::string::npos);
    // Loading the written text and writing it again must reproduce it exactly.
    EXPECT_EQ(Load(text)->ToText(), text);
}

// Item names are indexed from 1 to 3; setting any other index is ignored and reading it gives an
// empty string, while the names already set stay as they were.
TEST(MTWaveFieldFile, ItemNamesExistForTheThreeItemsOnly) {
    CSetupDocument doc;
    CMTWaveFieldFile* file = Field(doc)->File();
    for (int i : {1, 2, 3})
        file->ItemName(i, "name " + std::to_string(i));
    for (int i : {-1, 0, 4, 100}) {
        file->ItemName(i, "ignored");
        EXPECT_EQ(file->ItemName(i), "") << i;
    }
    EXPECT_EQ(file->ItemName(3), "name 3");
    EXPECT_EQ(file->GetNoItems(), 3);
}

// EndsWithNoCase needs the name to be at least as long as the ending, and a name equal to the
// ending matches.
TEST(MTWaveFieldFile, EndingsAreComparedWithoutCaseAndShortNamesNeverMatch) {
    EXPECT_TRUE(EndsWithNoCase("DATA.QRD0", "qrd0"));
    EXPECT_TRUE(EndsWithNoCase("a.Kx2", "kx2"));
    EXPECT_FALSE(EndsWithNoCase("x0", "kx0"));
    EXPECT_FALSE(EndsWithNoCase("", "qrd0"));
    EXPECT_FALSE(EndsWithNoCase("qrd", "qrd0"));
    EXPECT_TRUE(EndsWithNoCase("qrd0", "qrd0"));
}

TEST(MTWaveFieldFile, CheckTakesTheFormatsFilesAndEndings) {
    const testsupport::TestFolder folder;
    const std::string series = folder.Write("DATA.QRD0", WaveHeader("qrd0", ""));
    const std::string oldSeries = folder.Write("old.kx0", WaveHeader("kx0", ""));
    const std::string grid = folder.Write("field.qrd2", WaveHeader("qrd2", "grid 2 2\n"));
    const std::string mesh = folder.Write("field.qrdu", WaveHeader("qrdu", "nodes 4\n"));
    const std::string oldGrid = folder.Write("old.kx2", WaveHeader("kx2", "grid 2 2\n"));
    const std::string wrongUnits =
        folder.Write("wrong.qrd0", WaveHeader("qrd0", "", {100084, 100407, 100085}));
    // A time series under a name that is not one: the reader refuses the disagreement.
    const std::string misnamed = folder.Write("series.dat", WaveHeader("qrd0", ""));
    struct Case {
        int waveType;
        int format;
        std::string file;
        bool valid;
    };
    // Format 1 takes the series endings qrd0 and kx0, and format 3 takes qrd2, qrdu and kx2;
    // formats 0, 2 and 7 and any wave type other than 1 skip the check whatever the file is.
    const Case cases[] = {
        {1, 1, series, true},
        {1, 3, series, false},         // a time series is no field over the domain
        {1, 1, oldSeries, true},
        {1, 1, grid, false},
        {1, 3, grid, true},
        {1, 3, mesh, true},
        {1, 3, oldGrid, true},
        {1, 1, mesh, false},
        {1, 1, wrongUnits, false},
        {1, 1, misnamed, false},
        {1, 1, folder.Path("none.qrd0"), false},
        {1, 1, "", false},
        {1, 1, "x", false},            // shorter than any ending
        {1, 3, "kx", false},
        {1, 0, "", true},              // constants: no file
        {1, 2, "", true},              // stored 2: not looked at
        {1, 2, folder.Path("none.qrd2"), true},
        {1, 7, "", true},
        {0, 1, "", true},              // no waves, the database or a spectral field: never tested
        {2, 1, folder.Path("none.qrd0"), true},
        {3, 3, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.waveType << " " << c.format << " " << c.file);
        CSetupDocument doc;
        Waves(doc)->WaveType(c.waveType);
        Field(doc)->SetFormat(c.format);
        Field(doc)->File()->FileName(c.file);
        EXPECT_EQ(Field(doc)->File()->CheckFile(), c.valid);
        SetWind(doc, true, 1);
        doc.ValidateAll();
        std::vector<std::string> messages;
        // Only messages whose path contains /WAVE_FIELD count, so problems elsewhere in the
        // document do not affect a case.
        for (const std::string& m : Messages(doc))
            if (m.find("/WAVE_FIELD") != std::string::npos)
                messages.push_back(m);
        if (c.valid) {
            EXPECT_TRUE(messages.empty());
        } else {
            EXPECT_EQ(messages,
                      (std::vector<std::string>{"MUD_TRANSPORT_MODULE/FORCINGS/WAVES/WAVE_FIELD/"
                                                "Wave field data file: File is not valid"}));
        }
    }
}

TEST(MTWaveFieldFile, ChosenItemsMustBeTheWaveQuantities) {
    const testsupport::TestFolder folder;
    CSetupDocument doc;
    Waves(doc)->WaveType(1);
    Field(doc)->SetFormat(1);
    // Direction, height, period: the items must be chosen in the order of the requests.
    Field(doc)->File()->FileName(
        folder.Write("w.qrd0", WaveHeader("qrd0", "", {100095, 100097, 100085})));
    EXPECT_FALSE(Field(doc)->File()->CheckFile());
    // Height is item 2, period item 3 and direction item 1, matching the header's types.
    Field(doc)->File()->ItemNumber(std::vector<int>{2, 3, 1});
    EXPECT_TRUE(Field(doc)->File()->CheckFile());
    // Item numbers beyond the file's items fail instead of reaching past them.
    Field(doc)->File()->ItemNumber(std::vector<int>{2, 3, 9});
    EXPECT_FALSE(Field(doc)->File()->CheckFile());
}

// The selector always validates time but requests items only for formats 1 and 3, each request
// listing the item types it accepts, in height, period, direction order.
TEST(MTWaveFieldFile, SelectorAsksForThreeItemsOnlyForDataFileFormats) {
    CSetupDocument doc;
    doc.GetPeriod()->TimeStepCount(24);
    doc.GetPeriod()->TimeStepInterval(3600);
    for (int format : {0, 1, 2, 3}) {
        SCOPED_TRACE(format);
        Field(doc)->SetFormat(format);
        CZoFileSelector s = Field(doc)->File()->MakeFileSelector();
        EXPECT_TRUE(s.HasTimeValidation());
        const bool file = format == 1 || format == 3;
        ASSERT_EQ(s.RequestCount(), file ? 3 : 0);
        if (!file)
            continue;
        EXPECT_EQ(s.Request(0).Description(), "Wave height");
        EXPECT_EQ(s.Request(0).OvuTypes(), (std::vector<long>{100084, 100097}));
        EXPECT_EQ(s.Request(1).Description(), "Wave period");
        EXPECT_EQ(s.Request(1).OvuTypes(), (std::vector<long>{100085}));
        EXPECT_EQ(s.Request(2).Description(), "Wave direction");
        EXPECT_EQ(s.Request(2).OvuTypes(), (std::vector<long>{100095, 100407}));
    }
}

// With a header spanning one hour, 60 steps of 60 s end exactly at its end and pass, while 61
// steps run 60 s past it and fail.
TEST(MTWaveFieldFile, FileMustCoverThePeriod) {
    const testsupport::TestFolder folder;
    CSetupDocument doc;
    Waves(doc)->WaveType(1);
    Field(doc)->SetFormat(1);
    Field(doc)->File()->FileName(folder.Write("w.qrd0", WaveHeader("qrd0", "")));  // 1 hour
    doc.GetPeriod()->TimeStepInterval(60);
    doc.GetPeriod()->TimeStepCount(60);
    EXPECT_TRUE(Field(doc)->File()->CheckFile());
    doc.GetPeriod()->TimeStepCount(61);
    EXPECT_FALSE(Field(doc)->File()->CheckFile());
}
