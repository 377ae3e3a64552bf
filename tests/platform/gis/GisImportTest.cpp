// GIS layers of every format into the setup's lists, the refusals, and the setup's geometry
// exported and read back through GDAL.
#include "platform/gis/GisTestSupport.h"

#include "TestSupport.h"
#include "conditions/MTSourceKiv.h"
#include "core/MudTransportModuleKiv.h"
#include "datafile/DataFile.h"
#include "dredging/MTDredgingFile.h"
#include "dredging/MTDredgingKiv.h"
#include "fem/BoundaryNamesKiv.h"
#include "fem/DomainKiv.h"
#include "gis/SetupGeometry.h"
#include "hydro/HDSourcesKiv.h"
#include "mesh/Mesh.h"
#include "outputs/MTOutputKiv.h"
#include "projection/ZoMapProjection.h"
#include "support/TestFolder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

using gistest::WriteLayer;

// Each test works on its own copy of the examples folder, opened as estuary.setup, so imports and
// exports may change the setup and its data files freely; doc and summary are what the tests then
// inspect.
class GisImportTest : public testsupport::FolderTest {
protected:
    void SetUp() override {
        // The copy is recursive because the setup names data files in subfolders, such as
        // data/dredger_1.qrd0, which the dredger test reads and replaces.
        std::filesystem::copy(std::string(MUD_SOURCE_DIR) + "/examples", dir,
                              std::filesystem::copy_options::recursive);
        CSetupDocument::OpenResult r = CSetupDocument::Open(P("estuary.setup"));
        ASSERT_TRUE(r.document);
        doc = std::move(r.document);
    }

    // The import's refusal, or empty when it was applied.
    std::string Import(const std::string& file, const std::string& into,
                       const std::string& nameField = "", const std::string& crs = "") {
        // Builds a request from the target text ("sources", "outputs/N", "dredgers/N"), splits
        // FILE:LAYER into file and layer, then plans and applies; the refusal test shows a refused
        // plan leaves the document text as it was.
        gis::ImportRequest request;
        std::string error;
        EXPECT_TRUE(gis::ParseImportTarget(into, &request.target, &error)) << error;
        gis::SplitFileAndLayer(file, &request.file, &request.layer);
        request.nameField = nameField;
        request.crs = crs;
        gis::ImportPlan plan;
        // ApplyImport runs only once PlanImport has succeeded; a refusal with an empty message
        // still returns text, so an ASSERT_EQ against "" fails instead of passing silently.
        if (!gis::PlanImport(*doc, request, &plan, &error) || !gis::ApplyImport(*doc, plan, &error))
            return error.empty() ? "refused without a reason" : error;
        // summary is set only by a successful import and keeps the last one's text.
        summary = gis::ImportSummary(plan);
        return {};
    }

    CHDSourcesKiv* Sources() { return doc->GetSources(); }
    // Outputs are looked up under "MTOutputs" and numbered from 1, as the tests use Output(1) to
    // Output(3).
    CMTOutputItemMainKiv* Output(int n) {
        return dynamic_cast<CMTOutputKiv*>(GetImportant<CZoSEKivBase>(doc->Module(), "MTOutputs"))
            ->GetItem(n);
    }
    CMTDredgingItemsKiv* Dredger(int n) {
        return GetImportant<CMTDredgingKiv>(doc->Module(), "MTDredgings")->GetItem(n);
    }

    std::unique_ptr<CSetupDocument> doc;
    std::string summary;
};

