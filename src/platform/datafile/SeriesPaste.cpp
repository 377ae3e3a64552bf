/*
 * Turns a spreadsheet's rows, pasted or read from a CSV file, into a time series.
 * ParsePastedSeries splits the text into lines and cells, picks the separator and the date order,
 * and reads each row's time and values. ResampleToStep puts those rows on an even step,
 * interpolating linearly where needed, and MakeSeriesFile flattens the result into a Header and
 * one value array. MakeSeriesFromRows chains these three and checks the outcome against its
 * options, while StartsWithDates reuses ParseSeriesTime to tell whether text looks like such rows
 * at all.
 */
#include "SeriesPaste.h"

#include "fileio/ShownText.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

namespace datafile {

std::string PasteError::ToString() const {
    return "row " + std::to_string(row) + ", column " + std::to_string(column) + ": " + message;
}

namespace {

// Carriage returns are stripped along with blanks, so lines split at '\n' from "\r\n" text keep no
// trailing '\r'.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\r' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Up to four digits as a number; false when there are none or something else.
bool Digits(std::string_view s, int& value) {
    // The four-digit cap keeps value at most 9999, so the loop cannot overflow; a sign, a blank or
    // an empty text fails.
    if (s.empty() || s.size() > 4)
        return false;
    value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// "HH:MM" or "HH:MM:SS" as seconds of the day.
std::optional<int> TimeOfDay(std::string_view s) {
    int h = 0, m = 0, sec = 0;
    const std::size_t a = s.find(':');
    if (a == std::string_view::npos || !Digits(s.substr(0, a), h))
        return std::nullopt;
    std::string_view rest = s.substr(a + 1);
    const std::size_t b = rest.find(':');
    // With no second colon b is npos, so substr(0, npos) takes the rest as minutes and no seconds
    // are read; "12:" fails because Digits rejects the empty minutes. "07:30:15" gives 7*3600 +
    // 30*60 + 15 = 27015.
    if (!Digits(rest.substr(0, b), m) || (b != std::string_view::npos && !Digits(rest.substr(b + 1), sec)))
        return std::nullopt;
    // A second of 60 and an hour of 24 are both refused.
    if (h > 23 || m > 59 || sec > 59)
        return std::nullopt;
    return h * 3600 + m * 60 + sec;
}

// Days since 1970-01-01 on the civil calendar; ok() refuses impossible dates such as a 29 February
// outside a leap year, month 13 or day 0.
std::optional<std::int64_t> DaysOf(int y, int m, int d) {
    using namespace std::chrono;
    const year_month_day ymd{year(y), month(static_cast<unsigned>(m)), day(static_cast<unsigned>(d))};
    if (!ymd.ok())
        return std::nullopt;
    return sys_days(ymd).time_since_epoch().count();
}

// The three numbers of a date of numbers alone ("03/04/2024", "3.4.2024", "03-04-2024").
bool NumericDate(std::string_view s, int& a, int& b, int& y) {
    const std::size_t i = s.find_first_of("./-");
    if (i == std::string_view::npos)
        return false;
    const char sep = s[i];
    const std::size_t j = s.find(sep, i + 1);
    if (j == std::string_view::npos)
        return false;
    // The second separator must be the same character as the first, so "03/04-2024" fails. The day
    // and month take one or two digits and the year exactly four; "3.4.2024" gives a=3, b=4,
    // y=2024.
    return Digits(s.substr(0, i), a) && i <= 2 && Digits(s.substr(i + 1, j - i - 1), b) && j - i - 1 <= 2 &&
           Digits(s.substr(j + 1), y) && s.size() - j - 1 == 4;
}

// The date part and the time part.
std::pair<std::string_view, std::string_view> SplitDateTime(std::string_view s) {
    // Only the first blank or 'T' splits, and the time part is trimmed, so extra blanks between
    // date and time are allowed.
    std::size_t i = s.find_first_of(" T");
    if (i == std::string_view::npos)
        return {s, {}};
    return {s.substr(0, i), Trim(s.substr(i + 1))};
}

// A cell of the text: without the spaces around it and a spreadsheet's quotes.
std::string_view Cell(std::string_view s) {
    s = Trim(s);
    // Quotes are dropped only when they close both ends, and blanks inside them are trimmed again.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        s = Trim(s.substr(1, s.size() - 2));
    return s;
}

// Quotes and cuts text for messages as fileio::ShownText does.
std::string Shown(std::string_view s) { return fileio::ShownText(s, '"'); }

}  // namespace

std::optional<std::int64_t> ParseSeriesTime(std::string_view text, DateOrder order, bool* bothWays) {
    if (bothWays)
        *bothWays = false;
    const auto [date, clock] = SplitDateTime(Trim(text));
    int seconds = 0;
    if (!clock.empty()) {
        const std::optional<int> t = TimeOfDay(clock);
        if (!t)
            return std::nullopt;
        seconds = *t;
    }
    int y = 0, m = 0, d = 0;
    // A separator at index 4 marks the year-first ISO form; every other date goes to NumericDate
    // and the given order.
    if (date.size() >= 8 && (date[4] == '-' || date[4] == '/')) {
        // ISO, the year first: yyyy-MM-dd
        const std::size_t j = date.find(date[4], 5);
        // The second separator must match the first. Month and day take one or two digits, so
        // "2024-4-3" is read with j=6, month 4 and day 3.
        if (j == std::string_view::npos || j - 5 > 2 || date.size() - j - 1 > 2 || !Digits(date.substr(0, 4), y) ||
            !Digits(date.substr(5, j - 5), m) || !Digits(date.substr(j + 1), d))
            return std::nullopt;
    } else {
        int a = 0, b = 0;
        if (!NumericDate(date, a, b, y))
            return std::nullopt;
        d = order == DateOrder::kDayFirst ? a : b;
        m = order == DateOrder::kDayFirst ? b : a;
        // Only numeric dates can be ambiguous, and equal numbers such as 05/05 read the same
        // either way.
        if (bothWays)
            *bothWays = a != b && a <= 12 && b <= 12;
    }
    const std::optional<std::int64_t> days = DaysOf(y, m, d);
    if (!days)
        return std::nullopt;
    // For example, "1970-01-02 00:01" is 1 day * 86400 + 60 = 86460.
    return *days * 86400 + seconds;
}

PasteResult ParsePastedSeries(std::string_view text, const PasteOptions& options) {
    PasteResult result;
    // Each failure returns a copy of result with only the error set, so series stays empty.
    auto fail = [&](int row, int column, std::string message) {
        result.error = PasteError{row, column, std::move(message)};
        return result;
    };
    PastedSeries s;
    s.separator = options.separator;
    // Any tab anywhere in the text wins, then any semicolon, so a single stray tab decides for the
    // whole paste.
    if (!s.separator)
        s.separator = text.find('\t') != std::string_view::npos  ? '\t'
                      : text.find(';') != std::string_view::npos ? ';'
                                                                 : ',';
    // The rows, by their line numbers, and the cells of each.
    struct Row {
        int line;
        std::vector<std::string_view> cells;
    };
    std::vector<Row> rows;
    int line = 0;
    // The <= bound reads a last line that has no '\n'. A trailing '\n' yields one empty line,
    // which is skipped, and line still counts blank lines so errors name the text's own lines.
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        ++line;
        const std::string_view l = text.substr(at, end - at);
        at = end + 1;
        if (Trim(l).empty())
            continue;
        Row r{line, {}};
        for (std::size_t c = 0;;) {
            const std::size_t next = l.find(s.separator, c);
            r.cells.push_back(Cell(l.substr(c, next == std::string_view::npos ? std::string_view::npos : next - c)));
            if (next == std::string_view::npos)
                break;
            c = next + 1;
        }
        // A spreadsheet's empty cells at the end of a row are no values.
        while (r.cells.size() > 1 && r.cells.back().empty())
            r.cells.pop_back();
        rows.push_back(std::move(r));
    }
    if (rows.empty())
        return fail(1, 1, "there is nothing to read");

