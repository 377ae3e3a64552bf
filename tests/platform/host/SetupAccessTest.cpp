// Keywords and sections reached by path: values as the file holds them, changes through the
// model (counts resize what follows them), refusals that change nothing.
#include "TestSupport.h"

#include "core/MudTransportModuleKiv.h"
#include "core/ParameterSelectionKiv.h"
#include "dredging/MTDredgingKiv.h"
#include "fem/BoundaryNamesKiv.h"
#include "host/SetupAccess.h"
#include "outputs/MTOutputCoordListKiv.h"
#include "outputs/MTOutputItemMainKiv.h"
#include "outputs/MTOutputKiv.h"
#include "setupeditor/NodeWalk.h"

#include <set>

using namespace testsupport;

namespace {

// Both prefixes end in '/'. The tests cut that slash with substr to name the section itself.
const std::string kModel = "MUD_TRANSPORT_MODULE/MODEL_DEFINITION/";
const std::string kSand = "MUD_TRANSPORT_MODULE/WATER_COLUMN/SAND_FRACTIONS/";

// Opens the example setup from the source tree. EXPECT rather than ASSERT lets a test go on; after
// an open error the returned document may be null.
std::unique_ptr<CSetupDocument> Example() {
    CSetupDocument::OpenResult r = CSetupDocument::Open(MUD_SOURCE_DIR "/examples/estuary.setup");
    EXPECT_FALSE(r.error);
    return std::move(r.document);
}

// Expects Get to succeed. On failure it returns the empty text, so the caller's comparison fails
// as well.
std::string GetText(CSetupDocument& doc, const std::string& path) {
    std::string text, error;
    EXPECT_TRUE(setupaccess::Get(doc, path, &text, &error)) << path << ": " << error;
    return text;
}

// Expects Set to refuse and returns its message, so callers compare the exact wording.
std::string SetError(CSetupDocument& doc, const std::string& path, const std::string& value) {
    std::string error;
    EXPECT_FALSE(setupaccess::Set(doc, path, value, &error)) << path << "=" << value;
    return error;
}

// Expects Set to succeed and shows the error text if it does not.
void SetOk(CSetupDocument& doc, const std::string& path, const std::string& value) {
    std::string error;
    EXPECT_TRUE(setupaccess::Set(doc, path, value, &error)) << error;
}

}  // namespace

TEST(SetupAccess, GetGivesValuesAsTheFileHoldsThemAndSectionsAsText) {
    auto doc = Example();
    // Values come back as written in the file: strings keep their double quotes and file names
    // their single quotes.
    const std::pair<std::string, std::string> cases[] = {
        {kModel + "number_of_fractions", "3"},
        {"MUD_TRANSPORT_MODULE/OUTPUTS/OUTPUT_1/title", "\"Stations\""},
        {"MUD_TRANSPORT_MODULE/OUTPUTS/OUTPUT_1/file_name", "'stations.qrd0'"},
        {"MUD_TRANSPORT_MODULE/SPACE/number_of_3D_mesh_velocity", "2"},
        {"SIMULATION_PERIOD/number_of_time_steps", "17280"},
    };
    for (const auto& [path, value] : cases)
        EXPECT_EQ(GetText(*doc, path), value) << path;

    // A section path returns the section's text re-indented to start at column 0.
    EXPECT_EQ(GetText(*doc, kModel.substr(0, kModel.size() - 1)),
              "MODEL_DEFINITION {\n    number_of_fractions = 3\n    number_of_layers = 2\n}\n");
    // Only the section's start is checked; rfind at position 0 is a starts-with test.
    const std::string point = GetText(*doc, "MUD_TRANSPORT_MODULE/OUTPUTS/OUTPUT_1/POINT_2");
    EXPECT_EQ(point.rfind("POINT_2 {\n    name = \"Cuxhaven\"\n", 0), 0u) << point;
}