TEST_F(GisImportTest, PointsOfEveryFormatBecomeSourcesNamedAndInTheSetupsProjection) {
    struct Format {
        const char* driver;
        const char* file;
        int epsg;
    };
    // GPKG, Shapefile and FlatGeobuf hold UTM-32 coordinates, GeoJSON and KML lon/lat, and one
    // GPKG Web Mercator, so every import path meets a different source CRS.
    const std::vector<Format> formats{{"GPKG", "s.gpkg", 32632},   {"ESRI Shapefile", "s.shp", 32632},
                                      {"GeoJSON", "s.geojson", 4326}, {"KML", "s.kml", 4326},
                                      {"FlatGeobuf", "s.fgb", 32632}, {"GPKG", "m.gpkg", 3857}};
    // A point given in each CRS that lands at (510000, 5950000) in UTM-32.
    double lon = 510000, lat = 5950000;
    // Transform works in place: the UTM-32 point becomes lon/lat, and that lon/lat becomes
    // EPSG:3857, so each file stores the same place and each import must bring it back to 510000,
    // 5950000 within a millimetre.
    CZoMapProjection("UTM-32", "LONG/LAT").Transform(lon, lat);
    double mx = lon, my = lat;
    CZoMapProjection("LONG/LAT", "EPSG:3857").Transform(mx, my);
    for (const Format& f : formats) {
        SCOPED_TRACE(f.file);
        const int before = Sources()->GetItemCount();
        const std::string p = P(f.file);
        const char* geo = f.epsg == 32632 ? "POINT (510000 5950000)" : nullptr;
        const std::string wkt =
            geo ? geo
                : f.epsg == 3857 ? "POINT (" + gis::NumberText(mx) + " " + gis::NumberText(my) + ")"
                                 : "POINT (" + gis::NumberText(lon) + " " + gis::NumberText(lat) + ")";
        // The second feature, at 9 degrees east on the equator, lies on UTM-32's central meridian,
        // so in lon/lat files it lands at easting 500000, northing 0; in the other CRSs "9 0" is a
        // different place, hence the check only for EPSG:4326.
        WriteLayer(p, f.driver, "outfalls", f.epsg, {{wkt, "Outfall A"}, {"POINT (9 0)", "Equator"}},
                   wkbPoint);
        const std::string file = f.file;
        // GeoPackage is named as FILE:LAYER; the other formats hold one layer and are named by
        // file alone.
        const std::string layer = file.ends_with(".gpkg") ? file + ":outfalls" : file;
        ASSERT_EQ(Import(P(layer), "sources"), "");
        // The two features are appended after the existing sources, which are numbered from 1, so
        // before + 1 is the first new one.
        ASSERT_EQ(Sources()->GetItemCount(), before + 2);
        const CHDSourceItemKiv* a = Sources()->GetItem(before + 1);
        EXPECT_EQ(a->Name(), "Outfall A");
        EXPECT_NEAR(a->X(), 510000, 1e-3);
        EXPECT_NEAR(a->Y(), 5950000, 1e-3);
        if (f.epsg == 4326) {
            EXPECT_NEAR(Sources()->GetItem(before + 2)->X(), 500000, 1e-6);
            EXPECT_NEAR(Sources()->GetItem(before + 2)->Y(), 0, 1e-6);
        }
    }
    // The sediment sources follow, one per hydrodynamic source.
    EXPECT_EQ(MTSources(doc->Module())->GetItemCount(), Sources()->GetItemCount());
}

TEST_F(GisImportTest, CsvTakesXYOrWktColumnsWithTheCrsStated) {
    Write("xy.csv", "name,x,y\nBuoy 1,9,0\nBuoy 2,9.5,1\n");
    // A CSV carries no CRS, so without --crs the import is refused.
    EXPECT_NE(Import(P("xy.csv"), "sources").find("states no coordinate reference system; give it "
                                                  "with --crs EPSG:N"),
              std::string::npos);
    // With EPSG:4326, the row 9,0 lands at 500000,0 as in the previous test; n is the count after
    // both buoys were appended, so n - 1 is Buoy 1.
    ASSERT_EQ(Import(P("xy.csv"), "sources", "", "EPSG:4326"), "");
    const int n = Sources()->GetItemCount();
    EXPECT_EQ(Sources()->GetItem(n - 1)->Name(), "Buoy 1");
    EXPECT_NEAR(Sources()->GetItem(n - 1)->X(), 500000, 1e-6);
    EXPECT_NEAR(Sources()->GetItem(n - 1)->Y(), 0, 1e-6);

    Write("wkt.csv", "WKT,station\n\"POINT (510000 5950000)\",S1\n");
    // Here the name comes from the "station" column and the CRS is given by the setup's own name,
    // UTM-32; S1 is appended at n + 1.
    ASSERT_EQ(Import(P("wkt.csv"), "sources", "station", "UTM-32"), "");
    EXPECT_EQ(Sources()->GetItem(n + 1)->Name(), "S1");
    // Source and setup CRS are the same, so no transform runs and the value is exact.
    EXPECT_DOUBLE_EQ(Sources()->GetItem(n + 1)->X(), 510000);
}

