/*
 * Checks the mesh readers end to end: 2dm text goes through Read2dm and netCDF UGRID files through
 * ReadMeshFile, and each returns a MeshReadResult that holds either a mesh or an error led by the
 * given file name. The 2dm fixture kGood and the UGRID spec from Square() describe the same
 * six-node mesh, so zero-based element nodes, bed-level extent, boundaries and notes can be
 * expected alike from both formats. UGRID cases copy Square(), change one thing, write it to a
 * temporary file with testsupport::WriteUgrid, read it back and remove the file. Further tests
 * pack and unpack a result for the transfer between processes, look up elements by point and
 * colour elements whose bed level is missing.
 */
#include "mesh/MeshReader.h"
#include "UgridTestFile.h"
#include "mesh/MeshIndex.h"
#include "mesh/MeshRaster.h"
#include "mesh/MeshTransfer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

namespace {

// A square of two triangles and a quadrilateral beside it, with two open boundaries.
const char* const kGood = R"(MESH2D
MESHNAME "test"
E3T 1 1 2 3 1
E3T 2 1 3 4 1
E4Q 3 2 5 6 3 1
ND 1 0.0 0.0 -5.0
ND 2 10.0 0.0 -4.0
ND 3 10.0 10.0 -3.0
ND 4 0.0 10.0 1.5
ND 5 20.0 0.0 -2.0
ND 6 20.0 10.0 -1.0
NS 1 2 -5 7 Sea boundary
NS 4
NS -3
)";

// Builds a path in the system temporary directory with a fixed prefix; nothing is created here, so
// each test that writes to such a path also removes the file when done.
std::string Temp(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("mudmesh_" + name)).string();
}

// Compares two meshes field by field and boundary by boundary, so a failing round trip names the
// field that differs; the derived Extent() and MissingBedLevelCount() are compared as well as the
// stored fields.
void ExpectSameMesh(const CMesh& a, const CMesh& b) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
    EXPECT_EQ(a.zMissing, b.zMissing);
    EXPECT_EQ(a.elements, b.elements);
    // ASSERT rather than EXPECT: the loop below indexes b's boundaries with a's count and must not
    // run when the counts differ.
    ASSERT_EQ(a.boundaries.size(), b.boundaries.size());
    for (size_t i = 0; i < a.boundaries.size(); ++i) {
        EXPECT_EQ(a.boundaries[i].name, b.boundaries[i].name);
        EXPECT_EQ(a.boundaries[i].code, b.boundaries[i].code);
        EXPECT_EQ(a.boundaries[i].nodes, b.boundaries[i].nodes);
    }
    EXPECT_EQ(a.projection, b.projection);
    EXPECT_EQ(a.topology, b.topology);
    EXPECT_EQ(a.notes, b.notes);
    const MeshExtent &ea = a.Extent(), &eb = b.Extent();
    // The six bounds go into one vector per mesh so a single expectation prints all of them when
    // any one differs.
    EXPECT_EQ(std::vector<double>({ea.xMin, ea.xMax, ea.yMin, ea.yMax, ea.zMin, ea.zMax}),
              std::vector<double>({eb.xMin, eb.xMax, eb.yMin, eb.yMax, eb.zMin, eb.zMax}));
    EXPECT_EQ(a.MissingBedLevelCount(), b.MissingBedLevelCount());
}

// kGood's node ids 1 to 6 become indices 0 to 5, so E4Q 3 with nodes 2 5 6 3 is read as {1, 4, 5,
// 2}, and triangles fill the fourth slot with -1. The z range runs from node 1's -5 to node 4's
// 1.5.
TEST(Mesh2dm, ReadsNodesElementsBoundariesAndExtent) {
    const MeshReadResult r = Read2dm(kGood, "good.2dm");
    ASSERT_TRUE(r.mesh) << r.error;
    const CMesh& m = *r.mesh;
    EXPECT_EQ(m.NodeCount(), 6u);
    EXPECT_EQ(m.ElementCount(), 3u);
    EXPECT_EQ(m.TriangleCount(), 2u);
    EXPECT_EQ(m.QuadrilateralCount(), 1u);
    EXPECT_EQ(m.elements[2], (CMesh::Element{1, 4, 5, 2}));
    EXPECT_EQ(m.elements[0][3], -1);
    const MeshExtent& e = m.Extent();
    EXPECT_EQ(e.xMin, 0.0);
    EXPECT_EQ(e.xMax, 20.0);
    EXPECT_EQ(e.yMax, 10.0);
    EXPECT_EQ(e.zMin, -5.0);
    EXPECT_EQ(e.zMax, 1.5);
    ASSERT_EQ(m.boundaries.size(), 2u);
    EXPECT_EQ(m.boundaries[0].name, "Sea boundary");
    EXPECT_EQ(m.boundaries[0].code, 7);
    // NS 1 2 -5 names nodes 1, 2 and 5, the negative id ending the string; the 7 and the words
    // after it on that line are its code and name.
    EXPECT_EQ(m.boundaries[0].nodes, (std::vector<int>{0, 1, 4}));
    // A string over two lines without a code takes its number.
    EXPECT_EQ(m.boundaries[1].name, "Boundary 2");
    // In the 2dm cases here a string without its own code gets one more than its place among the
    // kept strings, so this second string gets 3.
    EXPECT_EQ(m.boundaries[1].code, 3);
    EXPECT_EQ(m.boundaries[1].nodes, (std::vector<int>{3, 2}));
}

// Node ids need not be dense or small: 5, 2000000000 and 7 map to indices 0, 1 and 2 in the order
// the ND cards appear, so even an id near the int limit yields index 1. CRLF line ends must read
// like LF.
TEST(Mesh2dm, SparseIdsAndCrLf) {
    const MeshReadResult r = Read2dm(
        "MESH2D\r\nND 5 0 0 0\r\nND 2000000000 1 0 0\r\nND 7 0 1 0\r\nE3T 1 5 2000000000 7\r\n",
        "a.2dm");
    ASSERT_TRUE(r.mesh) << r.error;
    EXPECT_EQ(r.mesh->elements[0], (CMesh::Element{0, 1, 2, -1}));
}

