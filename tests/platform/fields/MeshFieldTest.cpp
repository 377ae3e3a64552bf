// Fields on a mesh: polygons over known elements and nodes, points interpolated on a plane,
// the rules outside the points' hull, and whole fields made from files and read back.
#include "fields/MeshField.h"
#include "fields/FieldMaker.h"

#include "datafile/DataFile.h"
#include "mesh/MeshReader.h"
#include "platform/gis/GisTestSupport.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using fields::Location;
using fields::Method;
using fields::Outside;

// side × side nodes 10 m apart from (0, 0), two triangles a square: element 2k is the lower
// right half of square k (row by row), 2k+1 its upper left half.
std::string Grid2dm(int side) {
    // Element lines come before any node line; node ids used in them are defined by the ND lines
    // further down.
    std::string out = "MESH2D\n";
    int id = 0;
    // Squares run row by row, i across and j up, so square k = j*(side-1)+i gets element ids 2k+1
    // and 2k+2, which are indices 2k and 2k+1 once read.
    for (int j = 0; j + 1 < side; ++j)
        for (int i = 0; i + 1 < side; ++i) {
            // Node ids are 1-based: a is the square's lower left corner, b lower right, c upper
            // right, d upper left; for side 4 and the first square that is 1, 2, 6, 5, giving
            // triangles 1 2 6 and 1 6 5, both counter-clockwise.
            const int a = j * side + i + 1, b = a + 1, c = a + side + 1, d = a + side;
            out += "E3T " + std::to_string(++id) + " " + std::to_string(a) + " " +
                   std::to_string(b) + " " + std::to_string(c) + " 1\n";
            out += "E3T " + std::to_string(++id) + " " + std::to_string(a) + " " +
                   std::to_string(c) + " " + std::to_string(d) + " 1\n";
        }
    // Node id j*side+i+1 sits at (10i, 10j), the numbering the corners above assume; every
    // coordinate is a whole number, so the text holds no decimals.
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i)
            out += "ND " + std::to_string(j * side + i + 1) + " " + std::to_string(10 * i) + " " +
                   std::to_string(10 * j) + " 0\n";
    return out;
}

// EXPECT_TRUE reports a failed read with its error but lets the test go on, so a caller then gets
// a null mesh.
MeshPtr Grid(int side) {
    MeshReadResult r = Read2dm(Grid2dm(side), "grid.2dm");
    EXPECT_TRUE(r.mesh) << r.error;
    return r.mesh;
}

// The ring runs counter-clockwise from (x0, y0) without repeating its first corner; the two empty
// lists are the x and y lists of holes, none here.
fields::Polygon Rect(double x0, double y0, double x1, double y1, double value) {
    return fields::Polygon{{x0, x1, x1, x0}, {y0, y0, y1, y1}, {}, {}, value};
}

// A linear function, so linear interpolation over triangles of its own samples must give it back
// exactly, up to rounding.
double Plane(double x, double y) {
    return 2 * x - 3 * y + 7;
}

TEST(MeshField, PolygonsPaintTheElementsWhoseCentresTheyCoverLaterOverEarlier) {
    const MeshPtr mesh = Grid(4); // 3 × 3 squares, 18 elements
    // Elements that no polygon covers keep this 0.
    std::vector<double> values(mesh->ElementCount(), 0.0);
    // The first covers the lower left square, the second (clockwise, a hole in the middle
    // square) the whole middle row of squares over it.
    fields::Polygon row{
        {0, 0, 30, 30}, {10, 20, 20, 10}, {{12, 18, 18, 12}}, {{12, 12, 18, 18}}, 2};
    std::vector<std::size_t> painted;
    // painted receives, for each polygon in order, how many elements it took.
    fields::Paint(*mesh, nullptr, Location::Elements, {Rect(0, 0, 10, 10, 1), row}, &values,
                  &painted);
    // Square 0's halves have centres (6.67, 3.33) and (3.33, 6.67), inside the first rectangle;
    // the middle square's centres (16.67, 13.33) and (13.33, 16.67) fall in the hole 12..18, so
    // elements 8 and 9 stay 0.
    const std::vector<double> expected{1, 1, 0, 0, 0, 0, // bottom row: square 0 only
                                       2, 2, 0, 0, 2, 2, // middle row, the hole left out
                                       0, 0, 0, 0, 0, 0};
    EXPECT_EQ(values, expected);
    // 2 elements for the square, 4 for the row once its hole is taken out.
    EXPECT_EQ(painted, (std::vector<std::size_t>{2, 4}));
}