TEST_F(GisImportTest, RefusalsSayWhatWasFoundAndChangeNothing) {
    // EPSG 0 makes WriteLayer state no CRS.
    WriteLayer(P("nocrs.gpkg"), "GPKG", "pts", 0, {{"POINT (1 2)", "a"}}, wkbPoint);
    // Written with the default wkbUnknown type, the layer accepts a mixed point and multi-point;
    // features are counted from 1, so the multi-point is feature 2.
    WriteLayer(P("multi.gpkg"), "GPKG", "pts", 32632, {{"POINT (1 2)", "a"}, {"MULTIPOINT ((1 2),(3 4),(5 6))", "b"}});
    WriteLayer(P("z.gpkg"), "GPKG", "pts", 32632, {{"POINT Z (1 2 5)", "a"}});
    WriteLayer(P("line.gpkg"), "GPKG", "lines", 32632, {{"LINESTRING (0 0,1 1)", "a"}});
    WriteLayer(P("two.gpkg"), "GPKG", "a", 32632, {{"POINT (1 2)", "a"}});
    // append adds layer "b" to two.gpkg, so the file holds two layers and naming none is refused.
    WriteLayer(P("two.gpkg"), "GPKG", "b", 32632, {{"POINT (1 2)", "a"}}, wkbUnknown, true);
    // The document's text before any refusal, compared at the end to show that no refused import
    // changed it.
    const std::string before = doc->ToText();

    EXPECT_EQ(Import(P("nocrs.gpkg"), "sources"),
              "layer 'pts' of '" + P("nocrs.gpkg") +
                  "' states no coordinate reference system; give it with --crs EPSG:N");
    EXPECT_EQ(Import(P("multi.gpkg"), "sources"),
              "layer 'pts' of '" + P("multi.gpkg") +
                  "': feature 2 is a multi-point of 3 parts; one point a feature is taken");
    EXPECT_EQ(Import(P("z.gpkg"), "sources"),
              "layer 'pts' of '" + P("z.gpkg") + "': feature 1 is 3D (z = 5); only 2D points are taken");
    EXPECT_EQ(Import(P("line.gpkg"), "sources"),
              "layer 'lines' of '" + P("line.gpkg") + "': feature 1 is a line, not a point");
    EXPECT_EQ(Import(P("two.gpkg"), "sources"),
              "'" + P("two.gpkg") + "' holds 2 layers (a, b); name one as FILE:LAYER");
    EXPECT_EQ(Import(P("two.gpkg:c"), "sources"),
              "'" + P("two.gpkg") + "' has no layer 'c'; its layers: a, b");
    EXPECT_EQ(Import(P("two.gpkg:a"), "sources", "label"),
              "layer 'a' of '" + P("two.gpkg") + "' has no field 'label'; its fields: name");
    // EPSG:0 is refused even when given explicitly through --crs.
    EXPECT_EQ(Import(P("nocrs.gpkg"), "sources", "", "EPSG:0"),
              "'EPSG:0' is not a CRS that can be used: give EPSG:N");
    // Only regular files reach GDAL.
    ASSERT_EQ(::mkfifo(P("pipe.gpkg").c_str(), 0600), 0);
    // The check happens before GDAL opens the file; opening a FIFO for reading would block.
    EXPECT_EQ(Import(P("pipe.gpkg"), "sources"), "'" + P("pipe.gpkg") + "' is not a regular file (a FIFO)");
    // Nor do the files GDAL opens beside the one named: a FIFO there would hang the read.
    WriteLayer(P("pipe.shp"), "ESRI Shapefile", "pipe", 32632, {{"POINT (1 2)", "a"}}, wkbPoint);
    // The shapefile's .dbf sidecar is replaced by a FIFO, and the refusal names the .dbf, so
    // sidecar files are checked as well as the one named.
    std::filesystem::remove(P("pipe.dbf"));
    ASSERT_EQ(::mkfifo(P("pipe.dbf").c_str(), 0600), 0);
    EXPECT_EQ(Import(P("pipe.shp"), "sources"), "'" + P("pipe.dbf") + "' is not a regular file (a FIFO)");
    // A file with a GeoPackage extension but text content reaches GDAL and is refused as
    // unreadable.
    Write("photo.gpkg", "not a geopackage");
    EXPECT_NE(Import(P("photo.gpkg"), "sources").find("is not a GIS layer file that can be read"),
              std::string::npos);
    EXPECT_NE(Import(P("absent.gpkg"), "sources").find("does not exist"), std::string::npos);
    EXPECT_EQ(doc->ToText(), before);
}

