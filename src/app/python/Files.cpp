// Meshes and data files as numpy arrays, through the readers and the atomic writer that the
// command line uses.
#include "Binding.h"

#include "datafile/DataFile.h"
#include "datafile/SeriesPaste.h"
#include "fileio/GuardedFile.h"
#include "fem/UnitUtil.h"
#include "mesh/MeshReader.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <variant>

namespace mudpy {
namespace {

// Python's Mesh, filled once by MeshObject and exposed read-only by BindFiles; the arrays, strings
// and notes are copies, so nothing in it refers back to the CMesh it came from.
struct Mesh {
    py::array_t<double> nodes;
    py::array_t<std::int32_t> elements;
    std::vector<py::object> boundaries;
    std::string projection;
    std::string topology;
    std::vector<std::string> notes;
    // Kept as the model gives it; the extent property turns non-finite bounds into None and gives
    // None for both z bounds when hasBedLevel is false.
    MeshExtent extent;
    bool hasBedLevel = false;
    // When the mesh has no bed level at all this is the node count, so a 100-node mesh without bed
    // levels reports 100 missing.
    size_t missingBedLevels = 0;
};

// One open boundary as Python's MeshBoundary; nodes is a one-dimensional int32 array copied from
// the boundary's node list.
struct MeshBoundaryData {
    std::string name;
    int code = 0;
    py::array_t<std::int32_t> nodes;
};

// A non-finite bound, nan or either infinity, reads as None in Python rather than as a float.
py::object NoneIfNotFinite(double v) {
    return std::isfinite(v) ? py::object(py::float_(v)) : py::object(py::none());
}

}  // namespace

// Copies each part of the CMesh into a new Mesh, then casts it. py::cast of Mesh and
// MeshBoundaryData needs their classes registered, so this may only run after BindFiles.
py::object MeshObject(const CMesh& cm) {
    Mesh mesh;
    const auto n = static_cast<py::ssize_t>(cm.NodeCount());
    // n rows of x, y and bed level.
    mesh.nodes = py::array_t<double>({n, py::ssize_t(3)});
    // Unchecked access skips the bounds checks; the loop keeps i below n and the column below 3.
    auto nodes = mesh.nodes.mutable_unchecked<2>();
    for (py::ssize_t i = 0; i < n; ++i) {
        const auto k = static_cast<size_t>(i);
        nodes(i, 0) = cm.x[k];
        nodes(i, 1) = cm.y[k];
        // A node without a bed level has none, rather than the 0 the model keeps.
        nodes(i, 2) = cm.BedLevelMissing(k) ? std::numeric_limits<double>::quiet_NaN() : cm.z[k];
    }
    // Each element keeps all four of its slots as the model stores them, including whatever marks
    // an unused fourth corner.
    const auto e = static_cast<py::ssize_t>(cm.ElementCount());
    mesh.elements = py::array_t<std::int32_t>({e, py::ssize_t(4)});
    auto elements = mesh.elements.mutable_unchecked<2>();
    for (py::ssize_t i = 0; i < e; ++i)
        for (py::ssize_t c = 0; c < 4; ++c)
            elements(i, c) = cm.elements[static_cast<size_t>(i)][static_cast<size_t>(c)];
    for (const ::MeshBoundary& b : cm.boundaries) {
        // The array is made at the boundary's node count first, so the copy below writes exactly
        // that many indices.
        MeshBoundaryData d{b.name, b.code, py::array_t<std::int32_t>(static_cast<py::ssize_t>(b.nodes.size()))};
        std::copy(b.nodes.begin(), b.nodes.end(), d.nodes.mutable_data());
        // Each boundary becomes its own Python object, in the order the CMesh lists them.
        mesh.boundaries.push_back(py::cast(std::move(d)));
    }
    mesh.projection = cm.projection;
    mesh.topology = cm.topology;
    mesh.notes = cm.notes;
    mesh.extent = cm.Extent();
    mesh.hasBedLevel = cm.HasBedLevel();
    // Asking MissingBedLevelCount only makes sense when bed levels exist; otherwise every node
    // counts as missing.
    mesh.missingBedLevels = cm.HasBedLevel() ? cm.MissingBedLevelCount() : cm.NodeCount();
    return py::cast(std::move(mesh));
}

namespace {

// Raise never returns, so *r.mesh is reached only when the reader gave a mesh; a name that cannot
// be read as a regular file raises FileError, any other failure Error.
py::object ReadMesh(const PathLike& path) {
    const std::string& file = path.path;
    const MeshReadResult r = ReadMeshFile(file);
    if (!r.mesh)
        Raise(r.error, file);
    return MeshObject(*r.mesh);
}

// Imports mudsetup._notebook on each call and forwards to the named function. A None second
// argument is left out, so plot(ax=None) calls plot_mesh(self) alone and the Python function's own
// default applies.
py::object Notebook(const char* function, const py::object& a, const py::object& b = py::none()) {
    py::object f = py::module_::import("mudsetup._notebook").attr(function);
    return b.is_none() ? f(a) : f(a, b);
}

// With a line above 0, Raise makes this a mudsetup.SyntaxError pointing at that place; otherwise
// Error or FileError.
[[noreturn]] void RaiseDataError(const datafile::Error& e) {
    Raise(e.ToString(), e.file, e.line, e.column);
}

// A data file's header with all its values, shaped steps x items x values per step.
struct DataFile {
    datafile::Header header;
    py::array_t<double> values;
};

// Asks for every value at once; ReadValues fills the header through the pointer as well as
// returning the values.
DataFile ReadDataFile(const PathLike& path) {
    const std::string& file = path.path;
    DataFile d;
    datafile::ValuesRequest all;
    all.all = true;
    datafile::ValuesResult r = datafile::ReadValues(file, all, &d.header);
    if (r.error)
        RaiseDataError(*r.error);
    const datafile::Header& h = d.header;
    // The per-step count is clamped to at least 1, so the array always has a third axis: 10 steps
    // of 2 items with 0 values per step give shape (10, 2, 1).
    d.values = py::array_t<double>({static_cast<py::ssize_t>(h.time.steps),
                                    static_cast<py::ssize_t>(h.items.size()),
                                    static_cast<py::ssize_t>(std::max<std::int64_t>(h.ValuesPerStep(), 1))});
    // The copy fills the array in row-major order and relies on the reader giving steps x items x
    // per-step values; no size is checked here.
    std::copy(r.values.begin(), r.values.end(), d.values.mutable_data());
    return d;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    // Lengths are compared first, so std::equal never reads past b; each char goes through
    // unsigned char because tolower of a negative char other than EOF is undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// An item from its name, its unit type (a code, or a quantity's name as the command line
// takes it) and its unit (the quantity's first unit when not given).
datafile::Item MakeItem(const std::string& name, const py::handle& unitType,
                        const std::optional<std::string>& unit) {
    const QuantityInfo* q = nullptr;
    std::string given;
    // A name is matched against every quantity, ignoring case, with no break, so when two names
    // match alike the last one wins.
    if (py::isinstance<py::str>(unitType)) {
        given = unitType.cast<std::string>();
        for (const QuantityInfo& info : CUnitUtil::Quantities())
            if (EqualsNoCase(info.name, given))
                q = &info;
    } else {
        // Anything that is not a str is read as a quantity code and looked up directly.
        const long code = unitType.cast<long>();
        given = std::to_string(code);
        q = CUnitUtil::FindQuantity(code);
    }
    if (!q)
        throw py::value_error("unknown unit type \"" + given + "\"");
    // The default unit is the quantity's first listed unit, so ("Wave height", "Wave height")
    // takes that unit.
    return datafile::Item{name, q->code, unit ? *unit : std::string(q->units.front().name)};
}

// Turns one entry of items into an Item: an Item passes through; otherwise the object is converted
// to a tuple of two or three entries, name, unit type and optional unit.
datafile::Item ItemArg(const py::handle& h) {
    if (py::isinstance<datafile::Item>(h))
        return h.cast<datafile::Item>();
    const py::tuple t = py::tuple(py::reinterpret_borrow<py::object>(h));
    // A one- or four-entry tuple is refused before any entry is read.
    if (t.size() < 2 || t.size() > 3)
        throw py::value_error("an item is an Item or (name, unit type[, unit])");
    return MakeItem(t[0].cast<std::string>(), t[1],
                    t.size() == 3 ? std::optional<std::string>(t[2].cast<std::string>()) : std::nullopt);
}

// "yyyy-MM-dd HH:mm:ss", or a datetime (taken as UTC when it has no time zone).
std::int64_t StartArg(const py::handle& start) {
    std::string text;
    // A str is passed to ParseDateTime as it stands.
    if (py::isinstance<py::str>(start)) {
        text = start.cast<std::string>();
    } else if (py::hasattr(start, "strftime")) {
        py::object t = py::reinterpret_borrow<py::object>(start);
        // Aware datetimes are moved to UTC before formatting, so 12:00 at +02:00 is written as
        // 10:00:00; naive ones are formatted as they are, which makes them UTC.
        if (py::hasattr(t, "tzinfo") && !t.attr("tzinfo").is_none())
            t = t.attr("astimezone")(py::module_::import("datetime").attr("timezone").attr("utc"));
        text = t.attr("strftime")("%Y-%m-%d %H:%M:%S").cast<std::string>();
    } else {
        throw py::type_error("start is a str \"yyyy-MM-dd HH:mm:ss\" or a datetime");
    }
    // The text becomes a count of seconds; text that does not parse, whatever its source, raises
    // ValueError.
    const std::optional<std::int64_t> seconds = datafile::ParseDateTime(text);
    if (!seconds)
        throw py::value_error("start " + text + ": expected a date and time, yyyy-MM-dd HH:mm:ss");
    return *seconds;
}

// Builds a header from the arguments, works out the number of steps from the values, checks the
// header and only then writes, so any ValueError here comes before anything is written.
void WriteDataFile(const PathLike& path, const std::vector<py::object>& items,
                   const py::object& start, double step,
                   const py::array_t<double, py::array::c_style | py::array::forcecast>& values,
                   const std::optional<std::string>& kind, const std::string& title,
                   std::int64_t points, const std::optional<std::pair<std::int64_t, std::int64_t>>& grid,
                   const std::pair<double, double>& origin, const std::pair<double, double>& cellSize,
                   std::int64_t nodes, std::int64_t elements) {
    const std::string& file = path.path;
    datafile::Header h;
    // The extension's kind is used as the kind when none is given, and as a check when one is.
    const std::optional<datafile::Kind> byName = datafile::KindFromExtension(file);
    if (kind) {
        const std::optional<datafile::Kind> k = datafile::KindFromWord(*kind);
        if (!k)
            throw py::value_error("unknown kind \"" + *kind + "\" (qrd0, qrd1, qrd2, qrdu, kx0, kx2)");
        // A given kind must agree with a known extension: kind="qrd2" for a name ending in the
        // qrd0 extension is refused.
        if (byName && *byName != *k)
            throw py::value_error(file + ": the name ends in the extension of a " +
                                  datafile::KindName(*byName) + ", not of a " + datafile::KindName(*k));
        h.kind = *k;
        // The word is kept as the caller wrote it.
        h.kindWord = *kind;
    } else {
        // With neither a kind nor a known extension the kind cannot be chosen.
        if (!byName)
            throw py::value_error(file + ": the name has no data file's extension; give kind=");
        h.kind = *byName;
        h.kindWord = datafile::KindWord(*byName);
    }
    h.title = title;
    for (const py::object& item : items)
        h.items.push_back(ItemArg(item));
    h.points = points;
    if (grid) {
        h.columns = grid->first;
        h.rows = grid->second;
    }
    h.x0 = origin.first;
    h.y0 = origin.second;
    h.dx = cellSize.first;
    h.dy = cellSize.second;
    // Both nonzero is refused; with neither given the values lie on the nodes and the count is 0.
    if (nodes && elements)
        throw py::value_error("nodes and elements: the values lie either on the nodes or on the elements");
    h.location = elements ? datafile::MeshLocation::Elements : datafile::MeshLocation::Nodes;
    h.count = elements ? elements : nodes;
    // The start is parsed only after the header is built, so a bad kind or item is reported before
    // a bad start.
    h.time.start = StartArg(start);
    h.time.step = step;

    // The steps are what the values fill: step by step, item by item, point by point.
    const std::int64_t perStep = std::max<std::int64_t>(h.ValuesPerStep(), 1);
    // perRow is one step's values over all items. With 2 items and 1 value per step, 10 values
    // make 5 steps and 11 are refused; no items gives 0 and is refused too.
    const auto perRow = static_cast<py::ssize_t>(perStep * static_cast<std::int64_t>(h.items.size()));
    // values is contiguous and already double (c_style and forcecast), so size() counts all
    // elements whatever the shape and data() can be read straight through.
    const py::ssize_t total = values.size();
    if (perRow == 0 || total == 0 || total % perRow != 0)
        throw py::value_error(std::to_string(total) + " values do not fill whole time steps of " +
                              std::to_string(perRow) + " values");
    h.time.steps = total / perRow;
    // CheckHeader returns an empty string when the header is acceptable and the reason otherwise.
    if (const std::string problem = datafile::CheckHeader(h); !problem.empty())
        throw py::value_error(problem);
    const std::vector<double> flat(values.data(), values.data() + total);
    std::string error;
    if (!datafile::WriteDataFile(file, h, flat, &error))
        Raise(error, file, 0, 0, true);
}

// As `mudsetup datafile new qrd0 --from CSV`: rows read by the rules of the table's paste.
std::vector<std::string> WriteSeriesFromCsv(const PathLike& path, const PathLike& csv,
                                            const std::vector<py::object>& items,
                                            const std::optional<double>& step, const py::object& start,
                                            const std::optional<std::string>& dates, const std::string& title) {
    // Unlike WriteDataFile, a name with no known extension is accepted; only a known extension of
    // another kind is refused.
    const std::string& file = path.path;
    if (const std::optional<datafile::Kind> k = datafile::KindFromExtension(file);
        k && *k != datafile::Kind::TimeSeries)
        throw py::value_error(file + ": the name ends in the extension of a " + datafile::KindName(*k) +
                              ", not of a time series");
    // Each item is one CSV column after the date, in the same order.
    std::vector<datafile::Item> columns;
    for (const py::object& item : items)
        columns.push_back(ItemArg(item));
    datafile::RowsToSeriesOptions options;
    if (step) {
        // !(step > 0) also refuses nan, for which every comparison is false; isfinite refuses
        // infinity.
        if (!(*step > 0) || !std::isfinite(*step))
            throw py::value_error("step: expected a number of seconds above 0");
        options.step = *step;
    }
    // Without start the option stays unset and the first row's time is used.
    if (!start.is_none())
        options.start = StartArg(start);
    if (dates) {
        if (*dates != "day-first" && *dates != "month-first")
            throw py::value_error("dates is \"day-first\" or \"month-first\", not \"" + *dates + "\"");
        // An order is only set when asked for; otherwise the reader's own handling of dates
        // applies.
        options.order = *dates == "day-first" ? datafile::DateOrder::kDayFirst : datafile::DateOrder::kMonthFirst;
    }
    std::string text;
    // ReadWholeFile returns a failure only when the CSV cannot be read; that is raised as a
    // FileError naming the CSV, not the target.
    if (const auto failure = fileio::ReadWholeFile(csv.path, fileio::kCsvFiles, text))
        Raise(csv.path + ": " + failure->Text(), csv.path, 0, 0, true);
    datafile::RowsToSeries made = datafile::MakeSeriesFromRows(text, csv.path, columns, options);
    // Faults in the CSV's rows become ValueError, not mudsetup.SyntaxError.
    if (made.error)
        throw py::value_error(*made.error);
    // The title is set before CheckHeader, so it is checked along with the rest.
    made.header.title = title;
    if (const std::string problem = datafile::CheckHeader(made.header); !problem.empty())
        throw py::value_error(problem);
    std::string error;
    if (!datafile::WriteDataFile(file, made.header, made.values, &error))
        Raise(error, file, 0, 0, true);
    // The notes say what was read in a chosen order or interpolated; they are returned even when
    // empty.
    return made.notes;
}

}  // namespace

// The classes are registered before the functions that return them, and must be before MeshObject
// can cast a Mesh.
void BindFiles(py::module_& m) {
    py::class_<MeshBoundaryData>(m, "MeshBoundary", "An open boundary of a mesh.")
        .def_readonly("name", &MeshBoundaryData::name, "the boundary's name as the mesh file gives it")
        .def_readonly("code", &MeshBoundaryData::code, "the boundary's code in the mesh")
        .def_readonly("nodes", &MeshBoundaryData::nodes, "the node indices from 0, along the boundary")
        .def("__repr__", [](const MeshBoundaryData& b) {
            // repr of a str gives the name quoted and escaped as Python writes it.
            return "<mudsetup.MeshBoundary " + py::repr(py::str(b.name)).cast<std::string>() +
                   " code " + std::to_string(b.code) + ", " + std::to_string(b.nodes.size()) + " nodes>";
        });
    py::class_<Mesh>(m, "Mesh", "A flexible mesh as `mudsetup mesh info` reads it.")
        .def_readonly("nodes", &Mesh::nodes, "the nodes, n x 3 (x, y and bed level; nan where the file has none)")
        .def_readonly("elements", &Mesh::elements,
                      "the elements, m x 4 node indices from 0 (the fourth -1 for a triangle)")
        .def_readonly("boundaries", &Mesh::boundaries, "the open boundaries (MeshBoundary), in the file's order")
        .def_readonly("projection", &Mesh::projection, "as the file states it; \"\" for none")
        .def_readonly("topology", &Mesh::topology, "the UGRID mesh's name; \"\" for .2dm")
        .def_readonly("notes", &Mesh::notes, "what reading passed over, converted or did not find")
        .def_readonly("missing_bed_levels", &Mesh::missingBedLevels, "how many nodes have no bed level")
        .def_property_readonly("extent", [](const Mesh& mesh) {
            // Only the bounds are converted; the stored extent is left as it is.
            const MeshExtent& e = mesh.extent;
            py::dict d;
            d["x_min"] = NoneIfNotFinite(e.xMin);
            d["x_max"] = NoneIfNotFinite(e.xMax);
            d["y_min"] = NoneIfNotFinite(e.yMin);
            d["y_max"] = NoneIfNotFinite(e.yMax);
            // Without bed levels the z bounds are None even if the extent holds finite numbers.
            d["z_min"] = mesh.hasBedLevel ? NoneIfNotFinite(e.zMin) : py::object(py::none());
            d["z_max"] = mesh.hasBedLevel ? NoneIfNotFinite(e.zMax) : py::object(py::none());
            return d;
        }, "as `mesh info --json` gives it")
        .def("plot", [](const py::object& self, const py::object& ax) {
            // self is taken as a Python object so that the notebook function receives the bound
            // Mesh itself.
            return Notebook("plot_mesh", self, ax);
        }, py::arg("ax") = py::none(),
           "Draws the mesh's outline and open boundaries with matplotlib (python3-matplotlib) on "
           "ax, or on a new figure's axis; returns the axis.")
        .def("_repr_html_", [](const py::object& self) { return Notebook("mesh_html", self); },
             "The mesh's counts and a picture of it, for notebooks.")
        .def("__repr__", [](const Mesh& mesh) {
            // The counts are read from the arrays' first dimension.
            return "<mudsetup.Mesh " + std::to_string(mesh.nodes.shape(0)) + " nodes, " +
                   std::to_string(mesh.elements.shape(0)) + " elements>";
        });
    // The module function read_mesh returns a Mesh built by MeshObject.
    m.def("read_mesh", &ReadMesh, py::arg("path"),
          "Reads a mesh (.2dm, or UGRID netCDF .nc); raises mudsetup.Error with the reader's "
          "message when it cannot.");

    py::class_<datafile::Item>(m, "Item", "An item of a data file: its name, unit type and unit.")
        .def(py::init([](const std::string& name, const std::variant<long, std::string>& unitType,
                         const std::optional<std::string>& unit) {
                 // pybind11 tries long before str; the value is cast back to a Python int or str
                 // so that MakeItem takes the same path as a tuple's unit type.
                 return MakeItem(name, std::visit([](const auto& v) { return py::cast(v); }, unitType), unit);
             }), py::arg("name"), py::arg("unit_type"), py::arg("unit") = py::none(),
             "unit_type is a code or a quantity's name (\"Wave height\"); unit defaults to the "
             "quantity's first.")
        .def_readonly("name", &datafile::Item::name, "the item's name")
        .def_readonly("unit_type", &datafile::Item::unitType, "the quantity's code")
        .def_readonly("unit", &datafile::Item::unit, "the unit the values are written in")
        .def_property_readonly("quantity", [](const datafile::Item& i) {
            const QuantityInfo* q = CUnitUtil::FindQuantity(i.unitType);
            // An unknown code gives "" rather than raising.
            return q ? std::string(q->name) : std::string();
        }, "the quantity's name")
        .def("__repr__", [](const datafile::Item& i) {
            return "<mudsetup.Item " + py::repr(py::str(i.name)).cast<std::string>() + " " +
                   std::to_string(i.unitType) + " [" + i.unit + "]>";
        });

    // Every property reads the header kept from reading; values is the array ReadDataFile made.
    py::class_<DataFile>(m, "DataFile", "A data file as `mudsetup datafile info` reads it, with its values.")
        .def_property_readonly("kind", [](const DataFile& d) { return d.header.kindWord; }, "the kind's word, as \"qrd0\"")
        .def_property_readonly("kind_name", [](const DataFile& d) { return datafile::KindName(d.header.kind); }, "the kind in words")
        .def_property_readonly("title", [](const DataFile& d) { return d.header.title; }, "the title the file gives")
        .def_property_readonly("start", [](const DataFile& d) { return datafile::FormatDateTime(d.header.time.start); },
                               "\"yyyy-MM-dd HH:mm:ss\"")
        .def_property_readonly("step", [](const DataFile& d) { return d.header.time.step; }, "seconds")
        .def_property_readonly("steps", [](const DataFile& d) { return d.header.time.steps; }, "the number of time steps")
        .def_property_readonly("items", [](const DataFile& d) { return d.header.items; }, "the items (Item), in the file's order")
        .def_property_readonly("layout", [](const DataFile& d) { return datafile::DescribeLayout(d.header); },
                               "where a step's values lie, as `datafile info` says it")
        .def_property_readonly("points", [](const DataFile& d) { return d.header.points; }, "the points of a line series (qrd1)")
        .def_property_readonly("grid", [](const DataFile& d) { return std::pair(d.header.columns, d.header.rows); }, "(columns, rows) of a grid (qrd2)")
        .def_property_readonly("origin", [](const DataFile& d) { return std::pair(d.header.x0, d.header.y0); }, "(x, y) of a grid's origin (qrd2)")
        .def_property_readonly("cell_size", [](const DataFile& d) { return std::pair(d.header.dx, d.header.dy); }, "(dx, dy) of a grid's cells (qrd2)")
        .def_property_readonly("location", [](const DataFile& d) {
            // Any location other than Nodes reads as "elements".
            return d.header.location == datafile::MeshLocation::Nodes ? "nodes" : "elements";
        }, "\"nodes\" or \"elements\" for mesh data (qrdu)")
        .def_property_readonly("count", [](const DataFile& d) { return d.header.count; }, "the nodes or elements of mesh data (qrdu)")
        .def_readonly("values", &DataFile::values,
                      "steps x items x values per step (1 for a time series)")
        .def("plot", [](const py::object& self, const py::object& ax) {
            return Notebook("plot_datafile", self, ax);
        }, py::arg("ax") = py::none(),
           "Plots the items against time with matplotlib (python3-matplotlib) on ax, or on a "
           "new figure's axis; returns the axis.")
        .def("_repr_html_", [](const py::object& self) { return Notebook("datafile_html", self); },
             "The header as a table and a time series as a plot, for notebooks.")
        .def("__repr__", [](const DataFile& d) {
            // The time axis is described by datafile::DescribeTimeAxis, as the header holds it.
            return "<mudsetup.DataFile " + std::string(datafile::KindName(d.header.kind)) + ", " +
                   datafile::DescribeTimeAxis(d.header.time) + ">";
        });
    m.def("read_datafile", &ReadDataFile, py::arg("path"),
          "Reads a data file (.qrd0, .qrd1, .qrd2, .qrdu, .kx0, .kx2), header and values; raises "
          "mudsetup.SyntaxError with the place of a fault, mudsetup.Error when it cannot be read.");
    m.def("write_datafile", &WriteDataFile, py::arg("path"), py::kw_only(), py::arg("items"),
          py::arg("start"), py::arg("step"), py::arg("values"), py::arg("kind") = py::none(),
          py::arg("title") = "", py::arg("points") = 0, py::arg("grid") = py::none(),
          py::arg("origin") = std::pair(0.0, 0.0), py::arg("cell_size") = std::pair(1.0, 1.0),
          py::arg("nodes") = 0, py::arg("elements") = 0,
          "Writes a data file atomically. items: Item objects or (name, unit type[, unit]); "
          "values: step by step, item by item, point by point (any shape; the number of steps "
          "is what they fill). The kind is the name's extension unless given; points (qrd1), "
          "grid=(columns, rows) with origin and cell_size (qrd2), nodes or elements (qrdu) "
          "give where a step's values lie.");
    // step, start and dates stay None when not given, which leaves the matching options unset.
    m.def("write_series_from_csv", &WriteSeriesFromCsv, py::arg("path"), py::arg("csv"), py::kw_only(),
          py::arg("items"), py::arg("step") = py::none(), py::arg("start") = py::none(),
          py::arg("dates") = py::none(), py::arg("title") = "",
          "Writes a time series atomically from a CSV file as `mudsetup datafile new qrd0 --from "
          "CSV` does: rows of a date and a value per item, tab, semicolon or comma separated, a "
          "decimal comma where the separator is not one, ISO, day-first or month-first dates "
          "(dates=\"day-first\" or \"month-first\" where they read both ways). With step "
          "(seconds) the values at the steps from the first time are interpolated linearly; "
          "without it the rows must keep their own. start, when given, must be the first time. "
          "Raises ValueError with the row and column of a bad cell; returns the notes (dates "
          "read in a chosen order, values interpolated).");
}

}  // namespace mudpy
