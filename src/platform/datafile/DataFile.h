// Data files that sections refer to by name and item numbers: time series (.qrd0, older
// .kx0), line series (.qrd1), 2D grids (.qrd2, older .kx2) and unstructured-mesh data
// (.qrdu). One text format for all of them (docs/data-files.md): a header that names the
// items with their unit types and units and gives the time axis, then the values. The
// header is read on its own, without touching the values, so that checking a large file
// costs no more than checking a small one.
#pragma once

#include "fileio/ShownText.h"

#include "fileio/GuardedFile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace datafile {

enum class Kind { TimeSeries, LineSeries, Grid, MeshData, Points };

// "time series", "line series", "2D grid", "mesh data", "point file".
const char* KindName(Kind kind);
// The kind a file name's extension stands for (any case), if it is one of ours.
std::optional<Kind> KindFromExtension(std::string_view fileName);
// The header word of a kind ("qrd0", "qrd1", "qrd2", "qrdu"); the older words "kx0" and
// "kx2" read as time series and 2D grid.
std::optional<Kind> KindFromWord(std::string_view word);
const char* KindWord(Kind kind);

// A place in a file, 1-based; "FILE:LINE:COLUMN: message".
struct Error {
    std::string file;
    int line = 0;
    int column = 0;
    std::string message;
    std::string ToString() const;
};

// Text from a file as a message quotes it: in double quotes, escaped and cut as
// fileio::ShownText does ("1.0000000000…" (10485760 characters)). characters: the whole
// text's length when text is only its beginning.
using fileio::CountCharacters;
using fileio::kShownCharacters;
std::string ShowText(std::string_view text, std::int64_t characters = -1);

// A number as a spreadsheet writes it: blanks around it and a leading '+' allowed.
std::optional<double> ParseNumber(std::string_view text);

struct Item {
    std::string name;
    long unitType = 0;  // the unit system's quantity code (fem/UnitUtil)
    std::string unit;   // one of that quantity's units
};

// Times are seconds since 1970-01-01 00:00:00 UTC.
struct TimeAxis {
    std::int64_t start = 0;
    double step = 0;     // seconds, > 0
    std::int64_t steps = 0;  // >= 1
    double End() const { return static_cast<double>(start) + step * static_cast<double>(steps - 1); }
};

// Where the values of one time step lie.
enum class MeshLocation { Nodes, Elements };

struct Header {
    Kind kind = Kind::TimeSeries;
    std::string kindWord;  // as written ("qrd0", "kx0", ...)
    int version = 1;
    std::string title;
    TimeAxis time;
    std::vector<Item> items;
    // Line series: points on the line. Grid: columns × rows. Mesh data: nodes or elements.
    std::int64_t points = 0;
    std::int64_t columns = 0, rows = 0;
    double x0 = 0, y0 = 0, dx = 1, dy = 1;
    MeshLocation location = MeshLocation::Nodes;
    std::int64_t count = 0;  // mesh data: nodes or elements

    // Values per item and time step (1 for a time series).
    std::int64_t ValuesPerStep() const;
    // Line on which the values start (the line after "values").
    int valuesLine = 0;
};

// Bounds that keep a corrupt header from asking for absurd amounts of anything.
constexpr int kMaxItems = 10000;
constexpr std::int64_t kMaxSteps = 1000000000;
constexpr std::int64_t kMaxValuesPerStep = 1000000000;
constexpr std::size_t kMaxHeaderLine = 65536;
constexpr std::size_t kMaxHeaderBytes = 4u << 20;

struct HeaderResult {
    std::optional<Header> header;  // set exactly when error is not
    std::optional<Error> error;
};

// Reads a file's header and stops at "values". The name's extension, when it is one of
// ours, must agree with the kind the header declares.
HeaderResult ReadHeader(const std::string& path);
// The same over text in memory (name is used in messages and for the extension check).
HeaderResult ParseHeader(std::string_view text, const std::string& name);

// What to take from the values: the items (0-based) and one point of each step (0-based;
// always 0 for a time series), at most maxSteps steps. All values are still checked.
struct ValuesRequest {
    std::vector<int> items;
    std::int64_t point = 0;
    std::int64_t maxSteps = 1000000;
    bool check = true;  // read to the end and check the number of values
    // When >= 0: every point of the first requested item at this step, into ValuesResult::field.
    std::int64_t fieldStep = -1;
    // Every value of the file, in its order, into ValuesResult::values.
    bool all = false;
};

struct ValuesResult {
    std::optional<Error> error;
    // rows[step][k] is the value of request.items[k] at request.point.
    std::vector<std::vector<double>> rows;
    std::vector<double> field;  // see ValuesRequest::fieldStep
    std::vector<double> values; // see ValuesRequest::all
    std::int64_t valuesRead = 0;
    double minimum = 0, maximum = 0;  // over all finite values read
};