    // The order of dates of numbers alone: a day above 12 tells it, else the user's choice.
    std::size_t first = 0;
    // The first row is a heading when its first cell reads as a date in neither order.
    bool heading = !ParseSeriesTime(rows[0].cells[0], DateOrder::kDayFirst) &&
                   !ParseSeriesTime(rows[0].cells[0], DateOrder::kMonthFirst);
    if (heading)
        first = 1;
    // A first number above 12 can only be a day, and a second number above 12 marks month-first
    // dates; each records the first row where it is seen.
    int dayFirstAt = 0, monthFirstAt = 0;
    bool bothWays = false;
    for (std::size_t i = first; i < rows.size(); ++i) {
        int a = 0, b = 0, y = 0;
        if (!NumericDate(SplitDateTime(rows[i].cells[0]).first, a, b, y))
            continue;
        if (a > 12 && !dayFirstAt)
            dayFirstAt = rows[i].line;
        if (b > 12 && !monthFirstAt)
            monthFirstAt = rows[i].line;
        bothWays = bothWays || (a != b && a <= 12 && b <= 12);
    }
    // The caller's order wins over the rows' evidence; rows that do not fit it then fail below as
    // "not a date".
    if (options.order) {
        s.order = *options.order;
    } else if (dayFirstAt && monthFirstAt) {
        return fail(std::max(dayFirstAt, monthFirstAt), 1,
                    "the dates are neither all day first nor all month first (rows " + std::to_string(dayFirstAt) +
                        " and " + std::to_string(monthFirstAt) + ")");
    } else {
        // "13/04/2024" makes the order day first and "04/13/2024" month first. With neither, day
        // first is chosen and flagged as a choice when some row like "03/04/2024" reads both ways.
        s.order = monthFirstAt ? DateOrder::kMonthFirst : DateOrder::kDayFirst;
        s.orderAmbiguous = bothWays && !dayFirstAt && !monthFirstAt;
    }

