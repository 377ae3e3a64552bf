// Fields on a mesh of a million elements: 100,000 scattered points interpolated onto the
// elements (triangulation included), 50 polygons painted onto them, and the field sampled
// onto a grid of about a million cells.
#include "MeshGenerator.h"
#include "fields/FieldGrid.h"
#include "fields/MeshField.h"
#include "mesh/MeshIndex.h"
#include "mesh/MeshReader.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

const CMesh& Mesh() {
    static const MeshReadResult r = Read2dm(GridMesh2dm(1000000), "bench.2dm");
    return *r.mesh;
}

void InterpolatePoints(benchmark::State& state) {
    const CMesh& mesh = Mesh();
    const MeshExtent& e = mesh.Extent();
    std::mt19937 random(7);
    std::uniform_real_distribution<double> ux(e.xMin, e.xMax), uy(e.yMin, e.yMax);
    fields::Points points;
    for (int i = 0; i < 100000; ++i) {
        points.x.push_back(ux(random));
        points.y.push_back(uy(random));
        points.value.push_back(std::sin(points.x.back() * 0.001) + points.y.back() * 1e-4);
    }
    const auto method = static_cast<fields::Method>(state.range(0));
    std::vector<double> x, y, values;
    for (auto _ : state) {
        fields::Positions(mesh, fields::Location::Elements, &x, &y);
        fields::Interpolate(points, x, y, method, fields::Outside::InverseDistance, &values);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(mesh.ElementCount()));
}
// 0 linear (inverse distance outside the hull), 1 nearest, 2 inverse distance.
BENCHMARK(InterpolatePoints)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Polygons of 32 corners, each over about 2 % of the mesh, index built within.
void PaintPolygons(benchmark::State& state) {
    const CMesh& mesh = Mesh();
    const MeshExtent& e = mesh.Extent();
    const double w = e.xMax - e.xMin, h = e.yMax - e.yMin;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> u(0.1, 0.9);
    std::vector<fields::Polygon> polygons;
    for (int k = 0; k < 50; ++k) {
        fields::Polygon p;
        const double cx = e.xMin + w * u(random), cy = e.yMin + h * u(random);
        for (int c = 0; c < 32; ++c) {
            const double a = 2 * M_PI * c / 32, r = 0.08 * w * (0.8 + 0.4 * (c % 2));
            p.x.push_back(cx + r * std::cos(a));
            p.y.push_back(cy + r * std::sin(a));
        }
        p.value = k;
        polygons.push_back(std::move(p));
    }
    const auto location = static_cast<fields::Location>(state.range(0));
    std::vector<double> values(location == fields::Location::Nodes ? mesh.NodeCount()
                                                                   : mesh.ElementCount());
    for (auto _ : state) {
        const CMeshIndex index(mesh);
        fields::Paint(mesh, &index, location, polygons, &values);
        benchmark::DoNotOptimize(values.data());
    }
}
// 0 nodes, 1 elements.
BENCHMARK(PaintPolygons)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A million cells over the mesh, each taking the field at its centre (index built before).
void SampleOnGrid(benchmark::State& state) {
    const CMesh& mesh = Mesh();
    const CMeshIndex index(mesh);
    const auto location = static_cast<fields::Location>(state.range(0));
    std::vector<double> values(location == fields::Location::Nodes ? mesh.NodeCount()
                                                                   : mesh.ElementCount());
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<double>(i % 97);
    const MeshExtent& e = mesh.Extent();
    fields::GridLayout grid;
    fields::GridOver(mesh, std::max(e.xMax - e.xMin, e.yMax - e.yMin) / 1000, &grid);
    for (auto _ : state) {
        const std::vector<double> cells = fields::SampleOnGrid(mesh, index, location, values, grid);
        benchmark::DoNotOptimize(cells.data());
    }
    state.SetItemsProcessed(state.iterations() * grid.columns * grid.rows);
}
// 0 nodes, 1 elements.
BENCHMARK(SampleOnGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