TEST(MeshField, PolygonsPaintTheNodesTheyCoverEdgesIncluded) {
    const MeshPtr mesh = Grid(3);
    // -1 marks nodes left unpainted.
    std::vector<double> values(mesh->NodeCount(), -1.0);
    fields::Paint(*mesh, nullptr, Location::Nodes, {Rect(-1, -1, 10, 10, 4)}, &values);
    // Nodes at x = 10 or y = 10 lie on the rectangle's edge and still count, so nodes 0, 1, 3 and
    // 4, at (0,0), (10,0), (0,10) and (10,10), take 4.
    EXPECT_EQ(values, (std::vector<double>{4, 4, -1, 4, 4, -1, -1, -1, -1}));
}

TEST(MeshField, LinearIsExactOnAPlaneAndTheOutsideRuleHoldsBeyondTheHull) {
    const MeshPtr mesh = Grid(5); // 0 .. 40
    // The points' hull covers 0 .. 20 square; one point in its middle.
    fields::Points points;
    // The four hull corners plus one inner point, each valued by Plane.
    for (auto [x, y] : {std::pair{0.0, 0.0}, {20.0, 0.0}, {20.0, 20.0}, {0.0, 20.0}, {7.0, 11.0}}) {
        points.x.push_back(x);
        points.y.push_back(y);
        points.value.push_back(Plane(x, y));
    }
    std::vector<double> x, y, values;
    // Positions fills x and y with the 25 node coordinates, 0..40 in steps of 10.
    fields::Positions(*mesh, Location::Nodes, &x, &y);
    const auto counts =
        fields::Interpolate(points, x, y, Method::Linear, Outside::Nearest, &values);
    // Nodes with both coordinates in {0, 10, 20} are inside the hull, its edges included: 3 × 3 =
    // 9; the other 16 of 25 are outside.
    EXPECT_EQ(counts.inside, 9u);
    EXPECT_EQ(counts.outside, 16u);
    for (std::size_t n = 0; n < x.size(); ++n) {
        if (x[n] <= 20 && y[n] <= 20) {
            EXPECT_NEAR(values[n], Plane(x[n], y[n]), 1e-9) << x[n] << ", " << y[n];
            continue;
        }
        // One of the nearest points' values (several may be as near).
        double nearest = 1e300;
        for (std::size_t i = 0; i < points.Size(); ++i)
            nearest = std::min(nearest, std::hypot(points.x[i] - x[n], points.y[i] - y[n]));
        // Several points can be equally near, so the node passes if it took the value of any of
        // them.
        bool one = false;
        for (std::size_t i = 0; i < points.Size(); ++i)
            one |= std::hypot(points.x[i] - x[n], points.y[i] - y[n]) == nearest &&
                   values[n] == points.value[i];
        EXPECT_TRUE(one) << x[n] << ", " << y[n] << ": " << values[n];
    }
    // Element centres inside the hull are on the plane too.
    fields::Positions(*mesh, Location::Elements, &x, &y);
    fields::Interpolate(points, x, y, Method::Linear, Outside::Nearest, &values);
    // Element 0 is the lower right half of the first square, corners (0,0), (10,0), (10,10), so
    // its centre is (20/3, 10/3).
    EXPECT_NEAR(values[0], Plane(20.0 / 3, 10.0 / 3), 1e-9);

    // Inverse distance outside: between the values of the points around the nearest one,
    // and a point's own value on it.
    std::vector<double> tx{40, 20}, ty{40, 20};
    fields::Interpolate(points, tx, ty, Method::Linear, Outside::InverseDistance, &values);
    // Plane(20, 20) is -13 and Plane(20, 0) is 47; the inverse-distance value at (40, 40) must
    // fall strictly between them.
    EXPECT_GT(values[0], Plane(20, 20));
    EXPECT_LT(values[0], Plane(20, 0));
    // (20, 20) is a point itself, so it takes that point's value exactly rather than a weighted
    // mean.
    EXPECT_EQ(values[1], Plane(20, 20));
    // With Method::Nearest the far target simply takes the value of its nearest point, (20, 20).
    fields::Interpolate(points, tx, ty, Method::Nearest, Outside::Nearest, &values);
    EXPECT_EQ(values[0], Plane(20, 20));
}