TEST(SetupAccess, AnUnknownPathNamesTheNearestSectionThatExists) {
    auto doc = Example();
    // Each message names the deepest section that does exist. A missing last part is reported as
    // "section or keyword", since either could have been meant. An empty part between two slashes
    // makes the text not a path at all.
    const std::pair<std::string, std::string> cases[] = {
        {"NOWHERE/x", "unknown path 'NOWHERE/x': the setup has no section 'NOWHERE'"},
        {"MUD_TRANSPORT_MODULE/WATER_COLUMN/FOO/x",
         "unknown path 'MUD_TRANSPORT_MODULE/WATER_COLUMN/FOO/x': MUD_TRANSPORT_MODULE/WATER_COLUMN "
         "has no section 'FOO'"},
        {kSand + "FRACTION_4/mean_settling_velocity",
         "unknown path '" + kSand + "FRACTION_4/mean_settling_velocity': " + kSand.substr(0, kSand.size() - 1) +
             " has no section 'FRACTION_4'"},
        {kModel + "number_of_fraction",
         "unknown path '" + kModel + "number_of_fraction': MUD_TRANSPORT_MODULE/MODEL_DEFINITION has "
         "no section or keyword 'number_of_fraction'"},
        {"MUD_TRANSPORT_MODULE//MODEL_DEFINITION",
         "'MUD_TRANSPORT_MODULE//MODEL_DEFINITION' is not a path: section names and a keyword joined by '/'"},
    };
    for (const auto& [path, message] : cases) {
        std::string text, error;
        EXPECT_FALSE(setupaccess::Get(*doc, path, &text, &error));
        EXPECT_EQ(error, message);
    }
}

// What scripts iterate over: every section, every keyword written in it with its value and
// declaration; those declared but not written come last.
TEST(SetupAccess, EverySectionsKeywordsComeWithTheirValuesAndDeclarations) {
    auto doc = Example();
    // Section paths in file order, with numbered sections such as DREDGER_1 each listed.
    const std::vector<std::string> sections = setupaccess::Sections(*doc);
    const std::set<std::string> all(sections.begin(), sections.end());
    // Spot checks at several depths, down to a point of an output's area.
    for (const char* s : {"MODULE_SELECTION", "DOMAIN/BOUNDARY_NAMES/BOUNDARY_2", "HYDRODYNAMIC_SOURCES",
                          "MUD_TRANSPORT_MODULE/SPACE", "MUD_TRANSPORT_MODULE/DREDGING/DREDGER_1",
                          "MUD_TRANSPORT_MODULE/OUTPUTS/OUTPUT_3/AREA/POINT_4"})
        EXPECT_TRUE(all.count(s)) << s;
    // The first section of the file comes first.
    EXPECT_EQ(sections.front(), "MODULE_SELECTION");

    size_t keywords = 0;
    for (const std::string& section : sections) {
        std::vector<setupaccess::KeywordValue> values;
        std::string error;
        ASSERT_TRUE(setupaccess::SectionKeywords(*doc, section, &values, &error)) << error;
        // Becomes true once a declared-only keyword is seen; a written keyword after that breaks
        // the required order.
        bool declaredOnly = false;
        for (const setupaccess::KeywordValue& v : values) {
            // Written first, then declared only; every keyword written is declared.
            EXPECT_FALSE(declaredOnly && v.written) << v.path;
            declaredOnly = !v.written;
            // Every listed keyword must have a declaration, and that declaration's FullPath must
            // equal KeywordPathPattern of the listed path.
            EXPECT_NE(setupaccess::FindDeclaration(v.path), nullptr) << v.path;
            EXPECT_EQ(v.decl.FullPath(), KeywordPathPattern(v.path));
            if (v.written) {
                ++keywords;
                setupaccess::KeywordValue one;
                // Reading one keyword by path must give the same value as the whole-section
                // listing.
                ASSERT_TRUE(setupaccess::GetKeyword(*doc, v.path, &one, &error)) << error;
                EXPECT_EQ(one.value, v.value) << v.path;
            }
        }
    }
    // Counts only written keywords, over the whole example.
    EXPECT_GT(keywords, 500u);

    setupaccess::KeywordValue v;
    std::string error;
    ASSERT_TRUE(setupaccess::GetKeyword(*doc, kSand + "FRACTION_2/mean_settling_velocity", &v, &error));
    // The declaration carries the type, a unit type number and the default as text.
    EXPECT_EQ(v.decl.type, KeywordType::Float);
    EXPECT_EQ(v.decl.unitType, 100128);
    EXPECT_EQ(v.decl.defaultValue, "0.001");
    // A path ending in a keyword is refused as a section.
    EXPECT_FALSE(setupaccess::SectionKeywords(*doc, kModel + "number_of_layers", nullptr, &error));
    EXPECT_EQ(error, "'" + kModel + "number_of_layers' is a keyword, not a section");
}