TEST_F(GisImportTest, AnOutputTakesPointsALineOrAnAreaAsItUsesThem) {
    WriteLayer(P("stations.gpkg"), "GPKG", "stations", 4326,
               {{"POINT (9 0)", "St 1"}, {"POINT (9 0)", "St 2"}, {"POINT (9 0)", "St 3"}});
    ASSERT_EQ(Import(P("stations.gpkg"), "outputs/1"), "");
    // Importing into output 1 replaces its points with the layer's three.
    ASSERT_EQ(Output(1)->Points().size(), 3u);  // replaced, not appended
    EXPECT_EQ(Output(1)->Points()[2].name, "St 3");
    EXPECT_NEAR(Output(1)->Points()[0].x, 500000, 1e-6);
    // The summary names the output, its kind, the count and layer, and the CRS conversion made.
    EXPECT_EQ(summary, "output 1 'Stations' (points): 3 points taken from layer 'stations' (EPSG:4326 to UTM-32)");

    WriteLayer(P("section.gpkg"), "GPKG", "section", 32632, {{"LINESTRING (1 2,3 4)", ""}});
    // A line output takes the two ends of a two-vertex line: xFirst from (1 2), yLast from (3 4).
    ASSERT_EQ(Import(P("section.gpkg"), "outputs/2"), "");
    EXPECT_EQ(Output(2)->Line().xFirst, 1);
    EXPECT_EQ(Output(2)->Line().yLast, 4);
    WriteLayer(P("bent.gpkg"), "GPKG", "bent", 32632, {{"LINESTRING (1 2,3 4,5 5)", ""}});
    // Three vertices are refused, since the output's line is only two ends.
    EXPECT_EQ(Import(P("bent.gpkg"), "outputs/2"),
              "layer 'bent': the line has 3 vertices; an output's line runs straight between two ends");

    // The first polygon has one hole, so the whole import is refused although the second polygon
    // would fit.
    WriteLayer(P("area.gpkg"), "GPKG", "area", 32632,
               {{"POLYGON ((0 0,10 0,10 10,0 10,0 0),(2 2,3 2,3 3,2 2))", "holed"},
                {"POLYGON ((0 0,10 0,10 10,0 0))", "plain"}});
    EXPECT_EQ(Import(P("area.gpkg"), "outputs/3"),
              "layer 'area' of '" + P("area.gpkg") + "': feature 1 is a polygon with 1 hole; an area is one ring");
    WriteLayer(P("one.gpkg"), "GPKG", "area", 32632, {{"POLYGON ((0 0,10 0,10 10,0 0))", ""}});
    ASSERT_EQ(Import(P("one.gpkg"), "outputs/3"), "");
    // The ring's four WKT points, closing point included, become three corners.
    ASSERT_EQ(Output(3)->Polygon().size(), 3u);  // the closing corner is not repeated
    EXPECT_EQ(Output(3)->Polygon()[1].x, 10);
    // Target numbers past the setup's outputs are refused with their count.
    EXPECT_EQ(Import(P("one.gpkg"), "outputs/9"), "outputs/9: the setup has 3 outputs");
    // Output 3 takes an area, so a point layer is refused.
    EXPECT_EQ(Import(P("stations.gpkg"), "outputs/3"),
              "layer 'stations' of '" + P("stations.gpkg") + "': feature 1 is a point, not a polygon");
}

TEST_F(GisImportTest, ADredgersTrackKeepsRateAndSpillInANewFileItNames) {
    const std::string old = P("data/dredger_1.qrd0");
    const std::string oldText = testsupport::ReadFile(old);
    std::string wkt = "LINESTRING (";
    // 145 vertices, one per time step of the existing file; vertex i lies at (490000 + i, 5960000
    // + 2i).
    for (int i = 0; i < 145; ++i)
        wkt += (i ? "," : "") + std::to_string(490000 + i) + " " + std::to_string(5960000 + 2 * i);
    WriteLayer(P("track.gpkg"), "GPKG", "track", 32632, {{wkt + ")", "t"}});
    ASSERT_EQ(Import(P("track.gpkg"), "dredgers/1"), "");
    // The dredger now points at a new file whose name adds "-track", and the old file's text is
    // unchanged.
    EXPECT_EQ(Dredger(1)->DataFile()->FileName(), "data/dredger_1-track.qrd0");
    EXPECT_EQ(testsupport::ReadFile(old), oldText);

    datafile::ValuesRequest all;
    all.all = true;
    const datafile::ValuesResult before = datafile::ReadValues(old, all);
    const datafile::ValuesResult after = datafile::ReadValues(P("data/dredger_1-track.qrd0"), all);
    ASSERT_FALSE(after.error) << after.error->ToString();
    ASSERT_EQ(after.values.size(), before.values.size());
    // Four values per time step, x and y first: step 10 gets vertex 10, (490010, 5960020), while
    // the remaining two values are copied from the old file.
    EXPECT_EQ(after.values[4 * 10 + 0], 490010);
    EXPECT_EQ(after.values[4 * 10 + 1], 5960020);
    EXPECT_EQ(after.values[4 * 10 + 2], before.values[4 * 10 + 2]);
    EXPECT_EQ(after.values[4 * 10 + 3], before.values[4 * 10 + 3]);

    WriteLayer(P("short.gpkg"), "GPKG", "short", 32632, {{"LINESTRING (0 0,1 1,2 2)", ""}});
    // The message names the new track file because dredger 1 now refers to it; 3 vertices against
    // 145 time steps is refused.
    EXPECT_EQ(Import(P("short.gpkg"), "dredgers/1"),
              "layer 'short': the line has 3 vertices but 'data/dredger_1-track.qrd0' has 145 time "
              "steps; the track takes one vertex a time step");
}

