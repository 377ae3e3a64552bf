// Fields on the mesh from polygons and scattered points, as `datafile new qrdu --mesh`
// makes them: the values as a numpy array, and the file written when asked for.
#include "Binding.h"

#include "datafile/DataFile.h"
#include "fem/UnitUtil.h"
#include "fields/FieldDescription.h"
#include "fields/FieldMaker.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>
#include <filesystem>
#include <optional>

namespace mudpy {
namespace {

// What make_field returns. values is a numpy array holding a copy of the made values.
struct Field {
    py::array_t<double> values;
    std::string on;
    std::string title;
    std::vector<std::string> notes;
};

// Checks and collects the options into FieldOptions and applies a description if one is given. It
// then makes the field with the GIL released, writes the file and its description when asked, and
// copies the values into numpy.
Field MakeField(const PathLike& mesh, const std::string& on, double base,
                const std::optional<PathLike>& polygons, const std::optional<PathLike>& points,
                const std::string& valueField, const std::string& method,
                const std::string& outside, const std::string& crs, const std::string& projection,
                const std::string& keyword, const std::optional<PathLike>& output,
                const std::string& item, bool describe, const std::optional<PathLike>& description) {
    fields::FieldOptions o;
    o.mesh = mesh.path;
    // Each parser returns false on a word it does not know. The ValueError names the words it
    // accepts.
    if (!fields::ParseLocation(on, &o.location))
        throw py::value_error("on=" + on + ": expected 'nodes' or 'elements'");
    if (!fields::ParseMethod(method, &o.method))
        throw py::value_error("method=" + method + ": expected 'linear', 'nearest' or 'idw'");
    if (!fields::ParseOutside(outside, &o.outside))
        throw py::value_error("outside=" + outside + ": expected 'nearest' or 'idw'");
    o.base = base;
    o.polygons = polygons ? polygons->path : "";
    o.points = points ? points->path : "";
    o.valueField = valueField;
    fields::FieldDescription described;
    // A description supplies its own points and polygons, so giving those as well is refused. Its
    // file names are resolved against the description's folder, made absolute first.
    if (description) {
        if (polygons || points)
            throw py::value_error("description gives the points and polygons: polygons= and "
                                  "points= do not go with it");
        std::string error;
        if (!fields::ReadDescription(description->path, &described, &error))
            Raise(error, description->path, 0, 0, true);
        fields::ApplyDescription(
            described, std::filesystem::absolute(description->path).parent_path().string(), &o);
    }
    // Checked before the field is made, so a wrong call costs no computation.
    if (describe && !output)
        throw py::value_error("describe=True writes beside the file: give output=");
    o.crs = crs;
    o.projection = projection;
    // The unit type stays 999 unless the keyword's declaration gives a nonzero one. It later
    // chooses the unit of the file's item.
    long unitType = 999;
    if (!keyword.empty()) {
        std::string error;
        if (!fields::DeclaredCheck(keyword, &o.check, &unitType, &error))
            throw py::value_error(error);
        if (unitType == 0)
            unitType = 999;
    }
    fields::FieldResult result;
    std::string error;
    {
        // Other Python threads may run while the field is made. This block uses only C++ values.
        py::gil_scoped_release release;
        // PaintDescribed runs only after MakeField succeeds. A failure with no message gets a
        // generic one, and a success clears any text left in error.
        if (!fields::MakeField(o, &result, &error) ||
            !fields::PaintDescribed(described, o, description ? description->path : "", &result, &error))
            error = error.empty() ? "the field could not be made" : error;
        else
            error.clear();
    }
    if (!error.empty())
        Raise(error);
    if (output) {
        const QuantityInfo* q = CUnitUtil::FindQuantity(unitType);
        // The item takes the first unit of its quantity, or an empty unit name when FindQuantity
        // knows no such type.
        const datafile::Item it{item, unitType, q ? q->units.front().name : ""};
        const datafile::Header h = fields::FieldHeader(result, o.location, it, 0);
        if (!datafile::WriteDataFile(output->path, h, result.values, &error))
            Raise(error, output->path, 0, 0, true);
        const std::string folder = std::filesystem::absolute(output->path).parent_path().string();
        // The description is written only after the data file has been written, next to it as
        // OUTPUT.field.
        if (describe && !fields::WriteDescription(fields::DescriptionPath(output->path),
                                                  fields::Describe(o, result, folder), &error))
            Raise(error, fields::DescriptionPath(output->path), 0, 0, true);
    }
    Field f;
    // One element per value, in the order MakeField gave them.
    f.values = py::array_t<double>(static_cast<py::ssize_t>(result.values.size()));
    std::copy(result.values.begin(), result.values.end(), f.values.mutable_data());
    // Read from o.location after ApplyDescription, so a description's location can override the
    // on= that was passed.
    f.on = o.location == fields::Location::Nodes ? "nodes" : "elements";
    f.title = result.title;
    f.notes = result.notes;
    return f;
}

} // namespace

void BindFields(py::module_& m) {
    py::class_<Field>(m, "Field", "A field on a mesh's nodes or elements, as make_field made it.")
        .def_readonly("values", &Field::values,
                      "One value per node or element, in the mesh's numbering.")
        .def_readonly("on", &Field::on, "'nodes' or 'elements'.")
        .def_readonly("title", &Field::title,
                      "What made the field (base, sources, method), as the file's title says it.")
        .def_readonly("notes", &Field::notes, "What the making noticed, one sentence each.")
        .def("__repr__", [](const Field& f) {
            // For example "<mudsetup.Field 1200 elements: TITLE>": the number of values, where
            // they lie and what made them.
            return "<mudsetup.Field " + std::to_string(f.values.size()) + " " + f.on + ": " +
                   f.title + ">";
        });
    m.def("make_field", &MakeField, py::arg("mesh"), py::kw_only(), py::arg("on") = "elements",
          py::arg("base") = 0.0, py::arg("polygons") = py::none(), py::arg("points") = py::none(),
          py::arg("value_field") = "", py::arg("method") = "linear", py::arg("outside") = "nearest",
          py::arg("crs") = "", py::arg("projection") = "", py::arg("keyword") = "",
          py::arg("output") = py::none(), py::arg("item") = "field", py::arg("describe") = false,
          py::arg("description") = py::none(),
          "A field on the mesh's nodes or elements (an element takes the value at its centre): "
          "the base value, then the points (.xyz, .csv or .txt of x, y, value, or a GIS point "
          "layer 'FILE:LAYER') interpolated, then the polygons of a GIS layer painted, later "
          "over earlier. method: 'linear' on a triangulation inside the points' hull with "
          "outside ('nearest' or 'idw') beyond it, or 'nearest' or 'idw' everywhere. "
          "value_field: the layers' attribute of values; crs: their CRS where they state "
          "none; projection: the mesh's where its file states none. keyword: a keyword path "
          "(or a section whose constant_value is meant) whose declaration every value must "
          "meet and whose unit type the file's item takes. output: the .qrdu file to write "
          "atomically, one time step, item named item. describe: also write what made the field "
          "beside output (OUTPUT.field), as the editor does; description: a FIELD.qrdu.field to "
          "make the field from (its base, points and polygons; on, base and method are then "
          "taken from it). Raises mudsetup.Error as the command "
          "line reports.");
}

} // namespace mudpy
