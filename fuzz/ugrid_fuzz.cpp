// Any bytes as a UGRID netCDF file: read through the same guards as any file, refused with a
// message or read into a mesh that holds together. Only classic-family files the header check
// accepts reach the library; an HDF5-based file would fuzz the HDF5 library rather than ours.
#include "fileio/NetcdfHeader.h"
#include "mesh/MeshReader.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string g_folder, g_path;

void RemoveFolder() {
    std::remove(g_path.c_str());
    rmdir(g_folder.c_str());
}

// One private folder per process, so that parallel fuzzers never share the file; removed
// when the run ends (a crash leaves it for a look).
const std::string& FuzzPath() {
    if (g_path.empty()) {
        g_folder = (std::filesystem::temp_directory_path() / "ugrid_fuzz.XXXXXX").string();
        if (!mkdtemp(g_folder.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        g_path = g_folder + "/mesh.nc";
        std::atexit(RemoveFolder);
    }
    return g_path;
}

bool WriteAll(const std::string& path, std::string_view bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "mesh read does not hold together: %s\n", what);
    std::abort();
}

void CheckMesh(const CMesh& m) {
    const size_t n = m.NodeCount();
    const auto bad = [n](int node) { return node < 0 || static_cast<size_t>(node) >= n; };
    if (n == 0 || m.y.size() != n || m.z.size() != n)
        Broken("coordinate or bed level counts differ");
    if (!m.zMissing.empty() && m.zMissing.size() != n)
        Broken("missing bed level flags are not one per node");
    if (m.ElementCount() == 0)
        Broken("a mesh without elements");
    for (const CMesh::Element& e : m.elements) {
        const int corners = CMesh::Corners(e);
        for (int i = 0; i < corners; ++i) {
            if (bad(e[i]))
                Broken("an element names a node that was not read");
            for (int j = 0; j < i; ++j)
                if (e[i] == e[j])
                    Broken("an element names a node twice");
        }
    }
    for (const MeshBoundary& b : m.boundaries) {
        if (b.nodes.size() < 2 || b.name.empty())
            Broken("a boundary without a name or an edge");
        for (int node : b.nodes)
            if (bad(node))
                Broken("a boundary names a node that was not read");
        // A line passes each node once; a ring of at least three edges ends where it began.
        std::vector<int> sorted(b.nodes);
        const bool ring = sorted.size() >= 4 && sorted.front() == sorted.back();
        if (ring)
            sorted.pop_back();
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
            Broken("a boundary passes a node twice");
    }
    for (const std::string& note : m.notes)
        if (note.empty())
            Broken("an empty note");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const fileio::NetcdfCheck check = fileio::CheckNetcdfHeader(bytes);
    const bool classic = check.format == fileio::NetcdfFormat::Classic ||
                         check.format == fileio::NetcdfFormat::Offset64 ||
                         check.format == fileio::NetcdfFormat::Data64;
    if (!classic)
        return 0;
    const std::string& path = FuzzPath();
    if (!WriteAll(path, bytes)) {
        std::perror(path.c_str());
        std::abort();
    }
    const MeshReadResult r = ReadUgrid(path);
    if (!r.mesh) {
        if (r.error.size() <= path.size() + 2 || r.error.rfind(path + ": ", 0) != 0)
            Broken("refused without \"FILE: reason\"");
        return 0;
    }
    if (!check.problem.empty())
        Broken("read although the header check refused it");
    if (!r.error.empty())
        Broken("a mesh and an error both");
    CheckMesh(*r.mesh);
    return 0;
}
