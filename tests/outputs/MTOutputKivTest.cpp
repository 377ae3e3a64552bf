/*
 * Tests the mud transport module's output definitions: how each output is written to a setup file,
 * which defaults it takes from the mesh and the dimension, how its geometry is read back and which
 * warnings that produces, its per-output quantity selections, its validation messages, how domain
 * changes reach it, xyz point import, and the naming of placeholder titles. Documents are built
 * with WithOutputs, Load, FromText or Open, changed through the output objects, and then checked
 * either directly or through the saved parameter document. The anonymous helpers walk a
 * selection's Basic list before its Additional list, which is the order the selections are written
 * in.
 */
#include "OutputTestSupport.h"
#include "fem/UnitUtil.h"
#include "outputs/MTOutputCoordListKiv.h"
#include "outputs/MTOutputItemSubDischargeKiv.h"
#include "outputs/MTOutputItemSubKiv.h"
#include "outputs/MTOutputItemSubMassbudgetKiv.h"
#include "support/TestFolder.h"

#include <filesystem>

using namespace testsupport;
using namespace outputtest;
using List = CMTOutputItemSubKiv::List;

namespace {

// Copies a section's entries in the order they are written, with nested sections appearing as
// "[NAME]", so a test can compare the exact keyword order.
std::vector<std::string> Keywords(const paramfile::Section& s) {
    std::vector<std::string> out;
    for (const std::string& e : Entries(s))
        out.push_back(e);
    return out;
}

// Lists the Basic keywords first and then the Additional ones, which is the same order the saved
// PARAMETERS sections show.
std::vector<std::string> SelectionKeywords(const CMTOutputItemSubKiv* sub) {
    std::vector<std::string> out;
    for (List l : {List::Basic, List::Additional})
        for (int i = 0; i < sub->Count(l); ++i)
            out.push_back(sub->Item(l, i).keyword);
    return out;
}

// Returns the value of the first item with this keyword; -1 means the keyword is absent, so a test
// that expects 0 or 1 also fails when the quantity has vanished.
int ValueOf(const CMTOutputItemSubKiv* sub, const std::string& keyword) {
    for (List l : {List::Basic, List::Additional})
        for (int i = 0; i < sub->Count(l); ++i)
            if (sub->Item(l, i).keyword == keyword)
                return sub->Item(l, i).value;
    return -1;
}

// Sets every item that carries the keyword and silently does nothing when none does, so tests
// follow it with ValueOf to prove the item exists.
void Set(CMTOutputItemSubKiv* sub, const std::string& keyword, int value) {
    for (List l : {List::Basic, List::Additional})
        for (int i = 0; i < sub->Count(l); ++i)
            if (sub->Item(l, i).keyword == keyword)
                sub->Value(l, i, value);
}

// The returned section points into the document held by keep, so keep must outlive every use of
// that pointer; name selects an output other than OUTPUT_1.
const paramfile::Section* SavedOutput(CSetupDocument& doc, std::unique_ptr<paramfile::Document>& keep,
                                      const char* name = "OUTPUT_1") {
    keep = Saved(doc);
    return Find(*keep, {"MUD_TRANSPORT_MODULE", "OUTPUTS", name});
}

}  // namespace

// A fresh setup must end its module with the OUTPUTS section, and that section holds only its two
// counters, with no outputs.
TEST(MTOutputKiv, NewSetupEndsTheModuleWithNoOutputs) {
    CSetupDocument doc;
    auto saved = Saved(doc);
    const paramfile::Section* module = Find(*saved, {"MUD_TRANSPORT_MODULE"});
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(Entries(*module).back(), "[OUTPUTS]");
    const paramfile::Section* outputs = module->FindSection("OUTPUTS");
    EXPECT_EQ(Entries(*outputs), (std::vector<std::string>{"ZoSEKivListItemCount", "number_of_outputs"}));
    EXPECT_EQ(Int(*outputs, "number_of_outputs"), 0);
    EXPECT_EQ(GetImportant<CMTOutputKiv>(doc.Module(), "MTOutputs")->GetTitle(), "Outputs");
}

