/*
 * Supplies the geometry behind a mesh field. Interpolate triangulates the scattered points with a
 * CGAL Delaunay triangulation whose vertices carry their point's index. Each target is then
 * interpolated barycentrically in its face, or falls back to the nearest vertex or to inverse
 * distance over that vertex and its neighbours. Paint converts each polygon to Boost.Geometry,
 * narrows candidates with the outer ring's box and the mesh's element index, and overwrites
 * covered nodes or element centres. Positions gives both functions their target coordinates.
 */
#include "MeshField.h"

#include "mesh/MeshIndex.h"

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

namespace fields {
namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<std::size_t, Kernel>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase>;
using Delaunay = CGAL::Delaunay_triangulation_2<Kernel, Tds>;
using CgalPoint = Kernel::Point_2;

namespace bg = boost::geometry;
using BgPoint = bg::model::d2::point_xy<double>;
using BgPolygon = bg::model::polygon<BgPoint>;

// Returns the 1/d² weighted mean of the nearest vertex and its finite neighbours. For the nearest
// point at distance 1 with value 10 and one neighbour at distance 2 with value 20, the weights are
// 1 and 0.25, giving 15 / 1.25 = 12.
double InverseDistance(const Delaunay& dt, Delaunay::Vertex_handle nearest, const CgalPoint& p,
                       const Points& points) {
    double sum = 0, weights = 0;
    auto add = [&](Delaunay::Vertex_handle v) {
        const double d2 = CGAL::to_double(CGAL::squared_distance(v->point(), p));
        const double w = 1.0 / d2;
        sum += w * points.value[v->info()];
        weights += w;
    };
    // A target that coincides with a point returns that point's value directly, so the weight 1/0
    // is never formed.
    if (CGAL::squared_distance(nearest->point(), p) == 0)
        return points.value[nearest->info()];
    add(nearest);
    // Points on a line have no faces to find neighbours by: the nearest alone.
    if (dt.dimension() == 2) {
        auto c = dt.incident_vertices(nearest), done = c;
        if (c != nullptr)
            do {
                // The infinite vertex has no point and no value, so it is skipped.
                if (!dt.is_infinite(c))
                    add(c);
            } while (++c != done);
    }
    return sum / weights;
}

// Linear on the face's three corners.
double Barycentric(Delaunay::Face_handle f, const CgalPoint& p, const Points& points) {
    const CgalPoint& a = f->vertex(0)->point();
    const CgalPoint& b = f->vertex(1)->point();
    const CgalPoint& c = f->vertex(2)->point();
    // area is twice the signed area of abc, and wa and wb are the matching ratios for pbc and pca,
    // so orientation cancels out. For a=(0,0), b=(1,0), c=(0,1) and p=(0.25,0.25), the weights are
    // 0.5, 0.25 and 0.25.
    const double area = (b.x() - a.x()) * (c.y() - a.y()) - (c.x() - a.x()) * (b.y() - a.y());
    const double wa =
        ((b.x() - p.x()) * (c.y() - p.y()) - (c.x() - p.x()) * (b.y() - p.y())) / area;
    const double wb =
        ((c.x() - p.x()) * (a.y() - p.y()) - (a.x() - p.x()) * (c.y() - p.y())) / area;
    const double wc = 1.0 - wa - wb;
    return wa * points.value[f->vertex(0)->info()] + wb * points.value[f->vertex(1)->info()] +
           wc * points.value[f->vertex(2)->info()];
}

// Builds the outer ring from x and y and one inner ring for each hole from the parallel holeX and
// holeY lists.
BgPolygon ToBoost(const Polygon& polygon) {
    BgPolygon p;
    for (std::size_t i = 0; i < polygon.x.size(); ++i)
        p.outer().emplace_back(polygon.x[i], polygon.y[i]);
    for (std::size_t h = 0; h < polygon.holeX.size(); ++h) {
        p.inners().emplace_back();
        for (std::size_t i = 0; i < polygon.holeX[h].size(); ++i)
            p.inners().back().emplace_back(polygon.holeX[h][i], polygon.holeY[h][i]);
    }
    // Rings from a GIS come in either orientation, closed or open.
    bg::correct(p);
    return p;
}

} // namespace