// One small file per kind that other tools write: what is read and what the notes say.
TEST(Mesh2dm, FilesOfOtherTools) {
    struct Boundary {
        std::string name;
        int code;
        std::vector<int> nodes;
    };
    // Each case gives the counts, the boundaries in order, the notes in full and in order, and the
    // first element as zero-based indices. In the quadratic case only corners count: E6T 1 2 3 4 5
    // 6 keeps 1 3 5 and E9Q 3 9 7 10 8 11 5 4 12 keeps 3 7 8 5, so with the unused node 20 six
    // nodes remain, and the string 1 2 3 9 7 drops the mid-side nodes 2 and 9 to become {0, 1, 3}.
    const struct Case {
        const char* name;
        std::string text;
        size_t nodes, triangles, quads;
        std::vector<Boundary> boundaries;
        std::vector<std::string> notes; // each note begins so
        CMesh::Element first;
    } cases[] = {
        {"node strings named by a word, bare or quoted",
         "MESH2D\nND 1 0 0 -1\nND 2 1 0 -1\nND 3 1 1 -1\nND 4 0 1 -1\nND 5 2 0 -1\n"
         "E4Q 1 1 2 3 4 1\nNS 1 2 -5 inflow_boundary\nNS 3 4 -1 \"one two\"\nNS 5 -3 7 Sea\n"
         "NS 2 -3\n",
         5,
         0,
         1,
         {{"inflow_boundary", 2, {0, 1, 4}},
          {"one two", 3, {2, 3, 0}},
          {"Sea", 7, {4, 2}},
          {"Boundary 4", 5, {1, 2}}},
         {"1 node is used by no element (left out of the extent and the bed-level range)"},
         {0, 1, 2, 3}},
        {"ids from 0 with gaps, out of order, elements first",
         "E3T 0 0 7 3\nE3T 9 3 7 12 1\nND 12 1 1 0\nND 0 0 0 0\nND 7 1 0 0\nND 3 0 1 0\n"
         "NS 12 -0\n",
         4,
         2,
         0,
         {{"Boundary 1", 2, {0, 1}}},
         {},
         {1, 2, 3, -1}},
        {"line elements beside faces",
         "MESH2D\nND 1 0 0 0\nND 2 1 0 0\nND 3 0 1 0\nE2L 1 1 2 1\nE3T 2 1 2 3 1\n"
         "E3L 3 1 2 3 1\n",
         3,
         1,
         0,
         {},
         {"2 line elements (E2L, E3L) passed over"},
         {0, 1, 2, -1}},
        {"quadratic elements by their corners",
         // A 6-node triangle and a 9-node quadrilateral sharing the edge 3-4-5; node 20 is in
         // no element and stays.
         "MESH2D\nND 1 0 0 0\nND 2 1 0 0\nND 3 2 0 -1\nND 4 1 1 0\nND 5 0 2 0\nND 6 0 1 0\n"
         "ND 7 4 0 0\nND 8 4 2 0\nND 9 3 0 0\nND 10 4 1 0\nND 11 2 2 0\nND 12 3 1 0\n"
         "ND 20 9 9 -3\nE6T 1 1 2 3 4 5 6 1\nE9Q 2 3 9 7 10 8 11 5 4 12 1\nNS 1 2 3 9 -7\n",
         6,
         1,
         1,
         {{"Boundary 1", 2, {0, 1, 3}}},
         {"2 quadratic elements (E6T, E8Q, E9Q) read by their corner nodes; the mid-side nodes "
          "are not used (7 nodes left out)",
          "1 node is used by no element (left out of the extent and the bed-level range)"},
         {0, 1, 2, -1}},
        {"elements that repeat a node in turn or close on their first",
         "MESH2D\nND 1 0 0 -1\nND 2 1 0 -2\nND 3 1 1 -3\nND 4 0 1 -4\nND 5 2 0 -5\n"
         "E4Q 1 1 2 3 3 1\nE4Q 2 1 3 4 1 1\nE4Q 3 2 2 5 3\nE4Q 4 2 5 3 2\nE3T 5 5 3 2\n",
         5,
         5,
         0,
         {},
         {"4 elements repeat a node in turn or close on their first node: read as the triangles "
          "and quadrilaterals of their distinct nodes"},
         {0, 1, 2, -1}},
        {"cards of other tools, CRLF and a Latin-1 name",
         "MESH2D 4 2\r\nMESHNAME \"a\"\r\nNUM_MATERIALS_PER_ELEM 2\r\nBEGPARAMDEF\r\nGM \"x\"\r\n"
         "ND 9 9 9 9\r\nENDPARAMDEF\r\nND 1 0 0 -2 0 0\r\nND 2 1 0 -1\r\nND 3 0 1 -3\r\n"
         "E3T 1 1 2 3 1 4 5\r\nNS 1 -2 2 R\xe9gion\r\nBEGCURVE 1\r\n0 1\r\nENDCURVE\r\n"
         "MAT 1 \"mud\"\r\nBEG2DMBC\r\nBC_DEF 1\r\nGP_DEF 1\r\nMAT_DEF 1\r\nEND2DMBC\r\n",
         4,
         1,
         0,
         {{"R\xe9gion", 2, {1, 2}}},
         {"line 12: the boundary name is not valid UTF-8; kept byte for byte",
          "cards of other tools passed over: BEGCURVE, BEGPARAMDEF, MAT",
          "cards of the boundary conditions (BEG2DMBC) passed over: BC_DEF, GP_DEF, MAT_DEF",
          "1 node is used by no element (left out of the extent and the bed-level range)"},
         {1, 2, 3, -1}},
    };
    // In the ids-from-0 case nodes are indexed in ND order, 12, 0, 7, 3, so E3T 0 0 7 3 becomes
    // {1, 2, 3, -1}, and NS 12 -0 ends on -0 to give {0, 1}. In the case with cards of other tools
    // the ND 9 between BEGPARAMDEF and ENDPARAMDEF is still read as a node, first in order, which
    // is why there are 4 nodes, one of them unused, and the first element starts at index 1; extra
    // columns after ND and E3T do not stop the read.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshReadResult r = Read2dm(c.text, "other.2dm");
        ASSERT_TRUE(r.mesh) << r.error;
        const CMesh& m = *r.mesh;
        EXPECT_EQ(m.NodeCount(), c.nodes);
        EXPECT_EQ(m.TriangleCount(), c.triangles);
        EXPECT_EQ(m.QuadrilateralCount(), c.quads);
        // Elements that repeat a node in turn or close on their first node are kept as the shape
        // of their distinct nodes, so E4Q 1 1 2 3 3 is read as the triangle {0, 1, 2, -1}.
        EXPECT_EQ(m.elements[0], c.first);
        ASSERT_EQ(m.boundaries.size(), c.boundaries.size());
        for (size_t i = 0; i < c.boundaries.size(); ++i) {
            EXPECT_EQ(m.boundaries[i].name, c.boundaries[i].name);
            EXPECT_EQ(m.boundaries[i].code, c.boundaries[i].code);
            EXPECT_EQ(m.boundaries[i].nodes, c.boundaries[i].nodes);
        }
        // Notes are compared whole and in order. Card names inside a note come sorted rather than
        // in file order: BEGPARAMDEF appears before BEGCURVE in the file but after it in the note.
        // The unused-node note comes last.
        EXPECT_EQ(m.notes, c.notes);
        EXPECT_TRUE(m.HasBedLevel());
    }
    // The quadratic mesh keeps the corners and the free node, whose bed level is out of range.
    const MeshReadResult q = Read2dm(cases[3].text, "q.2dm");
    EXPECT_EQ(q.mesh->Extent().zMin, -1.0);
    EXPECT_EQ(q.mesh->Extent().xMax, 4.0);
    // x lists the kept nodes 1, 3, 5, 7, 8 and 20 in ND order; the mid-side nodes are gone from
    // the node arrays, not only from the elements.
    EXPECT_EQ(q.mesh->x, (std::vector<double>{0, 2, 0, 4, 4, 9}));
}

