// datafile info, datafile new: look into a data file, or make one.
#include "Commands.h"
#include "Json.h"

#include "datafile/DataFile.h"
#include "datafile/SeriesPaste.h"
#include "fem/UnitUtil.h"
#include "fields/FieldDescription.h"
#include "fields/FieldMaker.h"
#include "fileio/GuardedFile.h"
#include "gis/VectorLayer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace cli {
namespace {

// The group requires one subcommand, so this text is what Run prints when "datafile" is given
// alone or with a usage error at the group level.
const char* const kDatafileHelp =
    "usage: mudsetup datafile info FILE [--header-only] [--json]\n"
    "       mudsetup datafile new KIND --item NAME:UNITTYPE[:UNIT] ... --start TIME --step SECONDS\n"
    "                             [--steps N] [LAYOUT] [--title TEXT] [--from CSV] -o FILE\n"
    "       mudsetup datafile new qrdu --mesh MESH [--on nodes|elements] [--base V]\n"
    "                             [--from-polygons FILE[:LAYER] --value-field F]\n"
    "                             [--from-points FILE --method linear|nearest|idw] [--describe] -o FILE\n"
    "       mudsetup datafile new qrdu --mesh MESH --from-description FILE.qrdu.field -o FILE\n"
    "Inspects or makes a data file (.qrd0, .qrd1, .qrd2, .qrdu, .kx0, .kx2; info also .xyz).\n"
    "See mudsetup datafile info --help and mudsetup datafile new --help.\n";
// With --json, InfoJson handles the file and puts its errors into the JSON on standard output
// rather than on standard error.
const char* const kInfoHelp =
    "usage: mudsetup datafile info FILE [--header-only]\n"
    "Prints the kind, the title, the time axis, where the values lie and the items with\n"
    "their unit types and units; for a point file (.xyz) the number of points and their\n"
    "extent; for a field's description (.qrdu.field, written by the editor's \"New field ...\")\n"
    "what it makes the field of. The values are checked as well unless --header-only is given.\n"
    "Exit status: 0 a valid file, 2 a file that cannot be read or is not valid\n"
    "(FILE:LINE:COLUMN: message on standard error).\n"
    "--json prints one JSON document instead, errors included (docs/json.md).\n";
// The parser accepts every option for every KIND. The combinations this text rules out are refused
// in New and NewField.
const char* const kNewHelp =
    "usage: mudsetup datafile new KIND --item NAME:UNITTYPE[:UNIT] ... --start TIME --step SECONDS\n"
    "                             [--steps N] [LAYOUT] [--title TEXT] [--from CSV]\n"
    "                             [--dates day-first|month-first] -o FILE\n"
    "Writes a data file. KIND: qrd0 (time series), qrd1 (line series), qrd2 (2D grid),\n"
    "qrdu (mesh data), or the older kx0 and kx2.\n"
    "  --item NAME:UNITTYPE[:UNIT]  one per item, in order; UNITTYPE is a unit-type code or\n"
    "                               a quantity's name (\"Wave height\"); UNIT defaults to the\n"
    "                               quantity's first unit\n"
    "  --start \"yyyy-MM-dd HH:mm:ss\" and --step SECONDS: the time axis\n"
    "  --steps N                    number of time steps (from the CSV rows when not given)\n"
    "  LAYOUT                       qrd1: --points N; qrd2: --grid COLUMNS,ROWS\n"
    "                               [--origin X,Y] [--cell-size DX,DY]; qrdu: --nodes N or\n"
    "                               --elements N\n"
    "  --from CSV                   the values, one row per time step: item 1 at every\n"
    "                               point, then item 2, ...; a first row that is not numbers\n"
    "                               is a heading, and a heading whose first cell is \"time\"\n"
    "                               makes the first column the times (then --start and\n"
    "                               --step may be left out). Without --from every value is 0.\n"
    "                               A time series (qrd0) whose rows start with dates is read\n"
    "                               as the editor's time-series table takes a paste: tab,\n"
    "                               semicolon or comma separated, a decimal comma where the\n"
    "                               separator is not one, ISO, day-first or month-first\n"
    "                               dates, a bad cell refused at its row and column; with\n"
    "                               --step the times need not keep it: the values at the\n"
    "                               steps from the first time are interpolated linearly,\n"
    "                               with a note on standard error.\n"
    "  --dates day-first|month-first how to read dates such as 03/04/2024 (else as the\n"
    "                               dates tell, day first where they read both ways, noted)\n"
    "  -o FILE                      the file to write (- for standard output)\n"
    "A field on a mesh (qrdu, one time step; docs/fields.md):\n"
    "  --mesh MESH                  the mesh (.2dm, UGRID .nc) whose nodes or elements take it\n"
    "  --on nodes|elements          where the values lie (elements: at their centres; default)\n"
    "  --base V                     the value where nothing else gives one (default 0)\n"
    "  --from-points FILE[:LAYER]   scattered points: .xyz, .csv or .txt (x, y, value), or a\n"
    "                               GIS point layer, interpolated to the mesh\n"
    "  --method linear|nearest|idw  linear on a triangulation of the points inside their hull\n"
    "                               (default), or nearest point or inverse distance everywhere\n"
    "  --outside nearest|idw        what linear takes outside the points' hull (default nearest)\n"
    "  --from-polygons FILE[:LAYER] a GIS polygon layer painted over the rest, later polygons\n"
    "                               over earlier ones, holes left out\n"
    "  --value-field F              the layers' attribute that holds each feature's value\n"
    "  --crs EPSG:N                 the layers' CRS where they state none\n"
    "  --projection P               the mesh's projection (EPSG:N or the setup's name of it)\n"
    "                               where its file states none, as a .2dm never does\n"
    "  --describe                   also write what made the field beside it (FILE.field), as\n"
    "                               the editor does, so that \"Edit field ...\" opens it again\n"
    "  --from-description F.field   make the field a description tells (base, points,\n"
    "                               polygons), as the editor saved it or --describe wrote it\n"
    "  --keyword PATH               check every value against this keyword's declaration\n"
    "                               (or the constant_value of the section PATH) and take its\n"
    "                               unit type\n"
    "  --item, --start, --title     as above; defaults: \"field\" of the keyword's unit type\n"
    "                               (else Undefined), 1970-01-01 00:00:00, the field's\n"
    "                               description (base, sources, method)\n";

// Holds every option of "datafile new" as the parser fills it. Strings stay empty and counts zero
// when not given. steps starts at -1, so New can tell "not given" from any value the parser's
// range allows, which is 1 and up. New and NewField decide the path and refuse combinations by
// which fields are set.
struct NewOptions {
    std::string kind;
    std::vector<std::string> items;
    std::string start;
    std::string step;
    long long steps = -1;
    long long points = 0;
    std::string grid, origin, cellSize;
    long long nodes = 0, elements = 0;
    std::string title;
    std::string from;
    std::string dates;
    std::string output;
    // A field on a mesh.
    std::string mesh, on, base, fromPolygons, valueField, fromPoints, method, outside, crs,
        projection, keyword, fromDescription;
    bool describe = false;
};

bool EqualsNoCase(const std::string& a, const std::string& b) {
    // Compares byte by byte after tolower on unsigned char, so lengths must match and only letters
    // differing in case count as equal. For example, "wave height" matches "Wave height".
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<double> Number(const std::string& s) { return datafile::ParseNumber(s); }

// "a,b" as two numbers.
bool Pair(const std::string& text, double& a, double& b) {
    // Only the first comma separates the two numbers, and a text without a comma is refused. a and
    // b are changed only when both halves parse.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return false;
    const auto x = Number(text.substr(0, comma));
    const auto y = Number(text.substr(comma + 1));
    if (!x || !y)
        return false;
    a = *x;
    b = *y;
    return true;
}

std::optional<datafile::Item> ParseItem(const std::string& arg, std::string& error) {
    std::vector<std::string> parts;
    std::size_t pos = 0;
    // Splits at every colon and keeps empty parts. "Depth:Wave height:m" gives three parts, and
    // "Depth:" gives two parts with an empty unit type, which no quantity then matches.
    for (;;) {
        const std::size_t colon = arg.find(':', pos);
        parts.push_back(arg.substr(pos, colon == std::string::npos ? std::string::npos : colon - pos));
        if (colon == std::string::npos)
            break;
        pos = colon + 1;
    }
    // Fewer than two or more than three parts, or an empty name, is refused before any lookup.
    if (parts.size() < 2 || parts.size() > 3 || parts[0].empty()) {
        error = "--item " + arg + ": expected NAME:UNITTYPE or NAME:UNITTYPE:UNIT";
        return std::nullopt;
    }
    const QuantityInfo* q = nullptr;
    long code = 0;
    const auto r = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), code);
    // The unit type counts as a code only when the whole text is an integer. Anything else, "12a"
    // included, is compared by name with every quantity, and the last name that matches wins.
    if (r.ec == std::errc() && r.ptr == parts[1].data() + parts[1].size())
        q = CUnitUtil::FindQuantity(code);
    else
        for (const QuantityInfo& info : CUnitUtil::Quantities())
            if (EqualsNoCase(info.name, parts[1]))
                q = &info;
    if (!q) {
        error = "--item " + arg + ": unknown unit type \"" + parts[1] + "\"";
        return std::nullopt;
    }
    // Without a third part the unit is the first unit the quantity lists.
    datafile::Item item{parts[0], q->code, q->units.front().name};
    if (parts.size() == 3) {
        // The unit must match a unit name exactly, case included. On a miss the error lists every
        // unit of the quantity, separated by commas.
        const auto u = std::find_if(q->units.begin(), q->units.end(),
                                    [&](const UnitInfo& ui) { return parts[2] == ui.name; });
        if (u == q->units.end()) {
            std::string known;
            for (const UnitInfo& ui : q->units)
                known += (known.empty() ? "" : ", ") + std::string(ui.name);
            error = "--item " + arg + ": \"" + parts[2] + "\" is not a unit of " + q->name + " (" +
                    known + ")";
            return std::nullopt;
        }
        item.unit = u->name;
    }
    return item;
}

