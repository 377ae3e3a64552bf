// The declarations held against what the model does: the defaults that a new setup and
// items added to it write, and values outside a declaration's choices or range, which
// reading keeps and warns of, validation reports and `set` refuses.
#include "TestSupport.h"

#include "core/MudTransportModuleKiv.h"
#include "core/ParameterSelectionKiv.h"
#include "fem/BoundaryNamesKiv.h"
#include "fem/DomainKiv.h"
#include "fem/SimulationPeriodKiv.h"
#include "hydro/HDSourcesKiv.h"
#include "host/DeclaredValues.h"
#include "host/KeywordReference.h"
#include "host/SetupAccess.h"

#include <cctype>
#include <map>
#include <set>

using namespace testsupport;

namespace {

// Lists a user fills through `set`; their counts are what was asked, not defaults.
const std::pair<const char*, const char*> kItemsAdded[] = {
    {"MUD_TRANSPORT_MODULE/MODEL_DEFINITION/number_of_fractions", "3"},
    {"MUD_TRANSPORT_MODULE/MODEL_DEFINITION/number_of_layers", "5"},
    {"DOMAIN/BOUNDARY_NAMES/ZoSEKivListItemCount", "2"},
    {"HYDRODYNAMIC_SOURCES/ZoSEKivListItemCount", "2"},
    {"MUD_TRANSPORT_MODULE/DREDGING/ZoSEKivListItemCount", "2"},
    {"MUD_TRANSPORT_MODULE/OUTPUTS/ZoSEKivListItemCount", "2"},
};
// Counts written twice, which follow the ones set.
const std::set<std::string> kCountTwins = {
    "MUD_TRANSPORT_MODULE/DREDGING/number_of_dredgers",
    "MUD_TRANSPORT_MODULE/OUTPUTS/number_of_outputs",
};

// Builds a new document and sets each path of kItemsAdded on it, in table order. A refused `set`
// is only a non-fatal failure that carries its error text; the document is returned either way.
std::unique_ptr<CSetupDocument> NewWithItems() {
    auto doc = std::make_unique<CSetupDocument>();
    for (const auto& [path, value] : kItemsAdded) {
        std::string error;
        EXPECT_TRUE(setupaccess::Set(*doc, path, value, &error)) << error;
    }
    return doc;
}

// The numbers of a path's sections in order ("LAYER_2/FRACTION_3" gives 2, 3).
std::vector<int> Numbers(const std::string& path) {
    // Keeps a digit run only when '_' comes before it and it ends the path or is followed by '_'
    // or '/'. "DREDGER_12/weights" gives 12, while "number_of_2D_mesh" gives nothing because 'D'
    // follows the run. The character that stops a run has already been checked, so skipping it
    // with i = j loses no run.
    std::vector<int> out;
    for (size_t i = 1; i < path.size(); ++i)
        if (path[i - 1] == '_' && std::isdigit(static_cast<unsigned char>(path[i]))) {
            size_t j = i;
            while (j < path.size() && std::isdigit(static_cast<unsigned char>(path[j])))
                ++j;
            if (j == path.size() || path[j] == '_' || path[j] == '/')
                out.push_back(std::stoi(path.substr(i, j - i)));
            i = j;
        }
    return out;
}

// Reads the number after the last occurrence of prefix, and stops at the first character that is
// not a digit. On "BED_DISTRIBUTION_LAYER_2/BED_DISTRIBUTION_FRACTION_1" it gives 1 for
// "_FRACTION_" and 2 for "LAYER_". It gives 0 when prefix is absent.
int NumberAfter(const std::string& path, const std::string& prefix) {
    const size_t at = path.rfind(prefix);
    return at == std::string::npos ? 0 : std::atoi(path.c_str() + at + prefix.size());
}

// What the declared default says the keyword at path holds in doc.
std::string Expected(const KeywordEntry& e, const std::string& path, CSetupDocument& doc) {
    // The named rules are tried in order, and only then the per-layer and "%d" forms. A default
    // matching none of them is expected to be written literally.
    const CParameterSelectionKiv* model = ModelDefinition(doc.Module());
    const int fractions = model->NumberOfFractions(), layers = model->NumberOfLayers();
    const std::string& d = e.defaultValue;
    if (d == DefaultRule::kFractions)
        return std::to_string(fractions);
    if (d == DefaultRule::kLayers)
        return std::to_string(layers);
    // With 5 layers this gives "4". It never goes below 0.
    if (d == DefaultRule::kLayersLessOne)
        return std::to_string(std::max(layers - 1, 0));
    // A setup without a mesh: what depends on the mesh takes its value without one.
    for (const char* meshless : {DefaultRule::kMeshCentre, DefaultRule::kMeshLow,
                                 DefaultRule::kMeshHigh, DefaultRule::kMeshArea})
        if (d == meshless)
            return "0.0";
    // Mesh-free counts that the new setup writes as a fixed number.
    if (d == DefaultRule::kAreaCorners || d == DefaultRule::kOutputPoints)
        return "0";
    if (d == DefaultRule::kOutputType || d == DefaultRule::kDomainLayers ||
        d == DefaultRule::kWaveDatabasePoints)
        return "1";
    if (d == DefaultRule::kTimeSteps)
        return std::to_string(doc.GetPeriod()->TimeStepCount());
    if (d == DefaultRule::kBoundaries)
        return std::to_string(doc.GetBoundaryNames()->GetItemCount());
    if (d == DefaultRule::kSources)
        return std::to_string(doc.GetSources()->GetItemCount());
    // Uses the last number of the path, so a keyword under OUTPUT_2 is expected to hold "3".
    if (d == DefaultRule::kNumberPlusOne)
        return std::to_string(Numbers(path).back() + 1);
    if (d == DefaultRule::kSourceName)
        return "\"Source " + std::to_string(Numbers(path).back()) + "\"";
    if (d == DefaultRule::kProjection)
        return KeywordStringText(doc.GetDomain()->Projection());
    // Each fraction gets an equal share, formatted by KeywordNumberText and joined by ", ". With 3
    // fractions that is three texts of 33.333….
    if (d == DefaultRule::kEvenSplit) {
        std::string list;
        for (int i = 0; i < fractions; ++i)
            list += (i ? ", " : "") + KeywordNumberText(100.0 / fractions);
        return list;
    }
    // Whole shares, with the last fraction taking the remainder. With 3 fractions the share is 33,
    // so FRACTION_1 and FRACTION_2 expect 33 and FRACTION_3 expects 100 − 2·33 = 34.
    if (d == DefaultRule::kEvenSplitWhole) {
        const int share = 100 / fractions;
        const int n = NumberAfter(path, "_FRACTION_");
        return KeywordFloatText(static_cast<float>(n == fractions ? 100 - (fractions - 1) * share : share));
    }
    // The layer number comes from the last "LAYER_" in the path. An empty answer means d has no
    // per-layer rule.
    if (const std::string byLayer = DefaultRule::OfLayer(d, NumberAfter(path, "LAYER_")); !byLayer.empty())
        return byLayer;
    // Only the first "%d" is replaced, and it takes the path's last number. Paths without numbers
    // fall through to the literal default.
    if (const size_t at = d.find("%d"); at != std::string::npos && !Numbers(path).empty())
        return d.substr(0, at) + std::to_string(Numbers(path).back()) + d.substr(at + 2);
    return d;
}

// Where line n (from 1) of text starts.
size_t LineStart(const std::string& text, int n) {
    // Line n counts from 1 and is reached by skipping n − 1 newlines, so n = 1 gives 0.
    size_t start = 0;
    for (int l = 1; l < n; ++l)
        start = text.find('\n', start) + 1;
    return start;
}

// text with the values of the keyword on line n replaced.
std::string WithValueAt(std::string text, int n, const std::string& value) {
    // Everything between the line's first '=' and its newline becomes " " + value. A list such as
    // "a = 1, 2" therefore turns into "a = 7" as a whole.
    const size_t start = LineStart(text, n);
    const size_t eq = text.find('=', start);
    text.replace(eq + 1, text.find('\n', start) - eq - 1, " " + value);
    return text;
}

// Every keyword of the sections a document writes, with its path and its value's text.
struct Written {
    std::string path;  // the keyword's, numbers written out
    std::string value;
    // The 1-based line of the text it was read from. WithValueAt edits this line, and warnings are
    // matched to the keyword by it.
    int line;
};

// Section paths join names with '/' and start with no leading slash. The value is cut from the
// text line itself rather than from the parsed parameters, so comparisons are on the exact
// characters written.
void Collect(const paramfile::Section& s, const std::string& path, const std::string& text,
             std::vector<Written>& out) {
    for (int i = 0; i < s.EntryCount(); ++i) {
        if (s.EntryIsSection(i)) {
            const paramfile::Section& sub = s.SectionAt(i);
            Collect(sub, path.empty() ? std::string(sub.Name()) : path + "/" + std::string(sub.Name()),
                    text, out);
            continue;
        }
        const paramfile::Keyword& k = s.KeywordAt(i);
        const size_t start = LineStart(text, k.Pos().line);
        const std::string line = text.substr(start, text.find('\n', start) - start);
        const size_t eq = line.find('=');
        // This assumes one space after '=': "    type = 2" gives "2". A line that ends at '=' or
        // "= " gives an empty value.
        std::string value = eq + 2 <= line.size() ? line.substr(eq + 2) : "";
        out.push_back({path + "/" + std::string(k.Name()), value, k.Pos().line});
    }
}

std::vector<Written> AllWritten(const std::string& text) {
    // When the text does not parse, the list is empty and a caller's loop compares nothing.
    paramfile::ParseResult parsed = paramfile::ParseText(text, "t.setup");
    std::vector<Written> out;
    if (parsed.document)
        Collect(parsed.document->Root(), "", text, out);
    return out;
}

std::string ReadFile(const std::string& path) {
    // The text is the document as ToText writes it again, not the file's bytes. It is empty when
    // the file does not open.
    CSetupDocument::OpenResult r = CSetupDocument::Open(path);
    return r.document ? r.document->ToText() : std::string();
}

}  // namespace

