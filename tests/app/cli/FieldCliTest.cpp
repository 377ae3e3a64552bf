// mudsetup datafile new qrdu --mesh: fields from points and polygons, run as a user runs it.
#include "platform/gis/GisTestSupport.h"
#include "support/CliTest.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::ReadFile;
using Result = testsupport::CliResult;
using FieldCli = testsupport::CliTest;

namespace {

// 3 × 3 nodes 10 m apart, 8 triangles.
const char* const kGrid =
    "MESH2D\n"
    "E3T 1 1 2 5 1\nE3T 2 1 5 4 1\nE3T 3 2 3 6 1\nE3T 4 2 6 5 1\n"
    "E3T 5 4 5 8 1\nE3T 6 4 8 7 1\nE3T 7 5 6 9 1\nE3T 8 5 9 8 1\n"
    "ND 1 0 0 0\nND 2 10 0 0\nND 3 20 0 0\nND 4 0 10 0\nND 5 10 10 0\nND 6 20 10 0\n"
    "ND 7 0 20 0\nND 8 10 20 0\nND 9 20 20 0\n";

} // namespace

// On nodes, base 1, then each polygon sets the nodes it covers, later over earlier. The first
// square (-1..11) covers nodes 1, 2, 4 and 5 and sets 2.5. The second (5..25) covers nodes 5, 6, 8
// and 9 and sets 4, so node 5 ends at 4. Nodes 3 and 7 keep 1, giving 2.5 2.5 1 2.5 4 4 1 4 4.
TEST_F(FieldCli, PolygonsOverTheBaseOnTheNodesWithTheirSourcesInTheTitle) {
    Write("grid.2dm", kGrid);
    gistest::WriteLayer(P("zones.gpkg"), "GPKG", "zones", 32632,
                        {{"POLYGON ((-1 -1, 11 -1, 11 11, -1 11, -1 -1))", "2.5"},
                         {"POLYGON ((5 5, 25 5, 25 25, 5 25, 5 5))", "4"}});
    // --value-field name takes each polygon's value from its name attribute, here 2.5 and 4.
    // --projection gives the mesh the layer's EPSG:32632, so no reprojection moves the squares.
    Result r =
        Mudsetup("datafile new qrdu --mesh grid.2dm --on nodes --base 1 "
                 "--from-polygons zones.gpkg:zones --value-field name --projection EPSG:32632 "
                 "--keyword MUD_TRANSPORT_MODULE/INITIAL_CONDITIONS/BED_THICKNESS_LAYER_1 "
                 "-o thickness.qrdu");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The whole file is fixed: one step, nine nodes, one item, and a title that records the base
    // and the polygon source in their order.
    EXPECT_EQ(ReadFile(dir / "thickness.qrdu"),
              "qrdu 1\ntitle \"field on nodes: base 1; polygons zones.gpkg:zones (value from "
              "'name', later over earlier)\"\nstart 1970-01-01 00:00:00\nstep 1\nsteps 1\n"
              "nodes 9\nitems 1\nitem \"field\" 100272 \"m\"\nvalues\n"
              "# step 1: 1970-01-01 00:00:00\n2.5 2.5 1 2.5 4 4 1 4 4\n");
    // The written file must also read back through datafile info.
    r = Mudsetup("datafile info thickness.qrdu");
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(FieldCli, RefusesValuesTheDeclarationRefusesAndOptionsThatDoNotGoTogether) {
    Write("grid.2dm", kGrid);
    Write("depths.xyz", "0 0 1\n20 0 -1\n0 20 2\n");
    // Each case pairs extra arguments with a part of the message that standard error must hold.
    // The ROUGHNESS keyword's declaration refuses the -1 at the second point.
    struct Case {
        const char* args;
        const char* message;
    } cases[] = {
        {"--from-points depths.xyz --keyword MUD_TRANSPORT_MODULE/BED/ROUGHNESS",
         "depths.xyz: point 2 (20, 0) has the value -1: "},
        {"--from-points depths.xyz --method cubic",
         "--method cubic: expected linear, nearest or idw"},
        {"--from-points depths.xyz --method nearest --outside idw",
         "--outside goes with --method linear"},
        {"--on faces", "--on faces: expected nodes or elements"},
        {"--elements 8", "--nodes and --elements do not go with --mesh"},
        {"--from-polygons depths.xyz", "give the field that holds the polygons' values"},
    };
    for (const Case& c : cases) {
        const Result r =
            Mudsetup(std::string("datafile new qrdu --mesh grid.2dm ") + c.args + " -o f.qrdu");
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    }
    // No refused run leaves f.qrdu behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "f.qrdu"));
    // Field options such as --base without --mesh are refused with a hint to give the mesh.
    const Result r = Mudsetup("datafile new qrd1 --base 2 -o f.qrd1");
    EXPECT_NE(r.err.find("make a field on a mesh: give --mesh"), std::string::npos) << r.err;
}

// --describe keeps what made the field beside it; --from-description makes the same field
// again from it (as the editor's "Edit field ..." does), with polygons drawn by hand too.
TEST_F(FieldCli, ADescriptionWrittenBesideTheFieldMakesItAgain) {
    // Points at three corners of the grid plus (20,20). Inside their hull the value is linear:
    // node 6 (20,10) is 5 between 3 and 7, and node 8 (10,20) is 6 between 5 and 7. The polygon
    // then overwrites nodes 1, 2, 4 and 5 with 2.5, so node 5 does not keep the 4 it gets from the
    // points.
    Write("grid.2dm", kGrid);
    Write("depths.xyz", "0 0 1\n20 0 3\n0 20 5\n20 20 7\n");
    gistest::WriteLayer(P("zones.gpkg"), "GPKG", "zones", 32632,
                        {{"POLYGON ((-1 -1, 11 -1, 11 11, -1 11, -1 -1))", "2.5"}});
    Result r = Mudsetup("datafile new qrdu --mesh grid.2dm --on nodes --base 1 --from-points depths.xyz "
                        "--from-polygons zones.gpkg:zones --value-field name --projection EPSG:32632 "
                        "--describe -o first.qrdu");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // --describe wrote first.qrdu.field beside the output, and datafile info reads it as a field
    // description.
    r = Mudsetup("datafile info first.qrdu.field");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "kind: field description\n"
                     "field: on nodes, base 1; points depths.xyz (linear inside the points' hull, "
                     "nearest point outside it); 1 polygon (later over earlier)\n"
                     "  1  value 2.5  4 corners, 0 holes\n");

    // Only the text from "values" on is compared, so title and header lines may differ between the
    // two files.
    auto values = [&](const std::string& file) {
        const std::string text = ReadFile(dir / file);
        return text.substr(text.find("values\n"));
    };
    // Rebuilding from the description alone, with only the mesh given, must reproduce the same
    // values.
    r = Mudsetup("datafile new qrdu --mesh grid.2dm --from-description first.qrdu.field -o again.qrdu");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(values("again.qrdu"), values("first.qrdu"));
    EXPECT_EQ(values("again.qrdu"), "values\n# step 1: 1970-01-01 00:00:00\n2.5 2.5 3 2.5 2.5 5 5 6 7\n");

    // A polygon added by hand (as the editor draws one) is painted over the rest; a value the
    // declaration refuses is told with its file.
    Write("hand.qrdu.field", "mudsetup-field 1\non elements\nbase 0.5\npolygon 9\n-1 -1\n21 -1\n21 21\n");
    r = Mudsetup("datafile new qrdu --mesh grid.2dm --from-description hand.qrdu.field -o hand.qrdu");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The title records the base and the polygon count from the description.
    EXPECT_NE(ReadFile(dir / "hand.qrdu").find("base 0.5; 1 polygon (later over earlier)"), std::string::npos);
    // The same polygon with -9, under a keyword that refuses it, is reported with the
    // description's file and the polygon's number, and no output is written.
    Write("hand.qrdu.field", "mudsetup-field 1\non elements\nbase 0.5\npolygon -9\n-1 -1\n21 -1\n21 21\n");
    r = Mudsetup("datafile new qrdu --mesh grid.2dm --from-description hand.qrdu.field "
                 "--keyword MUD_TRANSPORT_MODULE/BED/ROUGHNESS -o refused.qrdu");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("hand.qrdu.field: polygon 1 has the value -9: "), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "refused.qrdu"));
    // A description already fixes the field, so adding --base alongside it is refused.
    r = Mudsetup("datafile new qrdu --mesh grid.2dm --from-description hand.qrdu.field --base 2 -o x.qrdu");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("do not go with it"), std::string::npos) << r.err;
}
