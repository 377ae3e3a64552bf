// A flexible mesh as read from a file: nodes with bed levels, triangles and quadrilaterals,
// and the open boundaries as lines of nodes. Immutable once read; the domain shares one
// instance with every view that shows it.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct MeshExtent {
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0, zMin = 0, zMax = 0;
};

struct MeshBoundary {
    std::string name;
    int code = 2;           // 1 is the land boundary; open boundaries count from 2
    std::vector<int> nodes; // node indices from 0, in order along the boundary
};

class CMesh {
public:
    // Node indices from 0; the fourth is -1 for a triangle.
    using Element = std::array<int, 4>;

    std::vector<double> x, y, z;
    std::vector<Element> elements;
    std::vector<MeshBoundary> boundaries;
    // The projection the file states (a registry string), empty when it says none.
    std::string projection;
    // The UGRID topology read (empty for .2dm).
    std::string topology;
    // What reading passed over, converted or did not find, one sentence each.
    std::vector<std::string> notes;
    // Nodes without a bed level (fill values, or none in the file): z is 0 there and left out
    // of the extent. Empty when every node has one.
    std::vector<char> zMissing;

    size_t NodeCount() const { return x.size(); }
    size_t ElementCount() const { return elements.size(); }
    size_t TriangleCount() const;
    size_t QuadrilateralCount() const { return ElementCount() - TriangleCount(); }
    static int Corners(const Element& e) { return e[3] < 0 ? 3 : 4; }
    bool BedLevelMissing(size_t node) const { return !zMissing.empty() && zMissing[node]; }
    size_t MissingBedLevelCount() const { return m_missing; }
    bool HasBedLevel() const { return MissingBedLevelCount() < NodeCount(); }
    // Nodes that no element uses (older 1D-2D files repeat the 1D nodes among the 2D ones):
    // they stay in the mesh but are left out of the extent and its bed-level range.
    size_t UnusedNodeCount() const { return m_unused; }
    // Computed once when the mesh is complete (Finish), over the nodes elements use.
    const MeshExtent& Extent() const { return m_extent; }
    void Finish();

private:
    MeshExtent m_extent;
    size_t m_missing = 0;
    size_t m_unused = 0;
};

// What a boundary's name or flag meaning says of it, word by word ("_", "-", "." and spaces
// apart, any case): a word beginning with "open" says open ("open_boundary", "open_sea");
// "closed", "land", "island", "wall", "noflow", or any word after "no", "not" or "non"
// ("no_flow_boundary", "not_open") says closed; "ocean" or "river" says nothing.
enum class BoundarySays { Nothing, Open, Closed };
BoundarySays WhatBoundaryNameSays(std::string_view name);

// The note a reader gives on nodes no element uses; empty when there are none.
std::string UnusedNodesNote(const CMesh& mesh);
// The note on count elements read after dropping a node they repeat ("element", "elements").
std::string RepeatedNodesNote(size_t count, const char* one, const char* many);

using MeshPtr = std::shared_ptr<const CMesh>;