// Keywords set through kItemsAdded and their twin counts hold the numbers asked for, so they are
// skipped. Every other written keyword must equal its declared default as Expected resolves it.
TEST(DeclaredValues, ANewSetupAndTheItemsAddedToItWriteExactlyTheDeclaredDefaults) {
    std::unique_ptr<CSetupDocument> doc = NewWithItems();
    // Expected gives the mesh-dependent defaults as "0.0", which holds only while the document has
    // no mesh.
    ASSERT_FALSE(doc->GetDomain()->MeshExist());
    std::set<std::string> asked;
    for (const auto& [path, value] : kItemsAdded)
        asked.insert(path);
    size_t compared = 0;
    for (const Written& w : AllWritten(doc->ToText())) {
        if (asked.count(w.path) || kCountTwins.count(w.path))
            continue;
        const KeywordEntry* e = setupaccess::FindDeclaration(w.path);
        ASSERT_NE(e, nullptr) << w.path;
        EXPECT_EQ(w.value, Expected(*e, w.path, *doc))
            << w.path << ": declared default \"" << e->defaultValue << "\"";
        ++compared;
    }
    // The floor on compared keeps the test from passing on a text that writes almost nothing.
    EXPECT_GT(compared, 300u);
}

TEST(DeclaredValues, AValueOutsideItsDeclarationIsKeptWarnedReportedAndRefused) {
    // Texts that between them write every keyword: a new setup with items, and setups that
    // populate outputs, dredgers, conditions and the wave database.
    std::vector<std::string> texts = {NewWithItems()->ToText()};
    for (const char* file : {"/examples/estuary.setup", "/fuzz/corpus-setup/outputs.setup",
                             "/fuzz/corpus-setup/dredging.setup",
                             "/fuzz/corpus-setup/conditions.setup",
                             "/fuzz/corpus-setup/waves-database.setup"})
        texts.push_back(ReadFile(std::string(MUD_SOURCE_DIR) + file));
    // The key is the keyword pattern, and emplace keeps the first text that writes it. The new
    // setup's texts therefore win over the example files. The pair holds the text's index and the
    // written keyword.
    std::map<std::string, std::pair<size_t, Written>> firstWritten;  // by keyword pattern
    for (size_t t = 0; t < texts.size(); ++t)
        for (const Written& w : AllWritten(texts[t]))
            firstWritten.emplace(KeywordPathPattern(w.path), std::make_pair(t, w));

    size_t checked = 0;
    for (const KeywordEntry& e : KeywordReference()) {
        // Node-checked keywords use the node's own words and are not held to the declaration here.
        if (e.checkedByNode)
            continue;  // the node's own check, with its own words
        // A value the declaration refuses: past the last choice, or beyond a numeric bound.
        std::string outside;
        // Takes the largest choice number plus 7, so choices 0, 1 and 2 give "9". The smallest
        // choice is never used, which keeps the value outside whatever the order.
        if (const auto choices = ParseKeywordChoices(e.choices); !choices.empty()) {
            long long last = choices.front().number;
            for (const KeywordChoice& c : choices)
                last = std::max(last, c.number);
            outside = std::to_string(last + 7);
        } else if (e.type == KeywordType::Flag) {
            outside = "7";
        } else if (const KeywordBounds b = ParseKeywordRange(e.range); !b.Empty()) {
            const bool isInt = e.type == KeywordType::Int || e.type == KeywordType::IntList;
            // Goes below a minimum when there is one, otherwise above the maximum. An open bound
            // is itself outside; a closed bound is stepped over by 1. So a closed minimum of 0
            // gives −1, and an open minimum of 0 gives 0.
            const double v = b.minimum ? (b.minimumOpen ? *b.minimum : *b.minimum - 1)
                                       : (b.maximumOpen ? *b.maximum : *b.maximum + 1);
            // Formatted as its type writes it: integers truncated to whole numbers, Float through
            // a float, anything else as a general number.
            outside = isInt ? std::to_string(static_cast<long long>(v))
                      : e.type == KeywordType::Float ? KeywordFloatText(static_cast<float>(v))
                                                     : KeywordNumberText(v);
        } else {
            continue;
        }
        // FullPath is matched against pattern keys, so the check uses the first instance of a
        // numbered keyword in the first text that writes it.
        const auto found = firstWritten.find(e.FullPath());
        if (found == firstWritten.end()) {
            ADD_FAILURE() << e.FullPath() << " is written by none of the setups";
            continue;
        }
        const auto& [t, w] = found->second;
        SCOPED_TRACE(w.path + " = " + outside);
        const std::string text = WithValueAt(texts[t], w.line, outside);

        CSetupDocument::OpenResult r = CSetupDocument::FromText(text, "t.setup");
        ASSERT_TRUE(r.document);
        // The declaration's words, or the node's own where it refused the value as it read it.
        std::string warning;
        bool warned = false;
        // Any warning on the edited line counts as warned. Only the ones in the declaration's
        // words ("it takes") are kept for the checks that follow.
        for (const paramfile::Diagnostic& d : r.warnings) {
            warned |= d.pos.line == w.line;
            if (d.pos.line == w.line && d.message.find("it takes") != std::string::npos)
                warning = d.message;
        }
        EXPECT_TRUE(warned) << "no warning at line " << w.line;

        // Kept as written, or (a flag, a count the model refuses) said to be lost on saving.
        bool kept = false;
        // A value counts as kept only if the same path is written again with exactly the text put
        // in.
        for (const Written& again : AllWritten(r.document->ToText()))
            kept |= again.path == w.path && again.value == outside;
        bool droppedSaid = false;
        for (const paramfile::Diagnostic& d : r.document->DroppedOnSave())
            droppedSaid |= d.message == warning;
        // "; kept as written" requires the value to be kept. Any other declaration warning
        // requires the value to be lost and the same message to be listed among DroppedOnSave. A
        // node's own warning has no "it takes" and is held to neither.
        if (warning.ends_with("; kept as written")) {
            EXPECT_TRUE(kept) << "the value read is not written back as it was";
        } else if (!warning.empty()) {
            EXPECT_TRUE(!kept && droppedSaid) << warning;
        }
        if (kept) {
            // ValidateAll returns 0 here even though the value is outside. Its return is not the
            // count of findings, as the finite-number test shows.
            EXPECT_EQ(r.document->ValidateAll(), 0);
        }

        // Starts from the unedited text. `set` must refuse the same value and leave the saved text
        // unchanged.
        CSetupDocument::OpenResult fresh = CSetupDocument::FromText(texts[t], "t.setup");
        const std::string before = fresh.document->ToText();
        std::string error;
        EXPECT_FALSE(setupaccess::Set(*fresh.document, w.path, outside, &error));
        EXPECT_EQ(fresh.document->ToText(), before);
        ++checked;
    }
    // The floor makes sure most declarations with choices or ranges were exercised.
    EXPECT_GT(checked, 40u);
}