TEST(MeshField, PointsOnALineTakeTheOutsideRuleEverywhere) {
    // The three points lie on y = 0, so they enclose no area and no target is inside a hull.
    fields::Points points{{0, 10, 20}, {0, 0, 0}, {1, 2, 3}};
    std::vector<double> values;
    const auto counts =
        fields::Interpolate(points, {11, 19}, {5, -5}, Method::Linear, Outside::Nearest, &values);
    EXPECT_EQ(counts.outside, 2u);
    // (11, 5) is nearest (10, 0), value 2; (19, -5) is nearest (20, 0), value 3.
    EXPECT_EQ(values, (std::vector<double>{2, 3}));
    fields::Interpolate(points, {10}, {5}, Method::Linear, Outside::InverseDistance, &values);
    // From (10, 5) both end points are √125 away, so values 1 and 3 weigh the same and average 2,
    // and the middle point's value is 2 as well; any distance weights therefore give 2.
    EXPECT_EQ(values[0], 2);
}

class FieldMaker : public testsupport::FolderTest {
protected:
    // Each test starts from a folder holding the 4 × 4 grid of 16 nodes.
    void SetUp() override { Write("grid.2dm", Grid2dm(4)); }
};

TEST_F(FieldMaker, AFieldFromPointsAndPolygonsIsWrittenAndReadBack) {
    // The four corners of the 0..30 mesh with Plane's values, so the hull covers every node and
    // each one gets its linear value.
    Write("plane.xyz", "0 0 7\n30 0 67\n0 30 -83\n30 30 -23\n");
    // One square over 0..10 whose 'name' field reads 100, in the same EPSG:32632 the options
    // state.
    gistest::WriteLayer(P("zones.gpkg"), "GPKG", "zones", 32632,
                        {{"POLYGON ((0 0, 10 0, 10 10, 0 10, 0 0))", "100"}});
    fields::FieldOptions o;
    o.mesh = P("grid.2dm");
    o.location = Location::Nodes;
    o.points = P("plane.xyz");
    o.polygons = P("zones.gpkg") + ":zones";
    o.valueField = "name";
    o.projection = "EPSG:32632";
    fields::FieldResult field;
    std::string error;
    ASSERT_TRUE(fields::MakeField(o, &field, &error)) << error;
    EXPECT_NE(field.title.find("linear inside the points' hull, nearest point outside it"),
              std::string::npos)
        << field.title;
    EXPECT_NE(field.title.find("value from 'name'"), std::string::npos) << field.title;

    const datafile::Header h =
        fields::FieldHeader(field, o.location, datafile::Item{"thickness", 100272, "m"}, 0);
    // The header built from the field goes through a file and back, so title and node location
    // must survive it.
    ASSERT_TRUE(datafile::WriteDataFile(P("field.qrdu"), h, field.values, &error)) << error;
    datafile::Header back;
    datafile::ValuesRequest request;
    request.items = {0};
    request.fieldStep = 0;
    const auto r = datafile::ReadValues(P("field.qrdu"), request, &back);
    ASSERT_FALSE(r.error) << r.error->ToString();
    EXPECT_EQ(back.title, field.title);
    EXPECT_EQ(back.location, datafile::MeshLocation::Nodes);
    ASSERT_EQ(r.field.size(), 16u);
    for (std::size_t n = 0; n < 16; ++n) {
        // Grid2dm puts 0-based node n at (10*(n%4), 10*(n/4)).
        const double x = 10.0 * static_cast<double>(n % 4), y = 10.0 * static_cast<double>(n / 4);
        // Nodes inside the polygon, edges included, hold 100 instead of the interpolated value;
        // the rest lie on the plane.
        EXPECT_NEAR(r.field[n], x <= 10 && y <= 10 ? 100 : Plane(x, y), 1e-9) << n;
    }
}