// Tools keep boundary conditions in the file: node strings whose condition is land are no
// open boundaries, and the others take their conditions' names. The mesh is kGood's, its
// outline in four strings: bottom, right, top, left.
TEST(Mesh2dm, BoundaryConditionsNameStringsAndLeaveLandOut) {
    // kGood's mesh without its strings; the four NS cards each case appends are bottom 1 2 5,
    // right 5 6, top 6 3 4 and left 4 1.
    const std::string mesh = "MESH2D\nND 1 0 0 -5\nND 2 10 0 -4\nND 3 10 10 -3\nND 4 0 10 1.5\n"
                             "ND 5 20 0 -2\nND 6 20 10 -1\nE3T 1 1 2 3 1\nE3T 2 1 3 4 1\n"
                             "E4Q 3 2 5 6 3 1\n";
    struct Boundary {
        std::string name;
        int code;
        std::vector<int> nodes;
    };
    // In the first case the BD cards inside BEGPARAMDEF define conditions 1 ocean, 2 land and 3
    // island and are used even though BEGPARAMDEF is noted as passed over. BCS 9 1 names a string
    // that does not exist and BCS 1 7 a condition whose BD starts with 0, so both count as passed
    // over. Strings 3 and 4 are land and dropped; strings 1 and 2 are both ocean, and the repeated
    // name gets " 2" appended, with codes 2 and 3.
    const struct {
        const char* name;
        std::string text;
        std::vector<Boundary> boundaries;
        std::vector<std::string> notes;
    } cases[] = {
        {"names defined with the parameters, as written with the mesh",
         mesh + "NS 1 2 -5\nNS 5 -6\nNS 6 3 -4\nNS 4 -1\nBEGPARAMDEF\nGM  \"Mesh\"\nSI  0\n"
                "NUME  3\nBCPGC  0\nBEDISP  1 0 0 0 1 0 1 0 0 0 0 1\nBD  1 \"ocean\" 1 0\n"
                "BD  1 \"land\" 2 0\nBD  1 \"island\" 3\nBD  0 \"node only\" 7\nENDPARAMDEF\n"
                "BEG2DMBC\nMAT  1 \"material 01\"\nBCS  1 1\nBCS  2 1\nBCS  3 2\nBCS  4 3\n"
                "BCS  9 1\nBCS  1 7\nBCN  1 7\nEND2DMBC\n",
         {{"ocean", 2, {0, 1, 4}}, {"ocean 2", 3, {4, 5}}},
         {"node strings by their boundary conditions (BEG2DMBC): 1 \"ocean\", 2 \"ocean\", 3 "
          "\"land\" (land: not an open boundary), 4 \"island\" (land: not an open boundary)",
          "2 BCS cards passed over: no such node string or named condition",
          "cards of other tools passed over: BEGPARAMDEF",
          "cards of the boundary conditions (BEG2DMBC) passed over: BCN, MAT"}},
        {"names defined in the block; a string's own name and code come first",
         mesh + "BEG2DMBC\r\nBC_DEF 1 \"Open sea\"\r\nBC_DEF 2 closed boundary\r\nBCS 1 1\r\n"
                "BCS 2 2\r\nBCS 3 1\r\nGP_VAL 1 2\r\nEND2DMBC\r\n"
                "NS 1 2 -5 7 North\nNS 5 -6 7 Harbour wall\nNS 6 3 -4\nNS 4 -1\n",
         {{"North", 7, {0, 1, 4}}, {"Open sea", 3, {5, 2, 3}}, {"Boundary 3", 4, {3, 0}}},
         {"node strings by their boundary conditions (BEG2DMBC): 1 \"Open sea\", 2 \"closed "
          "boundary\" (land: not an open boundary), 3 \"Open sea\"",
          "cards of the boundary conditions (BEG2DMBC) passed over: GP_VAL"}},
        {"a block without node-string conditions",
         mesh + "NS 1 2 -5\nBEG2DMBC\nMAT 1 \"mud\"\nEND2DMBC\n",
         {{"Boundary 1", 2, {0, 1, 4}}},
         {"cards of the boundary conditions (BEG2DMBC) passed over: MAT"}},
    };
    // In the second case the block comes before the strings and uses CRLF while the strings use
    // LF. String 1 keeps its own name North and code 7 over Open sea; string 2's condition "closed
    // boundary" is land, so it is dropped despite its own name and code; string 3 takes Open sea
    // with code 3 and string 4 becomes Boundary 3 with code 4, both numbered among the kept
    // strings.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshReadResult r = Read2dm(c.text, "bc.2dm");
        ASSERT_TRUE(r.mesh) << r.error;
        const CMesh& m = *r.mesh;
        ASSERT_EQ(m.boundaries.size(), c.boundaries.size());
        for (size_t i = 0; i < c.boundaries.size(); ++i) {
            EXPECT_EQ(m.boundaries[i].name, c.boundaries[i].name);
            EXPECT_EQ(m.boundaries[i].code, c.boundaries[i].code);
            EXPECT_EQ(m.boundaries[i].nodes, c.boundaries[i].nodes);
        }
        EXPECT_EQ(m.notes, c.notes);
    }
    // The words that say land, and those that say open, shared with the UGRID flags.
    for (const char* name : {"land", "Island", "closed", "no_flow_boundary", "not-open", "WALL"})
        EXPECT_EQ(WhatBoundaryNameSays(name), BoundarySays::Closed) << name;
    // Case does not matter and the word may lead a longer name, as in "Open sea" and
    // "openBoundary"; "not-open" in the list above still says closed although it holds the word
    // open.
    for (const char* name : {"open_boundary", "open", "Open sea", "openBoundary"})
        EXPECT_EQ(WhatBoundaryNameSays(name), BoundarySays::Open) << name;
    // Names without such a word, the empty name and "_" say neither open nor closed.
    for (const char* name : {"ocean", "river", "sea_side", "", "_"})
        EXPECT_EQ(WhatBoundaryNameSays(name), BoundarySays::Nothing) << name;
}

// Errors tied to a line read "name:line: message" and those about the whole file "name: message".
// A triangle may not repeat a node at all, while a quadrilateral fails only when a repeat is not
// in turn (1 2 1 3) or leaves fewer than three distinct nodes (3 3 3 3). Nodes past the corners of
// an E6T are checked too, so a mid-side node 8 that does not exist fails.
TEST(Mesh2dm, BadFilesSayWhereAndWhy) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "bad.2dm: the file is empty"},
        {"MESH2D\nE3T 1 1 2 3 1\n", "bad.2dm: no nodes (ND)"},
        {"MESH2D\nND 1 0 0 0\nND 2 1 0 0\nND 3 0 1 0\n", "bad.2dm: no elements (E3T, E4Q)"},
        {"MESH2D\nND 1 0 0 0\nND 2 1 0 0\nND 3 0 1 0\nE3T 1 1 2 9 1\n",
         "bad.2dm:5: element names node 9, which does not exist"},
        {"MESH2D\nND 1 0 0 0\nND 2 1 0 0\nND 3 0 1 0\nE3T 1 1 2 2 1\n",
         "bad.2dm:5: element 1 names node 2 twice"},
        {"MESH2D\nND 1 0 0 0\nND 2 1 0 0\nND 3 0 1 0\nE3T 1 1 2 1\n",
         "bad.2dm:5: element 1 names node 1 twice"},
        {"MESH2D\nND 1 0 0 0\nND 2 1 0 0\nND 3 0 1 0\nE4Q 1 1 2 1 3\n",
         "bad.2dm:5: element 1 names node 1 twice"},
        {"MESH2D\nND 1 0 0 0\nND 2 1 0 0\nND 3 0 1 0\nE4Q 1 3 3 3 3\n",
         "bad.2dm:5: element 1 names node 3 twice"},
        {"MESH2D\nND 1 0 0 0\nND 2 1 0 0\nND 3 0 1 0\nND 4 1 1 0\nE6T 1 1 2 3 3 4 1\n",
         "bad.2dm:6: element 1 names node 3 twice"},
        {"MESH2D\nND 1 0 0\n", "bad.2dm:2: ND needs an id and x, y, z"},
        {"MESH2D\nND 1 0 zero 0\n", "bad.2dm:2: node 1 has a coordinate that is not a number"},
        {"MESH2D\nND 1 0 nan 0\n", "bad.2dm:2: node 1 has a coordinate that is not a number"},
        {"MESH2D\nND 1 0 0 0\nND 1 1 0 0\n", "bad.2dm:3: node 1 is defined twice"},
        {"MESH2D\nND 1 0 0 0\nND 2 1 0 0\nND 3 0 1 0\nE3T 1 1 2\n",
         "bad.2dm:5: element 1 needs 3 nodes"},
        {"MESH2D\nND 1 0 0 0\nND 2 1 0 0\nND 3 0 1 0\nE3T 1 1 2 3\nNS -1\n",
         "bad.2dm:6: a node string needs at least two nodes"},
        {"MESH2D\nND 1 0 0 0\nND 2 1 0 0\nND 3 0 1 0\nE3T 1 1 2 3\nNS 1 2\n",
         "bad.2dm:6: node string not ended (its last node id must be negative)"},
        {"MESH2D\nND 1 0 0 0\nND 2 1 0 0\nND 3 0 1 0\nE3T 1 1 2 3\nNS 1 -8\n",
         "bad.2dm:6: node string names node 8, which does not exist"},
        {"MESH2D\nND 1 0 0 0\nND 2 1 0 0\nND 3 0 1 0\nE3T 1 1 2 3\nNS 1 -2 4 A\nNS 2 -3 4 B\n",
         "bad.2dm:7: boundary code 4 is used twice"},
        {"MESH2D\nND 1 0 0 0\nND 2 1 0 0\nE2L 1 1 2 1\n",
         "bad.2dm: no triangles or quadrilaterals (E3T, E4Q), only 1 line element"},
        {"MESH2D\nND 1 0 0 0\nND 2 1 0 0\nND 3 0 1 0\nE6T 1 1 8 2 9 3 10 1\n",
         "bad.2dm:5: element names node 8, which does not exist"},
        {"MESH2D\nND 1 0 0 0\nND 2 1 0 0\nND 3 0 1 0\nE6T 1 1 2 3\n",
         "bad.2dm:5: element 1 needs 6 nodes"},
        {"MESH2D\nND -1 0 0 0\n", "bad.2dm:2: node id -1 is not a whole number from 0"},
    };
    // Each case must give no mesh and exactly the stated error. ND needs four fields, coordinates
    // must be numbers other than nan, ids must be whole numbers from 0, a node string needs two
    // nodes and a negative last id, and line elements alone leave no faces to read.
    for (const auto& c : cases) {
        const MeshReadResult r = Read2dm(c.text, "bad.2dm");
        EXPECT_FALSE(r.mesh) << c.text;
        EXPECT_EQ(r.error, c.error) << c.text;
    }
}