std::string DescribeMethod(Method method, Outside outside) {
    switch (method) {
    case Method::Linear:
        return std::string("linear inside the points' hull, ") +
               (outside == Outside::Nearest ? "nearest point" : "inverse distance") + " outside it";
    case Method::Nearest:
        return "nearest point";
    case Method::InverseDistance:
        return "inverse distance";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

// Nodes are copied as they are. Each element's centre is the mean of its corners, so a triangle
// with corners (0,0), (3,0) and (0,3) gives (1,1).
void Positions(const CMesh& mesh, Location location, std::vector<double>* x,
               std::vector<double>* y) {
    if (location == Location::Nodes) {
        *x = mesh.x;
        *y = mesh.y;
        return;
    }
    x->resize(mesh.ElementCount());
    y->resize(mesh.ElementCount());
    for (std::size_t e = 0; e < mesh.ElementCount(); ++e) {
        const CMesh::Element& el = mesh.elements[e];
        const int n = CMesh::Corners(el);
        double sx = 0, sy = 0;
        for (int k = 0; k < n; ++k) {
            sx += mesh.x[static_cast<std::size_t>(el[k])];
            sy += mesh.y[static_cast<std::size_t>(el[k])];
        }
        (*x)[e] = sx / n;
        (*y)[e] = sy / n;
    }
}

InterpolationCounts Interpolate(const Points& points, const std::vector<double>& tx,
                                const std::vector<double>& ty, Method method, Outside outside,
                                std::vector<double>* values) {
    InterpolationCounts counts;
    if (points.Size() == 0)
        return counts;
    // Resized only once points exist, so empty points leave values exactly as they were.
    values->resize(tx.size());
    std::vector<std::pair<CgalPoint, std::size_t>> input;
    input.reserve(points.Size());
    for (std::size_t i = 0; i < points.Size(); ++i)
        input.emplace_back(CgalPoint(points.x[i], points.y[i]), i);
    Delaunay dt;
    // The range insertion sorts the points along a space-filling curve first.
    dt.insert(input.begin(), input.end());
    // Points at the same position become a single vertex, so the shortfall counts repeats: 10
    // points with 2 repeats give 8 vertices and 2 duplicates.
    counts.duplicates = points.Size() - dt.number_of_vertices();

    // Collinear points or a single point form no faces, so every target then takes the outside
    // rule.
    const bool linear = method == Method::Linear && dt.dimension() == 2;
    const bool idw = method == Method::InverseDistance ||
                     (method == Method::Linear && outside == Outside::InverseDistance);
    // The face or vertex found last becomes the starting point of the next search.
    Delaunay::Face_handle hint;
    for (std::size_t t = 0; t < tx.size(); ++t) {
        const CgalPoint p(tx[t], ty[t]);
        if (linear) {
            Delaunay::Locate_type type;
            int li = 0;
            Delaunay::Face_handle f = dt.locate(p, type, li, hint);
            if (type == Delaunay::VERTEX) {
                (*values)[t] = points.value[f->vertex(li)->info()];
                ++counts.inside;
                hint = f;
                continue;
            }
            // A target on a hull edge can come back with the infinite face; the neighbour across
            // edge li is the finite face that holds it.
            if (type == Delaunay::EDGE && dt.is_infinite(f))
                f = f->neighbor(li);
            if (type == Delaunay::FACE || type == Delaunay::EDGE) {
                (*values)[t] = Barycentric(f, p, points);
                ++counts.inside;
                hint = f;
                continue;
            }
        }
        // Targets outside the hull land here, as do all targets when the method is not linear or
        // no faces exist.
        ++counts.outside;
        const Delaunay::Vertex_handle v = dt.nearest_vertex(p, hint);
        hint = v->face();
        (*values)[t] = idw ? InverseDistance(dt, v, p, points) : points.value[v->info()];
    }
    return counts;
}

// Each target written by a polygon takes that polygon's value, so the last covering polygon wins.
// The counts in painted include targets that later polygons took over.
void Paint(const CMesh& mesh, const CMeshIndex* index, Location location,
           const std::vector<Polygon>& polygons, std::vector<double>* values,
           std::vector<std::size_t>* painted) {
    std::unique_ptr<CMeshIndex> own;
    if (!index) {
        own = std::make_unique<CMeshIndex>(mesh);
        index = own.get();
    }
    if (painted)
        painted->assign(polygons.size(), 0);
    std::vector<double> cx, cy;
    if (location == Location::Elements)
        Positions(mesh, location, &cx, &cy);
    // The polygon that last looked at a node, so that a node shared by several elements is
    // tested once per polygon.
    std::vector<std::size_t> seen(location == Location::Nodes ? mesh.NodeCount() : 0,
                                  polygons.size());
    for (std::size_t k = 0; k < polygons.size(); ++k) {
        const BgPolygon polygon = ToBoost(polygons[k]);
        // After correct closes the ring, fewer than four points cannot enclose an area; such a
        // polygon is skipped, and its painted count stays 0.
        if (polygon.outer().size() < 4) // three corners and the closing one
            continue;
        // The outer ring's box, by hand: Boost's envelope trips GCC's uninitialised warning.
        double x0 = polygon.outer().front().x(), x1 = x0;
        double y0 = polygon.outer().front().y(), y1 = y0;
        for (const BgPoint& p : polygon.outer()) {
            x0 = std::min(x0, p.x());
            x1 = std::max(x1, p.x());
            y0 = std::min(y0, p.y());
            y1 = std::max(y1, p.y());
        }
        std::size_t count = 0;
        auto take = [&](std::size_t target, double x, double y) {
            // The box test cheaply rejects targets before the exact test.
            if (x < x0 || x > x1 || y < y0 || y > y1)
                return;
            // covered_by counts points on the boundary as inside and points in holes as outside.
            if (!bg::covered_by(BgPoint(x, y), polygon))
                return;
            (*values)[target] = polygons[k].value;
            ++count;
        };
        // Only the elements the index returns for the ring's box are visited; elements are judged
        // by their centre, and nodes through their corners.
        index->ForEach(x0, y0, x1, y1, [&](int e) {
            const std::size_t element = static_cast<std::size_t>(e);
            if (location == Location::Elements) {
                take(element, cx[element], cy[element]);
                return;
            }
            const CMesh::Element& el = mesh.elements[element];
            for (int c = 0; c < CMesh::Corners(el); ++c) {
                const std::size_t node = static_cast<std::size_t>(el[c]);
                if (seen[node] == k)
                    continue;
                seen[node] = k;
                take(node, mesh.x[node], mesh.y[node]);
            }
        });
        if (painted)
            (*painted)[k] = count;
    }
}

} // namespace fields
