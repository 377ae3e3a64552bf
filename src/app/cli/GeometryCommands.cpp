// geometry import, geometry export: GIS layers into a setup's lists and its geometry out.
#include "Commands.h"
#include "SetupFiles.h"

#include "gis/SetupGeometry.h"
#include "host/SetupDocument.h"

#include <iostream>
#include <memory>

namespace cli {
namespace {

const char* const kGeometryHelp =
    "usage: mudsetup geometry import SETUP FILE[:LAYER] --into sources|outputs/N|dredgers/N\n"
    "                                [--name-field F] [--crs EPSG:N] [-o FILE] [--force]\n"
    "       mudsetup geometry export SETUP -o FILE\n"
    "GIS layers in and out through GDAL (GeoPackage, Shapefile, GeoJSON, KML, FlatGeobuf,\n"
    "CSV with x/y or WKT columns). See docs/gis.md.\n";

const char* const kImportHelp =
    "usage: mudsetup geometry import SETUP FILE[:LAYER] --into sources|outputs/N|dredgers/N\n"
    "                                [--name-field F] [--crs EPSG:N] [-o FILE] [--force]\n"
    "Takes the features of a GIS layer (GeoPackage, Shapefile, GeoJSON, KML, FlatGeobuf, or\n"
    "CSV with x/y or WKT columns) into the setup, transformed from the layer's CRS into the\n"
    "setup's projection (an output's or dredger's own coordinate type where it has one):\n"
    "  sources       points appended as hydrodynamic sources, named from the name field\n"
    "  outputs/N     the output's points (replaced), its line (one line of two vertices)\n"
    "                or its area (one polygon without holes), as the output uses\n"
    "  dredgers/N    one line, a vertex for each time step of the dredger's data file: a\n"
    "                copy of that file with the line as x and y (rate and spill kept) is\n"
    "                written beside it as NAME-LAYER.qrd0, and the dredger names it\n"
    "LAYER names the layer of a file that holds several. --name-field takes the names from\n"
    "that field (default: a field called \"name\", in any case). --crs states the layer's CRS\n"
    "(EPSG:N or a projection name such as UTM-32); a layer without one is refused without it.\n"
    "Multi-part features, 3D features (z other than 0), polygons with holes and features of\n"
    "another geometry type are refused, naming the feature and what it is.\n"
    "The setup is saved in place, or to -o FILE (-o - prints it).\n"
    "Exit status: 0 imported, 1 saving would drop content reading reported (--force saves\n"
    "anyway), 2 the setup or the layer cannot be read or is refused; nothing is written.\n";

const char* const kExportHelp =
    "usage: mudsetup geometry export SETUP -o FILE\n"
    "Writes the setup's geometry as GIS layers in its projection, the CRS stated:\n"
    "mesh_outline (polygons, islands as holes), open_boundaries (lines: name, code),\n"
    "sources (points: name, include, ssc_fN and file_fN per fraction), output_points,\n"
    "output_lines, output_areas (name, kind, file, include; points also their point name)\n"
    "and dredger_tracks (lines: name, file). The format follows FILE's ending: .gpkg\n"
    "(GeoPackage) or any GDAL vector format (.shp, .geojson, .fgb, .kml...); a format of one\n"
    "layer a file writes STEM_LAYER.EXT for each layer. Each file is written beside its\n"
    "target and renamed into place. The files written are printed; what was left out\n"
    "(no mesh, a track that cannot be read) is noted on standard error.\n"
    "Exit status: 0 written, 2 the setup cannot be read or a file cannot be written.\n";

// One Options serves both subcommands. This works because exactly one of them runs per call.
struct Options {
    std::string setup, layerArg, into, nameField, crs, output;
    bool force = false;
};

// The target is parsed before the setup is read, so a bad --into fails without opening anything.
// The checks for dropped content, planning and applying all happen before WriteOut, so any failure
// on the way leaves every file untouched.
int Import(const Options& o) {
    gis::ImportRequest request;
    std::string error;
    if (!gis::ParseImportTarget(o.into, &request.target, &error))
        return Fail(error);
    gis::SplitFileAndLayer(o.layerArg, &request.file, &request.layer);
    request.nameField = o.nameField;
    request.crs = o.crs;
    std::unique_ptr<CSetupDocument> doc = OpenOrReport(o.setup);
    if (!doc)
        return kExitError;
    // Without -o the setup is saved over its own file.
    const std::string target = o.output.empty() ? o.setup : o.output;
    // True when saving would lose content that reading reported and --force is not given. That
    // case ends with exit 1, before any geometry is taken in.
    if (RefuseToDrop(*doc, target, o.force))
        return kExitInvalid;
    gis::ImportPlan plan;
    if (!gis::PlanImport(*doc, request, &plan, &error))
        return Fail(error);
    if (!gis::ApplyImport(*doc, plan, &error))
        return Fail(error);
    if (!WriteOut(*doc, target, o.force))
        return kExitError;
    // The summary goes to standard error only after a successful write, which keeps standard
    // output free for the setup when "-o -" prints it.
    std::cerr << gis::ImportSummary(plan) << "\n";
    return kExitOk;
}

// Notes are printed even when the export fails, ahead of the error, so what was left out is still
// reported.
int Export(const Options& o) {
    std::unique_ptr<CSetupDocument> doc = OpenOrReport(o.setup);
    if (!doc)
        return kExitError;
    std::vector<std::string> written, notes;
    std::string error;
    const bool ok = gis::ExportGeometry(*doc, o.output, &written, &notes, &error);
    for (const std::string& n : notes)
        std::cerr << "note: " << n << "\n";
    if (!ok)
        return Fail(error);
    std::string out;
    for (const std::string& w : written)
        out += w + "\n";
    // All written paths are printed in one call, one per line. A failed write to standard output
    // turns success into kExitError.
    return PrintStdout(out) ? kExitOk : kExitError;
}

}  // namespace

void AddGeometryCommands(CLI::App& app, int& status) {
    auto o = std::make_shared<Options>();
    CLI::App* geometry = AddCommand(app, "geometry", kGeometryHelp);
    // Exactly one of import or export must be given.
    geometry->require_subcommand(1);

    // import and export bind SETUP and -o to the same fields. -o is optional here, where empty
    // means save in place.
    CLI::App* import = AddCommand(*geometry, "import", kImportHelp);
    import->add_option("SETUP", o->setup)->required()->check(NotEmptyFile());
    import->add_option("FILE", o->layerArg)->required()->check(NotEmptyFile());
    import->add_option("--into", o->into)->required();
    import->add_option("--name-field", o->nameField);
    import->add_option("--crs", o->crs);
    import->add_option("-o", o->output)->check(NotEmptyFile());
    import->add_flag("--force", o->force);
    import->callback([o, &status] { status = Import(*o); });

    CLI::App* exportCmd = AddCommand(*geometry, "export", kExportHelp);
    exportCmd->add_option("SETUP", o->setup)->required()->check(NotEmptyFile());
    // Export has no default target, so -o is required.
    exportCmd->add_option("-o", o->output)->required()->check(NotEmptyFile());
    exportCmd->callback([o, &status] { status = Export(*o); });
}

}  // namespace cli