// The CSV's rows, checked against the layout and the time axis: their number, and the start
// and step their times give where the options do not. The values are not kept; the file is
// read again to write them.
std::optional<int> CheckCsv(const std::string& path, std::size_t perRow, std::int64_t& rows,
                            std::optional<std::int64_t>& start, std::optional<double>& step,
                            fileio::FileIdentity& identity) {
    // Returns an exit status only on failure; nullopt means the CSV fits. start and step are
    // filled only where the options left them empty. identity records the file so the second read
    // in New can tell whether it changed in between.
    datafile::CsvReader csv;
    if (const auto error = csv.Open(path))
        return Fail(error->ToString());
    identity = csv.Identity();
    rows = 0;
    double t0 = 0;
    int line0 = 0;
    // Every time lies where the start and step put its row; the first row's tolerance needs
    // the step, which the second row may give.
    auto onAxis = [&](double t, std::int64_t row, int line) -> std::optional<int> {
        // The tolerance is 1e-6 of the step, but never less than 1e-6 seconds. With a step of 3600
        // a time may be off by 0.0036 s; with a step of 0.5, or before any step is known, the
        // limit is 1e-6.
        const double expected =
            static_cast<double>(*start) + (step ? *step : 0) * static_cast<double>(row);
        if (std::fabs(t - expected) > 1e-6 * std::max(1.0, step ? *step : 1.0))
            return Fail(path + ":" + std::to_string(line) +
                        ": the times do not follow the start and step of the file");
        return std::nullopt;
    };
    for (; csv.Next(); ++rows) {
        // Each row must hold exactly perRow values. For example, 2 items on a 10-point line series
        // need 20 values in every row.
        if (csv.Values().size() != perRow)
            return Fail(path + ":" + std::to_string(csv.Line()) + ": " +
                        std::to_string(csv.Values().size()) + " values where a time step holds " +
                        std::to_string(perRow));
        if (!csv.HasTimes())
            continue;
        // The first time sets t0 and, when --start was not given, a start equal to its floor
        // (3600.7 gives 3600). The first row's own check waits for the second row, which may
        // supply the step.
        if (rows == 0) {
            t0 = csv.Time();
            line0 = csv.Line();
            if (!start)
                start = static_cast<std::int64_t>(std::floor(t0));
            continue;
        }
        // At the second row the step becomes the difference of the first two times unless --step
        // gave one. Only then is the first row checked, and the second row goes on to its own
        // check.
        if (rows == 1) {
            if (!step)
                step = csv.Time() - t0;
            if (auto e = onAxis(t0, 0, line0))
                return e;
        }
        if (auto e = onAxis(csv.Time(), rows, csv.Line()))
            return e;
    }
    // A read fault ends the loop as end of file does, so it is told apart only after the loop.
    if (csv.Fault())
        return Fail(csv.Fault()->ToString());
    if (rows == 0)
        return Fail(path + ": the file holds no values");
    // A single timed row gives no step, so it is checked against the start alone. If --start was
    // given and differs from the row's time beyond the tolerance, the file is refused.
    if (rows == 1 && csv.HasTimes())
        return onAxis(t0, 0, line0);
    return std::nullopt;
}