TEST(DeclaredValues, ValidationNoLongerReportsAValueOnceItIsAllowedAgain) {
    std::unique_ptr<CSetupDocument> doc = NewWithItems();
    const std::string path = "MUD_TRANSPORT_MODULE/OUTPUTS/OUTPUT_1/flood_and_dry";
    const std::string text = doc->ToText();
    std::vector<Written> written = AllWritten(text);
    const auto w = std::find_if(written.begin(), written.end(),
                                [&](const Written& x) { return x.path == path; });
    ASSERT_NE(w, written.end());
    // 7 lies past the choices 0, 1 and 2. Reading keeps it, so validation can report it against
    // the output's node.
    CSetupDocument::OpenResult r = CSetupDocument::FromText(WithValueAt(text, w->line, "7"), "t.setup");
    ASSERT_TRUE(r.document);
    r.document->ValidateAll();
    std::vector<std::string> messages;
    for (const auto& e : r.document->Errors())
        messages.push_back(NodePath(e.node) + ": " + e.Text());
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "MUD_TRANSPORT_MODULE/OUTPUTS/OUTPUT_1: 'flood_and_dry' is 7; it takes 0, 1 or 2"),
              messages.end())
        << ::testing::PrintToString(messages);
    std::string error;
    // Validation runs again after a permitted value is set. No finding about flood_and_dry may
    // remain from the earlier run.
    ASSERT_TRUE(setupaccess::Set(*r.document, path, "1", &error)) << error;
    r.document->ValidateAll();
    for (const auto& e : r.document->Errors())
        EXPECT_EQ(e.Text().find("flood_and_dry"), std::string::npos) << e.Text();
}