// Counts go through the model as the forms change them: the same setup as the form's call.
TEST(SetupAccess, ACountResizesEveryListThatFollowsItAsTheFormsDo) {
    struct Case {
        const char* path;
        const char* value;
        // Reproduces on a fresh document what the editor's form does for the same change.
        std::function<void(CSetupDocument&)> form;
    };
    const Case cases[] = {
        {"MUD_TRANSPORT_MODULE/MODEL_DEFINITION/number_of_fractions", "3",
         [](CSetupDocument& d) { ModelDefinition(d.Module())->NumberOfFractions(3); }},
        {"MUD_TRANSPORT_MODULE/MODEL_DEFINITION/number_of_layers", "4",
         [](CSetupDocument& d) { ModelDefinition(d.Module())->NumberOfLayers(4); }},
        {"MUD_TRANSPORT_MODULE/DREDGING/number_of_dredgers", "2",
         [](CSetupDocument& d) {
             auto* list = GetImportant<CMTDredgingKiv>(d.Module(), "MTDredgings");
             ASSERT_NE(list, nullptr);
             // On a fresh document, two Append calls stand for number_of_dredgers = 2.
             list->Append();
             list->Append();
         }},
        {"MUD_TRANSPORT_MODULE/OUTPUTS/ZoSEKivListItemCount", "1",
         [](CSetupDocument& d) {
             auto* list = GetImportant<CMTOutputKiv>(d.Module(), "MTOutputs");
             ASSERT_NE(list, nullptr);
             list->Append();
             // NameNewOutputs follows Append, as in the form.
             list->NameNewOutputs();
         }},
        {"DOMAIN/BOUNDARY_NAMES/ZoSEKivListItemCount", "2",
         [](CSetupDocument& d) {
             d.GetBoundaryNames()->Append();
             d.GetBoundaryNames()->Append();
         }},
    };
    for (const Case& c : cases) {
        // Two fresh documents: one changed through the model calls, the other through Set. Equal
        // texts mean Set resized the same lists the form does.
        CSetupDocument byForm, bySet;
        c.form(byForm);
        SetOk(bySet, c.path, c.value);
        EXPECT_EQ(bySet.ToText(), byForm.ToText()) << c.path;
        // The count also reads back as set.
        EXPECT_EQ(GetText(bySet, c.path), c.value);
    }
}

TEST(SetupAccess, FractionsSetGiveWhatANewSetupOfThatManyFractionsHolds) {
    CSetupDocument fresh, made;
    // Fractions first, then layers, in the same order as the assignments below.
    ModelDefinition(made.Module())->NumberOfFractions(3);
    ModelDefinition(made.Module())->NumberOfLayers(2);
    const std::vector<setupaccess::Assignment> both = {{kModel + "number_of_fractions", "3"},
                                                       {kModel + "number_of_layers", "2"}};
    std::string error;
    // SetAll applies the two assignments in order on a fresh document.
    ASSERT_TRUE(setupaccess::SetAll(fresh, both, &error)) << error;
    EXPECT_EQ(fresh.ToText(), made.ToText());
    // A list elsewhere in the module (DEPOSITION) was resized to the 3 fractions as well.
    EXPECT_NE(fresh.ToText().find("DEPOSITION {\n            ZoSEKivListItemCount = 3\n"), std::string::npos);
}