// Whether a CSV file's rows start with dates, from its beginning.
std::optional<int> RowsStartWithDates(const std::string& path, bool& dated) {
    fileio::InFile file;
    if (const auto failure = file.Open(path, fileio::kCsvFiles))
        return Fail(path + ": " + failure->Text());
    // Only the first 64 KiB is read. The buffer is cut to the bytes actually read before
    // StartsWithDates looks at it, so a short file is judged on its real content.
    std::string head(64 * 1024, '\0');
    const std::ptrdiff_t n = file.Read(head.data(), head.size());
    if (n < 0)
        return Fail(path + ": cannot be read");
    head.resize(static_cast<std::size_t>(n));
    dated = datafile::StartsWithDates(head);
    return std::nullopt;
}

// A time series from rows read as the table takes a paste, at the step asked for.
int NewSeriesFromRows(const NewOptions& o, datafile::Header h, std::optional<std::int64_t> start,
                      std::optional<double> step) {
    std::string text;
    // Unlike the streaming path in New, the whole CSV is held in memory here. MakeSeriesFromRows
    // builds the time axis and the values from it.
    if (const auto failure = fileio::ReadWholeFile(o.from, fileio::kCsvFiles, text))
        return Fail(o.from + ": " + failure->Text());
    datafile::RowsToSeriesOptions options;
    options.start = start;
    options.step = step;
    options.steps = o.steps;
    // Without --dates, order keeps the value RowsToSeriesOptions gives it.
    if (!o.dates.empty())
        options.order = o.dates == "month-first" ? datafile::DateOrder::kMonthFirst : datafile::DateOrder::kDayFirst;
    datafile::RowsToSeries made = datafile::MakeSeriesFromRows(text, o.from, h.items, options);
    // The raw text is released as soon as the values are made, so it is not held alongside them
    // while writing.
    text = std::string();
    if (made.error)
        return Fail(*made.error);
    // The made header keeps its own time axis but takes the title and kind word from the options'
    // header, and is then checked like any other header.
    made.header.title = h.title;
    made.header.kindWord = h.kindWord;
    if (const std::string problem = datafile::CheckHeader(made.header); !problem.empty())
        return Fail(problem);
    for (const std::string& note : made.notes)
        std::cerr << "note: " << note << "\n";
    std::string error;
    if (o.output == "-") {
        return PrintStdout(datafile::FormatDataFile(made.header, made.values)) ? kExitOk : kExitError;
    }
    if (!datafile::WriteDataFile(o.output, made.header, made.values, &error))
        return Fail(error);
    return kExitOk;
}

