// What reading a setup passes over is reported at its place, and what saving would drop is
// known before the save.
#include "TestSupport.h"
#include "host/SetupAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

// Text with '@' where the one expected warning points; the marker is removed.
struct Marked {
    std::string text;
    paramfile::Position at;
};

Marked Mark(const std::string& withMarker) {
    Marked m;
    int line = 1;
    int column = 1;
    for (char c : withMarker) {
        if (c == '@') {
            // Skipping the column step here makes the character after the marker take the same
            // column the marker had.
            m.at = {line, column};
            continue;
        }
        m.text += c;
        // A newline ends its line: the next character starts the next line at column 1.
        if (c == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return m;
}

// A minimal module body. Its last line, "    }\n", is exactly 6 characters, so the misspelt
// keyword case cuts it off with substr(0, size() - 6) and writes its keyword inside
// MODEL_DEFINITION before closing it again.
const std::string kModel =
    "    mode = 2\n"
    "    MODEL_DEFINITION {\n"
    "        number_of_fractions = 1\n"
    "        number_of_layers = 1\n"
    "    }\n";

// The caller's text goes after the model definition and before the module's closing brace, so it
// lands directly in MUD_TRANSPORT_MODULE.
std::string Module(const std::string& inside) {
    return "MUD_TRANSPORT_MODULE {\n" + kModel + inside + "}\n";
}

// One reading scenario. The expected warning, validation error and drop are checked against the
// same document, so a case can expect a read warning and a validation error together.
struct Case {
    const char* name;
    std::string text;       // with '@' at the warning's place; none expected without it
    const char* warning;    // part of the message
    const char* validation; // part of a validation message, or null
    // Compared with whether DroppedOnSave() is non-empty. An unknown keyword or section is
    // dropped; a value kept at its default or kept as read is not.
    bool dropped;           // saving drops what was reported
};

TEST(ReadingReports, EachCaseAtItsPlace) {
    const Case cases[] = {
        {"clean module", Module(""), nullptr, nullptr, false},
        {"misspelt keyword",
         "MUD_TRANSPORT_MODULE {\n" + kModel.substr(0, kModel.size() - 6) +
             "        @rho_sedimnet = 2650.0\n    }\n}\n",
         "unknown keyword 'rho_sedimnet' in MUD_TRANSPORT_MODULE/MODEL_DEFINITION: not read, "
         "dropped on saving",
         nullptr, true},
        {"section of a later version", Module("    @PARTICLE_TRACKING {\n        a = 1\n    }\n"),
         "unknown section 'PARTICLE_TRACKING' in MUD_TRANSPORT_MODULE", nullptr, true},
        {"subsystem not built", Module("    FORCINGS {\n        @TIDES {\n        }\n    }\n"),
         "unknown section 'TIDES' in MUD_TRANSPORT_MODULE/FORCINGS", nullptr, true},
        {"repeated keyword", Module("    @mode = 2\n"),
         "keyword 'mode' repeated in MUD_TRANSPORT_MODULE: only the first is read", nullptr,
         true},
        {"unknown keyword in a host section",
         "DOMAIN {\n    @mesh_fiel = 'a.2dm'\n}\n" + Module(""),
         "unknown keyword 'mesh_fiel' in DOMAIN", nullptr, true},
        {"list longer than the layers",
         Module("    BED {\n        BED_DENSITY {\n            @ZoSEKivListItemCount = 2\n"
                "            LAYER_1 {\n            }\n            LAYER_2 {\n            }\n"
                "        }\n    }\n"),
         "ZoSEKivListItemCount = 2, but the setup has 1 layer",
         "2 items, but the setup has 1 layer", false},
        {"transitions of too few layers",
         Module("    BED {\n        TRANSITION {\n            @ZoSEKivListItemCount = 1\n"
                "            LAYER_1 {\n            }\n        }\n    }\n"),
         "ZoSEKivListItemCount = 1, but the setup has 1 layer (0 transitions)",
         "1 item, but the setup has 1 layer (0 transitions)", false},
        {"item beyond the count",
         Module("    BED {\n        BED_DENSITY {\n            ZoSEKivListItemCount = 1\n"
                "            LAYER_1 {\n            }\n            @LAYER_2 {\n            }\n"
                "        }\n    }\n"),
         "unknown section 'LAYER_2' in MUD_TRANSPORT_MODULE/BED/BED_DENSITY", nullptr, true},
        {"float keyword beyond the float range",
         Module("    BED {\n        EROSION {\n"
                "            @max_concentration_due_to_erosion = 1e42\n        }\n    }\n"),
         "'max_concentration_due_to_erosion' value 1e+42 is out of range for a float; kept 50",
         nullptr, false},
        {"format the value may not take",
         Module("    BED {\n        BED_DENSITY {\n            ZoSEKivListItemCount = 1\n"
                "            LAYER_1 {\n                @format = 8\n            }\n"
                "        }\n    }\n"),
         "format = 8 is not a format of this value (Constant, Varying in domain); kept as read",
         "Format 8 is not one of the formats", false},
        {"engine constant", Module("    EQUATION {\n        @formulation = 3\n    }\n"),
         "formulation = 3 is a constant of the engine; saved as 4", nullptr, false},
        {"second module", Module("") + "@MUD_TRANSPORT_MODULE {\n}\n",
         "section 'MUD_TRANSPORT_MODULE' repeated at the top level (first at line 1): only "
         "the first is read, this one is kept as it is",
         nullptr, false},
        {"empty file", "@", "no section 'MUD_TRANSPORT_MODULE' in the file", nullptr, false},
        {"module missing", "OTHER {\n}\n@",
         "no section 'MUD_TRANSPORT_MODULE' in the file: the module takes its defaults", nullptr,
         false},
        {"string not UTF-8", "OTHER {\n    s = \"caf@\xE9\"\n}\n" + Module(""),
         "string of 's' is not valid UTF-8 (byte 0xE9); kept byte for byte", nullptr, false},
        {"file name not UTF-8", "OTHER {\n    f = 'dir/@\xC0\xAF.qrd0'\n}\n" + Module(""),
         "file name of 'f' is not valid UTF-8 (byte 0xC0)", nullptr, false},
        {"NUL in a string", "OTHER {\n    s = \"ab@" + std::string(1, '\0') + "c\"\n}\n" + Module(""),
         "string of 's' holds a NUL byte; kept byte for byte", nullptr, false},
        {"NUL in a file name", "OTHER {\n    f = 'x.q@" + std::string(1, '\0') + "'\n}\n" + Module(""),
         "file name of 'f' holds a NUL byte", nullptr, false},
    };
    // Every case runs independently on a fresh document; SCOPED_TRACE labels any failure with the
    // case name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The marker is stripped before reading, so the reader never sees '@', and m.at is what
        // the warning's position must equal.
        const Marked m = Mark(c.text);
        CSetupDocument::OpenResult r = CSetupDocument::FromText(m.text, "case.setup");
        // No case is an open error: every problem here is expected only as a warning.
        ASSERT_FALSE(r.error) << r.error->ToString();
        if (!c.warning) {
            // The streamed message is built only when the expectation fails, that is, when
            // warnings is non-empty, so front() exists there.
            EXPECT_TRUE(r.warnings.empty()) << r.warnings.front().ToString();
        } else {
            ASSERT_EQ(r.warnings.size(), 1u) << r.warnings.front().ToString();
            const paramfile::Diagnostic& w = r.warnings.front();
            EXPECT_EQ(w.pos.line, m.at.line) << w.ToString();
            EXPECT_EQ(w.pos.column, m.at.column) << w.ToString();
            // A substring match, so the message may carry more text than the case names.
            EXPECT_NE(w.message.find(c.warning), std::string::npos) << w.ToString();
        }
        // Expected true exactly when the case's dropped flag is true.
        EXPECT_EQ(!r.document->DroppedOnSave().empty(), c.dropped);
        // Validation runs after reading and fills Errors(); a count larger than the layers shows
        // up both as a read warning and as a validation error.
        r.document->ValidateAll();
        bool found = false;
        for (const auto& e : r.document->Errors())
            found = found || (c.validation && e.message.find(c.validation) != std::string::npos);
        // For a case with a validation text, at least one error must contain it.
        EXPECT_EQ(found, c.validation != nullptr);
    }
}

TEST(ReadingReports, ValuesStayAsTheyWereOrAsRead) {
    // Beyond the float range the value keeps its default; nan and inf stay as read.
    for (const char* value : {"1e42", "-1e39", "inf", "nan"}) {
        SCOPED_TRACE(value);
        auto doc = Load(Module(std::string("    BED {\n        EROSION {\n"
                                           "            max_concentration_due_to_erosion = ") +
                               value + "\n        }\n    }\n"));
        const std::string out = doc->ToText();
        // Values starting with '1' or '-' are the out-of-range ones ("1e42", "-1e39") and must
        // come back as the default 50.0. "inf" and "nan" must be written back exactly as read.
        const std::string want = value[0] == '1' || value[0] == '-' ? "50.0" : value;
        // The trailing "\n" in the search pins the whole value, so "50.0" cannot match a longer
        // number.
        EXPECT_NE(out.find("max_concentration_due_to_erosion = " + want + "\n"),
                  std::string::npos);
    }
}

TEST(ReadingReports, DroppedContentIsForgottenOnceSaved) {
    // An unknown section inside the module gives exactly one dropped entry.
    auto r = CSetupDocument::FromText(Module("    PARTICLE_TRACKING {\n    }\n"), "case.setup");
    ASSERT_EQ(r.document->DroppedOnSave().size(), 1u);
    const std::string path = ::testing::TempDir() + "dropped.setup";
    std::string error;
    // After a successful save the dropped list is cleared, since the written file no longer holds
    // what was dropped.
    ASSERT_TRUE(r.document->SaveAs(path, &error)) << error;
    EXPECT_TRUE(r.document->DroppedOnSave().empty());
    // Reopening the saved file gives no warnings, which shows the unknown section was not written.
    auto again = CSetupDocument::Open(path);
    EXPECT_TRUE(again.warnings.empty());
}

TEST(ReadingReports, CommentsSurviveInForeignAndModuleSections) {
    const std::string text = "# the setup of the estuary\n"
                             "OTHER {\n"
                             "    # kept with a\n"
                             "    a = 1 # and on its line\n"
                             "    INNER { # the inner one\n"
                             "        b = 2\n"
                             "        # at the end of INNER\n"
                             "    }\n"
                             "}\n"
                             "MUD_TRANSPORT_MODULE {\n"
                             "    mode = 2\n"
                             "    # before the model definition\n"
                             "    MODEL_DEFINITION {\n"
                             "        number_of_fractions = 1 # one is enough here\n"
                             "        # last in the definition\n"
                             "    }\n"
                             "    # gone with what it stood before\n"
                             "    PARTICLE_TRACKING {\n"
                             "    }\n"
                             "}\n"
                             "# end of the file\n";
    // The text holds comments at file level, above an entry, on an entry's line, after a section's
    // opening brace and after a section's last entry.
    auto doc = Load(text);
    const std::string out = doc->ToText();
    // Each chunk must appear verbatim in the output, so comments keep both their places and their
    // indentation, in a foreign section as well as in the module.
    for (const char* kept :
         {"# the setup of the estuary\nOTHER {\n    # kept with a\n    a = 1 # and on its line\n"
          "    INNER { # the inner one\n        b = 2\n        # at the end of INNER\n    }\n}\n",
          "    # before the model definition\n    MODEL_DEFINITION {\n",
          "        number_of_fractions = 1 # one is enough here\n",
          "        # last in the definition\n    }\n", "}\n# end of the file\n"})
        EXPECT_NE(out.find(kept), std::string::npos) << kept << "\n---\n" << out;
    // A comment written just above a dropped section goes with it.
    EXPECT_EQ(out.find("gone with"), std::string::npos);
    // What was saved saves again the same.
    EXPECT_EQ(Load(out)->ToText(), out);
}

}  // namespace

