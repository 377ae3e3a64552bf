// mesh info: what a mesh file holds, without a setup.
#include "Commands.h"
#include "Json.h"

#include "mesh/MeshReader.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <memory>

namespace cli {
namespace {

// Both "mesh" and "mesh info" show this same text for --help, so it describes the one subcommand
// that exists.
const char* const kMeshHelp =
    "usage: mudsetup mesh info FILE [--json]\n"
    "Reads a mesh (.2dm text, or UGRID netCDF .nc) and prints its numbers of nodes and\n"
    "elements, its extent in x, y and z (\"bed level: none found\" when the file has none, and\n"
    "on how many nodes it is missing), the projection the file states, its open boundaries\n"
    "with their codes and names, and notes on what reading passed over or converted.\n"
    "Exit status: 0 read, 2 unreadable (FILE:LINE: message, or the netCDF error).\n"
    "--json prints one JSON document instead (docs/json.md).\n";

// The shortest text that reads back to the same number.
// Coordinates as written, 500000 rather than the shorter 5e+05; exponents only for the extremes.
std::string Number(double v) {
    char buf[64];
    // Fixed notation is used for zero and for magnitudes from 1e-4 up to below 1e15, general
    // otherwise. With no precision given, to_chars writes the shortest text that reads back
    // exactly: 500000 gives "500000", 0.00001 gives "1e-05" and 2e15 gives "2e+15". NaN fails
    // every comparison and so falls to general.
    const double a = std::fabs(v);
    const auto format = v == 0 || (a >= 1e-4 && a < 1e15) ? std::chars_format::fixed
                                                          : std::chars_format::general;
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, format);
    // Should to_chars run out of room in buf, the value prints as "?" rather than as a cut-off
    // number.
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

int Info(const std::string& file) {
    // A failed read leaves mesh null and the reason in error, already in the reader's "FILE:LINE:
    // message" form. It is printed as it stands and the exit status is 2.
    const MeshReadResult r = ReadMeshFile(file);
    if (!r.mesh) {
        std::cerr << r.error << "\n";
        return kExitError;
    }
    const CMesh& m = *r.mesh;
    const MeshExtent& e = m.Extent();
    std::cout << "file: " << file << "\n";
    // The topology line appears only when the reader filled in a topology.
    if (!m.topology.empty())
        std::cout << "topology: " << m.topology << "\n";
    std::cout << "nodes: " << m.NodeCount() << "\n"
              << "elements: " << m.ElementCount() << " (" << m.TriangleCount() << " triangles, "
              << m.QuadrilateralCount() << " quadrilaterals)\n"
              << "x: " << Number(e.xMin) << " to " << Number(e.xMax) << "\n"
              << "y: " << Number(e.yMin) << " to " << Number(e.yMax) << "\n";
    // Without a bed level the z line gives way to "none found". The count of missing nodes is
    // printed only when a bed level exists and at least one node lacks it, for example "missing on
    // 3 of 1200 nodes".
    if (!m.HasBedLevel())
        std::cout << "bed level: none found\n";
    else
        std::cout << "z: " << Number(e.zMin) << " to " << Number(e.zMax) << "\n";
    if (m.HasBedLevel() && m.MissingBedLevelCount())
        std::cout << "bed level: missing on " << m.MissingBedLevelCount() << " of " << m.NodeCount()
                  << " nodes\n";
    std::cout << "projection: "
              << (m.projection.empty() ? std::string("(not stated)") : m.projection) << "\n"
              << "open boundaries: " << m.boundaries.size() << "\n";
    // Boundaries are numbered from 1, in the order the reader stored them.
    for (size_t i = 0; i < m.boundaries.size(); ++i) {
        const MeshBoundary& b = m.boundaries[i];
        std::cout << "  " << i + 1 << ": \"" << b.name << "\", code " << b.code << ", "
                  << b.nodes.size() << " nodes\n";
    }
    if (!m.notes.empty())
        std::cout << "notes:\n";
    for (const std::string& note : m.notes)
        std::cout << "  " << note << "\n";
    // The exit status follows whether standard output could be flushed, so a write of this text
    // that fails still ends in kExitError.
    return FlushStdout() ? kExitOk : kExitError;
}

// The reader's "FILE:LINE: message" as a message with its line.
std::string ErrorMessage(const std::string& file, const std::string& error) {
    paramfile::Diagnostic d{file, {}, error};
    // The error is split only when it starts with the file name and a colon. For file "a.2dm" and
    // error "a.2dm:12: bad node", p points at "12: bad node"; from_chars reads 12 and stops at
    // ':', so the line is 12 and the message is "bad node".
    if (error.rfind(file + ":", 0) == 0) {
        const char* p = error.c_str() + file.size() + 1;
        int line = 0;
        const auto [end, ec] = std::from_chars(p, error.c_str() + error.size(), line);
        // end[1] is read only after end[0] proved to be ':', so at worst it is the string's
        // terminating NUL. A line of 0 or below is not taken as a position.
        if (ec == std::errc() && end[0] == ':' && end[1] == ' ' && line > 0) {
            d.pos.line = line;
            d.message = end + 2;
        } else if (p[0] == ' ') {
            d.message = p + 1;
        }
    }
    return JsonMessage("error", d);
}

int InfoJson(const std::string& file) {
    const MeshReadResult r = ReadMeshFile(file);
    // The file name is written before the outcome is known, so the failure document and the
    // success document both begin with it.
    std::cout << "{\n  \"file\": " << JsonString(file) << ",\n";
    if (!r.mesh) {
        // On failure the document holds only the file and one error message. The exit status is 2
        // whether or not the flush succeeds.
        std::cout << "  \"messages\": " << JsonArray({ErrorMessage(file, r.error)}, 2) << "\n}\n";
        FlushStdout();
        return kExitError;
    }
    const CMesh& m = *r.mesh;
    const MeshExtent& e = m.Extent();
    std::vector<std::string> boundaries;
    for (const MeshBoundary& b : m.boundaries)
        boundaries.push_back("{\"name\": " + JsonString(b.name) + ", \"code\": " +
                             std::to_string(b.code) + ", \"nodes\": " +
                             std::to_string(b.nodes.size()) + "}");
    // What reading passed over or converted.
    std::vector<std::string> notes;
    // Each reader note becomes a warning message that carries the file but no line.
    for (const std::string& note : m.notes)
        notes.push_back(JsonMessage("warning", paramfile::Diagnostic{file, {}, note}));
    // Without a bed level, z_min and z_max are null and every node counts as missing. A .2dm of
    // 1200 nodes with no z therefore gives "bed_level_missing": 1200.
    const bool z = m.HasBedLevel();
    std::cout << "  \"messages\": " << JsonArray(notes, 2) << ",\n"
              << "  \"topology\": " << JsonString(m.topology) << ",\n"
              << "  \"nodes\": " << m.NodeCount() << ",\n"
              << "  \"elements\": " << m.ElementCount() << ",\n"
              << "  \"triangles\": " << m.TriangleCount() << ",\n"
              << "  \"quadrilaterals\": " << m.QuadrilateralCount() << ",\n"
              << "  \"extent\": {\"x_min\": " << JsonNumber(e.xMin) << ", \"x_max\": "
              << JsonNumber(e.xMax) << ", \"y_min\": " << JsonNumber(e.yMin)
              << ", \"y_max\": " << JsonNumber(e.yMax) << ", \"z_min\": "
              << (z ? JsonNumber(e.zMin) : "null") << ", \"z_max\": "
              << (z ? JsonNumber(e.zMax) : "null") << "},\n"
              << "  \"bed_level_missing\": " << (z ? m.MissingBedLevelCount() : m.NodeCount())
              << ",\n"
              << "  \"projection\": " << JsonString(m.projection) << ",\n"
              << "  \"open_boundaries\": " << JsonArray(boundaries, 2) << "\n}\n";
    return FlushStdout() ? kExitOk : kExitError;
}

} // namespace

// file and json live in shared_ptrs copied into the callback, so the storage that CLI11 writes
// into outlives this function. status is held by reference and must outlive the parse.
void AddMeshCommands(CLI::App& app, int& status) {
    auto file = std::make_shared<std::string>();
    CLI::App* mesh = AddCommand(app, "mesh", kMeshHelp);
    // "mesh" on its own is refused: it needs its subcommand.
    mesh->require_subcommand(1);
    CLI::App* info = AddCommand(*mesh, "info", kMeshHelp);
    info->add_option("FILE", *file)
        ->required()
        ->check(NotEmptyFile());
    auto json = std::make_shared<bool>(false);
    info->add_flag("--json", *json);
    info->callback([file, json, &status] { status = *json ? InfoJson(*file) : Info(*file); });
}

} // namespace cli