int NewField(const NewOptions& o) {
    // Options that only describe fixed counts or several time steps are refused first: a field on
    // a mesh is one step whose count comes from the mesh. The field's options are filled next, and
    // the field is built and written only when all of them are accepted.
    if (o.kind != "qrdu")
        return Fail("--mesh makes mesh data: the kind is qrdu, not " + o.kind);
    if (o.nodes || o.elements)
        return Fail("--nodes and --elements do not go with --mesh: the mesh gives the count (--on)");
    if (!o.from.empty() || o.steps > 1)
        return Fail("a field on a mesh is one time step: --from and --steps do not go with --mesh");
    if (o.items.size() > 1)
        return Fail("a field on a mesh holds one item");
    // The extension check is skipped for standard output. A name with no recognised extension
    // passes.
    if (o.output != "-") {
        const auto byName = datafile::KindFromExtension(o.output);
        if (byName && *byName != datafile::Kind::MeshData)
            return Fail(o.output + ": the name ends in the extension of a " +
                        datafile::KindName(*byName) + ", not of mesh data");
    }
    fields::FieldOptions f;
    f.mesh = o.mesh;
    if (!o.on.empty() && !fields::ParseLocation(o.on, &f.location))
        return Fail("--on " + o.on + ": expected nodes or elements");
    if (!o.base.empty()) {
        const auto v = Number(o.base);
        if (!v || !std::isfinite(*v))
            return Fail("--base " + o.base + ": expected a number");
        f.base = *v;
    }
    if (!o.method.empty() && !fields::ParseMethod(o.method, &f.method))
        return Fail("--method " + o.method + ": expected linear, nearest or idw");
    if (!o.outside.empty() && !fields::ParseOutside(o.outside, &f.outside))
        return Fail("--outside " + o.outside + ": expected nearest or idw");
    // These checks come after parsing. When --method is absent, f.method keeps the FieldOptions
    // default, and that default is what --outside is checked against.
    if ((!o.method.empty() || !o.outside.empty()) && o.fromPoints.empty())
        return Fail("--method and --outside interpolate points: give --from-points");
    if (!o.outside.empty() && f.method != fields::Method::Linear)
        return Fail("--outside goes with --method linear");
    if (!o.valueField.empty() && o.fromPolygons.empty() && o.fromPoints.empty())
        return Fail("--value-field names the attribute of --from-polygons or --from-points");
    f.polygons = o.fromPolygons;
    f.points = o.fromPoints;
    f.valueField = o.valueField;
    fields::FieldDescription described;
    // A description supplies the sources itself, so any source option given alongside it is
    // refused. ApplyDescription gets the description's folder, made absolute so that a bare file
    // name still has a folder.
    if (!o.fromDescription.empty()) {
        if (!o.on.empty() || !o.base.empty() || !o.method.empty() || !o.outside.empty() ||
            !o.fromPoints.empty() || !o.fromPolygons.empty() || !o.valueField.empty())
            return Fail("--from-description gives the base, the points and the polygons: --on, "
                        "--base, --from-points, --from-polygons, --method, --outside and "
                        "--value-field do not go with it");
        std::string error;
        if (!fields::ReadDescription(o.fromDescription, &described, &error))
            return Fail(error);
        fields::ApplyDescription(
            described, std::filesystem::absolute(o.fromDescription).parent_path().string(), &f);
    }
    f.crs = o.crs;
    f.projection = o.projection;
    // The item starts as "field" with unit type 999 and no unit. --keyword may replace the unit
    // type, with 0 falling back to 999. An explicit --item then replaces the whole item.
    datafile::Item item{"field", 999, ""};
    if (!o.keyword.empty()) {
        std::string error;
        if (!fields::DeclaredCheck(o.keyword, &f.check, &item.unitType, &error))
            return Fail(error);
        if (item.unitType == 0)
            item.unitType = 999;
    }
    // The unit becomes the quantity's first unit when the unit type is known, and otherwise stays
    // empty.
    if (const QuantityInfo* q = CUnitUtil::FindQuantity(item.unitType))
        item.unit = q->units.front().name;
    if (!o.items.empty()) {
        std::string error;
        const auto given = ParseItem(o.items.front(), error);
        if (!given)
            return Fail(error);
        item = *given;
    }
    std::int64_t start = 0;
    if (!o.start.empty()) {
        const auto t = datafile::ParseDateTime(o.start);
        if (!t)
            return Fail("--start " + o.start + ": expected a date and time, yyyy-MM-dd HH:mm:ss");
        start = *t;
    }
    // Refused before the field is made, so nothing is computed for a run that could not write its
    // description.
    if (o.describe && o.output == "-")
        return Fail("--describe writes beside the file: give -o FILE");
    fields::FieldResult field;
    std::string error;
    // PaintDescribed runs only after MakeField succeeds. Both report into the same error string,
    // so the message is the one from whichever step failed.
    if (!fields::MakeField(f, &field, &error) ||
        !fields::PaintDescribed(described, f, o.fromDescription, &field, &error))
        return Fail(error);
    datafile::Header h = fields::FieldHeader(field, f.location, item, start);
    if (!o.title.empty())
        h.title = o.title;
    for (const std::string& note : field.notes)
        std::cerr << "note: " << note << "\n";
    if (o.output == "-") {
        std::cout << datafile::FormatDataFile(h, field.values);
        return FlushStdout() ? kExitOk : kExitError;
    }
    if (!datafile::WriteDataFile(o.output, h, field.values, &error))
        return Fail(error);
    // The description is written after the data file, at DescriptionPath of the output, with the
    // output's absolute folder passed to Describe. If this write fails, the data file already
    // exists and the exit status is still 2.
    if (o.describe &&
        !fields::WriteDescription(
            fields::DescriptionPath(o.output),
            fields::Describe(f, field, std::filesystem::absolute(o.output).parent_path().string()),
            &error))
        return Fail(error);
    return kExitOk;
}