TEST(DeclaredValues, ANumberThatIsNotFiniteIsReportedWhereverItStands) {
    std::string text = ReadFile(MUD_SOURCE_DIR "/examples/estuary.setup");
    // Each edit must find its text in estuary.setup. If the example's values change, the test
    // stops at the ASSERT instead of checking nothing.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"rho_sediment = 2650.0", "rho_sediment = nan"},
                                   {"cfloc = 0.01", "cfloc = inf"},
                                   {"time_step_interval = 30.0", "time_step_interval = inf"}}) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    CSetupDocument::OpenResult r = CSetupDocument::FromText(text, "t.setup");
    ASSERT_TRUE(r.document);
    std::vector<std::string> warnings;
    for (const paramfile::Diagnostic& d : r.warnings)
        if (d.message.find("a finite number") != std::string::npos)
            warnings.push_back(d.message);
    // The expected order differs from the order of the edits, so it is the order in which reading
    // reports the warnings.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "'time_step_interval' is inf; it takes a finite number; kept as written",
                            "'rho_sediment' is nan; it takes a finite number; kept as written",
                            "'cfloc' is inf; it takes a finite number; kept as written"}));
    // ValidateAll returns 0, yet Errors() must hold one finding for each non-finite value.
    EXPECT_EQ(r.document->ValidateAll(), 0);
    size_t reported = 0;
    for (const auto& e : r.document->Errors())
        reported += e.Text().find("a finite number") != std::string::npos;
    EXPECT_EQ(reported, 3u);
    // Saved again, the file says what it said.
    EXPECT_NE(r.document->ToText().find("rho_sediment = nan"), std::string::npos);
}