// A missing path is reported as not existing; a file of 2dm text named .nc is refused with the
// netCDF message, which names both the classic and the HDF5-based format.
TEST(MeshFile, MissingFileAndFileThatIsNotNetcdf) {
    EXPECT_EQ(ReadMeshFile(Temp("none.2dm")).error, Temp("none.2dm") + ": does not exist");
    const std::string path = Temp("text.nc");
    std::ofstream(path) << kGood;
    const MeshReadResult r = ReadMeshFile(path);
    EXPECT_FALSE(r.mesh);
    EXPECT_EQ(r.error, path + ": is not a valid netCDF file: it is neither a classic netCDF file "
                        "nor a netCDF-4 (HDF5) file");
    std::remove(path.c_str());
}

// The UGRID form of kGood. depth is positive down, so {5, 4, 3, -1.5, 2, 1} gives kGood's bed
// levels -5 to 1.5, and -1 fills the fourth slot of both triangles.
testsupport::UgridSpec Square() {
    testsupport::UgridSpec s;
    // Nodes 0..5 as in kGood; a triangle pair and a quadrilateral, one-based.
    s.x = {0, 10, 10, 0, 20, 20};
    s.y = {0, 0, 10, 10, 0, 10};
    s.depth = {5, 4, 3, -1.5, 2, 1};
    s.maxNodes = 4;
    s.startIndex = 1;
    s.faces = {1, 2, 3, -1, 1, 3, 4, -1, 2, 5, 6, 3};
    // Land, the sea along the bottom in two edges given out of order, the river at the right.
    s.edges = {4, 1, 2, 5, 1, 2, 5, 6};
    s.edgeCodes = {1, 2, 2, 3};
    // Values pair in order with the words of flagMeanings, 2 Sea_boundary and 3 River; underscores
    // become spaces in the boundary names.
    s.flagValues = {2, 3};
    s.flagMeanings = "Sea_boundary River";
    // EPSG 32632 is read back as the projection UTM-32.
    s.epsg = 32632;
    return s;
}

TEST(MeshUgrid, ReadsFacesBedLevelsBoundariesAndProjection) {
    const std::string path = Temp("good.nc");
    ASSERT_TRUE(testsupport::WriteUgrid(path, Square()));
    const MeshReadResult r = ReadMeshFile(path);
    ASSERT_TRUE(r.mesh) << r.error;
    const CMesh& m = *r.mesh;
    EXPECT_EQ(m.NodeCount(), 6u);
    EXPECT_EQ(m.TriangleCount(), 2u);
    EXPECT_EQ(m.elements[2], (CMesh::Element{1, 4, 5, 2}));
    EXPECT_EQ(m.Extent().zMin, -5.0);
    EXPECT_EQ(m.Extent().zMax, 1.5);
    EXPECT_EQ(m.projection, "UTM-32");
    ASSERT_EQ(m.boundaries.size(), 2u);
    EXPECT_EQ(m.boundaries[0].name, "Sea boundary");
    EXPECT_EQ(m.boundaries[0].code, 2);
    // The sea line comes out from node 1 onward although its edges are listed 2-5 before 1-2.
    EXPECT_EQ(m.boundaries[0].nodes, (std::vector<int>{0, 1, 4}));
    EXPECT_EQ(m.boundaries[1].name, "River");
    EXPECT_EQ(m.boundaries[1].nodes, (std::vector<int>{4, 5}));
    std::remove(path.c_str());
}

