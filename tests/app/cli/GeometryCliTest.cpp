// mudsetup geometry import and export as a user runs them.
#include "platform/gis/GisTestSupport.h"

#include "support/CliTest.h"

#include <filesystem>

namespace {

// Each test runs on a copy of the examples in its own folder, so imports that save the setup leave
// the sources untouched.
class GeometryCliTest : public testsupport::CliTest {
protected:
    void SetUp() override {
        std::filesystem::copy(std::string(MUD_SOURCE_DIR) + "/examples", dir,
                              std::filesystem::copy_options::recursive);
    }
};

TEST_F(GeometryCliTest, ImportSavesTheSetupAndSaysWhatItTook) {
    // Two features at the same point, named "Equator" and "Twin", in EPSG:4326.
    gistest::WriteLayer(P("new.gpkg"), "GPKG", "outfalls", 4326,
                        {{"POINT (9 0)", "Equator"}, {"POINT (9 0)", "Twin"}}, wkbPoint);
    // The example already holds two sources, so the imports become SOURCE_3 and SOURCE_4. The
    // summary on standard error names the layer and the change of reference system.
    const auto r = Mudsetup("geometry import estuary.setup new.gpkg:outfalls --into sources");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "2 sources added from layer 'outfalls' (EPSG:4326 to UTM-32)\n");
    EXPECT_EQ(Mudsetup("get estuary.setup HYDRODYNAMIC_SOURCES/SOURCE_3/y").out, "0.0\n");
    EXPECT_EQ(Mudsetup("get estuary.setup HYDRODYNAMIC_SOURCES/SOURCE_4/name").out, "\"Twin\"\n");
}

// Each refusal exits 2 and leaves the setup byte for byte as it was.
TEST_F(GeometryCliTest, RefusalsExitTwoAndLeaveTheSetup) {
    gistest::WriteLayer(P("nocrs.gpkg"), "GPKG", "pts", 0, {{"POINT (1 2)", "a"}}, wkbPoint);
    const std::string before = testsupport::ReadFile(P("estuary.setup"));
    auto r = Mudsetup("geometry import estuary.setup nocrs.gpkg --into sources");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "mudsetup: layer 'pts' of 'nocrs.gpkg' states no coordinate reference system; "
                     "give it with --crs EPSG:N\n");
    r = Mudsetup("geometry import estuary.setup nocrs.gpkg --into outfalls");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "mudsetup: --into takes sources, outputs/N or dredgers/N, not 'outfalls'\n");
    EXPECT_EQ(testsupport::ReadFile(P("estuary.setup")), before);
    // --crs supplies the missing system. With UTM-32 the point needs no reprojection, so y comes
    // out as 2.0. -o saves to moved.setup and leaves estuary.setup as it was.
    r = Mudsetup("geometry import estuary.setup nocrs.gpkg --into sources --crs UTM-32 -o moved.setup");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(testsupport::ReadFile(P("estuary.setup")), before);
    EXPECT_EQ(Mudsetup("get moved.setup HYDRODYNAMIC_SOURCES/SOURCE_3/y").out, "2.0\n");
    // Content that saving would drop is not dropped without --force.
    testsupport::WriteFile(P("extra.setup"),
                           std::string(before).insert(before.find("    mesh_file"), "    misspelt = 1\n"));
    r = Mudsetup("geometry import extra.setup nocrs.gpkg --into sources --crs UTM-32");
    EXPECT_EQ(r.exitCode, 1) << r.err;
}

// The sources layer holds the example's two sources in EPSG:32632. Without -o the export is a
// usage error, and --help prints the usage on standard output.
TEST_F(GeometryCliTest, ExportWritesAGeoPackageInTheSetupsProjection) {
    auto r = Mudsetup("geometry export estuary.setup -o layout.gpkg");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "layout.gpkg\n");
    int epsg = 0;
    EXPECT_EQ(gistest::ReadLayerBack(P("layout.gpkg"), "sources", &epsg).size(), 2u);
    EXPECT_EQ(epsg, 32632);
    r = Mudsetup("geometry export estuary.setup");
    EXPECT_EQ(r.exitCode, 2);
    r = Mudsetup("geometry export --help");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.rfind("usage: mudsetup geometry export SETUP -o FILE\n", 0), 0u);
}

}  // namespace
