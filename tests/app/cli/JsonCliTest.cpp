// --json of the commands against the form docs/json.md documents.
#include "support/CliTest.h"
#include "support/MiniJson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

using minijson::Value;
using T = Value::Type;

namespace {

// A command's result together with its standard output parsed as JSON.
struct JsonRun : testsupport::CliResult {
    Value doc;
};

class JsonCli : public testsupport::CliTest {
protected:
    // Runs mudsetup and parses its standard output as one JSON document.
    JsonRun MudsetupJson(const std::string& args) const {
        // The result from Mudsetup fills the base, and doc starts empty until the parser fills it.
        JsonRun r{Mudsetup(args), {}};
        minijson::Parser parser(r.out);
        // A parse failure is non-fatal and names the arguments and the offset, so the checks that
        // follow still run and report.
        EXPECT_TRUE(parser.Parse(r.doc))
            << args << ": not JSON at " << parser.Offset() << ":\n" << r.out;
        return r;
    }
};

// Checks that v is an object and holds each named field with the given type. Its ASSERTs end only
// this helper, not the calling test.
void ExpectFields(const Value& v, std::initializer_list<std::pair<const char*, T>> fields,
                  const std::string& what) {
    ASSERT_EQ(v.type, T::Object) << what;
    for (const auto& [name, type] : fields) {
        ASSERT_TRUE(v.Has(name)) << what << " lacks " << name;
        EXPECT_EQ(v[name].type, type) << what << "." << name;
    }
}

// Every message as documented: severity and text, and either a node's path and titles or
// a file with its line.
void ExpectMessages(const Value& doc) {
    ASSERT_TRUE(doc.Has("messages"));
    ASSERT_EQ(doc["messages"].type, T::Array);
    for (const Value& m : doc["messages"].array) {
        ExpectFields(m, {{"severity", T::String}, {"text", T::String}}, "message");
        const std::string& severity = m["severity"].string;
        EXPECT_TRUE(severity == "error" || severity == "warning") << severity;
        // A message that has a path must also have title_path, an array of strings. Without a path
        // it must name a file instead.
        if (m.Has("path")) {
            ExpectFields(m, {{"path", T::String}, {"title_path", T::Array}}, m["text"].string);
            for (const Value& t : m["title_path"].array)
                EXPECT_EQ(t.type, T::String);
        } else {
            ExpectFields(m, {{"file", T::String}}, m["text"].string);
        }
        // line is optional, but when present it counts from 1.
        if (m.Has("line")) {
            EXPECT_GE(m["line"].number, 1);
        }
    }
}

}  // namespace

// reported.setup must give exit 1 with nothing on standard error, at least one warning with a
// column, and at least one error with a non-empty title_path.
TEST_F(JsonCli, ValidateListsWarningsAndErrorsWithTheirPlaces) {
    const JsonRun r =
        MudsetupJson("validate --json " MUD_SOURCE_DIR "/fuzz/corpus-setup/reported.setup");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "");
    ExpectFields(r.doc, {{"file", T::String}, {"valid", T::Bool}, {"messages", T::Array}}, "validate");
    EXPECT_FALSE(r.doc["valid"].boolean);
    ExpectMessages(r.doc);
    bool warningWithColumn = false, errorWithTitles = false;
    for (const Value& m : r.doc["messages"].array) {
        warningWithColumn |= m["severity"].string == "warning" && m.Has("column");
        errorWithTitles |= m["severity"].string == "error" && m.Has("title_path") &&
                           !m["title_path"].array.empty();
    }
    EXPECT_TRUE(warningWithColumn);
    EXPECT_TRUE(errorWithTitles);

    // The example is valid: valid is true and messages is an empty array.
    const JsonRun valid = MudsetupJson("validate --json " MUD_SOURCE_DIR "/examples/estuary.setup");
    EXPECT_EQ(valid.exitCode, 0);
    EXPECT_TRUE(valid.doc["valid"].boolean);
    EXPECT_TRUE(valid.doc["messages"].array.empty());
}