int New(const NewOptions& o) {
    // Any --mesh goes to NewField. Otherwise every field option is refused, the kind, items and
    // layout are parsed and checked against one another, and the time axis is taken from the
    // options and the CSV. The values are then streamed into the writer without being held all at
    // once.
    if (!o.mesh.empty())
        return NewField(o);
    if (!o.on.empty() || !o.base.empty() || !o.fromPolygons.empty() || !o.fromPoints.empty() ||
        !o.method.empty() || !o.outside.empty() || !o.valueField.empty() || !o.crs.empty() ||
        !o.projection.empty() || !o.keyword.empty() || o.describe || !o.fromDescription.empty())
        return Fail("--on, --base, --from-polygons, --from-points, --method, --outside, "
                    "--value-field, --crs, --projection, --keyword, --describe and --from-description make a "
                    "field on a mesh: give --mesh");
    const auto kind = datafile::KindFromWord(o.kind);
    if (!kind)
        return Fail("unknown kind \"" + o.kind + "\" (qrd0, qrd1, qrd2, qrdu, kx0, kx2)");
    datafile::Header h;
    h.kind = *kind;
    h.kindWord = o.kind;
    h.title = o.title;
    if (o.items.empty())
        return Fail("at least one --item NAME:UNITTYPE is needed");
    for (const std::string& arg : o.items) {
        std::string error;
        const auto item = ParseItem(arg, error);
        if (!item)
            return Fail(error);
        h.items.push_back(*item);
    }
    if (o.output != "-") {
        const auto byName = datafile::KindFromExtension(o.output);
        if (byName && *byName != *kind)
            return Fail(o.output + ": the name ends in the extension of a " +
                        datafile::KindName(*byName) + ", not of a " + datafile::KindName(*kind));
    }

    // Returns the exit status for a layout option given with a kind it does not belong to, naming
    // the kind it belongs to, and nullopt otherwise.
    auto layoutOnly = [&](datafile::Kind k, const char* option) -> std::optional<int> {
        if (*kind != k)
            return Fail(std::string(option) + " belongs to " + datafile::KindWord(k) + " files");
        return std::nullopt;
    };
    if (o.points) {
        if (auto e = layoutOnly(datafile::Kind::LineSeries, "--points"))
            return *e;
        h.points = o.points;
    }
    if (!o.grid.empty()) {
        if (auto e = layoutOnly(datafile::Kind::Grid, "--grid"))
            return *e;
        double c = 0, r = 0;
        // The grid must be whole numbers of at least 1. Its cell count is compared with
        // kMaxValuesPerStep in double, so the product cannot overflow: 1000,1000 gives 1e6 cells.
        if (!Pair(o.grid, c, r) || c != std::floor(c) || r != std::floor(r) || c < 1 || r < 1 ||
            c * r > static_cast<double>(datafile::kMaxValuesPerStep))
            return Fail("--grid " + o.grid + ": expected COLUMNS,ROWS, whole numbers of 1 or more");
        h.columns = static_cast<std::int64_t>(c);
        h.rows = static_cast<std::int64_t>(r);
    }
    if (!o.origin.empty()) {
        if (auto e = layoutOnly(datafile::Kind::Grid, "--origin"))
            return *e;
        if (!Pair(o.origin, h.x0, h.y0))
            return Fail("--origin " + o.origin + ": expected X,Y");
    }
    if (!o.cellSize.empty()) {
        if (auto e = layoutOnly(datafile::Kind::Grid, "--cell-size"))
            return *e;
        if (!Pair(o.cellSize, h.dx, h.dy))
            return Fail("--cell-size " + o.cellSize + ": expected DX,DY");
    }
    if (o.nodes || o.elements) {
        if (auto e = layoutOnly(datafile::Kind::MeshData, o.nodes ? "--nodes" : "--elements"))
            return *e;
        // layoutOnly runs first with whichever of the two was given. Giving both with a kind other
        // than qrdu therefore reports the kind, not the conflict.
        if (o.nodes && o.elements)
            return Fail("--nodes and --elements: the values lie either on the nodes or on the elements");
        h.location = o.nodes ? datafile::MeshLocation::Nodes : datafile::MeshLocation::Elements;
        h.count = o.nodes ? o.nodes : o.elements;
    }

    // Only the defining count is required. --origin and --cell-size keep the header's defaults
    // when absent.
    if (*kind == datafile::Kind::LineSeries && h.points == 0)
        return Fail("a line series needs --points N");
    if (*kind == datafile::Kind::Grid && h.columns == 0)
        return Fail("a 2D grid needs --grid COLUMNS,ROWS");
    if (*kind == datafile::Kind::MeshData && h.count == 0)
        return Fail("mesh data needs --nodes N or --elements N");

    std::optional<std::int64_t> start;
    if (!o.start.empty()) {
        start = datafile::ParseDateTime(o.start);
        if (!start)
            return Fail("--start " + o.start + ": expected a date and time, yyyy-MM-dd HH:mm:ss");
    }
    std::optional<double> step;
    if (!o.step.empty()) {
        step = Number(o.step);
        // !(*step > 0) also refuses NaN, which compares false with everything, and isfinite
        // refuses infinity.
        if (!step || !(*step > 0) || !std::isfinite(*step))
            return Fail("--step " + o.step + ": expected a number of seconds above 0");
    }

    // Dated rows are looked for only in a time series read from a CSV. Other kinds, and undated
    // rows, go through the fixed-layout CheckCsv path below.
    if (!o.dates.empty() && (*kind != datafile::Kind::TimeSeries || o.from.empty()))
        return Fail("--dates belongs to a time series (qrd0, kx0) read --from a CSV file");
    if (*kind == datafile::Kind::TimeSeries && !o.from.empty()) {
        bool dated = false;
        if (auto e = RowsStartWithDates(o.from, dated))
            return *e;
        if (dated)
            return NewSeriesFromRows(o, std::move(h), start, step);
    }

    std::int64_t steps = o.steps;
    // perStep is raised to at least 1, so a kind whose ValuesPerStep is 0 still takes one value
    // per item in each row. A 3x2 grid with 2 items needs 12 values per row.
    const std::int64_t perStep = std::max<std::int64_t>(h.ValuesPerStep(), 1);
    const std::size_t perRow = static_cast<std::size_t>(perStep) * h.items.size();
    fileio::FileIdentity csvIdentity;
    if (!o.from.empty()) {
        std::int64_t rows = 0;
        if (auto e = CheckCsv(o.from, perRow, rows, start, step, csvIdentity))
            return *e;
        // When both --steps and --from are given, they must agree. Otherwise the CSV's row count
        // becomes the number of steps.
        if (steps >= 0 && steps != rows)
            return Fail("--steps " + std::to_string(steps) + ": " + o.from + " holds " +
                        std::to_string(rows) + " rows");
        steps = rows;
    }
    if (!start)
        return Fail("--start is needed (or a time column in the CSV file)");
    // A single time step needs no step length, so 1 second is filled in. With more steps a missing
    // --step is an error.
    if (!step && steps == 1)
        step = 1.0;
    if (!step)
        return Fail("--step is needed (or a time column in the CSV file)");
    if (steps < 0)
        return Fail("--steps is needed without --from");
    h.time.start = *start;
    h.time.step = *step;
    h.time.steps = steps;
    if (const std::string problem = datafile::CheckHeader(h); !problem.empty())
        return Fail(problem);
    // The values go straight from the CSV (read a second time) or as zeros into the writer.
    datafile::CsvReader csv;
    std::optional<std::string> csvProblem;
    datafile::ValueSource values;
    if (o.from.empty()) {
        // The count is computed in double so that a huge product cannot wrap, and nothing is
        // written above 1e8 values. For example, 1000 steps of a 1000-point series with 2 items
        // make 2e6 zeros and pass.
        const double total = static_cast<double>(steps) * static_cast<double>(perRow);
        if (total > 1e8)
            return Fail("a file of " + std::to_string(static_cast<long long>(total)) +
                        " zeros is not written; give the values with --from");
        // The lambda owns the number of zeros still to give and hands out at most n per call. It
        // returns fewer than asked only once the total is used up.
        values = [left = static_cast<std::size_t>(total)](double* out, std::size_t n) mutable {
            n = std::min(n, left);
            std::fill_n(out, n, 0.0);
            left -= n;
            return n;
        };
    } else {
        // The CSV is opened a second time, and its identity is compared with the one CheckCsv
        // recorded. A file changed between the two reads is refused rather than mixing two
        // contents.
        if (const auto error = csv.Open(o.from))
            return Fail(error->ToString());
        if (!(csv.Identity() == csvIdentity))
            return Fail(o.from + ": " + fileio::kChangedReason);
        // Copies values across calls. at is the position in the current row, and when it reaches
        // the row's size the next row is read. Running out of rows returns fewer than n. A read
        // fault, or a row of another length, is kept in csvProblem, because the writer only sees
        // the short count. csv is captured by reference and must stay alive until writing ends.
        values = [&, at = std::size_t{0}](double* out, std::size_t n) mutable {
            std::size_t k = 0;
            while (k < n) {
                if (at == csv.Values().size()) {
                    at = 0;
                    if (!csv.Next()) {
                        if (csv.Fault())
                            csvProblem = csv.Fault()->ToString();
                        break;
                    }
                    if (csv.Values().size() != perRow) {
                        csvProblem = o.from + ": " + fileio::kChangedReason;
                        break;
                    }
                }
                const std::size_t take = std::min(n - k, csv.Values().size() - at);
                std::copy_n(csv.Values().data() + at, take, out + k);
                at += take;
                k += take;
            }
            return k;
        };
    }
    std::string error;
    bool written;
    if (o.output == "-") {
        // For standard output the text is written piece by piece as FormatDataFile produces it,
        // and a short fwrite counts as a failure. FlushStdout then pushes out and checks whatever
        // is still buffered.
        const auto print = [](std::string_view piece) {
            return std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size();
        };
        written = datafile::FormatDataFile(h, values, print, &error);
        if (!FlushStdout())
            return kExitError;
    } else {
        written = datafile::WriteDataFile(o.output, h, values, &error);
    }
    // csvProblem is checked before written, so a CSV that failed or changed during writing is
    // reported as such, not by the writer's own error.
    if (csvProblem)
        return Fail(*csvProblem);
    if (!written)
        return Fail(error);
    return kExitOk;
}

