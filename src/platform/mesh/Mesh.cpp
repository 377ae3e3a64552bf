/*
 * Tallies a read mesh and fixes its extent, and gives the notes readers add about nodes and
 * repeated element nodes. It also says what a boundary's name implies. Finish must run once nodes,
 * elements and zMissing are filled, since Extent, MissingBedLevelCount and UnusedNodeCount only
 * read what it stored.
 */
#include "Mesh.h"

#include <algorithm>
#include <cctype>
#include <cstring>

size_t CMesh::TriangleCount() const {
    return static_cast<size_t>(
        std::count_if(elements.begin(), elements.end(), [](const Element& e) { return e[3] < 0; }));
}

void CMesh::Finish() {
    m_extent = {};
    m_missing = 0;
    m_unused = 0;
    // A partial missing-flag list is padded to one flag per node, and the added nodes count as
    // missing.
    if (!zMissing.empty() && zMissing.size() != z.size())
        zMissing.resize(z.size(), 1);
    const size_t n = x.size();
    // A mesh still without elements is taken whole.
    std::vector<char> used(n, elements.empty() ? 1 : 0);
    // Negative or out-of-range indices are skipped here rather than marking any node used.
    for (const Element& e : elements)
        for (int i = 0; i < Corners(e); ++i)
            if (e[i] >= 0 && static_cast<size_t>(e[i]) < n)
                used[static_cast<size_t>(e[i])] = 1;
    bool anyXy = false, anyZ = false;
    for (size_t i = 0; i < n; ++i) {
        const bool missing = BedLevelMissing(i);
        // Missing bed levels are counted over every node, used or not, before unused ones are
        // skipped.
        m_missing += missing;
        if (!used[i]) {
            ++m_unused;
            continue;
        }
        if (!anyXy) {
            m_extent.xMin = m_extent.xMax = x[i];
            m_extent.yMin = m_extent.yMax = y[i];
            anyXy = true;
        } else {
            m_extent.xMin = std::min(m_extent.xMin, x[i]);
            m_extent.xMax = std::max(m_extent.xMax, x[i]);
            m_extent.yMin = std::min(m_extent.yMin, y[i]);
            m_extent.yMax = std::max(m_extent.yMax, y[i]);
        }
        if (missing)
            continue;
        // The z range starts at the first used node with a bed level; with none, zMin and zMax
        // stay 0.
        m_extent.zMin = anyZ ? std::min(m_extent.zMin, z[i]) : z[i];
        m_extent.zMax = anyZ ? std::max(m_extent.zMax, z[i]) : z[i];
        anyZ = true;
    }
}

std::string UnusedNodesNote(const CMesh& mesh) {
    const size_t n = mesh.UnusedNodeCount();
    if (n == 0)
        return {};
    return std::to_string(n) + (n == 1 ? " node is" : " nodes are") +
           " used by no element (left out of the extent and the bed-level range)";
}

std::string RepeatedNodesNote(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many) +
           " repeat a node in turn or close on their first node: read as the triangles and "
           "quadrilaterals of their distinct nodes";
}

BoundarySays WhatBoundaryNameSays(std::string_view name) {
    bool open = false, negated = false;
    size_t i = 0;
    while (i < name.size()) {
        std::string word;
        for (; i < name.size() && !std::strchr("_-. \t", name[i]); ++i)
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
        // Steps over the separator; runs of separators give empty words, which are skipped.
        ++i;
        if (word.empty())
            continue;
        // A word following "no", "not" or "non" returns Closed at once, so "not_open" is Closed
        // before "open" can count.
        if (negated || word == "closed" || word == "land" || word == "island" || word == "wall" ||
            word == "noflow")
            return BoundarySays::Closed;
        negated = word == "no" || word == "not" || word == "non";
        // A prefix test: "opensea" and "openboundary" both say open.
        open = open || word.rfind("open", 0) == 0;
    }
    return open ? BoundarySays::Open : BoundarySays::Nothing;
}
