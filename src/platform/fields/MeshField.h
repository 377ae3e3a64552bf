// A field on a mesh: a base value, scattered points interpolated onto the nodes or the
// elements, and polygons painted over them, each later one over the earlier. The geometry
// (the points' triangulation, the polygons' tests) is CGAL's and Boost.Geometry's; only
// plain arrays appear here.
#pragma once

#include "mesh/Mesh.h"

#include <cstddef>
#include <string>
#include <vector>

class CMeshIndex;

namespace fields {

// Elements take the value at their centre (the mean of their corners).
enum class Location { Nodes, Elements };

// Linear interpolates on a Delaunay triangulation of the points inside their hull and takes
// the outside rule beyond it; Nearest and InverseDistance hold everywhere.
enum class Method { Linear, Nearest, InverseDistance };
enum class Outside { Nearest, InverseDistance };

struct Points {
    std::vector<double> x, y, value;
    std::size_t Size() const { return x.size(); }
};

struct Polygon {
    std::vector<double> x, y; // the outer ring, open or closed, either orientation
    std::vector<std::vector<double>> holeX, holeY;
    double value = 0;
};

// "linear inside the points' hull, nearest point outside it", "nearest point",
// "inverse distance".
std::string DescribeMethod(Method method, Outside outside);

// Where the values of a location are taken.
void Positions(const CMesh& mesh, Location location, std::vector<double>* x,
               std::vector<double>* y);

struct InterpolationCounts {
    std::size_t inside = 0;     // targets in the points' hull (linear)
    std::size_t outside = 0;    // targets the outside rule or a global rule gave
    std::size_t duplicates = 0; // points that repeated an earlier point's position
};

// The points' values at the targets. Inverse distance weighs the nearest point and its
// neighbours in the triangulation by 1/d²; a target on a point takes its value. Empty points
// leave values as they are.
InterpolationCounts Interpolate(const Points& points, const std::vector<double>& tx,
                                const std::vector<double>& ty, Method method, Outside outside,
                                std::vector<double>* values);

// Paints each polygon's value on the targets it covers (edges included; holes left out),
// later polygons over earlier ones. index: the mesh's element index, or null to build one.
// painted: per polygon, how many targets it took (also those a later one took over).
void Paint(const CMesh& mesh, const CMeshIndex* index, Location location,
           const std::vector<Polygon>& polygons, std::vector<double>* values,
           std::vector<std::size_t>* painted = nullptr);

} // namespace fields
