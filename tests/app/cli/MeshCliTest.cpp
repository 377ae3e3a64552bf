// mudsetup mesh info over the example mesh, a UGRID file and files that cannot be read.
#include "platform/mesh/UgridTestFile.h"
#include "support/CliTest.h"

#include <gtest/gtest.h>

#include <string>

using Result = testsupport::CliResult;

namespace {

using MeshCli = testsupport::CliTest;

// The example mesh is read from the source tree. Its element count is the sum of its kinds: 2920
// triangles plus 576 quadrilaterals give 3496.
TEST_F(MeshCli, InfoOfTheExampleMesh) {
    const std::string file = MUD_SOURCE_DIR "/examples/estuary.2dm";
    const Result r = Mudsetup("mesh info " + file);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("nodes: 2202\nelements: 3496 (2920 triangles, 576 quadrilaterals)\n"),
              std::string::npos)
        << r.out;
    // Each open boundary is listed on an indented line with its number, quoted name, code and node
    // count.
    EXPECT_NE(
        r.out.find("open boundaries: 3\n  1: \"Sea boundary\", code 2, 17 nodes\n"
                   "  2: \"River Elbe\", code 3, 17 nodes\n  3: \"River Oste\", code 4, 5 nodes\n"),
        std::string::npos)
        << r.out;
}

// Four corner nodes and two triangles sharing the diagonal from node 0 to node 2 make a 10 by 10
// square. Face indices are zero-based.
TEST_F(MeshCli, InfoOfAUgridFile) {
    const std::string path = P("mesh.nc");
    testsupport::UgridSpec s;
    s.x = {0, 10, 10, 0};
    s.y = {0, 0, 10, 10};
    s.faces = {0, 1, 2, 0, 2, 3};
    s.epsg = 4326;
    // P names a file in the test's own folder. The second WriteUgrid below overwrites the same
    // path.
    ASSERT_TRUE(testsupport::WriteUgrid(path, s));
    const Result r = Mudsetup("mesh info " + path);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("elements: 2 (2 triangles, 0 quadrilaterals)\nx: 0 to 10\n"),
              std::string::npos)
        << r.out;
    // No bed level in the file: said so, not a flat bed at 0 m.
    EXPECT_NE(r.out.find("topology: Mesh2\n"), std::string::npos) << r.out;
    // With EPSG 4326 the projection prints as LONG/LAT. A file without depth gets a note as well
    // as the summary line.
    EXPECT_NE(r.out.find("y: 0 to 10\nbed level: none found\nprojection: LONG/LAT\n"
                         "open boundaries: 0\nnotes:\n  bed level: none found"),
              std::string::npos)
        << r.out;

    // Round coordinates as written, not in their shortest form (5e+05).
    s.x = {500000, 500100, 500100, 500000};
    // 5e6 is stored as a double and must print as 5000000, not in exponent form.
    s.y = {5e6, 5e6, 5000100, 5000100};
    s.epsg = 32632;
    ASSERT_TRUE(testsupport::WriteUgrid(path, s));
    const std::string out = Mudsetup("mesh info " + path).out;
    EXPECT_NE(out.find("x: 500000 to 500100\n"), std::string::npos) << out;
    EXPECT_NE(out.find("y: 5000000 to 5000100\n"), std::string::npos) << out;
}

TEST_F(MeshCli, InfoSaysWhereTheBedLevelIsMissingAndWhatWasPassedOver) {
    const std::string nc = P("fill.nc");
    testsupport::UgridSpec s;
    s.x = {0, 10, 10, 0};
    s.y = {0, 0, 10, 10};
    s.faces = {0, 1, 2, 0, 2, 3};
    // Depths are positive downward and bed level is their negation, so depths 2 to 4 give z from
    // -4 to -2. The fill value on the third node counts as missing, not as a depth.
    s.depth = {2, 3, NC_FILL_DOUBLE, 4};
    Result r;
    ASSERT_TRUE(testsupport::WriteUgrid(nc, s));
    r = Mudsetup("mesh info " + nc);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("z: -4 to -2\nbed level: missing on 1 of 4 nodes\n"), std::string::npos)
        << r.out;
    // The note names the variable in which the fill values were found.
    EXPECT_NE(r.out.find("notes:\n  bed level missing on 1 of 4 nodes (fill values in "
                         "Mesh2_depth)\n"),
              std::string::npos)
        << r.out;

    // The file holds one triangle, one E2L line element and a MAT card. The line element is
    // counted and skipped, and MAT is listed among the cards the reader does not use.
    Write("lines.2dm", "MESH2D\nND 1 0 0 0\nND 2 1 0 0\nND 3 0 1 0\nE3T 1 1 2 3 1\n"
                       "E2L 2 1 2 1\nMAT 1 \"mud\"\n");
    r = Mudsetup("mesh info " + P("lines.2dm"));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("notes:\n  1 line element (E2L, E3L) passed over\n"
                         "  cards of other tools passed over: MAT\n"),
              std::string::npos)
        << r.out;
}

TEST_F(MeshCli, AFileThatCannotBeReadExitsTwoWithThePlace) {
    // The triangle names node 3 but only two ND cards exist, so reading fails on the fourth line
    // of the file. The result is exit 2, nothing on standard output, and an error prefixed with
    // the file and that line.
    Write("bad.2dm", "MESH2D\nND 1 0 0 0\nND 2 1 0 0\nE3T 1 1 2 3 1\n");
    Result r = Mudsetup("mesh info " + P("bad.2dm"));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, P("bad.2dm") + ":4: element names node 3, which does not exist\n");
    // Without FILE, the usage goes to standard error with exit 2. With --help it goes to standard
    // output with exit 0.
    r = Mudsetup("mesh info");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("usage: mudsetup mesh info FILE"), std::string::npos);
    r = Mudsetup("mesh info --help");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("usage: mudsetup mesh info FILE"), std::string::npos);
}

} // namespace
