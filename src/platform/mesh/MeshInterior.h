// Where to put a new point when the user gives none: inside the mesh. The centre of the
// extent can lie on land for an estuary, which makes a new source or output point invalid
// the moment it is added.
#pragma once

#include <memory>
#include <optional>
#include <utility>

class CMesh;

// The centroid of the element whose centroid lies nearest the centre of the mesh's extent
// (an element's centroid lies inside it); nullopt for a mesh without elements.
std::optional<std::pair<double, double>> PointInsideMesh(const CMesh& mesh);

// PointInsideMesh of the mesh, worked out once per mesh: items made one after another (a
// list read or restored) ask for it each.
std::optional<std::pair<double, double>> PointInsideMeshOnce(const std::shared_ptr<const CMesh>& mesh);