// An output's points are rows its grid adds; the count follows them.
TEST(SetupAccess, AnOutputsPointCountAddsAndRemovesRowsAsItsGridDoes) {
    // Two copies of the example: one changed by Set, the other through the output's coordinate
    // grid.
    auto bySet = Example();
    auto byGrid = Example();
    const std::string points = "MUD_TRANSPORT_MODULE/OUTPUTS/OUTPUT_1/number_of_points";
    SetOk(*bySet, points, "3");
    // The grid route: geometry to coordinate list, resize the list to 3 rows, then the list back
    // to geometry. Set must give the same text.
    auto* output = GetImportant<CMTOutputKiv>(byGrid->Module(), "MTOutputs")->GetItem(1);
    output->GeometryToCoordList(true);
    output->CoordList()->SetItemCount(3, 1);
    output->CoordListToGeometry();
    EXPECT_EQ(bySet->ToText(), byGrid->ToText());
    // Shrinking to 1 keeps the first point with its name.
    SetOk(*bySet, points, "1");
    EXPECT_EQ(GetText(*bySet, points), "1");
    EXPECT_EQ(GetText(*bySet, "MUD_TRANSPORT_MODULE/OUTPUTS/OUTPUT_1/POINT_1/name"), "\"Brunsbüttel\"");

    // An area keeps three corners at least: the count is refused and the corners stay.
    const std::string corners = "MUD_TRANSPORT_MODULE/OUTPUTS/OUTPUT_3/AREA/number_of_points";
    const std::string before = bySet->ToText();
    // An area with fewer than three corners is refused, and the message names the count kept. The
    // text is compared to confirm nothing changed; growing the area to 5 corners is then accepted.
    EXPECT_EQ(SetError(*bySet, corners, "2"), corners + ": the setup does not take 2 (it keeps 3)");
    EXPECT_EQ(bySet->ToText(), before);
    SetOk(*bySet, corners, "5");
}