    // The first row, heading or data, sets the column count; the time cell is not counted. When
    // there is a heading, its time cell is kept in names too.
    const std::size_t columns = rows[0].cells.size() - 1;
    if (heading)
        for (std::string_view c : rows[0].cells)
            s.names.emplace_back(c);
    if (columns == 0)
        return fail(rows[0].line, 2, "there are no values beside the times");
    // A decimal comma is possible only when the comma is not the separator.
    const bool commaAllowed = s.separator != ',';
    s.times.reserve(rows.size());
    s.rows.reserve(rows.size());
    for (std::size_t i = first; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const std::optional<std::int64_t> t = ParseSeriesTime(r.cells[0], s.order);
        if (!t)
            return fail(r.line, 1,
                        Shown(r.cells[0]) + " is not a date and time (such as 2024-04-03 12:00 or 03.04.2024 12:00)");
        // Times must strictly increase, so a repeated time fails.
        if (!s.times.empty() && *t <= s.times.back())
            return fail(r.line, 1, "the time is not after the one in the row above");
        // The error points at the first cell beyond the first row's width.
        if (r.cells.size() - 1 > columns)
            return fail(r.line, static_cast<int>(columns) + 2,
                        "a value beyond the " + std::to_string(columns) + " columns of values of the first row");
        std::vector<double> values(columns);
        for (std::size_t c = 0; c < columns; ++c) {
            const int column = static_cast<int>(c) + 2;
            if (c + 1 >= r.cells.size() || r.cells[c + 1].empty())
                return fail(r.line, column, "there is no value");
            std::string_view cell = r.cells[c + 1];
            std::string buffer;
            // "1,5" becomes 1.5, but "1.234,5" is left alone because it already has a '.', so it
            // fails as not a number.
            if (commaAllowed && cell.find(',') != std::string_view::npos && cell.find('.') == std::string_view::npos) {
                buffer.assign(cell);
                std::replace(buffer.begin(), buffer.end(), ',', '.');
                cell = buffer;
                s.decimalComma = true;
            }
            // from_chars refuses a leading '+', so one is dropped, but a lone "+" is kept and
            // fails.
            if (cell.size() > 1 && cell.front() == '+')
                cell.remove_prefix(1);
            double v = 0;
            const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), v);
            // The whole cell must be consumed, and isfinite refuses "inf" and "nan", which
            // from_chars would otherwise accept.
            if (ec != std::errc() || end != cell.data() + cell.size() || !std::isfinite(v))
                return fail(r.line, column, Shown(r.cells[c + 1]) + " is not a number");
            values[c] = v;
        }
        s.times.push_back(*t);
        s.rows.push_back(std::move(values));
    }
    // Reached only when a heading had no rows under it; the row named is the line after the
    // heading.
    if (s.times.empty())
        return fail(rows[0].line + 1, 1, "there are no rows of values below the heading");
    result.series = std::move(s);
    return result;
}

ResampledSeries ResampleToStep(const std::vector<std::int64_t>& times, const std::vector<std::vector<double>>& rows,
                               double step) {
    ResampledSeries r;
    r.step = step;
    // The !(step > 0) test also refuses a NaN step. Bad input returns no rows.
    if (times.empty() || rows.size() != times.size() || !(step > 0))
        return r;
    r.start = times.front();
    const double span = static_cast<double>(times.back() - times.front());
    // The 1e-9 absorbs rounding when the span is a multiple of the step. Times 0, 3600 and 7200 at
    // step 1800 make 5 steps; a span of 7000 at step 3600 makes floor(1.94)+1 = 2, with no step
    // past the last time.
    const auto steps = static_cast<std::size_t>(std::floor(span / step + 1e-9)) + 1;
    r.rows.reserve(steps);
    // This is also true when the counts differ only because given rows fall between steps and are
    // passed over.
    r.interpolated = steps != times.size();
    std::size_t j = 0;
    for (std::size_t k = 0; k < steps; ++k) {
        const double t = static_cast<double>(r.start) + step * static_cast<double>(k);
        // j only moves forward, ending at the last given time not after t, so the whole walk is
        // linear in steps plus times.
        while (j + 1 < times.size() && static_cast<double>(times[j + 1]) <= t)
            ++j;
        const double tj = static_cast<double>(times[j]);
        // An exact hit, or t at the last time, copies the row as it is.
        if (t == tj || j + 1 == times.size()) {
            r.rows.push_back(rows[j]);
            continue;
        }
        r.interpolated = true;
        // Between times 0 and 3600 with values 1 and 3, t=1800 gives f=0.5 and the value 2.
        const double f = (t - tj) / (static_cast<double>(times[j + 1]) - tj);
        std::vector<double> v(rows[j].size());
        for (std::size_t c = 0; c < v.size(); ++c)
            v[c] = rows[j][c] + (rows[j + 1][c] - rows[j][c]) * f;
        r.rows.push_back(std::move(v));
    }
    return r;
}

