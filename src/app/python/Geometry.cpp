// Setup.import_geometry and Setup.export_geometry: GIS layers in and out, as the command
// line's geometry import and export.
#include "Binding.h"

#include "gis/SetupGeometry.h"
#include "host/SetupDocument.h"

#include <pybind11/stl.h>

namespace mudpy {
namespace {

// Parses the target, plans the import against the document, then applies it; the || stops at a
// failed plan, so ApplyImport runs only on a plan that succeeded.
std::string ImportGeometry(Setup& s, const PathLike& file, const std::string& into,
                           const std::optional<std::string>& layer,
                           const std::optional<std::string>& nameField,
                           const std::optional<std::string>& crs) {
    gis::ImportRequest request;
    std::string error;
    // A target that does not parse raises mudsetup.Error with no file attached.
    if (!gis::ParseImportTarget(into, &request.target, &error))
        Raise(error);
    request.file = file.path;
    // Options not given are passed on as empty strings.
    request.layer = layer.value_or("");
    request.nameField = nameField.value_or("");
    request.crs = crs.value_or("");
    gis::ImportPlan plan;
    if (!gis::PlanImport(*s.doc, request, &plan, &error) || !gis::ApplyImport(*s.doc, plan, &error))
        Raise(error, request.file);
    // The returned text is what ImportSummary makes of the plan that was applied.
    return gis::ImportSummary(plan);
}

std::vector<std::string> ExportGeometry(Setup& s, const PathLike& path) {
    std::vector<std::string> written, notes;
    std::string error;
    // A failed export raises mudsetup.FileError naming the path; on success only the list of files
    // written is returned.
    if (!gis::ExportGeometry(*s.doc, path.path, &written, &notes, &error))
        Raise(error, path.path, 0, 0, true);
    return written;
}

}  // namespace

// Adds both methods to the Setup class that the module binds.
void BindGeometry(py::class_<Setup, SetupPtr>& setup) {
    setup.def("import_geometry", &ImportGeometry, py::arg("file"), py::kw_only(),
              py::arg("into"), py::arg("layer") = py::none(), py::arg("name_field") = py::none(),
              py::arg("crs") = py::none(),
              "Takes a GIS layer's features into 'sources', 'outputs/N' or 'dredgers/N', "
              "transformed into the setup's projection, as `mudsetup geometry import` does; "
              "returns what was taken. Raises mudsetup.Error with what was found when the "
              "layer is refused (the setup unchanged). Save to keep it.");
    setup.def("export_geometry", &ExportGeometry, py::arg("path"),
              "Writes the setup's geometry as GIS layers (GeoPackage, or the format of the "
              "file's ending), as `mudsetup geometry export` does; returns the files written.");
}

}  // namespace mudpy