// Covers one output in a three-dimensional setup with a mesh: the exact order of its keywords and
// sections, and the defaults for its point, line and area.
TEST(MTOutputKiv, OutputWritesItsKeywordsInOrderWithDefaultsFromAThreeDimensionalMesh) {
    auto doc = WithOutputs(true, true, 1);
    std::unique_ptr<paramfile::Document> keep;
    const paramfile::Section* out = SavedOutput(*doc, keep);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Keywords(*out),
              (std::vector<std::string>{"include", "title", "file_name", "type", "format",
                                        "flood_and_dry", "coordinate_type", "zone",
                                        "input_file_name", "input_format", "interpolation_type",
                                        "first_time_step", "last_time_step", "time_step_frequency",
                                        "number_of_points", "[POINT_1]", "[LINE]", "[AREA]",
                                        "[PARAMETERS_2D]", "[PARAMETERS_3D]", "[DISCHARGE]",
                                        "[MASSBUDGET]"}));
    EXPECT_EQ(Int(*out, "include"), 1);
    EXPECT_EQ(String(*out, "title"), "OUTPUTXXX");
    EXPECT_EQ(Int(*out, "type"), 2);
    EXPECT_EQ(Int(*out, "format"), 0);
    EXPECT_EQ(Int(*out, "flood_and_dry"), 2);
    EXPECT_EQ(String(*out, "coordinate_type"), "UTM-32");
    EXPECT_EQ(Int(*out, "interpolation_type"), 2);
    EXPECT_EQ(Int(*out, "last_time_step"), 100);
    EXPECT_EQ(Int(*out, "time_step_frequency"), 1);
    const paramfile::Section* p = out->FindSection("POINT_1");
    EXPECT_EQ(Keywords(*p), (std::vector<std::string>{"name", "x", "y", "z", "layer"}));
    EXPECT_EQ(String(*p, "name"), "Point 1");
    EXPECT_EQ(Double(*p, "x"), 2000.0);
    EXPECT_EQ(Double(*p, "y"), 7000.0);
    EXPECT_EQ(Double(*p, "z"), -10.0);
    EXPECT_EQ(Int(*p, "layer"), 1);
    const paramfile::Section* line = out->FindSection("LINE");
    EXPECT_EQ(Keywords(*line), (std::vector<std::string>{"npoints", "x_first", "y_first", "z_first",
                                                         "x_last", "y_last", "z_last"}));
    EXPECT_EQ(Int(*line, "npoints"), 3);
    EXPECT_EQ(Double(*line, "x_first"), 1000.0);
    EXPECT_EQ(Double(*line, "z_first"), -20.0);
    EXPECT_EQ(Double(*line, "y_last"), 9000.0);
    const paramfile::Section* area = out->FindSection("AREA");
    EXPECT_EQ(Keywords(*area), (std::vector<std::string>{"number_of_points", "[POINT_1]", "[POINT_2]",
                                                         "[POINT_3]", "[POINT_4]", "layer_min",
                                                         "layer_max"}));
    // Widened by 1 % of the extent on every side, corners in order round the box.
    const double xs[] = {980, 980, 3020, 3020}, ys[] = {4960, 9040, 9040, 4960};
    // Worked numbers: the corners 980..3020 and 4960..9040 match an extent of 1000..3000 by
    // 5000..9000 widened by 20 and 40, which is 1 % of widths 2000 and 4000.
    for (int i = 0; i < 4; ++i) {
        const paramfile::Section* c = area->FindSection("POINT_" + std::to_string(i + 1));
        EXPECT_EQ(Double(*c, "x"), xs[i]) << i;
        EXPECT_EQ(Double(*c, "y"), ys[i]) << i;
    }
    EXPECT_EQ(Int(*area, "layer_min"), 1);
    EXPECT_EQ(Int(*area, "layer_max"), 10);
}

// Without a mesh there are no points or corners and layerMax is 1; with a mesh type 2 appears only
// in 3D, and every case starts with one coordinate list item.
TEST(MTOutputKiv, DefaultsWithoutAMeshOrInTwoDimensions) {
    struct Case {
        bool mesh, threeD;
        int type;
        size_t points, corners;
        int layerMax;
    };
    for (const Case& c : {Case{false, false, 1, 0, 0, 1}, Case{false, true, 1, 0, 0, 1},
                          Case{true, false, 1, 1, 4, 10}, Case{true, true, 2, 1, 4, 10}}) {
        // Labels each case by its two flags, for example "10" for a mesh in two dimensions.
        SCOPED_TRACE(std::to_string(c.mesh) + std::to_string(c.threeD));
        auto doc = WithOutputs(c.mesh, c.threeD, 1);
        CMTOutputItemMainKiv* o = Output(*doc, 1);
        EXPECT_EQ(o->Type(), c.type);
        EXPECT_EQ(o->Points().size(), c.points);
        EXPECT_EQ(o->Polygon().size(), c.corners);
        EXPECT_EQ(o->LayerMax(), c.layerMax);
        EXPECT_EQ(o->CoordinateType(), "UTM-32");
        if (!c.mesh) {
            EXPECT_EQ(o->Line().xFirst, 0.0);
            EXPECT_EQ(o->Line().zLast, 0.0);
        }
        EXPECT_EQ(o->CoordList()->GetItemCount(), 1);
    }
}

// The saved interpolation_type and input_format depend on the format, not only on the stored
// values: format 1 writes interpolation 2 although 1 was set, and formats 2 and 3 write input 1
// although 2 was set.
TEST(MTOutputKiv, WrittenInterpolationAndInputFormatFollowTheFormat) {
    struct Case {
        int format, interpolation, input;
    };
    for (const Case& c : {Case{0, 1, 2}, Case{1, 2, 2}, Case{2, 1, 1}, Case{3, 1, 1}}) {
        auto doc = WithOutputs(true, true, 1);
        CMTOutputItemMainKiv* o = Output(*doc, 1);
        o->Format(c.format);
        o->InterpolationType(1);
        o->InputFormat(2);
        std::unique_ptr<paramfile::Document> keep;
        const paramfile::Section* out = SavedOutput(*doc, keep);
        EXPECT_EQ(Int(*out, "interpolation_type"), c.interpolation) << c.format;
        EXPECT_EQ(Int(*out, "input_format"), c.input) << c.format;
        // The override happens only in the written file; the object keeps the value the user set.
        EXPECT_EQ(o->InterpolationType(), 1);
    }
}