// What info tells of a point file, gathered as it is read: the points are not kept.
struct PointSummary {
    // lo and hi are the extent on x, y and z. named counts the points that carry a non-empty name.
    std::int64_t points = 0, named = 0;
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
};

std::optional<datafile::Error> SummarizePoints(const std::string& file, PointSummary& s) {
    return datafile::ReadXyz(file, [&s](double x, double y, double z, std::string_view name) {
        // The first point sets both bounds on every axis, and later points only widen them. Points
        // (1,5,0) and (3,2,0) give x from 1 to 3 and y from 2 to 5.
        const double p[3] = {x, y, z};
        for (int a = 0; a < 3; ++a) {
            if (s.points == 0 || p[a] < s.lo[a])
                s.lo[a] = p[a];
            if (s.points == 0 || p[a] > s.hi[a])
                s.hi[a] = p[a];
        }
        ++s.points;
        s.named += !name.empty();
    });
}

int InfoPoints(const std::string& file) {
    PointSummary s;
    if (const auto error = SummarizePoints(file, s)) {
        std::cerr << error->ToString() << "\n";
        return kExitError;
    }
    std::cout << "kind: point file (xyz)\npoints: " << s.points << "\n";
    // The extent and the named count are printed only when there is at least one point; with none,
    // lo and hi are just their zero start values.
    if (s.points > 0) {
        for (int a = 0; a < 3; ++a)
            std::cout << "xyz"[a] << ": " << s.lo[a] << " to " << s.hi[a] << "\n";
        std::cout << "named: " << s.named << "\n";
    }
    return FlushStdout() ? kExitOk : kExitError;
}

// One line of what a description makes the field of.
std::string Summary(const fields::FieldDescription& d) {
    // The parts are joined with "; ". The points part appears only when a points file is named,
    // and the polygons part only when there are polygons, with "1 polygon" in the singular.
    std::string out = std::string("on ") + (d.location == fields::Location::Nodes ? "nodes" : "elements") +
                      ", base " + gis::NumberText(d.base);
    if (!d.points.empty())
        out += "; points " + d.points + " (" + fields::DescribeMethod(d.method, d.outside) + ")";
    if (!d.polygons.empty())
        out += "; " + std::to_string(d.polygons.size()) +
               (d.polygons.size() == 1 ? " polygon" : " polygons") + " (later over earlier)";
    return out;
}

int InfoDescription(const std::string& file) {
    fields::FieldDescription d;
    std::string error;
    if (!fields::ReadDescription(file, &d, &error)) {
        std::cerr << error << "\n";
        return kExitError;
    }
    std::ostringstream out;
    out << "kind: field description\nfield: " << Summary(d) << "\n";
    // Each polygon is listed with its 1-based number, its value, its corner count and its hole
    // count.
    for (std::size_t i = 0; i < d.polygons.size(); ++i)
        out << "  " << i + 1 << "  value " << gis::NumberText(d.polygons[i].value) << "  "
            << d.polygons[i].x.size() << " corners, " << d.polygons[i].holeX.size() << " holes\n";
    std::cout << out.str();
    return FlushStdout() ? kExitOk : kExitError;
}