// Reads a whole file: the header, then the values as requested.
ValuesResult ReadValues(const std::string& path, const ValuesRequest& request,
                        Header* header = nullptr);
ValuesResult ParseValues(std::string_view text, const std::string& name,
                         const ValuesRequest& request, Header* header = nullptr);

// Checks a header for writing: the message of its first fault, or empty.
std::string CheckHeader(const Header& header);
// The file as text; values are step by step, item by item, point by point.
std::string FormatDataFile(const Header& header, const std::vector<double>& values);
// Writes beside the target and renames over it only when the whole write succeeded.
bool WriteDataFile(const std::string& path, const Header& header,
                   const std::vector<double>& values, std::string* error);

// Values handed to a writer piece by piece, in the file's order, so that they need not be
// held whole: fills up to n values and returns how many; fewer than n only at their end.
using ValueSource = std::function<std::size_t(double* values, std::size_t n)>;
// As above; the source must give exactly the values the header announces.
bool WriteDataFile(const std::string& path, const Header& header, const ValueSource& values,
                   std::string* error);
// The file's text in pieces to write, which returns false to stop; false with error set
// when the values do not match the header or write stopped.
bool FormatDataFile(const Header& header, const ValueSource& values,
                    const std::function<bool(std::string_view)>& write, std::string* error);

// "25 time steps of 1 h from 2024-01-01 00:00:00 to 2024-01-02 00:00:00".
std::string DescribeTimeAxis(const TimeAxis& time);
// Where a step's values lie: "one value per item and step", "4 points on the line",
// "3 x 2 cells from (0, 0), cells of 10 x 10", "120 nodes of the mesh".
std::string DescribeLayout(const Header& header);
// "Wave height (100084)"; the code alone where the unit system does not know it.
std::string DescribeUnitType(long unitType);

// "yyyy-MM-dd HH:mm:ss" (a 'T' may stand for the space; the seconds may be left off) as
// seconds since 1970-01-01 00:00:00 UTC.
std::optional<std::int64_t> ParseDateTime(std::string_view text);
std::string FormatDateTime(std::int64_t seconds);
// A number of seconds as "30 s", "1.5 h", "2 days" for messages.
std::string FormatDuration(double seconds);

// A point file: lines "x y z name", the name optional. The coordinates are held in flat
// arrays and names only for the points that have one, so that a large file takes about
// 24 bytes a point.
struct XyzResult {
    std::vector<double> x, y, z;
    std::optional<Error> error;  // when set, nothing else is

    std::size_t Size() const { return x.size(); }
    std::size_t NamedCount() const { return m_named.size(); }
    // The point's name; empty where the file gives none.
    std::string_view Name(std::size_t point) const;
    void AddName(std::size_t point, std::string_view name);  // points in ascending order

private:
    std::vector<std::size_t> m_named;     // points that have a name, ascending
    std::vector<std::size_t> m_nameEnds;  // where each one's name ends in m_names
    std::string m_names;
};
XyzResult ReadXyz(const std::string& path);
XyzResult ParseXyz(std::string_view text, const std::string& name);

// Every point in the file's order, to visit, without holding them (name is empty where the
// line gives none); the first fault ends the reading and is returned.
using XyzVisitor = std::function<void(double x, double y, double z, std::string_view name)>;
std::optional<Error> ReadXyz(const std::string& path, const XyzVisitor& visit);
std::optional<Error> ParseXyz(std::string_view text, const std::string& name,
                              const XyzVisitor& visit);

// The values of a CSV file (mudsetup datafile new --from), row by row, so that a file is
// never held whole: one row a line, cells split at commas, semicolons or tabs where a line
// has them, else at blanks; '#' starts a comment. A first row that is not numbers is a
// heading, and one whose first cell is "time" makes the first column the rows' times
// (dates, or seconds since 1970).
class CsvReader {
public:
    CsvReader();
    ~CsvReader();
    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    // A file, through the guards of CSV files; the error without a line when it cannot be read.
    std::optional<Error> Open(const std::string& path);
    // Text in memory; name is used in messages.
    void OpenText(std::string_view text, const std::string& name);
    // The next row; false at the end of the values or at a fault (Fault()).
    bool Next();

    // The row's values, its time left out.
    const std::vector<double>& Values() const;
    bool HasTimes() const;
    double Time() const;  // seconds since 1970, when HasTimes()
    int Line() const;
    const std::optional<Error>& Fault() const;
    // The file read, to tell whether another program changed it between two readings.
    const fileio::FileIdentity& Identity() const;

private:
    struct State;
    std::unique_ptr<State> m;
};

}  // namespace datafile
