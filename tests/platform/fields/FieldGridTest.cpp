// A field written as a grid: cells over the mesh's extent, a node field interpolated
// exactly on a plane, an element field taken from the element under each centre, and cells
// beyond the mesh missing.
#include "fields/FieldGrid.h"

#include "mesh/MeshIndex.h"
#include "mesh/MeshReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// 3 × 3 nodes 10 m apart: four squares, each of two triangles, and one quadrilateral
// beside them at x 20..30, y 0..10.
MeshReadResult SmallMesh() {
    std::string text = "MESH2D\n";
    int id = 0;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const int a = j * 3 + i + 1, b = a + 1, c = a + 4, d = a + 3;
            text += "E3T " + std::to_string(++id) + " " + std::to_string(a) + " " +
                    std::to_string(b) + " " + std::to_string(c) + " 1\n";
            text += "E3T " + std::to_string(++id) + " " + std::to_string(a) + " " +
                    std::to_string(c) + " " + std::to_string(d) + " 1\n";
        }
    text += "E4Q 9 3 10 11 6 1\n";
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            text += "ND " + std::to_string(j * 3 + i + 1) + " " + std::to_string(10 * i) + " " +
                    std::to_string(10 * j) + " 0\n";
    text += "ND 10 30 0 0\nND 11 30 10 0\n";
    return Read2dm(text, "small.2dm");
}

TEST(FieldGrid, NodesInterpolatedElementsTakenAndOutsideMissing) {
    const MeshReadResult read = SmallMesh();
    ASSERT_TRUE(read.mesh) << read.error;
    const CMesh& mesh = *read.mesh;
    const CMeshIndex index(mesh);

    fields::GridLayout grid;
    EXPECT_FALSE(fields::GridOver(mesh, 0, &grid));
    EXPECT_FALSE(fields::GridOver(mesh, 1, &grid, 100)); // 30 × 20 cells
    // No centre on an edge of the mesh.
    ASSERT_TRUE(fields::GridOver(mesh, 3, &grid));
    EXPECT_EQ(grid.columns, 10);
    EXPECT_EQ(grid.rows, 7); // 20 m in cells of 3 m
    EXPECT_EQ(grid.x0, 0);
    EXPECT_EQ(grid.y0, 0);

    // A plane on the nodes is met exactly in triangles and the quadrilateral alike.
    std::vector<double> plane;
    for (std::size_t n = 0; n < mesh.NodeCount(); ++n)
        plane.push_back(1 + mesh.x[n] + 2 * mesh.y[n]);
    const std::vector<double> onNodes =
        fields::SampleOnGrid(mesh, index, fields::Location::Nodes, plane, grid);
    std::vector<double> numbers;
    for (std::size_t e = 0; e < mesh.ElementCount(); ++e)
        numbers.push_back(static_cast<double>(e));
    const std::vector<double> onElements =
        fields::SampleOnGrid(mesh, index, fields::Location::Elements, numbers, grid);
    ASSERT_EQ(onNodes.size(), 70u);
    ASSERT_EQ(onElements.size(), 70u);
    for (std::int64_t r = 0; r < grid.rows; ++r)
        for (std::int64_t c = 0; c < grid.columns; ++c) {
            const auto i = static_cast<std::size_t>(r * grid.columns + c);
            const double x = 1.5 + 3.0 * static_cast<double>(c),
                         y = 1.5 + 3.0 * static_cast<double>(r);
            const bool outside = x > 20 && y > 10; // beside the quadrilateral, above it
            if (outside) {
                EXPECT_TRUE(std::isnan(onNodes[i])) << x << ", " << y;
                EXPECT_TRUE(std::isnan(onElements[i])) << x << ", " << y;
                continue;
            }
            EXPECT_NEAR(onNodes[i], 1 + x + 2 * y, 1e-9) << x << ", " << y;
            EXPECT_EQ(onElements[i], index.ElementAt(x, y)) << x << ", " << y;
        }
    EXPECT_EQ(onElements[8], 8); // (25.5, 1.5) in the quadrilateral
}

} // namespace