// The boundary variable's own flags may say which codes are open, whatever their number;
// without a meaning that says so, codes from 2 are open, unless their meaning says closed.
TEST(MeshUgrid, OpenBoundariesAsTheFilesFlagsSay) {
    struct Boundary {
        std::string name;
        int code;
        std::vector<int> nodes;
    };
    // codes are the four edges' codes in Square's edge order, values and meanings the flag
    // attributes, and asText writes flag_values as text instead of numbers.
    struct Case {
        const char* name;
        std::vector<int> codes, values;
        const char* meanings;
        bool asText;
        std::vector<Boundary> boundaries;
        std::vector<std::string> notes;
    };
    // Edges: 4-1 on the left, 2-5 and 1-2 along the bottom, 5-6 on the right.
    const Case cases[] = {
        {"0 no flow, 1 open",
         {0, 1, 1, 0},
         {0, 1},
         "no_flow_boundary open_boundary",
         false,
         {{"open boundary", 2, {0, 1, 4}}},
         {"open boundaries by the flag_meanings of Mesh2_boundary_types: 1 \"open_boundary\" "
          "(boundary code 2)"}},
        {"flag_values as a text",
         {0, 1, 1, 0},
         {0, 1},
         "no_flow_boundary open_boundary",
         true,
         {{"open boundary", 2, {0, 1, 4}}},
         {"open boundaries by the flag_meanings of Mesh2_boundary_types: 1 \"open_boundary\" "
          "(boundary code 2)"}},
        {"open codes below 2 pass over the open codes from 2",
         {1, 0, 0, 2},
         {0, 1, 2},
         "Open_Sea closed open_river",
         false,
         {{"Open Sea", 3, {0, 1, 4}}, {"open river", 2, {4, 5}}},
         {"open boundaries by the flag_meanings of Mesh2_boundary_types: 0 \"Open_Sea\" "
          "(boundary code 3), 2 \"open_river\""}},
        {"two open codes below 2",
         {1, 0, 0, 3},
         {0, 1, 3},
         "open_a open_b land",
         false,
         {{"open a", 2, {0, 1, 4}}, {"open b", 3, {0, 3}}},
         {"open boundaries by the flag_meanings of Mesh2_boundary_types: 0 \"open_a\" "
          "(boundary code 2), 1 \"open_b\" (boundary code 3)"}},
        {"only the codes said open, also from 2",
         {3, 2, 2, 4},
         {2, 3, 4},
         "open_sea not_open_river wall",
         false,
         {{"open sea", 2, {0, 1, 4}}},
         {"open boundaries by the flag_meanings of Mesh2_boundary_types: 2 \"open_sea\""}},
        {"no meaning says open: codes from 2 but those said closed",
         {1, 2, 2, 3},
         {2, 3},
         "river closed_boundary",
         false,
         {{"river", 2, {0, 1, 4}}},
         {"boundary codes the flag_meanings of Mesh2_boundary_types call closed, not taken as "
          "open: 3 \"closed_boundary\""}},
        {"no flags", {1, 2, 2, 3}, {}, "", false,
         {{"Boundary 1", 2, {0, 1, 4}}, {"Boundary 2", 3, {4, 5}}}, {}},
    };
    const std::string path = Temp("flags.nc");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::UgridSpec s = Square();
        // In these cases codes below 2 that a meaning calls open move to the free codes from 2:
        // with 0 Open_Sea, 1 closed, 2 open_river the bottom's code 0 becomes 3 because open_river
        // keeps 2, and with 0 open_a, 1 open_b they become 2 and 3. Codes whose meaning is not
        // open give no boundary once any meaning says open.
        s.edgeCodes = c.codes, s.flagValues = c.values;
        s.flagMeanings = c.meanings, s.flagValuesAsText = c.asText;
        ASSERT_TRUE(testsupport::WriteUgrid(path, s));
        const MeshReadResult r = ReadMeshFile(path);
        ASSERT_TRUE(r.mesh) << r.error;
        const CMesh& m = *r.mesh;
        ASSERT_EQ(m.boundaries.size(), c.boundaries.size());
        for (size_t i = 0; i < c.boundaries.size(); ++i) {
            EXPECT_EQ(m.boundaries[i].name, c.boundaries[i].name);
            EXPECT_EQ(m.boundaries[i].code, c.boundaries[i].code);
            EXPECT_EQ(m.boundaries[i].nodes, c.boundaries[i].nodes);
        }
        EXPECT_EQ(m.notes, c.notes);
    }
    std::remove(path.c_str());
}

// A WKT for UTM zone 32N that holds no EPSG code; the case that uses it still expects the
// projection UTM-32.
const char* const kUtm32Wkt =
    "PROJCS[\"WGS 84 / UTM zone 32N\",GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\","
    "6378137,298.257223563]],PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]],"
    "PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"latitude_of_origin\",0],"
    "PARAMETER[\"central_meridian\",9],PARAMETER[\"scale_factor\",0.9996],"
    "PARAMETER[\"false_easting\",500000],PARAMETER[\"false_northing\",0],UNIT[\"metre\",1],"
    "AXIS[\"Easting\",EAST],AXIS[\"Northing\",NORTH]]";

// One small file per kind that other tools write, each a change of the square: the same
// mesh must come out, with the bed level, projection and notes that the file states.
TEST(MeshUgrid, FilesOfOtherTools) {
    using testsupport::UgridSpec;
    const std::string yFirst =
        "node_coordinates lists y first: x is Mesh2_node_x, y is Mesh2_node_y";
    // With node 3 set to the fill value the bed-level maximum drops from 1.5 to the next highest,
    // node 5's -1.
    const std::string oneMissing = "bed level missing on 1 of 6 nodes (fill values in Mesh2_depth)";
    // The defaults are Square()'s own results, so a case lists only what its change alters.
    struct Case {
        const char* name;
        void (*change)(UgridSpec&);
        double zMin = -5, zMax = 1.5;
        size_t missing = 0;
        std::string projection = "UTM-32";
        std::vector<std::string> notes = {};
    };
    // Each change writes the same content another way: file format, type and layout of the face
    // table, fill conventions, axis order, bed-level naming and sign, projection attributes, face
    // padding, and an extra 1D topology.
    const Case cases[] = {
        {"classic", [](UgridSpec&) {}},
        {"64-bit offset", [](UgridSpec& s) { s.format = NC_64BIT_OFFSET; }},
        {"netCDF-4, int64 table",
         [](UgridSpec& s) { s.format = NC_NETCDF4, s.faceType = NC_INT64; }},
        {"netCDF-4, uint32 table",
         [](UgridSpec& s) { s.format = NC_NETCDF4, s.faceType = NC_UINT; }},
        {"double table with NaN as fill", [](UgridSpec& s) { s.faceType = NC_DOUBLE; }},
        {"start_index as a float", [](UgridSpec& s) { s.startIndexAsFloat = true; }},
        {"no declared fill, -1 for none", [](UgridSpec& s) { s.faceFillAttribute = false; }},
        {"faces the second dimension, said by face_dimension",
         [](UgridSpec& s) { s.transposed = s.faceDimensionAttribute = true; }},
        {"older layout, nodes first", [](UgridSpec& s) { s.transposed = true; }},
        {"latitude listed first",
         [](UgridSpec& s) {
             // With no EPSG code the standard names mark the coordinates as geographic, giving
             // LONG/LAT, and the y-first node_coordinates is put right with a note.
             s.yFirst = true, s.epsg = 0;
             s.xStandardName = "longitude", s.yStandardName = "latitude";
         },
         -5,
         1.5,
         0,
         "LONG/LAT",
         {yFirst}},
        {"units tell x from y",
         [](UgridSpec& s) {
             s.yFirst = true, s.epsg = 0;
             s.xUnits = "degrees_east", s.yUnits = "degree_N";
         },
         -5,
         1.5,
         0,
         "LONG/LAT",
         {yFirst}},
        {"projected, y first",
         [](UgridSpec& s) {
             s.yFirst = true;
             s.xStandardName = "projection_x_coordinate",
             s.yStandardName = "projection_y_coordinate";
         },
         -5,
         1.5,
         0,
         "UTM-32",
         {yFirst}},
        {"bed level _FillValue",
         [](UgridSpec& s) { s.depth[3] = -999, s.depthFill = true; },
         -5,
         -1,
         1,
         "UTM-32",
         {oneMissing}},
        {"bed level missing_value",
         [](UgridSpec& s) { s.depth[3] = -999, s.depthMissing = true; },
         -5,
         -1,
         1,
         "UTM-32",
         {oneMissing}},
        {"bed level the float default fill",
         [](UgridSpec& s) { s.depth[3] = NC_FILL_FLOAT, s.depthType = NC_FLOAT; },
         -5,
         -1,
         1,
         "UTM-32",
         {oneMissing}},
        {"bed level by name, a level",
         [](UgridSpec& s) {
             // Found by name with no standard name and read as a level, the values keep their
             // sign, so the range is -1.5 to 5 rather than -5 to 1.5.
             s.depthName = "mesh2d_node_z", s.depthStandardName = "", s.depthOfMesh = false;
         },
         -1.5, 5},
        {"bed level by name, a depth",
         [](UgridSpec& s) { s.depthName = "bathymetry", s.depthStandardName = ""; }},
        {"a depth said positive up",
         [](UgridSpec& s) {
             // A depth standard name with positive = up is taken as a level, giving the same range
             // as the level found by name.
             s.depthStandardName = "sea_floor_depth_below_sea_surface", s.positive = "up";
         },
         -1.5, 5},
        {"no bed level",
         [](UgridSpec& s) { s.depth.clear(); },
         0,
         0,
         6,
         "UTM-32",
         {"bed level: none found (no node variable of the mesh is a bed level or a depth)"}},
        {"grid_mapping on a data variable, EPSG_code",
         [](UgridSpec& s) {
             // The grid mapping is found through the depth variable, and a code with no short name
             // comes back as EPSG:28992.
             s.epsg = 28992, s.crsAttribute = "EPSG_code", s.gridMappingOn = "depth";
         },
         -5, 1.5, 0, "EPSG:28992"},
        {"integer epsg", [](UgridSpec& s) { s.crsAttribute = "epsg"; }},
        {"crs_wkt without a code",
         [](UgridSpec& s) { s.crsAttribute = "crs_wkt", s.crsText = kUtm32Wkt; }},
        {"an unknown EPSG code",
         [](UgridSpec& s) { s.epsg = 999999; },
         -5,
         1.5,
         0,
         "",
         {"projection crs:epsg_code = \"999999\" is not a known EPSG code; none taken"}},
        {"a pentagon table padded by repeating a node",
         [](UgridSpec& s) {
             // Five slots per face padded by repeating a node: 1 2 3 1 closes on its first, 1 3 4
             // 4 4 and 2 5 6 3 3 repeat in turn, so all three read as the usual two triangles and
             // quadrilateral.
             s.maxNodes = 5;
             s.faces = {1, 2, 3, 1, -1, 1, 3, 4, 4, 4, 2, 5, 6, 3, 3};
         },
         -5,
         1.5,
         0,
         "UTM-32",
         {"Mesh2_face_nodes: 3 faces repeat a node in turn or close on their first node: read "
          "as the triangles and quadrilaterals of their distinct nodes"}},
        {"a 1D topology beside the 2D one",
         [](UgridSpec& s) { s.network1d = true; },
         -5,
         1.5,
         0,
         "UTM-32",
         {"2D topology Mesh2 taken; passed over: network (1D)"}},
    };
    const std::string path = Temp("other.nc");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UgridSpec s = Square();
        c.change(s);
        ASSERT_TRUE(testsupport::WriteUgrid(path, s));
        const MeshReadResult r = ReadMeshFile(path);
        ASSERT_TRUE(r.mesh) << r.error;
        const CMesh& m = *r.mesh;
        EXPECT_EQ(m.topology, "Mesh2");
        EXPECT_EQ(m.NodeCount(), 6u);
        EXPECT_EQ(m.TriangleCount(), 2u);
        EXPECT_EQ(m.elements[2], (CMesh::Element{1, 4, 5, 2}));
        EXPECT_EQ(m.Extent().xMax, 20.0);
        EXPECT_EQ(m.Extent().yMax, 10.0);
        EXPECT_EQ(m.Extent().zMin, c.zMin);
        EXPECT_EQ(m.Extent().zMax, c.zMax);
        EXPECT_EQ(m.MissingBedLevelCount(), c.missing);
        // When all six nodes are missing there is no bed level, and the expected z range is then 0
        // to 0.
        EXPECT_EQ(m.HasBedLevel(), c.missing < 6);
        // Node 3 is the node filled in every case with one missing.
        if (c.missing == 1) {
            EXPECT_TRUE(m.BedLevelMissing(3));
            EXPECT_FALSE(m.BedLevelMissing(2));
        }
        EXPECT_EQ(m.projection, c.projection);
        EXPECT_EQ(m.notes, c.notes);
        EXPECT_EQ(m.boundaries.size(), 2u);
    }
    std::remove(path.c_str());
}