int Info(const std::string& file, bool headerOnly) {
    // The reader is chosen by file name: points by the extension, a description by the ".field"
    // ending, and anything else is read as a data file.
    if (datafile::KindFromExtension(file) == datafile::Kind::Points)
        return InfoPoints(file);
    // The name must be longer than 6 characters, so a file named just ".field" is read as a data
    // file.
    if (file.size() > 6 && file.compare(file.size() - 6, 6, ".field") == 0)
        return InfoDescription(file);
    datafile::Header h;
    if (headerOnly) {
        datafile::HeaderResult r = datafile::ReadHeader(file);
        if (r.error) {
            std::cerr << r.error->ToString() << "\n";
            return kExitError;
        }
        h = *r.header;
    } else {
        // Reading all values checks them as well. An empty filter is passed, and only the header
        // filled through h is used afterwards.
        const datafile::ValuesResult r = datafile::ReadValues(file, {}, &h);
        if (r.error) {
            std::cerr << r.error->ToString() << "\n";
            return kExitError;
        }
    }
    std::ostringstream out;
    out << "kind: " << datafile::KindName(h.kind) << " (" << h.kindWord << ")\n";
    if (!h.title.empty())
        out << "title: " << h.title << "\n";
    out << "time: " << datafile::DescribeTimeAxis(h.time) << "\n";
    out << "values: " << datafile::DescribeLayout(h) << "\n";
    out << "items: " << h.items.size() << "\n";
    for (std::size_t i = 0; i < h.items.size(); ++i)
        out << "  " << i + 1 << "  " << h.items[i].name << "  "
            << datafile::DescribeUnitType(h.items[i].unitType) << "  [" << h.items[i].unit << "]\n";
    // The editor keeps what made a field beside it.
    const std::string described = fields::DescriptionPath(file);
    // A description is looked for only beside mesh data and grids, and only where IdentityOf knows
    // a file. An unreadable description is noted in the output instead of failing the command.
    if ((h.kind == datafile::Kind::MeshData || h.kind == datafile::Kind::Grid) &&
        fileio::IdentityOf(described).Known()) {
        fields::FieldDescription d;
        std::string error;
        out << "description: " << described << ": "
            << (fields::ReadDescription(described, &d, &error) ? Summary(d) : "not readable: " + error) << "\n";
    }
    std::cout << out.str();
    return FlushStdout() ? kExitOk : kExitError;
}

// Empty for an unknown unit type, so the JSON shows an empty quantity string.
std::string QuantityName(long unitType) {
    const QuantityInfo* q = CUnitUtil::FindQuantity(unitType);
    return q ? q->name : "";
}

std::string JsonError(const datafile::Error& e) {
    return JsonMessage("error", paramfile::Diagnostic{e.file, {e.line, e.column}, e.message});
}

// "FILE:LINE: why" or "FILE why" from reading a description, as a message.
paramfile::Diagnostic DescriptionFault(const std::string& file, const std::string& error) {
    paramfile::Diagnostic d{file, {}, error};
    if (error.rfind(file + ":", 0) == 0) {
        const std::size_t at = file.size() + 1;
        std::size_t end = at;
        while (end < error.size() && std::isdigit(static_cast<unsigned char>(error[end])))
            ++end;
        if (end > at && end - at < 9 && error.compare(end, 2, ": ") == 0) {
            d.pos.line = std::stoi(error.substr(at, end - at));
            d.message = error.substr(end + 2);
        }
    } else if (error.rfind(file + " ", 0) == 0) {
        d.message = error.substr(file.size() + 1);
    }
    return d;
}

int InfoDescriptionJson(const std::string& file) {
    fields::FieldDescription d;
    std::string error;
    if (!fields::ReadDescription(file, &d, &error)) {
        // InfoJson has already opened the object and written the file member. Each path here
        // writes the rest and the closing brace, and a failed read exits 2 whatever the flush
        // reports.
        std::cout << "  \"messages\": " << JsonArray({JsonMessage("error", DescriptionFault(file, error))}, 2)
                  << "\n}\n";
        FlushStdout();
        return kExitError;
    }
    std::vector<std::string> polygons;
    for (const fields::Polygon& p : d.polygons)
        polygons.push_back("{\"value\": " + JsonNumber(p.value) + ", \"corners\": " + std::to_string(p.x.size()) +
                           ", \"holes\": " + std::to_string(p.holeX.size()) + "}");
    const char* const methods[] = {"linear", "nearest", "idw"};
    std::cout << "  \"messages\": [],\n  \"kind\": \"field\",\n"
              << "  \"on\": \"" << (d.location == fields::Location::Nodes ? "nodes" : "elements") << "\",\n"
              << "  \"base\": " << JsonNumber(d.base) << ",\n"
              << "  \"method\": \"" << methods[static_cast<int>(d.method)] << "\",\n"
              << "  \"outside\": \"" << (d.outside == fields::Outside::Nearest ? "nearest" : "idw") << "\",\n"
              << "  \"points\": " << (d.points.empty() ? "null" : JsonString(d.points)) << ",\n"
              << "  \"value_field\": " << (d.valueField.empty() ? "null" : JsonString(d.valueField)) << ",\n"
              << "  \"grid_cell\": " << (d.gridCell > 0 ? JsonNumber(d.gridCell) : "null") << ",\n"
              << "  \"polygons\": " << JsonArray(polygons, 2) << "\n}\n";
    return FlushStdout() ? kExitOk : kExitError;
}