// Sets every kind of value on the second output, saves it, and reloads it under different display
// units to show that the file text does not depend on the user's units.
TEST(MTOutputKiv, RoundTripKeepsEveryValueWhateverTheUsersUnits) {
    auto doc = WithOutputs(true, true, 2);
    CMTOutputItemMainKiv* o = Output(*doc, 2);
    o->Title("Mouth");
    o->FileName("results\\mouth.qrd0");
    o->Points() = {{1.25, 2.5, -3.75, 4, "A"}, {10.0, 20.0, 0.1, 2, "B"}};
    o->Line() = {7, 1, 2, 3, 4, 5, 6};
    o->Polygon() = {{1, 1}, {2, 2}, {3, 1}};
    o->LayerMin(2);
    o->LayerMax(5);
    o->Include(0);
    // The reference text is captured before any unit changes so that it reflects the default
    // units.
    const std::string first = doc->ToText();
    // A coordinate unit chosen for display changes nothing in the file.
    CUnitUtil::SetUserUnit(100183, CUnitUtil::Quantities().front().units.front().id);
    for (const QuantityInfo& q : CUnitUtil::Quantities())
        if (q.code == 100183 || q.code == 100280)
            CUnitUtil::SetUserUnit(q.code, q.units.back().id);
    // The reload happens while the changed units are in effect; writing it again must give the
    // same text byte for byte.
    auto again = Load(first);
    EXPECT_EQ(again->ToText(), first);
    // The user units are reset before the remaining checks, so the field checks and any later
    // tests do not run under the changed units.
    CUnitUtil::ResetUserUnits();
    CMTOutputItemMainKiv* r = Output(*again, 2);
    EXPECT_EQ(r->Title(), "Mouth");
    EXPECT_EQ(r->GetTitle(), "Mouth");
    EXPECT_EQ(r->FileName(), "results\\mouth.qrd0");
    ASSERT_EQ(r->Points().size(), 2u);
    EXPECT_EQ(r->Points()[0].z, -3.75);
    EXPECT_EQ(r->Points()[1].name, "B");
    EXPECT_EQ(r->Line().npoints, 7);
    EXPECT_EQ(r->Polygon().size(), 3u);
    EXPECT_EQ(r->LayerMin(), 2);
    // Include(0) turns off IsDlgUsedInSetup for the second output only; the first output, which
    // still has its default, keeps it on.
    EXPECT_FALSE(r->IsDlgUsedInSetup());
    EXPECT_TRUE(Output(*again, 1)->IsDlgUsedInSetup());
}