TEST(DeclaredValues, ThousandsOfValuesOutsideAreToldByTheFirstOnesAndACount) {
    auto doc = std::make_unique<CSetupDocument>();
    std::string error;
    // 300 boundary names give 300 boundary entries, each with its own `type`.
    ASSERT_TRUE(setupaccess::Set(*doc, "DOMAIN/BOUNDARY_NAMES/ZoSEKivListItemCount", "300", &error)) << error;
    std::string text = doc->ToText();
    const std::string from = "                type = 2\n", to = "                type = 9\n";
    size_t replaced = 0;
    const size_t boundaries = text.find("    BOUNDARY_CONDITIONS {\n");
    ASSERT_NE(boundaries, std::string::npos);
    // The search starts at BOUNDARY_CONDITIONS, and the 16-space indent picks the boundary
    // entries' `type` lines. It resumes after each replacement, which is the same length as the
    // text replaced, and stops at 300.
    for (size_t at = text.find(from, boundaries); at != std::string::npos && replaced < 300;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
        ++replaced;
    }
    ASSERT_EQ(replaced, 300u);
    CSetupDocument::OpenResult r = CSetupDocument::FromText(text, "t.setup");
    ASSERT_TRUE(r.document);
    size_t told = 0;
    std::string summary;
    for (const paramfile::Diagnostic& d : r.warnings) {
        told += d.message.find("'type' is 9; it takes 0, 1 or 2") != std::string::npos;
        if (d.message.find("more values outside") != std::string::npos)
            summary = d.message;
    }
    // The summary fixes the cap: 300 values outside, minus the 200 told one by one, leaves the
    // "100 more".
    EXPECT_EQ(told, kMaxDeclaredValueFindings);
    EXPECT_EQ(summary, "and 100 more values outside what their keywords allow after this one; "
                       "validation checks the first 200");
    EXPECT_EQ(r.document->ValidateAll(), 0);
}
