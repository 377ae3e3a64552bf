// A field's description kept beside its file: written and read back whole, refused at the
// line of a fault, and the points' file named relative to the description's folder.
#include "fields/FieldDescription.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fields::FieldDescription;

// Sample sets every field that ExpectSame compares, including a hole ring and coordinates such as
// 497520.123456789 and -1e-300 that a shortened decimal form would change.
FieldDescription Sample() {
    FieldDescription d;
    d.location = fields::Location::Nodes;
    d.base = 5e-05;
    d.method = fields::Method::Linear;
    d.outside = fields::Outside::InverseDistance;
    d.points = "survey points/bed.xyz";
    d.valueField = "tau";
    fields::Polygon harbour{{0, 100, 100, 0}, {0, 0, 50.25, 50.25}, {}, {}, 0.0002};
    harbour.holeX = {{10, 20, 20}};
    harbour.holeY = {{10, 10, 20}};
    // Later over earlier, with coordinates that need all their digits.
    fields::Polygon channel{
        {497520.123456789, 497600, 497560}, {5960810.5, 5960810.5, -1e-300}, {}, {}, -3};
    d.polygons = {harbour, channel};
    d.gridCell = 250;
    return d;
}

// Doubles are compared with EXPECT_EQ, so any rounding on the way through the text form fails the
// test.
void ExpectSame(const FieldDescription& a, const FieldDescription& b) {
    EXPECT_EQ(a.location, b.location);
    EXPECT_EQ(a.base, b.base);
    EXPECT_EQ(a.method, b.method);
    EXPECT_EQ(a.outside, b.outside);
    EXPECT_EQ(a.points, b.points);
    EXPECT_EQ(a.valueField, b.valueField);
    EXPECT_EQ(a.gridCell, b.gridCell);
    ASSERT_EQ(a.polygons.size(), b.polygons.size());
    for (std::size_t i = 0; i < a.polygons.size(); ++i) {
        EXPECT_EQ(a.polygons[i].value, b.polygons[i].value);
        EXPECT_EQ(a.polygons[i].x, b.polygons[i].x);
        EXPECT_EQ(a.polygons[i].y, b.polygons[i].y);
        EXPECT_EQ(a.polygons[i].holeX, b.polygons[i].holeX);
        EXPECT_EQ(a.polygons[i].holeY, b.polygons[i].holeY);
    }
}

TEST(FieldDescription, WrittenAndReadBackWhole) {
    const testsupport::TestFolder folder;
    const std::string field = folder.Path("erosion.qrdu");
    // The description's path is the field file's full name with ".field" appended.
    EXPECT_EQ(fields::DescriptionPath(field), field + ".field");
    std::string error;
    ASSERT_TRUE(fields::WriteDescription(fields::DescriptionPath(field), Sample(), &error))
        << error;
    FieldDescription read;
    ASSERT_TRUE(fields::ReadDescription(fields::DescriptionPath(field), &read, &error)) << error;
    ExpectSame(read, Sample());

    // Comments, blank lines, spaces and CRLF are passed over; a description without points
    // or polygons is a base value alone.
    ASSERT_TRUE(fields::ParseDescription(
        "# made by hand\r\nmudsetup-field 1\r\n\n  on elements \r\nbase  2\r\n", "hand.field",
        &read, &error))
        << error;
    EXPECT_EQ(read.location, fields::Location::Elements);
    EXPECT_EQ(read.base, 2);
    EXPECT_TRUE(read.points.empty());
    EXPECT_TRUE(read.polygons.empty());

    // Reading a missing file fails, and the message names the file.
    EXPECT_FALSE(fields::ReadDescription(folder.Path("none.qrdu.field"), &read, &error));
    EXPECT_NE(error.find("none.qrdu.field does not exist"), std::string::npos) << error;
}

TEST(FieldDescription, RefusedAtTheLineOfItsFault) {
    const std::string head = "mudsetup-field 1\non elements\nbase 1\n";
    const struct {
        std::string text, message;
    } cases[] = {
        {"", "d.field:0: empty"},
        {"mudsetup-field 2\n", "d.field:1: not a field description"},
        {"mudsetup-field 1\non faces\n", "d.field:2: 'on' takes nodes or elements"},
        {"mudsetup-field 1\nbase nan\n", "d.field:2: the base value is not a finite number"},
        {"mudsetup-field 1\nbase 1e999\n", "d.field:2: the base value"},
        {"mudsetup-field 1\non nodes\n", "the description states no base value"},
        {head + "method cubic\n", "d.field:4: 'method' takes"},
        {head + "outside linear\n", "d.field:4: 'outside' takes"},
        {head + "points\n", "d.field:4: 'points' names nothing"},
        {head + "1 2\n", "d.field:4: a corner outside a polygon"},
        {head + "polygon 1\n0 0\n1 0\n", "d.field:6: a polygon's ring needs 3 corners"},
        {head + "polygon 1\n0 0\n1 0\nbase 2\n", "d.field:7: a polygon's ring needs 3 corners"},
        {head + "polygon x\n", "d.field:4: a polygon's value"},
        {head + "polygon 1\n0 0\n1 0\n1 1 1\n", "d.field:7: a corner is two finite numbers"},
        {head + "polygon 1\n0 0\n1 0\n1 inf\n", "d.field:7: a corner is two finite numbers"},
        {head + "hole\n", "d.field:4: 'hole' stands alone"},
        {head + "polygon 1\n0 0\n1 0\n1 1\nbase 1\nhole\n", "d.field:9: 'hole' stands alone"},
        {head + "polygon 1\n0 0\n1 0\n1 1\nhole\n0.1 0.1\n", "d.field:9: a polygon's ring needs 3"},
        {head + "polygon 1\n0 0\n1 0\n1 1\nbase 2\n5 5\n", "d.field:9: a corner outside a polygon"},
        {head + "grid-cell 0\n", "d.field:4: 'grid-cell' takes a size above 0"},
        {head + "colour red\n", "d.field:4: 'colour' is not a word of a field description"},
    };
    for (const auto& c : cases) {
        FieldDescription d;
        std::string error;
        EXPECT_FALSE(fields::ParseDescription(c.text, "d.field", &d, &error)) << c.text;
        // Only a substring of the message is checked.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n" << error;
    }
}

TEST(FieldDescription, PointsNamedRelativeToItsFolder) {
    // A path is made relative only when it lies under the folder; paths elsewhere and paths that
    // are already relative stay unchanged.
    EXPECT_EQ(fields::RelativeToFolder("/data/setup/points/a.xyz", "/data/setup"), "points/a.xyz");
    EXPECT_EQ(fields::RelativeToFolder("/data/other/a.xyz", "/data/setup"), "/data/other/a.xyz");
    EXPECT_EQ(fields::RelativeToFolder("a.xyz", "/data/setup"), "a.xyz");
    // Resolving joins a relative name to the folder and leaves absolute and empty names as they
    // are.
    EXPECT_EQ(fields::ResolveInFolder("points/a.xyz", "/data/setup"), "/data/setup/points/a.xyz");
    EXPECT_EQ(fields::ResolveInFolder("/data/other/a.xyz", "/data/setup"), "/data/other/a.xyz");
    EXPECT_EQ(fields::ResolveInFolder("", "/data/setup"), "");
}

} // namespace
