/*
 * Lays a grid of square cells over the mesh's extent and samples a field at each cell centre. The
 * mesh index finds the element under each centre. The sample is that element's own value, or a
 * barycentric blend of its node values. GridOver fills the layout, and SampleOnGrid then walks it
 * row by row.
 */
#include "FieldGrid.h"

#include "mesh/MeshIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fields {
namespace {

// Barycentric weights of (x, y) in the triangle a, b, c; false when it lies outside.
bool Weights(const CMesh& m, int a, int b, int c, double x, double y, double w[3]) {
    const auto i = [](int n) { return static_cast<std::size_t>(n); };
    const double ax = m.x[i(a)], ay = m.y[i(a)], bx = m.x[i(b)], by = m.y[i(b)];
    const double cx = m.x[i(c)], cy = m.y[i(c)];
    // Twice the triangle's signed area; a degenerate triangle gives zero and is treated as not
    // holding the point.
    const double det = (by - cy) * (ax - cx) + (cx - bx) * (ay - cy);
    if (det == 0)
        return false;
    w[0] = ((by - cy) * (x - cx) + (cx - bx) * (y - cy)) / det;
    w[1] = ((cy - ay) * (x - cx) + (ax - cx) * (y - cy)) / det;
    w[2] = 1 - w[0] - w[1];
    // The small tolerance lets a point on an edge count as inside despite rounding.
    constexpr double kEdge = -1e-9;
    return w[0] >= kEdge && w[1] >= kEdge && w[2] >= kEdge;
}

} // namespace

bool GridOver(const CMesh& mesh, double cell, GridLayout* grid, std::int64_t maxCells) {
    const MeshExtent& e = mesh.Extent();
    if (!(cell > 0) || !std::isfinite(cell) || mesh.ElementCount() == 0)
        return false;
    // At least one column and one row even for a zero-width extent. A width of 1050 with cell 100
    // gives 11 columns, and the last column reaches 50 past xMax.
    const double columns = std::max(1.0, std::ceil((e.xMax - e.xMin) / cell));
    const double rows = std::max(1.0, std::ceil((e.yMax - e.yMin) / cell));
    // The product is taken in double, so a huge count cannot overflow before the comparison.
    if (columns * rows > static_cast<double>(maxCells))
        return false;
    *grid = GridLayout{e.xMin, e.yMin, cell, static_cast<std::int64_t>(columns),
                       static_cast<std::int64_t>(rows)};
    return true;
}

std::vector<double> SampleOnGrid(const CMesh& mesh, const CMeshIndex& index, Location location,
                                 const std::vector<double>& values, const GridLayout& grid) {
    std::vector<double> out;
    // values must have one entry per element or per node, as location says; its size is not
    // checked.
    out.reserve(static_cast<std::size_t>(grid.columns * grid.rows));
    for (std::int64_t r = 0; r < grid.rows; ++r)
        for (std::int64_t c = 0; c < grid.columns; ++c) {
            const double x = grid.x0 + (static_cast<double>(c) + 0.5) * grid.cell;
            const double y = grid.y0 + (static_cast<double>(r) + 0.5) * grid.cell;
            const int e = index.ElementAt(x, y);
            double v = std::numeric_limits<double>::quiet_NaN();
            if (e >= 0 && location == Location::Elements) {
                v = values[static_cast<std::size_t>(e)];
            } else if (e >= 0) {
                const CMesh::Element& n = mesh.elements[static_cast<std::size_t>(e)];
                const auto at = [&](int node) { return values[static_cast<std::size_t>(node)]; };
                // A quadrilateral as two triangles.
                double w[3];
                // Corners 0, 1, 2 form the first triangle; a quadrilateral's second triangle is 0,
                // 2, 3, tried only when the first misses.
                int b = n[1], d = n[2];
                bool in = Weights(mesh, n[0], b, d, x, y, w);
                if (!in && CMesh::Corners(n) == 4) {
                    b = n[2];
                    d = n[3];
                    in = Weights(mesh, n[0], b, d, x, y, w);
                }
                if (in) {
                    v = w[0] * at(n[0]) + w[1] * at(b) + w[2] * at(d);
                } else { // on an edge the index found, rounding aside: the corners' mean
                    v = 0;
                    for (int k = 0; k < CMesh::Corners(n); ++k)
                        v += at(n[static_cast<std::size_t>(k)]) / CMesh::Corners(n);
                }
            }
            out.push_back(v);
        }
    return out;
}

} // namespace fields