// A file of many unknown entries: the first ones in the file are told one by one, the rest in
// one message that still counts them, so a save says how many it drops.
TEST(ReadingReports, ManyUnknownEntriesAreToldFirstThenCounted) {
    std::string inside = "    BED {\n";
    for (int i = 0; i < 250; ++i)
        inside += "        colour_" + std::to_string(i) + " = 1\n";
    inside += "        SHADE {\n        }\n    }\n";
    auto r = CSetupDocument::FromText(Module(inside), "many.setup");
    ASSERT_TRUE(r.document);
    const auto& dropped = r.document->DroppedOnSave();
    // kMaxUnreadTold messages for the first keywords, plus one summary for the rest, plus one for
    // SHADE.
    ASSERT_EQ(dropped.size(), paramfile::kMaxUnreadTold + 2);
    // DroppedCount counts every dropped entry (250 keywords + 1 section = 251), not the number of
    // messages.
    EXPECT_EQ(r.document->DroppedCount(), 251u);
    // In the file's order: the first told is the first written; the section after them all
    // is a kind of its own.
    EXPECT_NE(dropped[0].message.find("unknown keyword 'colour_0' in MUD_TRANSPORT_MODULE/BED"),
              std::string::npos) << dropped[0].message;
    size_t more = 0;
    for (const paramfile::Diagnostic& d : dropped)
        if (d.message.rfind("and ", 0) == 0) {
            ++more;
            // The summary counts the keywords not told one by one: 150 of the 250.
            EXPECT_EQ(d.count, 150u);
            EXPECT_EQ(d.message, "and 150 more unknown keywords in MUD_TRANSPORT_MODULE: not read, "
                                 "dropped on saving");
            EXPECT_EQ(d.pos.line, 8 + int(paramfile::kMaxUnreadTold)); // colour_100's

        }
    // Exactly one summary, whatever the number of keywords beyond the told ones.
    EXPECT_EQ(more, 1u);
    // The section after the keywords is not folded into the summary but reported on its own.
    EXPECT_TRUE(std::any_of(dropped.begin(), dropped.end(), [](const paramfile::Diagnostic& d) {
        return d.message.find("unknown section 'SHADE'") != std::string::npos;
    }));
}