// Each refusal says what the form says and leaves the setup as it was.
TEST(SetupAccess, AValueOfTheWrongTypeOutOfRangeOrNoChoiceIsRefusedChangingNothing) {
    auto doc = Example();
    const std::string settling = "MUD_TRANSPORT_MODULE/WATER_COLUMN/SETTLING_VELOCITY/";
    const std::string velocity = kSand + "FRACTION_1/mean_settling_velocity";
    const std::string lastStep = "MUD_TRANSPORT_MODULE/OUTPUTS/OUTPUT_1/last_time_step";
    // Each entry is a path, a refused value and the form's message; Set prefixes the message with
    // the path. "99999999999" is out of the int range and is still answered with the range.
    // "-1min" is -60 s, so it fails the greater-than-0 rule. lastStep's upper bound comes from
    // number_of_time_steps, 17280 in the example. Each number of a list is checked against the
    // lower bound.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {kModel + "number_of_fractions", "9", "Please enter an integer between 1 and 8."},
        {kModel + "number_of_fractions", "0", "Please enter an integer between 1 and 8."},
        {kModel + "number_of_fractions", "two", "Please enter an integer, not 'two'."},
        {kModel + "number_of_fractions", "2.5", "Please enter an integer, not '2.5'."},
        {kModel + "number_of_fractions", "", "Please enter an integer."},
        {"DOMAIN/number_of_z_layers", "99999999999", "Please enter an integer between 0 and 1000."},
        {settling + "hindered_settling_description", "3",
         "Please enter one of 0 none, 1 Winterwerp, 2 Richardson and Zaki."},
        {settling + "rho_sediment", "heavy", "Please enter a number, not 'heavy'."},
        {settling + "rho_sediment", "nan", "Please enter a number, not 'nan'."},
        {velocity, "1e39", "Please enter a smaller number."},
        {velocity, "1.5 ft/h",
         "'ft/h' is not a unit of Settling velocity (m/s, mm/s, cm/s, m/day, ft/s)."},
        {kModel + "number_of_layers", "2 m", "Please enter an integer, not '2 m'."},
        {"SIMULATION_PERIOD/time_step_interval", "0", "Please enter a number greater than 0 s."},
        {"SIMULATION_PERIOD/time_step_interval", "-1min", "Please enter a number greater than 0 s."},
        {"MUD_TRANSPORT_MODULE/SPACE/number_of_3D_mesh_velocity", "3", "Please enter 2."},
        {"DOMAIN/three_dimensional", "2", "Please enter one of 0 two-dimensional, 1 three-dimensional."},
        {kSand + "FRACTION_1/include_sand", "yes", "Please enter true or false."},
        // A range that names another keyword takes its value as the setup stands.
        {lastStep, "17281", "Please enter an integer between 0 and 17280."},
        {"MUD_TRANSPORT_MODULE/DREDGING/DREDGER_1/weights_fraction", "50, -1, 51",
         "Please enter a number of at least 0."},
    };
    // Every refusal is compared with this one snapshot, so no earlier refused value may have left
    // a trace.
    const std::string before = doc->ToText();
    for (const auto& [path, value, message] : cases) {
        EXPECT_EQ(SetError(*doc, path, value), path + ": " + message);
        EXPECT_EQ(doc->ToText(), before) << path << "=" << value;
    }
    // Neither a section nor a keyword no part of the setup reads can be set.
    EXPECT_EQ(SetError(*doc, "MUD_TRANSPORT_MODULE/DREDGING", "1"),
              "'MUD_TRANSPORT_MODULE/DREDGING' is a section; set takes a keyword");
    EXPECT_EQ(SetError(*doc, kModel + "colour", "1").rfind("unknown path", 0), 0u);
    EXPECT_EQ(doc->ToText(), before);
}

TEST(SetupAccess, ValuesAreTakenInTheBaseUnitOrConvertedFromTheUnitGiven) {
    auto doc = Example();
    const std::string velocity = kSand + "FRACTION_2/mean_settling_velocity";
    const std::string interval = "SIMULATION_PERIOD/time_step_interval";
    const std::string shear =
        "MUD_TRANSPORT_MODULE/WATER_COLUMN/DEPOSITION/FRACTION_1/CRITICAL_SHEARSTRESS_FOR_DEPOSITION/"
        "constant_value";
    // The stored text is converted to the base unit: 1.5 mm/s gives 0.0015 m/s, 2 min gives 120 s,
    // 0.5 h gives 1800 s, and 1 dyn/cm^2 gives 0.1 Pa. Surrounding spaces and a leading '+' are
    // accepted.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {velocity, "0.002", "0.002"},
        {velocity, "1.5mm/s", "0.0015"},   // a float keyword: the float's shortest text
        {velocity, " 2 cm/s ", "0.02"},
        {velocity, "+3e-3", "0.003"},
        {interval, "2min", "120.0"},
        {interval, "0.5 h", "1800.0"},
        {shear, "1 dyn/cm^2", "0.1"},
    };
    for (const auto& [path, value, stored] : cases) {
        std::string error, applied;
        // The optional last argument receives the text actually stored, which must match what Get
        // reads back.
        ASSERT_TRUE(setupaccess::Set(*doc, path, value, &error, &applied)) << error;
        EXPECT_EQ(applied, stored) << value;
        EXPECT_EQ(GetText(*doc, path), stored) << value;
    }
    // An integer keyword takes no unit, and a plain-number float names the unit it refuses.
    EXPECT_EQ(SetError(*doc, kModel + "number_of_fractions", "2 mm/s"),
              kModel + "number_of_fractions: Please enter an integer, not '2 mm/s'.");
    EXPECT_EQ(SetError(*doc, "MUD_TRANSPORT_MODULE/WATER_COLUMN/SETTLING_VELOCITY/c1_salt", "5 mm/s"),
              "MUD_TRANSPORT_MODULE/WATER_COLUMN/SETTLING_VELOCITY/c1_salt: 'mm/s' is not a unit here: "
              "the value is a plain number.");
}