int InfoJson(const std::string& file, bool headerOnly) {
    // The opening brace and the file member are written before the kind is known. Every later
    // branch, failures included, must finish the object with its closing brace.
    std::cout << "{\n  \"file\": " << JsonString(file) << ",\n";
    if (file.size() > 6 && file.compare(file.size() - 6, 6, ".field") == 0)
        return InfoDescriptionJson(file);
    // In JSON mode these errors go into the messages array on standard output, with exit 2, rather
    // than to standard error.
    auto fail = [](const datafile::Error& e) {
        std::cout << "  \"messages\": " << JsonArray({JsonError(e)}, 2) << "\n}\n";
        FlushStdout();
        return kExitError;
    };
    if (datafile::KindFromExtension(file) == datafile::Kind::Points) {
        PointSummary s;
        if (const auto error = SummarizePoints(file, s))
            return fail(*error);
        // extent stays null when there are no points. Otherwise it is one object holding x_min and
        // x_max through z_min and z_max.
        std::string extent = "null";
        if (s.points > 0) {
            extent.clear();
            for (int a = 0; a < 3; ++a)
                extent += std::string(extent.empty() ? "{" : ", ") + "\"" + "xyz"[a] +
                          "_min\": " + JsonNumber(s.lo[a]) + ", \"" + "xyz"[a] +
                          "_max\": " + JsonNumber(s.hi[a]);
            extent += "}";
        }
        std::cout << "  \"messages\": [],\n  \"kind\": \"xyz\",\n  \"points\": " << s.points
                  << ",\n  \"extent\": " << extent << ",\n  \"named\": " << s.named << "\n}\n";
        return FlushStdout() ? kExitOk : kExitError;
    }
    datafile::Header h;
    if (headerOnly) {
        datafile::HeaderResult r = datafile::ReadHeader(file);
        if (r.error)
            return fail(*r.error);
        h = *r.header;
    } else {
        const datafile::ValuesResult r = datafile::ReadValues(file, {}, &h);
        if (r.error)
            return fail(*r.error);
    }
    std::vector<std::string> items;
    for (const datafile::Item& i : h.items)
        items.push_back("{\"name\": " + JsonString(i.name) + ", \"unit_type\": " +
                        std::to_string(i.unitType) + ", \"quantity\": " +
                        JsonString(QuantityName(i.unitType)) + ", \"unit\": " +
                        JsonString(i.unit) + "}");
    std::cout << "  \"messages\": [],\n"
              << "  \"kind\": " << JsonString(h.kindWord) << ",\n"
              << "  \"kind_name\": " << JsonString(datafile::KindName(h.kind)) << ",\n"
              << "  \"title\": " << JsonString(h.title) << ",\n"
              << "  \"time\": {\"start\": " << JsonString(datafile::FormatDateTime(h.time.start))
              << ", \"step\": " << JsonNumber(h.time.step) << ", \"steps\": " << h.time.steps
              << "},\n"
              << "  \"values\": " << JsonString(datafile::DescribeLayout(h)) << ",\n"
              << "  \"items\": " << JsonArray(items, 2) << "\n}\n";
    return FlushStdout() ? kExitOk : kExitError;
}

}  // namespace

void AddDatafileCommands(CLI::App& app, int& status) {
    CLI::App* group = AddCommand(app, "datafile", kDatafileHelp);
    // With require_subcommand(1), "datafile" given alone is a usage error, which Run answers with
    // this group's help.
    group->require_subcommand(1);

    struct InfoOptions {
        std::string file;
        bool headerOnly = false;
        bool json = false;
    };
    // The options live in a shared_ptr copied into the callback, so they outlive this function
    // until parsing runs it.
    auto info = std::make_shared<InfoOptions>();
    CLI::App* cmdInfo = AddCommand(*group, "info", kInfoHelp);
    cmdInfo->add_option("FILE", info->file)->required()->check(NotEmptyFile());
    cmdInfo->add_flag("--header-only", info->headerOnly);
    cmdInfo->add_flag("--json", info->json);
    cmdInfo->callback([info, &status] {
        status = info->json ? InfoJson(info->file, info->headerOnly) : Info(info->file, info->headerOnly);
    });

    auto opts = std::make_shared<NewOptions>();
    CLI::App* cmdNew = AddCommand(*group, "new", kNewHelp);
    cmdNew->add_option("KIND", opts->kind)->required();
    // allow_extra_args(false) makes each --item take one value, so several items need --item
    // repeated, in order.
    cmdNew->add_option("--item", opts->items)->allow_extra_args(false);
    cmdNew->add_option("--start", opts->start);
    cmdNew->add_option("--step", opts->step);
    // --steps, --points, --nodes and --elements are range-checked by the parser, so New can treat
    // 0, and -1 for steps, as "not given".
    cmdNew->add_option("--steps", opts->steps)->check(CLI::Range(1LL, static_cast<long long>(datafile::kMaxSteps)));
    cmdNew->add_option("--points", opts->points)->check(CLI::Range(1LL, static_cast<long long>(datafile::kMaxValuesPerStep)));
    cmdNew->add_option("--grid", opts->grid);
    cmdNew->add_option("--origin", opts->origin);
    cmdNew->add_option("--cell-size", opts->cellSize);
    cmdNew->add_option("--nodes", opts->nodes)->check(CLI::Range(1LL, static_cast<long long>(datafile::kMaxValuesPerStep)));
    cmdNew->add_option("--elements", opts->elements)->check(CLI::Range(1LL, static_cast<long long>(datafile::kMaxValuesPerStep)));
    cmdNew->add_option("--title", opts->title);
    cmdNew->add_option("--from", opts->from);
    cmdNew->add_option("--dates", opts->dates)->check(CLI::IsMember({"day-first", "month-first"}));
    cmdNew->add_option("--mesh", opts->mesh)->check(NotEmptyFile());
    cmdNew->add_option("--on", opts->on);
    cmdNew->add_option("--base", opts->base);
    cmdNew->add_option("--from-polygons", opts->fromPolygons);
    cmdNew->add_option("--from-points", opts->fromPoints);
    cmdNew->add_option("--value-field", opts->valueField);
    cmdNew->add_option("--method", opts->method);
    cmdNew->add_option("--outside", opts->outside);
    cmdNew->add_option("--crs", opts->crs);
    cmdNew->add_option("--projection", opts->projection);
    cmdNew->add_option("--keyword", opts->keyword);
    cmdNew->add_flag("--describe", opts->describe);
    cmdNew->add_option("--from-description", opts->fromDescription)->check(NotEmptyFile());
    // -o is required for every form of new; "-" means standard output, and the field and CSV paths
    // each handle it.
    cmdNew->add_option("-o", opts->output)->required()->check(NotEmptyFile());
    cmdNew->callback([opts, &status] { status = New(*opts); });
}

}  // namespace cli