TEST_F(GisImportTest, ExportedLayersReadBackWithCoordinatesAndAttributes) {
    std::vector<std::string> written, notes;
    std::string error;
    // A GeoPackage target gets all layers in one file, so written lists only that file.
    ASSERT_TRUE(gis::ExportGeometry(*doc, P("layout.gpkg"), &written, &notes, &error)) << error;
    EXPECT_EQ(written, std::vector<std::string>{P("layout.gpkg")});
    EXPECT_TRUE(notes.empty()) << notes.front();

    int epsg = 0;
    // ReadLayerBack reports the layer's EPSG authority code, here the setup's UTM-32.
    const auto sources = gistest::ReadLayerBack(P("layout.gpkg"), "sources", &epsg);
    EXPECT_EQ(epsg, 32632);
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0].wkt, "POINT (513200 5950300)");
    EXPECT_EQ(sources[0].fields.at("name"), "Brunsbüttel outfall");
    const CMTSourceItemKiv* mt = MTSources(doc->Module())->GetItem(1);
    // ssc_f1 holds the first sediment source's constant as text when its value's Format() is 0,
    // and is empty otherwise.
    EXPECT_EQ(sources[0].fields.at("ssc_f1"),
              mt->GetItem(1)->Value()->Format() == 0 ? gis::NumberText(mt->GetItem(1)->Value()->Constant())
                                                     : std::string());

    const auto boundaries = gistest::ReadLayerBack(P("layout.gpkg"), "open_boundaries");
    const CMesh& mesh = *doc->GetDomain()->NamedMesh();
    // open_boundaries has one feature for each mesh boundary whose code is not 1.
    ASSERT_EQ(boundaries.size(), static_cast<size_t>(std::count_if(
                                     mesh.boundaries.begin(), mesh.boundaries.end(),
                                     [](const MeshBoundary& b) { return b.code != 1; })));
    EXPECT_EQ(boundaries[0].fields.at("code"), std::to_string(mesh.boundaries[0].code));
    EXPECT_EQ(boundaries[0].fields.at("name"), doc->GetDomain()->BoundaryNames()->GetItem(1)->Identifier());

    const auto outline = gistest::ReadLayerBack(P("layout.gpkg"), "mesh_outline");
    ASSERT_GE(outline.size(), 1u);
    // The outline's area is the mesh's.
    double meshArea = 0;
    // Shoelace sum over every element's edges; for the triangle (0,0), (10,0), (0,10) the edges
    // give 0 + (10·10 − 0)/2 + 0 = 50, and the sign follows the winding, hence the absolute value.
    for (const CMesh::Element& e : mesh.elements) {
        const int n = CMesh::Corners(e);
        for (int i = 0; i < n; ++i) {
            const size_t a = static_cast<size_t>(e[static_cast<size_t>(i)]);
            const size_t b = static_cast<size_t>(e[static_cast<size_t>((i + 1) % n)]);
            meshArea += (mesh.x[a] * mesh.y[b] - mesh.x[b] * mesh.y[a]) / 2;
        }
    }
    double outlineArea = 0;
    // The outline's features carry their area as a text field; together they must match the mesh's
    // area to a relative 1e-9.
    for (const auto& o : outline)
        outlineArea += std::stod(o.fields.at("area"));
    EXPECT_NEAR(outlineArea, std::fabs(meshArea), std::fabs(meshArea) * 1e-9);

    const auto points = gistest::ReadLayerBack(P("layout.gpkg"), "output_points");
    // output_points holds one feature for each point of output 1, and each carries the output's
    // name and kind.
    ASSERT_EQ(points.size(), Output(1)->Points().size());
    EXPECT_EQ(points[1].fields.at("name"), "Stations");
    EXPECT_EQ(points[1].fields.at("kind"), "3D");
    EXPECT_EQ(points[1].wkt, "POINT (" + gis::NumberText(Output(1)->Points()[1].x) + " " +
                                 gis::NumberText(Output(1)->Points()[1].y) + ")");
    EXPECT_EQ(gistest::ReadLayerBack(P("layout.gpkg"), "output_lines").size(), 1u);
    EXPECT_EQ(gistest::ReadLayerBack(P("layout.gpkg"), "output_areas").size(), 1u);
    const auto tracks = gistest::ReadLayerBack(P("layout.gpkg"), "dredger_tracks");
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0].fields.at("name"), "Fairway hopper");
    // rfind with start 0 tests whether the track's WKT starts with its first vertex.
    EXPECT_EQ(tracks[0].wkt.rfind("LINESTRING (497500 5960800,", 0), 0u) << tracks[0].wkt;

    // What is exported imports again: the sources layer back into the sources.
    const int n = Sources()->GetItemCount();
    // Re-importing the exported sources appends them after n; n + 2 is the second, which must sit
    // where existing source 2 sits.
    ASSERT_EQ(Import(P("layout.gpkg:sources"), "sources"), "");
    EXPECT_EQ(Sources()->GetItem(n + 2)->Name(), "Cuxhaven harbour");
    EXPECT_EQ(Sources()->GetItem(n + 2)->X(), Sources()->GetItem(2)->X());
}