// A count that promises far more items than its file holds does not make them: it is read as
// the last item the file holds, and a save says first that it changes the count.
TEST(ReadingReports, ACountFarPastTheItemsOfItsFileIsReadAsTheLastOne) {
    // Reads number_of_dredgers by path. A failed Get leaves text empty, so a failure shows as a
    // mismatch with the expected text.
    auto dredgers = [](CSetupDocument& doc) {
        std::string text, error;
        setupaccess::Get(doc, "MUD_TRANSPORT_MODULE/DREDGING/number_of_dredgers", &text, &error);
        return text;
    };
    // The count promises 100000 dredgers, but the file holds only DREDGER_1 and DREDGER_4.
    auto r = CSetupDocument::FromText(
        Module("    DREDGING {\n        ZoSEKivListItemCount = 100000\n"
               "        number_of_dredgers = 100000\n"
               "        DREDGER_1 {\n        }\n        DREDGER_4 {\n        }\n    }\n"),
        "count.setup");
    ASSERT_TRUE(r.document);
    // 99996 items would be missing, more than the bound of 1000, so the count is read as the
    // highest section number present, 4.
    EXPECT_EQ(dredgers(*r.document), "4");
    // The change of the count is reported as dropped content and comes first, before anything else
    // the save would drop.
    ASSERT_FALSE(r.document->DroppedOnSave().empty());
    EXPECT_NE(r.document->DroppedOnSave()[0].message.find(
                  "ZoSEKivListItemCount = 100000, but the file holds 2 of those sections; more "
                  "than 1000 items that the file lacks are not made: read as 4"),
              std::string::npos)
        << r.document->DroppedOnSave()[0].message;
    // Within the bound the count holds, the missing items taking their defaults.
    auto within = CSetupDocument::FromText(
        Module("    DREDGING {\n        ZoSEKivListItemCount = 1001\n"
               "        number_of_dredgers = 1001\n        DREDGER_1 {\n        }\n    }\n"),
        "within.setup");
    // With 1001 items and only DREDGER_1 present, 1000 items are missing. That does not exceed the
    // bound, so the count stays 1001 and nothing is reported as dropped.
    EXPECT_EQ(dredgers(*within.document), "1001");
    EXPECT_TRUE(within.document->DroppedOnSave().empty());
}
