// Time series as a spreadsheet hands them over: text pasted or read from a CSV file, a time
// column and value columns, and their values at the steps of a data file.
#pragma once

#include "DataFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace datafile {

// How a date of numbers alone is read: "03/04/2024" is 3 April day first, 4 March month
// first. ISO dates (2024-04-03) are read alike in both.
enum class DateOrder { kDayFirst, kMonthFirst };

struct PasteOptions {
    char separator = 0;                    // 0: a tab, else a semicolon, else a comma, as the text has
    std::optional<DateOrder> order;        // unset: as the dates tell, day first when they do not
};

struct PastedSeries {
    char separator = '\t';
    bool decimalComma = false;             // "1,5" was read as 1.5
    std::vector<std::string> names;        // the first row's texts when it is a heading, else empty
    std::vector<std::int64_t> times;       // seconds since 1970 (UTC), one a row
    std::vector<std::vector<double>> rows; // the values of each row, every row as long
    DateOrder order = DateOrder::kDayFirst;
    // Dates of numbers alone that read as a date both ways: the order is a choice the
    // user should see (and may change).
    bool orderAmbiguous = false;
    std::size_t Columns() const { return rows.empty() ? 0 : rows.front().size(); }
};

// A cell that cannot be taken, at its row and column from 1 in the text.
struct PasteError {
    int row = 0;
    int column = 0;
    std::string message;
    std::string ToString() const;  // "row 3, column 2: ..."
};

struct PasteResult {
    std::optional<PastedSeries> series;  // set exactly when error is not
    std::optional<PasteError> error;
};

// Rows of a time and one value a column each; blank lines are passed over, a first row
// whose time is not a date is the heading. Every value must be a finite number and the times
// must increase.
PasteResult ParsePastedSeries(std::string_view text, const PasteOptions& options = {});

// A date and time in ISO form ("2024-04-03 12:00[:00]", 'T' for the space, the time of day may
// be left off) or of numbers alone in the given order ("03/04/2024 12:00", "03.04.2024",
// "3-4-2024"); nullopt when it is not one. dayAndMonthBothWays says whether the day and month
// would also read the other way round.
std::optional<std::int64_t> ParseSeriesTime(std::string_view text, DateOrder order,
                                            bool* dayAndMonthBothWays = nullptr);

struct ResampledSeries {
    std::int64_t start = 0;
    double step = 1;
    std::vector<std::vector<double>> rows;  // one per step from start to the last time
    bool interpolated = false;              // some values lie between the given times
};
// The values at start + k * step from the first time to the last (a step that does not reach
// the last time is not made), each interpolated linearly between the given times around it.
ResampledSeries ResampleToStep(const std::vector<std::int64_t>& times,
                               const std::vector<std::vector<double>>& rows, double step);

// Whether text holds rows as ParsePastedSeries reads them: its first row, or the row under a
// heading, starts with a date and time. Only the first rows are looked at.
bool StartsWithDates(std::string_view text);

// A time series of the items from rows resampled to a step: the header (title and kind word
// left as they are) and the values, step by step, item by item.
void MakeSeriesFile(const std::vector<Item>& items, const ResampledSeries& series, Header& header,
                    std::vector<double>& values);

// A time-series file made from a spreadsheet's rows (mudsetup datafile new qrd0 --from, and
// its Python function) by the rules of a paste.
struct RowsToSeriesOptions {
    std::optional<std::int64_t> start;  // when set, the first row's time must be it
    std::optional<double> step;         // unset: the rows' own, which they must then keep
    std::int64_t steps = -1;            // when >= 0, the steps the file must have
    std::optional<DateOrder> order;
};
struct RowsToSeries {
    std::optional<std::string> error;  // "NAME: row 3, column 2: ..."; nothing else is set
    Header header;
    std::vector<double> values;
    std::vector<std::string> notes;    // dates read in a chosen order, values interpolated
};
// name is used in messages.
RowsToSeries MakeSeriesFromRows(std::string_view text, const std::string& name,
                                const std::vector<Item>& items, const RowsToSeriesOptions& options);

}  // namespace datafile