TEST(SetupAccess, ChoicesFlagsStringsFileNamesAndListsTakeTheirOwnForms) {
    auto doc = Example();
    const std::string settling = "MUD_TRANSPORT_MODULE/WATER_COLUMN/SETTLING_VELOCITY/";
    const std::string dredger = "MUD_TRANSPORT_MODULE/DREDGING/DREDGER_1/";
    // A choice is accepted by its name regardless of case, or by its number. A flag is accepted as
    // 1 and stored as true. A string gets quotes and backslash escapes, and an already quoted
    // string is kept as given. A file name gets single quotes with the apostrophe doubled and the
    // backslash kept. List items are joined by ", ", and float items gain ".0".
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {settling + "hindered_settling_description", "richardson and zaki", "2"},
        {settling + "hindered_settling_description", "1", "1"},
        {kSand + "FRACTION_1/include_sand", "false", "false"},
        {kSand + "FRACTION_1/include_sand", "1", "true"},
        {dredger + "name", "Fairway \"hopper\" \\ 2", "\"Fairway \\\"hopper\\\" \\\\ 2\""},
        {dredger + "name", "\"Quoted as the file holds it\"", "\"Quoted as the file holds it\""},
        {dredger + "file_name", "data\\it's.qrd0", "'data\\it''s.qrd0'"},
        {dredger + "item_numbers", "4,3, 2,1", "4, 3, 2, 1"},
        {dredger + "weights_fraction", "20, 30.5, 49.5", "20.0, 30.5, 49.5"},
    };
    for (const auto& [path, value, stored] : cases) {
        SetOk(*doc, path, value);
        EXPECT_EQ(GetText(*doc, path), stored) << value;
    }
    // The model holds a dredger's four item numbers whatever the file says.
    EXPECT_EQ(SetError(*doc, dredger + "item_numbers", "1, 2"),
              dredger + "item_numbers: the setup does not take 1, 2 (it keeps 1, 2, 2, 1)");
    EXPECT_EQ(GetText(*doc, dredger + "item_numbers"), "4, 3, 2, 1");
}

// Several assignments are applied in order, or none: a refusal after a count change brings
// back the lists the count had cut.
TEST(SetupAccess, SeveralAssignmentsAreAllAppliedOrNone) {
    auto doc = Example();
    const std::string before = doc->ToText();
    std::string error;
    // The third assignment is refused (12 layers at most), so the first two, already applied, are
    // undone.
    EXPECT_FALSE(setupaccess::SetAll(*doc,
                                     {{kModel + "number_of_fractions", "1"},
                                      {kSand + "FRACTION_1/mean_settling_velocity", "0.5mm/s"},
                                      {kModel + "number_of_layers", "13"}},
                                     &error));
    EXPECT_EQ(error, kModel + "number_of_layers: Please enter an integer between 1 and 12.");
    // Equal text means the fraction lists cut by the count of 1 were brought back too.
    EXPECT_EQ(doc->ToText(), before);

    // Without the refused assignment, both are applied.
    ASSERT_TRUE(setupaccess::SetAll(*doc,
                                    {{kModel + "number_of_fractions", "1"},
                                     {kSand + "FRACTION_1/mean_settling_velocity", "0.5mm/s"}},
                                    &error))
        << error;
    // The sand fractions' list count follows number_of_fractions.
    EXPECT_EQ(GetText(*doc, kSand + "ZoSEKivListItemCount"), "1");
    // 0.5 mm/s is 0.0005 m/s, stored as the float's shortest text.
    EXPECT_EQ(GetText(*doc, kSand + "FRACTION_1/mean_settling_velocity"), "5e-04");

    setupaccess::Assignment a;
    // The split is at the first '=', so the value may itself hold '='.
    EXPECT_TRUE(setupaccess::ParseAssignment("A/b=x=y", &a, &error));
    EXPECT_EQ(a.path, "A/b");
    EXPECT_EQ(a.value, "x=y");
    EXPECT_FALSE(setupaccess::ParseAssignment("A/b", &a, &error));
    EXPECT_EQ(error, "'A/b' is not PATH=VALUE");
    // An empty path before '=' is refused too.
    EXPECT_FALSE(setupaccess::ParseAssignment("=1", &a, &error));
}

