/*
 * Finds a point inside a mesh by averaging each element's corner coordinates and keeping the
 * average nearest the centre of the mesh's extent. A second function caches that answer for the
 * last mesh it saw, behind a mutex, so that repeated calls for the same mesh do not scan it again.
 */
#include "MeshInterior.h"

#include "Mesh.h"

#include <cmath>
#include <limits>
#include <mutex>

std::optional<std::pair<double, double>> PointInsideMesh(const CMesh& mesh) {
    const MeshExtent& e = mesh.Extent();
    const double cx = (e.xMin + e.xMax) / 2, cy = (e.yMin + e.yMax) / 2;
    std::optional<std::pair<double, double>> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const CMesh::Element& element : mesh.elements) {
        const int corners = CMesh::Corners(element);
        double x = 0, y = 0;
        bool valid = true;
        for (int c = 0; c < corners; ++c) {
            const int n = element[static_cast<size_t>(c)];
            // An element that names a node outside the coordinate arrays is skipped, so a mesh
            // whose elements are all like that gives nullopt.
            if (n < 0 || static_cast<size_t>(n) >= mesh.x.size()) {
                valid = false;
                break;
            }
            x += mesh.x[static_cast<size_t>(n)];
            y += mesh.y[static_cast<size_t>(n)];
        }
        if (!valid)
            continue;
        x /= corners;
        y /= corners;
        const double d = std::hypot(x - cx, y - cy);
        // Strict less-than keeps the earliest of equally near elements.
        if (d < bestDistance) {
            bestDistance = d;
            best = {x, y};
        }
    }
    return best;
}

std::optional<std::pair<double, double>> PointInsideMeshOnce(const std::shared_ptr<const CMesh>& mesh) {
    static std::mutex lock;
    static std::weak_ptr<const CMesh> last;
    static std::optional<std::pair<double, double>> point;
    if (!mesh)
        return std::nullopt;
    const std::lock_guard<std::mutex> hold(lock);
    // An expired weak pointer locks to null, which never equals the non-null mesh, so a new mesh
    // at a freed mesh's address is still worked out afresh. The cache also does not keep the old
    // mesh alive.
    if (last.lock() != mesh) {
        point = PointInsideMesh(*mesh);
        last = mesh;
    }
    return point;
}
