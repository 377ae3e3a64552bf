// A field on the mesh written as a grid (.qrd2) for a value that takes one: the grid covers
// the mesh's extent with square cells, its origin the lower-left corner of the first cell,
// rows from the bottom.
#pragma once

#include "MeshField.h"

#include <cstdint>
#include <vector>

class CMeshIndex;

namespace fields {

struct GridLayout {
    double x0 = 0, y0 = 0, cell = 1;
    std::int64_t columns = 0, rows = 0;
};

// The cells of size cell that cover the mesh; false when there would be more than maxCells.
bool GridOver(const CMesh& mesh, double cell, GridLayout* grid, std::int64_t maxCells = 20000000);

// The field at each cell's centre, row by row from the bottom left: the value of the element
// that holds the centre (on elements) or the linear one between its corners (on nodes); nan
// for a centre outside the mesh.
std::vector<double> SampleOnGrid(const CMesh& mesh, const CMeshIndex& index, Location location,
                                 const std::vector<double>& values, const GridLayout& grid);

} // namespace fields