// A count the forms cannot change as things stand is refused, not half applied: the area of
// an output of points keeps its corners.
TEST(SetupAccess, ACountTheModelDoesNotTakeIsRefusedAndTheNodeRestored) {
    auto doc = Example();
    const std::string corners = "MUD_TRANSPORT_MODULE/OUTPUTS/OUTPUT_1/AREA/number_of_points";
    const std::string before = doc->ToText();
    // The area of OUTPUT_1 keeps its 4 corners; the refusal leaves the text unchanged.
    EXPECT_EQ(SetError(*doc, corners, "5"), corners + ": the setup does not take 5 (it keeps 4)");
    EXPECT_EQ(doc->ToText(), before);
    // A corner's value is a plain keyword, and is set.
    SetOk(*doc, "MUD_TRANSPORT_MODULE/OUTPUTS/OUTPUT_1/AREA/POINT_2/x", "470 km");
    EXPECT_EQ(GetText(*doc, "MUD_TRANSPORT_MODULE/OUTPUTS/OUTPUT_1/AREA/POINT_2/x"), "470000.0");
}

TEST(SetupAccess, ThePathsValidationPrintsAreAcceptedWithTheirTitles) {
    std::unique_ptr<CSetupDocument> doc = Example();
    size_t reached = 0;
    // Visits every node; returning true keeps the walk going.
    ForEachNode(doc.get(), [&](CZoSEKivBase* node) {
        // Every node a message can stand on that writes into a section (the host's view of
        // the boundaries writes none).
        bool writes = false;
        // Walks up from the node until some ancestor has a section name pattern; the walk stops
        // early once one is found.
        for (const CZoSEKivBase* n = node; n && !writes; n = n->GetParent())
            writes = !n->GetSectionNamePattern().empty();
        // Nodes with no section to write into, and untitled nodes, are skipped.
        if (!writes || node->GetTitle().empty())
            return true;
        // NodePath gives the path as validation prints it, which may hold titles as path parts.
        const std::string path = NodePath(node);
        std::string text, error;
        EXPECT_TRUE(setupaccess::Get(*doc, path, &text, &error)) << path << ": " << error;
        ++reached;
        return true;
    });
    // More than 100 nodes reached, so the walk did not stop short.
    EXPECT_GT(reached, 100u);
    // The title "Fraction Concentration" stands as a path part; both Get and Set must resolve it
    // to the same keyword as the path without it.
    const std::string titled =
        "MUD_TRANSPORT_MODULE/INITIAL_CONDITIONS/Fraction Concentration/SSC_FRACTION_1/constant_value";
    EXPECT_EQ(GetText(*doc, titled),
              GetText(*doc, "MUD_TRANSPORT_MODULE/INITIAL_CONDITIONS/SSC_FRACTION_1/constant_value"));
    std::string error;
    EXPECT_TRUE(setupaccess::Set(*doc, titled, "0.5", &error)) << error;
    EXPECT_EQ(GetText(*doc, "MUD_TRANSPORT_MODULE/INITIAL_CONDITIONS/SSC_FRACTION_1/constant_value"),
              "0.5");
}