// Each case wraps its body in OUTPUT_1 of a loaded setup and checks the corners, the point names
// and the single expected warning, if any.
TEST(MTOutputKiv, ReadingTheGeometry) {
    const std::vector<std::pair<double, double>> defaultCorners = {
        {980, 4960}, {980, 9040}, {3020, 9040}, {3020, 4960}};
    struct Case {
        const char* name;
        const char* body;
        std::vector<std::pair<double, double>> corners;
        std::vector<std::string> points;
        const char* warning;  // part of the one warning expected, or null for none
    };
    // Without number_of_points an output has no points, whatever its default was.
    const Case cases[] = {
        {"older area form", "AREA {\nnumber_of_points = 0\nx_min = 1.0\nx_max = 2.0\ny_min = 3.0\ny_max = 4.0\n}\n",
         {{1, 3}, {1, 4}, {2, 4}, {2, 3}}, {}, nullptr},
        {"area without corners stays empty", "AREA {\nnumber_of_points = 0\n}\n", {}, {}, nullptr},
        {"area without a count has no corners", "AREA {\nlayer_min = 1\n}\n", {}, {}, nullptr},
        {"area without a count takes the older form", "AREA {\nx_min = 1.0\nx_max = 2.0\n}\n",
         {{1, 0}, {1, 0}, {2, 0}, {2, 0}}, {}, nullptr},
        {"missing points are reported",
         "number_of_points = 3\nPOINT_1 {\nname = \"a\"\n}\nPOINT_3 {\nx = 1.0\n}\n", defaultCorners,
         {"a", "POINT_3"}, "1 of 3 sections is missing (POINT_2); those points are left out"},
        {"a count no output holds reads as 0", "number_of_points = -4\n", defaultCorners, {},
         "number_of_points = -4 is not between 0 and 10000000; read as 0"},
        {"a count of the wrong type reads as 0",
         "number_of_points = \"two\"\n", defaultCorners, {},
         "expects an integer"},
        // The file's point is not replaced by the default one: it is reported as unread.
        {"no count reads as 0", "POINT_1 {\nname = \"mine\"\nx = 5.0\n}\n", defaultCorners, {},
         "POINT_1"},
        {"no count and no points", "", defaultCorners, {}, nullptr},
        {"missing corner", "AREA {\nnumber_of_points = 2\nPOINT_2 {\nx = 5.0\ny = 6.0\n}\n}\n", {{5, 6}},
         {}, "1 of 2 sections is missing (POINT_1)"},
        {"points beyond the count", "number_of_points = 1\nPOINT_1 {\n}\nPOINT_2 {\n}\n", defaultCorners,
         {"POINT_1"}, "POINT_2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // FromText returns the document together with its warnings instead of stopping at the
        // first problem, which lets each case count the warnings.
        auto r = CSetupDocument::FromText(
            SetupText(true, false, std::string("number_of_outputs = 1\nOUTPUT_1 {\n") + c.body + "}\n"),
            "t.setup");
        // A warning is never fatal here: the document must load in every case.
        ASSERT_TRUE(r.document);
        CMTOutputItemMainKiv* o = Output(*r.document, 1);
        std::vector<std::pair<double, double>> corners;
        // Corners are compared as plain pairs so that the expected lists can be written as braces.
        for (const MTOutputCorner& k : o->Polygon())
            corners.emplace_back(k.x, k.y);
        EXPECT_EQ(corners, c.corners);
        std::vector<std::string> names;
        for (const MTOutputPoint& p : o->Points())
            names.push_back(p.name);
        EXPECT_EQ(names, c.points);
        // A null warning means the load must produce no warnings at all.
        if (!c.warning) {
            EXPECT_TRUE(r.warnings.empty());
            continue;
        }
        // Exactly one warning is expected; a substring match keeps the check independent of the
        // rest of the message wording.
        ASSERT_EQ(r.warnings.size(), 1u);
        EXPECT_NE(r.warnings[0].message.find(c.warning), std::string::npos) << r.warnings[0].message;
    }
}

// However many points a count promises, what is missing costs one warning and no memory.
TEST(MTOutputKiv, AHugeCountWithFewPointsIsReportedOnce) {
    // Reading a count of two million for the points and nine million for the area must give one
    // summary warning per count instead of one warning per missing section.
    auto r = CSetupDocument::FromText(
        SetupText(true, false,
                  "number_of_outputs = 1\nOUTPUT_1 {\nnumber_of_points = 2000000\n"
                  "POINT_2 {\n}\nPOINT_7 {\n}\nPOINT_01 {\n}\nPOINT_2000001 {\n}\n"
                  "AREA {\nnumber_of_points = 9000000\n}\n}\n"),
        "t.setup");
    ASSERT_TRUE(r.document);
    // Only POINT_2 and POINT_7 match the count's own numbering, so they are the two points read;
    // POINT_01 and POINT_2000001 are not.
    EXPECT_EQ(Output(*r.document, 1)->Points().size(), 2u);
    // The area count promises nine million corners but supplies none, so the polygon stays empty.
    EXPECT_TRUE(Output(*r.document, 1)->Polygon().empty());
    // Neither a number written otherwise than a count writes it nor one beyond the count is
    // read: those are reported as unread where they stand.
    const char* const expected[] = {
        "1999998 of 2000000 sections are missing (POINT_1, POINT_3, POINT_4, POINT_5, POINT_6 and "
        "1999993 more); those points are left out",
        "'POINT_01'",
        "'POINT_2000001'",
        "9000000 of 9000000 sections are missing (POINT_1, POINT_2, POINT_3, POINT_4, POINT_5 and "
        "8999995 more); those points are left out",
    };
    // The four warnings arrive in this order. Worked numbers: 2000000 promised minus 2 found gives
    // 1999998 missing, and five named leaves 1999993 more.
    ASSERT_EQ(r.warnings.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_NE(r.warnings[i].message.find(expected[i]), std::string::npos) << r.warnings[i].message;
}

// --- quantities ---------------------------------------------------------------------------

TEST(MTOutputItemSubKiv, TwoDimensionalSelectionWritesEveryQuantityInOrder) {
    // Two fractions and one layer, with no mesh and in 2D, as the FRACTION_1/2 and LAYER_1
    // keywords below confirm.
    auto doc = WithOutputs(false, false, 1, 2, 1);
    std::unique_ptr<paramfile::Document> keep;
    const paramfile::Section* out = SavedOutput(*doc, keep);
    const paramfile::Section* p2 = out->FindSection("PARAMETERS_2D");
    const std::vector<std::string> expected = {
        "SSC_FRACTION_1", "SSC_FRACTION_2", "BED_THICKNESS_LAYER_1", "BED_MASS_LAYER_1_FRACTION_1",
        "BED_MASS_LAYER_1_FRACTION_2", "SETTLING_VELOCITY_FRACTION_1", "SETTLING_VELOCITY_FRACTION_2",
        "BED_SHEARSTRESS", "TOTAL_SSC", "TOTAL_BED_THICKNESS_CHANGE", "TOTAL_BED_MASS_CHANGE",
        "BED_LEVEL", "EROSION_FRACTION_1", "EROSION_FRACTION_2", "DEPOSITION_FRACTION_1",
        "DEPOSITION_FRACTION_2", "NET_DEPOSITION_FRACTION_1", "NET_DEPOSITION_FRACTION_2",
        "NET_DEPOSITION_ACCUMULATED_FRACTION_1", "NET_DEPOSITION_ACCUMULATED_FRACTION_2",
        "TOTAL_NET_DEPOSITION_ACCUMULATED", "WAVE_HEIGHT", "WAVE_PERIOD", "WAVE_DIRECTION",
        "U_VELOCITY", "V_VELOCITY", "CFL_NUMBER"};
    EXPECT_EQ(Keywords(*p2), expected);
    // Only the first five quantities, the two SSC fractions, the layer thickness and the two bed
    // mass fractions, are selected by default; all the others are written as 0.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Int(*p2, expected[i]), i < 5 ? 1 : 0) << expected[i];
    // The 3D, discharge and mass budget sections are written for this output even though the setup
    // is two-dimensional.
    EXPECT_EQ(Keywords(*out->FindSection("PARAMETERS_3D")),
              (std::vector<std::string>{"SSC_FRACTION_1", "SSC_FRACTION_2",
                                        "SETTLING_VELOCITY_FRACTION_1",
                                        "SETTLING_VELOCITY_FRACTION_2", "TOTAL_SSC", "U_VELOCITY",
                                        "V_VELOCITY", "W_VELOCITY", "CFL_NUMBER"}));
    EXPECT_EQ(Keywords(*out->FindSection("DISCHARGE")),
              (std::vector<std::string>{"Type", "DISCHARGE_POSITIVE", "ACCUMULATED_DISCHARGE_POSITIVE",
                                        "DISCHARGE_NEGATIVE", "ACCUMULATED_DISCHARGE_NEGATIVE",
                                        "SSC_FRACTION_1", "SSC_FRACTION_2"}));
    EXPECT_EQ(Keywords(*out->FindSection("MASSBUDGET")),
              (std::vector<std::string>{"SSC_FRACTION_1", "SSC_FRACTION_2"}));
}

TEST(MTOutputItemSubKiv, BedMassIsNumberedByLayerThenFraction) {
    // Two fractions and two layers, so the bed mass items follow the two SSC fractions and the two
    // layer thicknesses, at positions 4 to 7.
    auto doc = WithOutputs(false, false, 1, 2, 2);
    const std::vector<std::string> keys = SelectionKeywords(Output(*doc, 1)->Parameters2D());
    const std::vector<std::string> bedMass(keys.begin() + 4, keys.begin() + 8);
    EXPECT_EQ(bedMass, (std::vector<std::string>{"BED_MASS_LAYER_1_FRACTION_1", "BED_MASS_LAYER_1_FRACTION_2",
                                                 "BED_MASS_LAYER_2_FRACTION_1", "BED_MASS_LAYER_2_FRACTION_2"}));
    // Basic index 6 is 4 + 2: the third bed mass item, layer 2 fraction 1, which also shows that
    // these items are in the Basic list.
    EXPECT_EQ(Output(*doc, 1)->Parameters2D()->Item(List::Basic, 6).label, "Bed mass - layer 2, fraction 1");
}

TEST(MTOutputItemSubKiv, MissingKeywordsReadAsBasicSelectedAndAdditionalNot) {
    // The file names one Basic quantity, one Additional quantity and one unknown keyword; every
    // quantity it does not name falls back to its list's default.
    auto doc = Load(SetupText(false, false,
                              "number_of_outputs = 1\nOUTPUT_1 {\nPARAMETERS_2D {\nSSC_FRACTION_1 = 0\n"
                              "U_VELOCITY = 1\nNOT_A_QUANTITY = 1\n}\n}\n"));
    CMTOutputItemSubKiv* p2 = Output(*doc, 1)->Parameters2D();
    // Written as 0, so it stays 0 although Basic items default to selected.
    EXPECT_EQ(ValueOf(p2, "SSC_FRACTION_1"), 0);
    // Absent and Basic, so it reads as selected.
    EXPECT_EQ(ValueOf(p2, "SSC_FRACTION_2"), 1);
    // Absent and Additional, so it reads as not selected.
    EXPECT_EQ(ValueOf(p2, "TOTAL_SSC"), 0);
    // Written as 1, so it is selected although Additional items default to off.
    EXPECT_EQ(ValueOf(p2, "U_VELOCITY"), 1);
}

TEST(MTOutputItemSubKiv, SelectionsSurviveChangesOfTheCounts) {
    // Three outputs, with one fraction and one layer; only output 2 is changed, so output 1 shows
    // whether any change leaks between outputs.
    auto doc = WithOutputs(false, false, 3, 1, 1);
    CParameterSelectionKiv* model = ModelDefinition(doc->Module());
    CMTOutputItemMainKiv* o = Output(*doc, 2);
    Set(o->Parameters2D(), "SSC_FRACTION_1", 0);
    Set(o->Parameters2D(), "TOTAL_SSC", 1);
    // Going from one fraction to two keeps the user's SSC_FRACTION_1 = 0 and TOTAL_SSC = 1, and
    // the new SSC_FRACTION_2 takes the Basic default of 1.
    model->NumberOfFractions(2);
    EXPECT_EQ(ValueOf(o->Parameters2D(), "SSC_FRACTION_1"), 0);
    EXPECT_EQ(ValueOf(o->Parameters2D(), "SSC_FRACTION_2"), 1);
    EXPECT_EQ(ValueOf(o->Parameters2D(), "TOTAL_SSC"), 1);
    // Output 1 was never changed and still has its default.
    EXPECT_EQ(ValueOf(Output(*doc, 1)->Parameters2D(), "SSC_FRACTION_1"), 1);
    // A quantity that went away comes back with its default.
    Set(o->Parameters2D(), "SSC_FRACTION_2", 0);
    // Dropping to one fraction removes SSC_FRACTION_2, so its 0 is forgotten and it returns as 1
    // once the second fraction comes back.
    model->NumberOfFractions(1);
    model->NumberOfFractions(2);
    EXPECT_EQ(ValueOf(o->Parameters2D(), "SSC_FRACTION_2"), 1);

    // Layers rebuild the 2D and 3D selections only; the discharge keeps its choice.
    o->Discharge()->SetBasicItemSelected(4, false);
    Set(o->Parameters3D(), "W_VELOCITY", 1);
    // A third layer adds BED_THICKNESS_LAYER_3 as selected, keeps the W_VELOCITY choice, and
    // leaves the discharge list untouched.
    model->NumberOfLayers(3);
    EXPECT_EQ(ValueOf(o->Parameters2D(), "BED_THICKNESS_LAYER_3"), 1);
    EXPECT_EQ(ValueOf(o->Parameters3D(), "W_VELOCITY"), 1);
    EXPECT_FALSE(o->Discharge()->IsBasicItemSelected(4));
    // Worked number: six Basic discharge items with two fractions, which fits four discharge items
    // plus one per fraction; the saved Type entry is not counted.
    EXPECT_EQ(o->Discharge()->NumBasicItems(), 6);
    // Outputs share their quantities' names, never their selections.
    EXPECT_TRUE(Output(*doc, 1)->Discharge()->IsBasicItemSelected(4));
    // Fractions rebuild the discharge and mass budget with every item selected again.
    model->NumberOfFractions(3);
    EXPECT_TRUE(o->Discharge()->IsBasicItemSelected(4));
    EXPECT_EQ(o->Discharge()->NumBasicItems(), 7);
    EXPECT_EQ(o->Massbudget()->NumBasicItems(), 3);
}

TEST(MTOutputItemSubKiv, QuantitiesOfferedByDimensionAndType) {
    // Three-dimensional setup with a mesh; output 1 is set to type 1 and output 2 to type 2, and
    // what each list offers is compared.
    auto doc = WithOutputs(true, true, 2);
    Output(*doc, 1)->Type(1);
    Output(*doc, 2)->Type(2);
    // Returns only the items whose class the selection offers, in written order.
    auto offered = [](CMTOutputItemSubKiv* sub) {
        std::vector<std::string> out;
        for (List l : {List::Basic, List::Additional})
            for (int i = 0; i < sub->Count(l); ++i)
                if (sub->IsOffered(sub->Item(l, i).itemClass))
                    out.push_back(sub->Item(l, i).keyword);
        return out;
    };
    // Type 1 in 3D offers the bed, erosion, deposition and wave quantities of the 2D list, but not
    // its SSC, settling, velocity or CFL ones.
    const std::vector<std::string> twoD = offered(Output(*doc, 1)->Parameters2D());
    EXPECT_EQ(twoD, (std::vector<std::string>{
                        "BED_THICKNESS_LAYER_1", "BED_MASS_LAYER_1_FRACTION_1", "BED_MASS_LAYER_1_FRACTION_2",
                        "BED_SHEARSTRESS", "TOTAL_BED_THICKNESS_CHANGE", "TOTAL_BED_MASS_CHANGE",
                        "BED_LEVEL", "EROSION_FRACTION_1", "EROSION_FRACTION_2", "DEPOSITION_FRACTION_1",
                        "DEPOSITION_FRACTION_2", "NET_DEPOSITION_FRACTION_1", "NET_DEPOSITION_FRACTION_2",
                        "NET_DEPOSITION_ACCUMULATED_FRACTION_1", "NET_DEPOSITION_ACCUMULATED_FRACTION_2",
                        "TOTAL_NET_DEPOSITION_ACCUMULATED", "WAVE_HEIGHT", "WAVE_PERIOD",
                        "WAVE_DIRECTION"}));
    // Type 2 in 3D offers every 3D quantity.
    EXPECT_EQ(offered(Output(*doc, 2)->Parameters3D()), SelectionKeywords(Output(*doc, 2)->Parameters3D()));
    // Whether a selection is used in the setup dialog follows the same split: output 1 uses its 2D
    // list and not its 3D list, while output 2 uses its 3D list.
    EXPECT_TRUE(Output(*doc, 1)->Parameters2D()->IsDlgUsedInSetup());
    EXPECT_FALSE(Output(*doc, 1)->Parameters3D()->IsDlgUsedInSetup());
    EXPECT_TRUE(Output(*doc, 2)->Parameters3D()->IsDlgUsedInSetup());
    // In two dimensions everything is offered.
    doc->GetDomain()->ThreeD(false);
    EXPECT_EQ(offered(Output(*doc, 1)->Parameters2D()), SelectionKeywords(Output(*doc, 1)->Parameters2D()));
}

// --- validation ---------------------------------------------------------------------------

TEST(MTOutputItemMainKiv, ValidationMessages) {
    // The folder holds a results directory so that the base file name used by every case points
    // into a folder that exists.
    const TestFolder dir;
    std::filesystem::create_directories(dir.Dir() / "results");
    struct Case {
        const char* name;
        std::function<void(CMTOutputItemMainKiv&)> change;
        const char* message;  // empty: valid
    };
    const std::string folder = (dir.Dir() / "results").string();
    // Each case changes one valid output; an empty message means the output must stay valid. The
    // default period allows steps 0..100 and the domain has 10 layers.
    const Case cases[] = {
        {"valid", [](auto&) {}, ""},
        {"bare name", [](auto& o) { o.FileName("out.QRD0"); }, ""},
        {"first negative", [](auto& o) { o.FirstTimeStep(-1); }, "First time step invalid"},
        {"first past the period", [](auto& o) { o.FirstTimeStep(101); }, "First time step invalid"},
        {"last past the period", [](auto& o) { o.LastTimeStep(101); }, "Last time step invalid"},
        {"last before first", [](auto& o) { o.FirstTimeStep(50), o.LastTimeStep(40); }, "Last time step invalid"},
        {"frequency 0", [](auto& o) { o.TimeStepFrequency(0); }, "Invalid time step frequency"},
        {"frequency past the period", [](auto& o) { o.TimeStepFrequency(101); }, "Invalid time step frequency"},
        {"no file", [](auto& o) { o.FileName(""); }, "File is not valid"},
        {"short name", [](auto& o) { o.FileName("a"); }, "File is not valid"},
        {"wrong extension", [](auto& o) { o.FileName("out.qrd1"); }, "File is not valid"},
        {"missing folder", [](auto& o) { o.FileName("nowhere/out.qrd0"); }, "File is not valid"},
        {"line series", [](auto& o) { o.Format(1), o.FileName("out.qrd1"); }, ""},
        {"point layer", [](auto& o) { o.InterpolationType(1), o.Points()[0].layer = 11; },
         "Illegal layer value in Point 1"},
        {"point layer 0", [](auto& o) { o.InterpolationType(1), o.Points()[0].layer = 0; },
         "Illegal layer value in Point 1"},
        {"z levels ignore layers", [](auto& o) { o.Points()[0].layer = 0; }, ""},
        {"volume layers", [](auto& o) { o.Format(3), o.FileName("out.qrdu"), o.LayerMin(4), o.LayerMax(3); },
         "Illegal layer value in volume specification"},
        {"volume layer past the domain", [](auto& o) { o.Format(3), o.FileName("out.qrdu"), o.LayerMax(11); },
         "Illegal layer value in volume specification"},
        {"area of two corners", [](auto& o) { o.Format(2), o.FileName("out.qrdu"), o.Polygon().resize(2); },
         "At least three points are required to define an area or a volume"},
        {"empty mass budget",
         [](auto& o) { o.Type(3), o.Polygon().clear(); },
         "At least three points are required to define an area or a volume"},
        {"point output without corners", [](auto& o) { o.Polygon().clear(); }, ""},
        {"excluded", [](auto& o) { o.Include(0), o.FirstTimeStep(-5), o.FileName(""); }, ""},
    };
    // Each case starts from a new document, so the changes of one case never affect another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = WithOutputs(true, true, 1);
        CMTOutputItemMainKiv* o = Output(*doc, 1);
        // Every case starts from a valid full path; cases that set FileName replace it.
        o->FileName(folder + "/out.qrd0");
        c.change(*o);
        // Validation runs over the whole document, and its messages are collected afterwards.
        doc->ValidateAll();
        // The domain names a mesh that is not there: its message is the domain's.
        std::vector<std::string> messages;
        // Drops only the messages that start with the domain prefix; every other message is kept
        // and checked.
        for (const std::string& m : Messages(*doc))
            if (m.rfind("DOMAIN: The mesh cannot be read", 0) != 0)
                messages.push_back(m);
        // An invalid case must yield exactly one message, prefixed with the output's path in the
        // document.
        if (*c.message) {
            EXPECT_EQ(messages, (std::vector<std::string>{std::string("MUD_TRANSPORT_MODULE/OUTPUTS/OUTPUT_1: ") +
                                                          c.message}));
        } else {
            EXPECT_TRUE(messages.empty()) << messages.front();
        }
        // CheckData must agree with the collected messages: true exactly when the case expects no
        // message.
        EXPECT_EQ(o->CheckData(false), !*c.message);
    }
}

TEST(MTOutputItemMainKiv, WithoutTimeStepsAnyFrequencyPasses) {
    // The domain text comes with no time steps, so the frequency of 77 has no period to be checked
    // against.
    auto doc = Load(DomainText(false, false, 0) +
                    "MUD_TRANSPORT_MODULE {\nOUTPUTS {\nnumber_of_outputs = 1\nOUTPUT_1 {\n"
                    "file_name = 'o.qrd0'\ntime_step_frequency = 77\n}\n}\n}\n");
    CMTOutputItemMainKiv* o = Output(*doc, 1);
    EXPECT_TRUE(o->CheckData(false));
    // Once a last time step is set, the same output no longer passes.
    o->LastTimeStep(1);
    EXPECT_FALSE(o->CheckData(false));
}

TEST(MTOutputItemMainKiv, DomainChangesReachTheOutputs) {
    // Three 3D outputs with volumes and special types, so switching the domain to 2D shows what
    // each one keeps.
    auto doc = WithOutputs(true, true, 3);
    Output(*doc, 1)->Format(3);
    Output(*doc, 2)->Type(3);
    Output(*doc, 3)->Type(4);
    Output(*doc, 3)->Format(3);
    doc->GetDomain()->ThreeD(false);
    // Output 1's volume format 3 becomes format 2, and its type falls back to 1.
    EXPECT_EQ(Output(*doc, 1)->Type(), 1);
    EXPECT_EQ(Output(*doc, 1)->Format(), 2);
    EXPECT_EQ(Output(*doc, 2)->Type(), 3);
    // Mass budgets and discharges keep their kind, but no output keeps a volume.
    EXPECT_EQ(Output(*doc, 3)->Type(), 4);
    // Output 3 keeps type 4 but loses its volume format the same way, going from 3 to 2.
    EXPECT_EQ(Output(*doc, 3)->Format(), 2);
    // Changing the domain's layer count to 6 carries through to output 2's LayerMax.
    doc->GetDomain()->LayerCount1(6);
    EXPECT_EQ(Output(*doc, 2)->LayerMax(), 6);
}

// --- xyz import ---------------------------------------------------------------------------

TEST(MTOutputItemMainKiv, PointsImportedOnLoading) {
    const TestFolder dir;
    // The first line has a name column and the second has none; bad.xyz has only two columns on
    // its line.
    dir.Write("pts.xyz", "100.0 200.0 -3.7 north\n110.0 210.0 2.9\n");
    dir.Write("bad.xyz", "100.0 200.0\n");
    auto text = [](const char* file) {
        return SetupText(true, true, std::string("number_of_outputs = 1\nOUTPUT_1 {\ninput_format = 2\n"
                                                 "input_file_name = '") + file + "'\n}\n");
    };
    dir.Write("good.setup", text("pts.xyz"));
    dir.Write("bad.setup", text("bad.xyz"));
    // Open reads the setup from disk, and the input file is then imported while the setup loads.
    auto good = CSetupDocument::Open((dir.Dir() / "good.setup").string());
    ASSERT_TRUE(good.document);
    EXPECT_TRUE(good.warnings.empty());
    CMTOutputItemMainKiv* o = Output(*good.document, 1);
    ASSERT_EQ(o->Points().size(), 2u);  // no number_of_points: only the file's
    EXPECT_EQ(o->Points()[0].name, "north");
    // The third column becomes the layer, with the fraction dropped: -3.7 gives -3 and 2.9 gives
    // 2.
    EXPECT_EQ(o->Points()[0].layer, -3);
    EXPECT_EQ(o->Points()[1].layer, 2);
    EXPECT_EQ(o->Points()[1].y, 210.0);
    // After a successful import the input format reads back as 1, not as the 2 that the file
    // stated.
    EXPECT_EQ(o->InputFormat(), 1);

    auto bad = CSetupDocument::Open((dir.Dir() / "bad.setup").string());
    ASSERT_TRUE(bad.document);
    // A failed import gives one warning that names the file, leaves the points empty and keeps
    // input format 2.
    ASSERT_EQ(bad.warnings.size(), 1u);
    EXPECT_NE(bad.warnings[0].message.find("bad.xyz"), std::string::npos) << bad.warnings[0].message;
    EXPECT_TRUE(Output(*bad.document, 1)->Points().empty());
    EXPECT_EQ(Output(*bad.document, 1)->InputFormat(), 2);
}

TEST(MTOutputItemMainKiv, ImportAddsToTheGeometryInUse) {
    const TestFolder dir;
    const std::string file = dir.Write("three.xyz", "1.0 2.0 3.0 a\n4.0 5.0 6.0 b\n7.0 8.0 9.0 c\n");
    // Three 2D outputs: one keeps its default points, one becomes type 4 and uses the line, and
    // one takes format 2 and uses the area.
    auto doc = WithOutputs(true, false, 3);
    CMTOutputItemMainKiv* points = Output(*doc, 1);
    CMTOutputItemMainKiv* line = Output(*doc, 2);
    CMTOutputItemMainKiv* area = Output(*doc, 3);
    line->Type(4);
    area->Format(2);
    // The same three rows are imported into each output; what they change depends on the geometry
    // that output uses.
    for (CMTOutputItemMainKiv* o : {points, line, area})
        ASSERT_TRUE(o->ImportXyz(file, nullptr));
    // The points are appended, not replaced: one default point plus three rows gives 4, and the
    // last row's z of 9.0 becomes layer 9.
    EXPECT_EQ(points->Points().size(), 4u);
    EXPECT_EQ(points->Points()[3].name, "c");
    EXPECT_EQ(points->Points()[3].layer, 9);
    // The line takes its first end from row 1 and its last end from row 2; row 3 is not used.
    EXPECT_EQ(line->Line().xFirst, 1.0);
    EXPECT_EQ(line->Line().zLast, 6.0);
    // The corners are appended as well: four default corners plus three rows gives 7, so row 3's y
    // of 8.0 lands at index 6.
    EXPECT_EQ(area->Polygon().size(), 7u);
    EXPECT_EQ(area->Polygon()[6].y, 8.0);
    CString error;
    // A file that does not parse makes the import return false, fill in the error, and leave the
    // polygon as it was, with 7 corners.
    EXPECT_FALSE(area->ImportXyz(dir.Write("bad.xyz", "x y z\n"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(area->Polygon().size(), 7u);
}

TEST(MTOutputKiv, PlaceholderTitlesAreNamedAfterTheirPosition) {
    // Outputs 1 and 2 start with the placeholder title; output 2 gets a real title and output 3
    // gets a title that begins with the placeholder.
    auto doc = WithOutputs(false, false, 3);
    Output(*doc, 2)->Title("Kept");
    Output(*doc, 3)->Title("OUTPUTXXX copy");
    // NameNewOutputs returns true when it renamed anything; here outputs 1 and 3 take "Output n"
    // after their position, and "Kept" is left alone.
    EXPECT_TRUE(Outputs(*doc)->NameNewOutputs());
    EXPECT_EQ(Output(*doc, 1)->Title(), "Output 1");
    EXPECT_EQ(Output(*doc, 2)->Title(), "Kept");
    EXPECT_EQ(Output(*doc, 3)->Title(), "Output 3");
    // A second call finds nothing left to rename and returns false; "OUT" does not count as a
    // placeholder either.
    EXPECT_FALSE(Outputs(*doc)->NameNewOutputs());
    Output(*doc, 1)->Title("OUT");
    EXPECT_FALSE(Outputs(*doc)->NameNewOutputs());
}