TEST_F(FieldMaker, RefusesWhatItCannotPlaceOrValuesTheDeclarationRefuses) {
    gistest::WriteLayer(P("nocrs.shp"), "ESRI Shapefile", "nocrs", 0,
                        {{"POLYGON ((0 0, 10 0, 10 10, 0 0))", "1"}});
    gistest::WriteLayer(
        P("zones.gpkg"), "GPKG", "zones", 32632,
        {{"POLYGON ((0 0, 10 0, 10 10, 0 0))", "1"}, {"POLYGON ((0 0, 10 0, 10 10, 0 0))", "-3"}});
    gistest::WriteLayer(P("words.gpkg"), "GPKG", "words", 32632,
                        {{"POLYGON ((0 0, 10 0, 10 10, 0 0))", "1"},
                         {"POLYGON ((0 0, 10 0, 10 10, 0 0))", "deep"}});
    // The third line has only two fields.
    Write("points.csv", "x,y,value\n0,0,1\n5,5\n");
    fields::FieldOptions o;
    o.mesh = P("grid.2dm");
    o.valueField = "name";
    o.projection = "EPSG:32632";
    fields::FieldResult field;
    std::string error;
    // The error is cleared first so that text left by an earlier case cannot satisfy the search.
    auto refused = [&](const std::string& expected) {
        error.clear();
        EXPECT_FALSE(fields::MakeField(o, &field, &error));
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    };
    // This layer was written with 0 as its reference system.
    o.polygons = P("nocrs.shp");
    refused("states no coordinate reference system");
    o.polygons = P("words.gpkg");
    refused("feature 2 has \"deep\" in field 'name', not a number");
    o.polygons = P("zones.gpkg");
    // With no projection given, the mesh must state one, and this mesh does not.
    o.projection.clear();
    refused("the mesh states no projection");
    o.projection = "EPSG:32632";

    // DeclaredCheck fills o.check and the unit type for a declared keyword path, and fails for a
    // path that is not declared.
    long unitType = 0;
    ASSERT_TRUE(
        fields::DeclaredCheck("MUD_TRANSPORT_MODULE/INITIAL_CONDITIONS/BED_THICKNESS_LAYER_2",
                              &o.check, &unitType, &error))
        << error;
    EXPECT_EQ(unitType, 100272);
    EXPECT_FALSE(
        fields::DeclaredCheck("MUD_TRANSPORT_MODULE/NOWHERE", &o.check, &unitType, &error));
    // The check refuses the negative base; once the base is 0 it is the second polygon's -3 that
    // is refused.
    o.base = -0.5;
    refused("the base value -0.5: ");
    o.base = 0;
    refused("polygon 2 has the value -3: ");
    o.polygons.clear();
    o.points = P("points.csv");
    refused("points.csv:3");
    // No header here; nan is refused as not finite, and the message names the point by its number.
    Write("gap.csv", "0,0,1\n5,5,nan\n");
    o.points = P("gap.csv");
    refused("point 2 is not three finite numbers");
}

} // namespace