TEST_F(JsonCli, FilesThatCannotBeReadAreOneErrorWithTheirLine) {
    // A string left open, a mesh node line one number shorter than those of a full mesh, and a
    // data file with no header. Each command must report exactly one error with a line.
    Write("bad.setup", "A {\n  x = \"open\n}\n");
    Write("bad.2dm", "MESH2D\nND 1 0 0\n");
    Write("bad.qrd0", "x\n");
    const std::string setup = P("bad.setup"), mesh = P("bad.2dm"), data = P("bad.qrd0");
    for (const std::string& args : {"validate --json " + setup, "show --json " + setup,
                                    "mesh info --json " + mesh, "datafile info --json " + data}) {
        const JsonRun r = MudsetupJson(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        ExpectMessages(r.doc);
        ASSERT_EQ(r.doc["messages"].array.size(), 1u) << args;
        const Value& m = r.doc["messages"].array[0];
        EXPECT_EQ(m["severity"].string, "error");
        EXPECT_TRUE(m.Has("line")) << args;
    }
    // A mesh that does not exist must still give exit 2 and messages in the documented form, with
    // no line required.
    const JsonRun text = MudsetupJson("mesh info --json /nonexistent/mesh.2dm");
    EXPECT_EQ(text.exitCode, 2);
    ExpectMessages(text.doc);
}

TEST_F(JsonCli, ShowGivesTheTreeAsTheTextDoes) {
    const JsonRun r = MudsetupJson("show --json " MUD_SOURCE_DIR "/examples/estuary.setup");
    EXPECT_EQ(r.exitCode, 0);
    ExpectMessages(r.doc);
    ASSERT_EQ(r.doc["nodes"].type, T::Array);
    for (const Value& n : r.doc["nodes"].array)
        ExpectFields(n, {{"depth", T::Number}, {"title", T::String}, {"path", T::String}, {"used", T::Bool}},
                     "node");
    const std::string text = Mudsetup("show " MUD_SOURCE_DIR "/examples/estuary.setup").out;
    // show --json has one node for each line of the text form, so the two forms list the same
    // tree.
    EXPECT_EQ(r.doc["nodes"].array.size(),
              static_cast<size_t>(std::count(text.begin(), text.end(), '\n')));
    EXPECT_EQ(r.doc["nodes"].array[0]["path"].string, "MUD_TRANSPORT_MODULE");
}

TEST_F(JsonCli, MeshAndDataFileInfoHoldTheDocumentedFields) {
    const JsonRun mesh = MudsetupJson("mesh info --json " MUD_SOURCE_DIR "/examples/estuary.2dm");
    EXPECT_EQ(mesh.exitCode, 0);
    ExpectMessages(mesh.doc);
    // extent is sampled by its first and last bounds only. The example mesh has three open
    // boundaries, the sea boundary first.
    ExpectFields(mesh.doc, {{"topology", T::String}, {"bed_level_missing", T::Number}, {"nodes", T::Number}, {"elements", T::Number}, {"triangles", T::Number},
                            {"quadrilaterals", T::Number}, {"extent", T::Object},
                            {"projection", T::String}, {"open_boundaries", T::Array}},
                 "mesh");
    ExpectFields(mesh.doc["extent"], {{"x_min", T::Number}, {"z_max", T::Number}}, "extent");
    ASSERT_EQ(mesh.doc["open_boundaries"].array.size(), 3u);
    ExpectFields(mesh.doc["open_boundaries"].array[0],
                 {{"name", T::String}, {"code", T::Number}, {"nodes", T::Number}}, "boundary");
    EXPECT_EQ(mesh.doc["open_boundaries"].array[0]["name"].string, "Sea boundary");

    const JsonRun series =
        MudsetupJson("datafile info --json " MUD_SOURCE_DIR "/examples/data/waves_mouth.qrd0");
    EXPECT_EQ(series.exitCode, 0);
    ExpectMessages(series.doc);
    ExpectFields(series.doc, {{"kind", T::String}, {"kind_name", T::String}, {"title", T::String},
                              {"time", T::Object}, {"values", T::String}, {"items", T::Array}},
                 "datafile");
    ExpectFields(series.doc["time"], {{"start", T::String}, {"step", T::Number}, {"steps", T::Number}}, "time");
    // The example wave series has 145 steps and three items, and the first item's quantity is wave
    // height.
    EXPECT_EQ(series.doc["time"]["steps"].number, 145);
    ASSERT_EQ(series.doc["items"].array.size(), 3u);
    ExpectFields(series.doc["items"].array[0], {{"name", T::String}, {"unit_type", T::Number},
                                                {"quantity", T::String}, {"unit", T::String}},
                 "item");
    EXPECT_EQ(series.doc["items"].array[0]["quantity"].string, "Wave height");

    const JsonRun points =
        MudsetupJson("datafile info --json " MUD_SOURCE_DIR "/examples/data/stations.xyz");
    EXPECT_EQ(points.exitCode, 0);
    // A point file reports its count, extent and how many points are named, in place of the time
    // and items of a series.
    ExpectFields(points.doc, {{"kind", T::String}, {"points", T::Number}, {"extent", T::Object},
                              {"named", T::Number}},
                 "xyz");
}

TEST_F(JsonCli, KeywordsEntriesHoldTheDocumentedFields) {
    const JsonRun r = MudsetupJson("keywords --json");
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.doc["keywords"].type, T::Array);
    // More than 200 entries shows the whole declaration is listed, not a sample.
    ASSERT_GT(r.doc["keywords"].array.size(), 200u);
    for (const Value& k : r.doc["keywords"].array) {
        ExpectFields(k, {{"path", T::String}, {"keyword", T::String}, {"type", T::String},
                         {"default", T::String}, {"range", T::String}, {"choices", T::String},
                         {"description", T::String}},
                     "keyword");
        // unit and quantity are required only on keywords that have a unit_type.
        if (k.Has("unit_type"))
            ExpectFields(k, {{"unit", T::String}, {"quantity", T::String}}, k["keyword"].string);
    }
}