TEST_F(GisImportTest, OneLayerFormatsWriteAFileALayerAndLeaveNoTemporary) {
    std::vector<std::string> written, notes;
    std::string error;
    // The folder "out" does not exist yet; whatever the return value, an error must be set and
    // must say "cannot write".
    ASSERT_TRUE(gis::ExportGeometry(*doc, P("out/layout.shp"), &written, &notes, &error) ||
                !error.empty());
    EXPECT_NE(error.find("cannot write"), std::string::npos);  // no such folder
    std::filesystem::create_directory(P("out"));
    ASSERT_TRUE(gis::ExportGeometry(*doc, P("out/layout.shp"), &written, &notes, &error)) << error;
    // A one-layer format gets one file per layer, named after the target with "_" and the layer's
    // name, and a .prj beside each shapefile.
    const auto sources = gistest::ReadLayerBack(P("out/layout_sources.shp"), "");
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[1].fields.at("name"), "Cuxhaven harbour");
    EXPECT_TRUE(std::filesystem::exists(P("out/layout_sources.prj")));
    ASSERT_TRUE(gis::ExportGeometry(*doc, P("out/layout.geojson"), &written, &notes, &error)) << error;
    EXPECT_EQ(gistest::ReadLayerBack(P("out/layout_dredger_tracks.geojson"), "").size(), 1u);
    // KML keeps the name apart from the other fields: each value still lands in its field.
    ASSERT_TRUE(gis::ExportGeometry(*doc, P("out/layout.kml"), &written, &notes, &error)) << error;
    const auto kml = gistest::ReadLayerBack(P("out/layout.kml"), "sources");
    ASSERT_EQ(kml.size(), 2u);
    // GDAL reads the KML name back under the field "Name".
    EXPECT_EQ(kml[1].fields.at("Name"), "Cuxhaven harbour");
    EXPECT_EQ(kml[1].fields.at("include"), "1");
    EXPECT_EQ(std::stod(kml[1].fields.at("ssc_f1")), std::stod(sources[1].fields.at("ssc_f1")));
    // Export leaves no file with ".tmp" in its name behind in the folder.
    for (const auto& e : std::filesystem::directory_iterator(P("out")))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    // An extension that no GIS vector format uses is refused with the list of those that can be
    // given.
    EXPECT_FALSE(gis::ExportGeometry(*doc, P("out/layout.xyz1"), &written, &notes, &error));
    EXPECT_EQ(error, "cannot write '" + P("out/layout.xyz1") +
                         "': no GIS vector format ends in '.xyz1' (give .gpkg, .shp, .geojson, .fgb, .kml...)");
}

}  // namespace
