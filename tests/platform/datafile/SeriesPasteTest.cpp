// Time series pasted from a spreadsheet: separators, decimal commas, the date forms and
// their order, a bad cell at its row and column, and the values at a file's steps.
#include "datafile/DataFile.h"
#include "datafile/SeriesPaste.h"

#include <gtest/gtest.h>

using namespace datafile;

namespace {

std::int64_t At(const char* iso) { return *ParseDateTime(iso); }

PasteError ErrorOf(std::string_view text, const PasteOptions& options = {}) {
    const PasteResult r = ParsePastedSeries(text, options);
    EXPECT_FALSE(r.series);
    return r.error.value_or(PasteError{});
}

}  // namespace

TEST(SeriesPaste, SeparatorsDecimalCommasAndHeadingsAsSpreadsheetsWriteThem) {
    struct Case {
        const char* text;
        char separator;
        bool decimalComma;
    };
    const Case cases[] = {
        {"time\tsea\triver\n2024-04-03 00:00\t1,5\t-2\n2024-04-03 01:00\t2,25\t3e2\n", '\t', true},
        {"\"time\";\"sea\";\"river\"\r\n03.04.2024 00:00;1,5;-2\r\n03.04.2024 01:00;2,25;300\r\n\r\n", ';', true},
        {"time,sea,river\n2024-04-03T00:00:00,1.5,-2\n2024-04-03T01:00:00,2.25,+300\n", ',', false},
        // A spreadsheet's empty cells after the last column, no heading.
        {"2024-04-03 00:00;1.5;-2;;\n2024-04-03 01:00;2.25;300;\n", ';', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PasteResult r = ParsePastedSeries(c.text);
        ASSERT_TRUE(r.series) << r.error->ToString();
        const PastedSeries& s = *r.series;
        EXPECT_EQ(s.separator, c.separator);
        EXPECT_EQ(s.decimalComma, c.decimalComma);
        EXPECT_EQ(s.times, (std::vector<std::int64_t>{At("2024-04-03 00:00"), At("2024-04-03 01:00")}));
        ASSERT_EQ(s.Columns(), 2u);
        EXPECT_EQ(s.rows[0], (std::vector<double>{1.5, -2}));
        EXPECT_EQ(s.rows[1], (std::vector<double>{2.25, 300}));
        EXPECT_EQ(s.names.empty(), std::string_view(c.text).find("time") == std::string_view::npos);
    }
    // With commas between the cells, "1,5" is two cells.
    EXPECT_EQ(ErrorOf("2024-04-03 00:00,1,5\n2024-04-03 01:00,2\n").ToString(), "row 2, column 3: there is no value");
}

TEST(SeriesPaste, DatesOfNumbersAloneFollowTheirDaysOrTheChoiceAndSayWhenTheyCouldGoBothWays) {
    // A day past 12 settles the order for every row.
    PasteResult r = ParsePastedSeries("03/04/2024 00:00;1\n13/04/2024 00:00;2\n");
    ASSERT_TRUE(r.series);
    EXPECT_EQ(r.series->order, DateOrder::kDayFirst);
    EXPECT_FALSE(r.series->orderAmbiguous);
    EXPECT_EQ(r.series->times[0], At("2024-04-03 00:00"));
    r = ParsePastedSeries("04/03/2024 00:00;1\n04/13/2024 00:00;2\n");
    ASSERT_TRUE(r.series);
    EXPECT_EQ(r.series->order, DateOrder::kMonthFirst);
    EXPECT_EQ(r.series->times[0], At("2024-04-03 00:00"));
    // Nothing tells: day first, and the choice is flagged; the user may ask for the other.
    r = ParsePastedSeries("03/04/2024 00:00;1\n04/04/2024 00:00;2\n");
    ASSERT_TRUE(r.series);
    EXPECT_TRUE(r.series->orderAmbiguous);
    EXPECT_EQ(r.series->times[0], At("2024-04-03 00:00"));
    PasteOptions monthFirst;
    monthFirst.order = DateOrder::kMonthFirst;
    r = ParsePastedSeries("03/04/2024 00:00;1\n04/04/2024 00:00;2\n", monthFirst);
    ASSERT_TRUE(r.series);
    EXPECT_EQ(r.series->times[0], At("2024-03-04 00:00"));
    EXPECT_EQ(r.series->times[1], At("2024-04-04 00:00"));
    // ISO dates are never in doubt; a date alone is midnight.
    r = ParsePastedSeries("2024-04-03;1\n2024-04-04;2\n");
    ASSERT_TRUE(r.series);
    EXPECT_FALSE(r.series->orderAmbiguous);
    EXPECT_EQ(r.series->times[1], At("2024-04-04 00:00"));
    EXPECT_EQ(ErrorOf("13/04/2024 00:00;1\n04/14/2024 00:00;2\n").ToString(),
              "row 2, column 1: the dates are neither all day first nor all month first (rows 1 and 2)");
    EXPECT_EQ(ParseSeriesTime("31.02.2024", DateOrder::kDayFirst), std::nullopt);
    EXPECT_EQ(ParseSeriesTime("2024-04-03 24:00", DateOrder::kDayFirst), std::nullopt);
}

TEST(SeriesPaste, ABadCellIsRefusedAtItsRowAndColumn) {
    const std::string head = "time;a;b\n2024-04-03 00:00;1;2\n";
    EXPECT_EQ(ErrorOf(head + "2024-04-03 01:00;1;x\n").ToString(), "row 3, column 3: \"x\" is not a number");
    EXPECT_EQ(ErrorOf(head + "2024-04-03 01:00;nan;1\n").ToString(), "row 3, column 2: \"nan\" is not a number");
    EXPECT_EQ(ErrorOf(head + "2024-04-03 01:00;;1\n").ToString(), "row 3, column 2: there is no value");
    EXPECT_EQ(ErrorOf(head + "2024-04-03 01:00;1\n").ToString(), "row 3, column 3: there is no value");
    EXPECT_EQ(ErrorOf(head + "2024-04-03 01:00;1;2;3\n").ToString(),
              "row 3, column 4: a value beyond the 2 columns of values of the first row");
    // Blank lines count as rows of the text.
    EXPECT_EQ(ErrorOf(head + "\n2024-04-02 01:00;1;2\n").ToString(),
              "row 4, column 1: the time is not after the one in the row above");
    EXPECT_EQ(ErrorOf(head + "tomorrow;1;2\n").ToString(),
              "row 3, column 1: \"tomorrow\" is not a date and time (such as 2024-04-03 12:00 or 03.04.2024 12:00)");
    EXPECT_EQ(ErrorOf("").ToString(), "row 1, column 1: there is nothing to read");
    EXPECT_EQ(ErrorOf("time;a\n").ToString(), "row 2, column 1: there are no rows of values below the heading");
}

TEST(SeriesPaste, IrregularTimesAreInterpolatedToTheStepFromTheFirstTime) {
    const std::int64_t t0 = At("2024-04-03 00:00");
    const ResampledSeries same = ResampleToStep({t0, t0 + 600, t0 + 1200}, {{1}, {2}, {4}}, 600);
    EXPECT_FALSE(same.interpolated);
    EXPECT_EQ(same.rows, (std::vector<std::vector<double>>{{1}, {2}, {4}}));

    // Irregular times, two columns; the last time is not on a step and is not reached.
    const ResampledSeries r = ResampleToStep({t0, t0 + 900, t0 + 1000, t0 + 2500}, {{0, 10}, {9, 1}, {10, 0}, {25, 15}}, 600);
    EXPECT_TRUE(r.interpolated);
    EXPECT_EQ(r.start, t0);
    ASSERT_EQ(r.rows.size(), 5u);  // 0, 600, 1200, 1800, 2400
    EXPECT_DOUBLE_EQ(r.rows[1][0], 6);
    EXPECT_DOUBLE_EQ(r.rows[1][1], 4);
    EXPECT_DOUBLE_EQ(r.rows[2][0], 12);
    EXPECT_DOUBLE_EQ(r.rows[4][0], 24);
    EXPECT_DOUBLE_EQ(r.rows[4][1], 14);
}

// What tells a CSV of dated rows from one of values alone, and the file made from the rows.
TEST(SeriesPaste, DatedRowsAreToldApartAndMadeIntoAFileAtTheirStepOrTheOneAsked) {
    EXPECT_TRUE(StartsWithDates("time;a\n03.04.2024 00:00;1\n"));
    EXPECT_TRUE(StartsWithDates("\n2024-04-03T00:00,1\n"));
    EXPECT_FALSE(StartsWithDates("time,a\n1704067200,1\n"));  // seconds go the way of values alone
    EXPECT_FALSE(StartsWithDates("a;b\n1,5;2\n"));
    EXPECT_FALSE(StartsWithDates("level\nx\n2024-04-03 00:00,1\n"));  // the first two rows tell

    const std::vector<Item> items{{"a", 100403, "kg/m^3"}};
    const std::string rows = "2024-04-03 00:00\t1\n2024-04-03 01:00\t3\n2024-04-03 02:00\t5\n";
    RowsToSeries made = MakeSeriesFromRows(rows, "r.csv", items, {});
    ASSERT_FALSE(made.error) << *made.error;
    EXPECT_EQ(made.header.time.step, 3600);
    EXPECT_EQ(made.header.time.steps, 3);
    EXPECT_TRUE(made.notes.empty());
    EXPECT_EQ(CheckHeader(made.header), "");

    RowsToSeriesOptions half;
    half.step = 1800;
    made = MakeSeriesFromRows(rows, "r.csv", items, half);
    EXPECT_EQ(made.values, (std::vector<double>{1, 2, 3, 4, 5}));
    ASSERT_EQ(made.notes.size(), 1u);

    RowsToSeriesOptions late;
    late.start = At("2024-04-03 01:00");
    EXPECT_EQ(MakeSeriesFromRows(rows, "r.csv", items, late).error.value_or(""),
              "r.csv: the first time is 2024-04-03 00:00:00, not the start 2024-04-03 01:00:00");
    RowsToSeriesOptions counted;
    counted.steps = 4;
    EXPECT_EQ(MakeSeriesFromRows(rows, "r.csv", items, counted).error.value_or(""),
              "r.csv: the rows make 3 steps of 1 h, not 4");
}