TEST(MeshUgrid, MissingBedLevelsAreNoDataOnTheMap) {
    testsupport::UgridSpec s = Square();
    s.depth[3] = -999, s.depthFill = true; // the left triangle's top corner
    const std::string path = Temp("nodata.nc");
    ASSERT_TRUE(testsupport::WriteUgrid(path, s));
    const MeshReadResult r = ReadMeshFile(path);
    ASSERT_TRUE(r.mesh) << r.error;
    // One colour per element: element 1, nodes 0 2 3, uses the missing node 3 and gets the no-data
    // colour, while elements 0 and 2 do not use it.
    const std::vector<uint32_t> colours = ElementColours(*r.mesh);
    EXPECT_NE(colours[0], kNoBedLevelColour);
    EXPECT_EQ(colours[1], kNoBedLevelColour);
    EXPECT_NE(colours[2], kNoBedLevelColour);
    std::remove(path.c_str());
}

// The error need only contain the case's words and begin with the path, so each reason is checked
// without pinning the whole message.
TEST(MeshUgrid, BadFilesGiveTheReason) {
    struct Case {
        const char* name;
        void (*change)(testsupport::UgridSpec&);
        const char* error;
    };
    const Case cases[] = {
        {"no topology", [](testsupport::UgridSpec& s) { s.topology = false; },
         "no variable with cf_role = \"mesh_topology\""},
        {"only a 1D topology",
         [](testsupport::UgridSpec& s) { s.topology = false, s.network1d = true; },
         "no 2D mesh topology (only network (1D))"},
        {"a 2D topology without faces", [](testsupport::UgridSpec& s) { s.hasFaces = false; },
         "Mesh2: a 2D topology without faces (no face_node_connectivity)"},
        {"six-node faces",
         [](testsupport::UgridSpec& s) {
             // Face 1 has six distinct nodes, more than a quadrilateral's four; face numbers in
             // the messages are one-based.
             s.maxNodes = 6;
             s.faces = {1, 2, 5, 6, 3, 4, 1, 2, 3, -1, -1, -1};
         },
         "Mesh2_face_nodes: faces of up to 6 nodes: the flow model takes triangles and "
         "quadrilaterals (face 1)"},
        {"node out of range", [](testsupport::UgridSpec& s) { s.faces[2] = 9; },
         "Mesh2_face_nodes: face 1 names node 9, which does not exist (nodes 1 to 6)"},
        {"node below start_index", [](testsupport::UgridSpec& s) { s.faces[4] = 0; },
         "Mesh2_face_nodes: face 2 names node 0, which does not exist (nodes 1 to 6)"},
        {"two-node face", [](testsupport::UgridSpec& s) { s.faces[1] = -1; },
         "Mesh2_face_nodes: face 1 has fewer than 3 nodes"},
        {"a node again, not in turn", [](testsupport::UgridSpec& s) { s.faces[10] = 2; },
         "Mesh2_face_nodes: face 3 names a node twice"},
        {"a triangle of two nodes", [](testsupport::UgridSpec& s) { s.faces[2] = 2; },
         "Mesh2_face_nodes: face 1 names a node twice"},
        {"six distinct nodes among padding",
         [](testsupport::UgridSpec& s) {
             // Eight slots with repeats in turn still leave the six distinct nodes 1 2 5 6 3 4 and
             // are refused like the six-node face, whereas the pentagon padding in the other test
             // leaves at most four.
             s.maxNodes = 8;
             s.faces = {1, 2, 2, 5, 6, 3, 4, 1, 1, 2, 3, -1, -1, -1, -1, -1};
         },
         "Mesh2_face_nodes: faces of up to 6 nodes: the flow model takes triangles and "
         "quadrilaterals (face 1)"},
        {"branching boundary",
         [](testsupport::UgridSpec& s) {
             // Edges 1-2, 2-5 and 2-3 all carry code 2, so node 2 meets three edges of one code.
             s.edges = {1, 2, 2, 5, 2, 3, 5, 6};
             s.edgeCodes = {2, 2, 2, 3};
         },
         "boundary code 2 branches at a node"},
        {"broken boundary",
         [](testsupport::UgridSpec& s) {
             // Code 2 now covers edges 4-1 and 5-6, which share no node.
             s.edgeCodes = {2, 3, 3, 2};
         },
         "is not one connected line"},
        // Walked from a node of the first ring, the second was never reached: the line went
        // round the first twice and the second ring was lost.
        {"two rings of one code",
         [](testsupport::UgridSpec& s) {
             s.edges = {1, 2, 2, 3, 3, 1, 4, 5, 5, 6, 6, 4};
             s.edgeCodes = {2, 2, 2, 2, 2, 2};
         },
         "boundary code 2 is not one connected line"},
        {"an edge listed twice",
         [](testsupport::UgridSpec& s) {
             // 1-2 and 2-1 are one edge given in both directions.
             s.edges = {1, 2, 2, 1};
             s.edgeCodes = {2, 2};
         },
         "boundary code 2 lists an edge twice"},
    };
    const std::string path = Temp("bad.nc");
    for (const Case& c : cases) {
        testsupport::UgridSpec s = Square();
        c.change(s);
        ASSERT_TRUE(testsupport::WriteUgrid(path, s)) << c.name;
        const MeshReadResult r = ReadMeshFile(path);
        EXPECT_FALSE(r.mesh) << c.name;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.name << ": " << r.error;
        // rfind from position 0 checks that the message starts with the path and a colon.
        EXPECT_EQ(r.error.rfind(path + ": ", 0), 0u) << r.error;
    }
    std::remove(path.c_str());
}

