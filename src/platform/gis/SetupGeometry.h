// A setup's geometry to and from GIS layers: sources, an output's points, line or area and a
// dredger's track taken from a layer; the mesh outline, open boundaries, sources, outputs and
// tracks written as layers. Used alike by the command line, the Python package and the
// editor, which shows a plan before applying it.
#pragma once

#include "VectorLayer.h"
#include "datafile/DataFile.h"

#include <string>
#include <string_view>
#include <vector>

class CSetupDocument;

namespace gis {

struct ImportTarget {
    enum class Kind { Sources, Output, Dredger };
    Kind kind = Kind::Sources;
    int number = 0;  // output or dredger, from 1
};
// "sources", "outputs/N" or "dredgers/N"; false with the reason otherwise.
bool ParseImportTarget(std::string_view text, ImportTarget* target, std::string* error);
std::string TargetText(const ImportTarget& target);

struct ImportRequest {
    std::string file, layer;
    ImportTarget target;
    std::string nameField;  // empty: a field called "name", if any
    bool noNames = false;   // the list names the items, whatever the fields
    std::string crs;        // the layer's CRS when it states none
};

// What an import will do, read and checked but not yet applied.
struct ImportPlan {
    ImportTarget target;
    Shape shape = Shape::Point;
    std::string into;        // "sources", "output 2 'Stations' (points)"
    std::string projection;  // the coordinates' projection
    LayerContents layer;
    // Dredgers: the track's new data file (the old one's rate and spill, the layer's x and
    // y), its path and the name the dredger stores.
    std::string trackPath, trackStoredName;
    datafile::Header trackHeader;
    std::vector<double> trackValues;
};

// Reads the layer for the target and checks it against what the target takes: sources take
// any number of points; an output's points any number of points, its line one line of two
// vertices, its area one polygon of one ring; a dredger one line with a vertex for every
// time step of its data file. False with what was found.
bool PlanImport(CSetupDocument& doc, const ImportRequest& request, ImportPlan* plan,
                std::string* error);
// Sources are appended; an output's points, line or area are replaced; a dredger's data
// file is written beside its old one, which it then names. False, nothing changed, when the
// track file cannot be written.
bool ApplyImport(CSetupDocument& doc, const ImportPlan& plan, std::string* error);
// "3 sources added from layer 'sources' (EPSG:4326 to UTM-32)".
std::string ImportSummary(const ImportPlan& plan);

// The setup's geometry as layers in its projection: mesh_outline, open_boundaries,
// sources, output_points, output_lines, output_areas, dredger_tracks. notes: what was left
// out and why (no mesh, a track that cannot be read).
std::vector<OutLayer> GeometryLayers(CSetupDocument& doc, std::vector<std::string>* notes);
bool ExportGeometry(CSetupDocument& doc, const std::string& path,
                    std::vector<std::string>* written, std::vector<std::string>* notes,
                    std::string* error);

}  // namespace gis