bool StartsWithDates(std::string_view text) {
    // This is the separator choice ParsePastedSeries makes when no separator is given.
    const char separator = text.find('\t') != std::string_view::npos  ? '\t'
                           : text.find(';') != std::string_view::npos ? ';'
                                                                      : ',';
    int looked = 0;
    // Looks at no more than two nonblank lines: the first row, and the row under it in case the
    // first is a heading.
    for (std::size_t at = 0; at < text.size() && looked < 2;) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (Trim(line).empty())
            continue;
        ++looked;
        const std::string_view first = Cell(line.substr(0, line.find(separator)));
        if (ParseSeriesTime(first, DateOrder::kDayFirst) || ParseSeriesTime(first, DateOrder::kMonthFirst))
            return true;
    }
    return false;
}

void MakeSeriesFile(const std::vector<Item>& items, const ResampledSeries& series, Header& header,
                    std::vector<double>& values) {
    header.kind = Kind::TimeSeries;
    // A kind word already set, such as an older one, is kept; the title is never touched.
    if (header.kindWord.empty())
        header.kindWord = KindWord(header.kind);
    header.items = items;
    header.time.start = series.start;
    header.time.step = series.step;
    header.time.steps = static_cast<std::int64_t>(series.rows.size());
    values.clear();
    // Values are flattened step by step, so when each row holds one value per item, step k's item
    // i lies at k * items.size() + i.
    values.reserve(series.rows.size() * items.size());
    for (const auto& row : series.rows)
        values.insert(values.end(), row.begin(), row.end());
}

RowsToSeries MakeSeriesFromRows(std::string_view text, const std::string& name, const std::vector<Item>& items,
                                const RowsToSeriesOptions& options) {
    RowsToSeries out;
    auto fail = [&](std::string message) {
        out.error = std::move(message);
        // Returns out moved, carrying only the error.
        return std::move(out);
    };
    PasteOptions paste;
    paste.order = options.order;
    PasteResult r = ParsePastedSeries(text, paste);
    if (!r.series)
        return fail(name + ": " + r.error->ToString());
    const PastedSeries& s = *r.series;
    // Every row was made as long as the first one, so checking Columns() covers them all.
    if (s.Columns() != items.size())
        return fail(name + ": the rows have " + std::to_string(s.Columns()) + " values each where a time step holds " +
                    std::to_string(items.size()));
    if (options.start && *options.start != s.times.front())
        return fail(name + ": the first time is " + FormatDateTime(s.times.front()) + ", not the start " +
                    FormatDateTime(*options.start));
    double step = options.step.value_or(0);
    if (!options.step) {
        // Without a step the rows give it, and must keep it.
        step = s.times.size() > 1 ? static_cast<double>(s.times[1] - s.times[0]) : 1.0;
        for (std::size_t i = 2; i < s.times.size(); ++i)
            if (static_cast<double>(s.times[i] - s.times[i - 1]) != step)
                return fail(name + ": the time " + FormatDateTime(s.times[i]) + " is not " + FormatDuration(step) +
                            " after the one before it; give a step to interpolate the rows to it");
    }
    const ResampledSeries series = ResampleToStep(s.times, s.rows, step);
    // The steps are counted after resampling, so an interpolated step can change how many there
    // are.
    if (options.steps >= 0 && options.steps != static_cast<std::int64_t>(series.rows.size()))
        return fail(name + ": the rows make " + std::to_string(series.rows.size()) + " steps of " +
                    FormatDuration(step) + ", not " + std::to_string(options.steps));
    if (s.orderAmbiguous)
        out.notes.push_back(name + ": the dates read both day first and month first; they were read " +
                            (s.order == DateOrder::kDayFirst ? "day first" : "month first"));
    if (series.interpolated)
        out.notes.push_back(name + ": the times are not all at steps of " + FormatDuration(step) + " from " +
                            FormatDateTime(series.start) +
                            ": the values at the steps are interpolated linearly between the rows around them");
    // Values reach here only after the column check, so each row holds one value per item.
    MakeSeriesFile(items, series, out.header, out.values);
    return out;
}

}  // namespace datafile