// The node dimension is 2^31 with no values written; the reader must refuse it by its size,
// reporting 2147483648, rather than reserve two coordinate arrays of that length.
TEST(MeshUgrid, ADimensionFarBeyondTheFileIsRefusedNotAllocated) {
    // netCDF-4 stores nothing for values never written: a small file can claim 2^31 nodes.
    const std::string path = Temp("huge.nc");
    int nc = 0, dim = 0, topo = 0, x = 0, y = 0;
    ASSERT_EQ(nc_create(path.c_str(), NC_CLOBBER | NC_NETCDF4, &nc), NC_NOERR);
    nc_def_dim(nc, "nodes", size_t(1) << 31, &dim);
    nc_def_var(nc, "Mesh2", NC_INT, 0, nullptr, &topo);
    // 13 and 5 are the lengths of "mesh_topology" and "nx ny"; the text is written without a
    // terminating zero.
    nc_put_att_text(nc, topo, "cf_role", 13, "mesh_topology");
    nc_put_att_text(nc, topo, "node_coordinates", 5, "nx ny");
    nc_def_var(nc, "nx", NC_DOUBLE, 1, &dim, &x);
    nc_def_var(nc, "ny", NC_DOUBLE, 1, &dim, &y);
    ASSERT_EQ(nc_close(nc), NC_NOERR);
    const MeshReadResult r = ReadMeshFile(path);
    EXPECT_FALSE(r.mesh);
    EXPECT_EQ(r.error, path + ": more nodes than can be read (2147483648)");
    std::remove(path.c_str());
}

// The fuzzer's seed files, written by ncgen rather than by the library's writing calls: the
// three classic formats, 64-bit face tables, NaN fill, boundaries by flag_meanings.
TEST(MeshUgrid, FilesWrittenByNcgen) {
    struct Case {
        const char* file;
        size_t nodes, elements, quads, missing;
        double zMin, zMax;
        std::vector<std::string> boundaries;
        const char* projection;
    };
    // Each row gives the file, node, element and quadrilateral counts, missing bed levels, the
    // bed-level range, the boundary names in order and the projection.
    const Case cases[] = {
        {"triangles.nc", 4, 2, 0, 0, -7, -4, {}, ""},
        {"quads-fill-start1.nc", 7, 3, 2, 1, -4, -2, {}, ""},
        {"boundaries.nc", 6, 4, 0, 0, -3.5, -1, {"sea side", "river Mouth"}, ""},
        {"grid-mapping.nc", 5, 2, 1, 0, -5, -3, {}, "EPSG:28992"},
        {"geographic-wkt.nc", 5, 2, 1, 1, -2.5, -1, {}, "LONG/LAT"},
        // Packed: 100 * 0.01 - 10 and 500 * 0.01 - 10.
        {"record-nodes.nc", 5, 3, 0, 1, -9, -5, {}, ""},
        {"unnamed-boundary-proj4.nc", 4, 1, 1, 0, -13, -10, {"Boundary 1"}, ""},
    };
    for (const Case& c : cases) {
        const std::string path = std::string(MUD_SOURCE_DIR) + "/fuzz/corpus-ugrid/" + c.file;
        const MeshReadResult r = ReadMeshFile(path);
        ASSERT_TRUE(r.mesh) << r.error;
        const CMesh& m = *r.mesh;
        EXPECT_EQ(m.NodeCount(), c.nodes) << c.file;
        EXPECT_EQ(m.ElementCount(), c.elements) << c.file;
        EXPECT_EQ(m.QuadrilateralCount(), c.quads) << c.file;
        EXPECT_EQ(m.MissingBedLevelCount(), c.missing) << c.file;
        // EXPECT_DOUBLE_EQ because packed values such as 100 * 0.01 - 10 need not land on -9
        // exactly in binary.
        EXPECT_DOUBLE_EQ(m.Extent().zMin, c.zMin) << c.file;
        EXPECT_DOUBLE_EQ(m.Extent().zMax, c.zMax) << c.file;
        EXPECT_EQ(m.projection, c.projection) << c.file;
        std::vector<std::string> names;
        for (const MeshBoundary& b : m.boundaries)
            names.push_back(b.name);
        EXPECT_EQ(names, c.boundaries) << c.file;
    }
}

// Older 1D-2D files repeat the 1D nodes among the 2D ones: no element uses them, so they
// stay out of the extent and the bed-level range, and a note counts them.
TEST(MeshReaders, NodesNoElementUsesAreLeftOutOfTheExtent) {
    const std::string note =
        "2 nodes are used by no element (left out of the extent and the bed-level range)";
    // Two nodes far outside the square are added; the 2dm text gives them z -80 and 40, the UGRID
    // spec depth 80 and a fill value.
    const MeshReadResult text = Read2dm(std::string(kGood) + "ND 7 -500 900 -80\nND 8 700 -3 40\n",
                                        "one-d.2dm");
    testsupport::UgridSpec s = Square();
    s.x.insert(s.x.end(), {-500, 700});
    s.y.insert(s.y.end(), {900, -3});
    s.depth.insert(s.depth.end(), {80, -999});
    s.depthFill = true;
    const std::string path = Temp("one-d.nc");
    ASSERT_TRUE(testsupport::WriteUgrid(path, s));
    const MeshReadResult nc = ReadMeshFile(path);
    std::remove(path.c_str());
    for (const MeshReadResult* r : {&text, &nc}) {
        ASSERT_TRUE(r->mesh) << r->error;
        const CMesh& m = *r->mesh;
        EXPECT_EQ(m.NodeCount(), 8u);
        EXPECT_EQ(m.UnusedNodeCount(), 2u);
        const MeshExtent& e = m.Extent();
        // The extent stays kGood's although the extra nodes reach x -500 and 700.
        EXPECT_EQ(std::vector<double>({e.xMin, e.xMax, e.yMin, e.yMax, e.zMin, e.zMax}),
                  std::vector<double>({0, 20, 0, 10, -5, 1.5}));
        ASSERT_FALSE(m.notes.empty());
        EXPECT_EQ(m.notes.back(), note);
    }
    // Only the UGRID file has a missing bed level, the filled second extra node.
    EXPECT_EQ(nc.mesh->MissingBedLevelCount(), 1u);
    // Unused nodes keep their values: node 7's z of -80 is stored although it is left out of the
    // extent.
    EXPECT_EQ(text.mesh->z[6], -80.0);
}

// netCDF-4 files are read in a child process: what comes back is the mesh read in-process
// from the same content in a classic file, notes and missing bed levels included.
TEST(MeshUgrid, NetcdfFourIsReadApartAndComesBackWhole) {
    // The classic and netCDF-4 files differ only in format; the y-first coordinates and the filled
    // node 3 give two notes, which must survive the way back from the child.
    testsupport::UgridSpec s = Square();
    s.depth[3] = -999, s.depthFill = true;
    s.yFirst = true, s.xStandardName = "projection_x_coordinate";
    s.yStandardName = "projection_y_coordinate";
    const std::string classic = Temp("same-classic.nc"), four = Temp("same-4.nc");
    ASSERT_TRUE(testsupport::WriteUgrid(classic, s));
    s.format = NC_NETCDF4;
    ASSERT_TRUE(testsupport::WriteUgrid(four, s));
    const MeshReadResult a = ReadMeshFile(classic), b = ReadMeshFile(four);
    ASSERT_TRUE(a.mesh) << a.error;
    ASSERT_TRUE(b.mesh) << b.error;
    EXPECT_EQ(b.mesh->notes.size(), 2u);
    ExpectSameMesh(*a.mesh, *b.mesh);
    // A refusal comes back as the child gave it.
    s.faces[2] = 9;
    ASSERT_TRUE(testsupport::WriteUgrid(four, s));
    // The child's refusal keeps the path prefix and the full message.
    EXPECT_EQ(ReadMeshFile(four).error,
              four +
                  ": Mesh2_face_nodes: face 1 names node 9, which does not exist (nodes 1 to 6)");
    std::remove(classic.c_str());
    std::remove(four.c_str());
}

// Damaged netCDF-4 files on which the HDF5 library crashes (bus error in its memory
// management) or leaks: each is refused with the same words, and the test process lives on.
TEST(MeshUgrid, DamagedNetcdfFourIsRefusedNotACrash) {
    for (const char* file : {"bus-error-in-hdf5.nc", "leak-flip0.nc", "leak-hdr2.nc"}) {
        const std::string path =
            std::string(MUD_SOURCE_DIR) + "/tests/platform/mesh/data/" + file;
        // Asserting the file exists first makes a missing data file fail plainly rather than as a
        // read error.
        ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
        const MeshReadResult r = ReadMeshFile(path);
        EXPECT_FALSE(r.mesh) << file;
        // Only the opening words are checked; the text in brackets is not.
        EXPECT_EQ(r.error.rfind(path + ": the file could not be read as netCDF-4 (", 0), 0u)
            << r.error;
    }
}

// A copy with every field set, including an empty note and one missing bed level, must unpack
// equal to itself; a refusal unpacks as no mesh with its error.
TEST(MeshTransfer, AReadComesBackAsItWasAndNothingElseIsTaken) {
    const MeshReadResult read = Read2dm(kGood, "good.2dm");
    ASSERT_TRUE(read.mesh) << read.error;
    auto mesh = std::make_shared<CMesh>(*read.mesh);
    mesh->notes = {"one", ""};
    mesh->projection = "UTM-32";
    mesh->topology = "Mesh2";
    mesh->zMissing = {0, 0, 1, 0, 0, 0};
    mesh->Finish();
    const std::string packed = PackMeshResult({mesh, {}});
    const std::optional<MeshReadResult> back = UnpackMeshResult(packed);
    ASSERT_TRUE(back && back->mesh);
    EXPECT_EQ(back->error, "");
    ExpectSameMesh(*mesh, *back->mesh);

    const std::optional<MeshReadResult> refused =
        UnpackMeshResult(PackMeshResult({nullptr, "f: no"}));
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->mesh);
    EXPECT_EQ(refused->error, "f: no");

    // A child that stopped part way, or wrote on, gave no answer.
    for (size_t n = 0; n < packed.size(); ++n)
        EXPECT_FALSE(UnpackMeshResult(std::string_view(packed).substr(0, n))) << n;
    // The loop above refuses every strict prefix and this refuses one byte more, so an unpack must
    // consume the packed text exactly.
    EXPECT_FALSE(UnpackMeshResult(packed + "x"));
    // A result with neither a mesh nor an error is refused as no answer.
    EXPECT_FALSE(UnpackMeshResult(PackMeshResult({nullptr, ""})));
    // Counts that claim more than follows, and meshes that name nodes they do not have.
    std::string huge = packed;
    // The offset adds up to 36; its 5 and 6 match the lengths of "Mesh2" and "UTM-32", and the
    // count of x values starts there.
    const size_t xCount = 8 + 1 + 8 + 5 + 8 + 6; // after the topology and the projection
    // Setting byte 7 of that eight-byte count to 0x7f makes it claim far more values than the
    // packed text holds.
    huge[xCount + 7] = '\x7f';
    EXPECT_FALSE(UnpackMeshResult(huge));
    // Packs a changed copy and reports whether unpacking accepted it.
    const auto broken = [&](void (*change)(CMesh&)) {
        auto m = std::make_shared<CMesh>(*mesh);
        change(*m);
        return UnpackMeshResult(PackMeshResult({m, {}})).has_value();
    };
    // There are nodes 0 to 5, so 6 is out of range, and -2 is not the -1 that marks an empty
    // fourth slot; a repeated node, a negative boundary node, a short z or zMissing and an empty
    // element list are refused too.
    EXPECT_FALSE(broken([](CMesh& m) { m.elements[1][2] = 6; }));
    EXPECT_FALSE(broken([](CMesh& m) { m.elements[1][3] = -2; }));
    EXPECT_FALSE(broken([](CMesh& m) { m.elements[0][1] = m.elements[0][0]; }));
    EXPECT_FALSE(broken([](CMesh& m) { m.boundaries[1].nodes.push_back(-1); }));
    EXPECT_FALSE(broken([](CMesh& m) { m.z.pop_back(); }));
    EXPECT_FALSE(broken([](CMesh& m) { m.zMissing.pop_back(); }));
    EXPECT_FALSE(broken([](CMesh& m) { m.elements.clear(); }));
    // An empty zMissing is accepted although a shortened one is not.
    EXPECT_TRUE(broken([](CMesh& m) { m.zMissing.clear(); }));
}

TEST(MeshIndex, FindsTheElementUnderAPointAndOnlyNearbyElements) {
    const MeshReadResult r = Read2dm(kGood, "good.2dm");
    ASSERT_TRUE(r.mesh);
    const CMeshIndex index(*r.mesh);
    // (8, 2) lies below the square's diagonal, in triangle 0; (2, 8) lies above it, in triangle 1;
    // (15, 5) lies in the quadrilateral and (25, 5) outside every element, giving -1.
    EXPECT_EQ(index.ElementAt(8, 2), 0);
    EXPECT_EQ(index.ElementAt(2, 8), 1);
    EXPECT_EQ(index.ElementAt(15, 5), 2);
    EXPECT_EQ(index.ElementAt(10, 5), 0); // on an edge
    EXPECT_EQ(index.ElementAt(25, 5), -1);
    std::vector<int> seen;
    index.ForEach(-100, -100, 100, 100, [&](int e) { seen.push_back(e); });
    // Sorted so the expectation does not depend on the order in which ForEach visits elements.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

} // namespace
