// Every keyword the model writes is checked against the declarations while the tests run:
// the check itself, the declared writes, and saved setups that stay as they were.
#include "TestSupport.h"
#include "support/KeywordCheck.h"

#include "paramfile/Kiv.h"
#include "setupeditor/Keywords.h"

#include <fstream>
#include <sstream>

namespace {

std::vector<std::string> g_reported;
void Collect(const std::string& keyword) { g_reported.push_back(keyword); }

// Reports go to g_reported while it lives; the tests' own check comes back after.
class Capture {
public:
    Capture() : m_saved(kivGetWriteCheck()) {
        g_reported.clear();
        CheckKeywordsWritten(&Collect);
    }
    ~Capture() {
        testsupport::CheckEveryKeywordWritten();
        kivSetWriteCheck(m_saved);
    }

private:
    KivWriteCheck m_saved;
};

std::string ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every node on its own, as the editor's undo and get take them.
void WriteEachNodeAlone(CZoSEKivBase* node) {
    POSITION pos = 0;
    for (CZoSEKivBase* p = node->GetFirstProperty(pos); p; p = node->GetNextProperty(pos))
        WriteEachNodeAlone(p);
    pos = 0;
    for (CZoSEKivBase* c = node->GetFirstChild(pos); c; c = node->GetNextChild(pos)) {
        CSetupDocument::NodeText(c);
        WriteEachNodeAlone(c);
    }
}

}  // namespace

TEST(KeywordWriteCheck, KnowsDeclaredKeywordsByPathAndByTheEndOfOne) {
    const struct {
        const char* section;
        const char* keyword;
        bool declared;
    } cases[] = {
        {"MUD_TRANSPORT_MODULE/DREDGING", "number_of_dredgers", true},
        {"MUD_TRANSPORT_MODULE/DREDGING/DREDGER_12", "weights_fraction", true},
        {"MUD_TRANSPORT_MODULE/OUTPUTS/OUTPUT_2/PARAMETERS_2D", "BED_MASS_LAYER_3_FRACTION_2", true},
        {"MUD_TRANSPORT_MODULE/DREDGING", "weights_fraction", false},  // a dredger's, not the list's
        {"MUD_TRANSPORT_MODULE/DREDGING/DREDGER_1", "weights", false},
        {"MUD_TRANSPORT_MODULE", "number_of_dredgers", false},
        // Nodes written on their own start below the top.
        {"DREDGER_3", "item_name_spill", true},
        {"DREDGING/DREDGER_3", "item_name_spill", true},
        {"DREDGER_3", "item_name_spil", false},
        {"OTHER_MODULE/DREDGER_3", "item_name_spill", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsDeclaredKeyword(c.section, c.keyword), c.declared)
            << c.section << "/" << c.keyword;
}

TEST(KeywordWriteCheck, AnUndeclaredWriteIsReportedWithItsPathPattern) {
    static const KeywordDecl kDeclared{"update_bed", KeywordType::Bool, "true", "test"};
    static const KeywordDecl kUndeclared{"update_beds", KeywordType::Bool, "true", "test"};
    Capture capture;
    paramfile::Document doc;
    paramfile::Builder b(doc);
    kivAddSection(&b, "MUD_TRANSPORT_MODULE");
    kivAddSection(&b, "DREDGING");
    kivPut(&b, kDeclared, true);
    kivPut(&b, kUndeclared, true);
    kivAddSection(&b, "DREDGER_4");
    kivPutParam(&b, "name", "d");
    kivPutParam(&b, "nickname", "d");
    kivPutListParam(&b, "item_numbers", "ii", 1, 2);
    kivPutListParam(&b, "item_numbers_2", "ii", 1, 2);
    EXPECT_EQ(g_reported, (std::vector<std::string>{
                              "MUD_TRANSPORT_MODULE/DREDGING/update_beds",
                              "MUD_TRANSPORT_MODULE/DREDGING/DREDGER_%d/nickname",
                              "MUD_TRANSPORT_MODULE/DREDGING/DREDGER_%d/item_numbers_%d"}));
}

TEST(KeywordWriteCheck, SavingEverySectionWritesOnlyDeclaredKeywords) {
    Capture capture;
    for (const char* file : {MUD_SOURCE_DIR "/examples/estuary.setup",
                             MUD_SOURCE_DIR "/fuzz/corpus-setup/outputs.setup",
                             MUD_SOURCE_DIR "/fuzz/corpus-setup/dredging.setup",
                             MUD_SOURCE_DIR "/fuzz/corpus-setup/conditions.setup",
                             MUD_SOURCE_DIR "/fuzz/corpus-setup/waves-database.setup"}) {
        CSetupDocument::OpenResult r = CSetupDocument::Open(file);
        ASSERT_TRUE(r.document) << file;
        r.document->ToText();
        WriteEachNodeAlone(r.document.get());
    }
    EXPECT_TRUE(g_reported.empty()) << g_reported.front();
}

TEST(KeywordWriteCheck, DeclaredWritesKeepTheTypesAndNamesOfTheirValues) {
    static const KeywordDecl kFile{"file_name", KeywordType::FileName, "''", "test"};
    static const KeywordDecl kText{"title", KeywordType::String, "\"\"", "test"};
    static const KeywordDecl kNumbered{"BED_MASS_LAYER_%d_FRACTION_%d", KeywordType::Int, "1", "test"};
    testsupport::UncheckedKeywords unchecked;
    paramfile::Document doc;
    paramfile::Builder b(doc);
    kivAddSection(&b, "S");
    kivPut(&b, kFile, std::string("it's.qrd0"));
    kivPut(&b, kText, "a literal, not a bool");
    EXPECT_EQ(paramfile::WriteText(doc),
              "S {\n    file_name = 'it''s.qrd0'\n    title = \"a literal, not a bool\"\n}\n");
    EXPECT_EQ(KeywordName(kNumbered, 3, 12), "BED_MASS_LAYER_3_FRACTION_12");
    EXPECT_EQ(KeywordName(kFile, 3), "file_name");
    static const KeywordDecl kPoint{"Data_%d_%d_%d", KeywordType::Int, "", "test"};
    EXPECT_EQ(KeywordName(kPoint, 4), "Data_4_4_4");
}

// The canonical text of setups that populate every section, as saved before the writes
// went through the declarations: any change to what a setup writes shows here. Where one is
// meant, save them again with `mudsetup format SRC -o NEW` into SRC's own folder (in another
// folder the file names would be rebased) and move NEW to saved/.
TEST(KeywordWriteCheck, PopulatedSetupsAreSavedByteForByteAsBefore) {
    const std::pair<const char*, const char*> cases[] = {
        {"/examples/estuary.setup", "estuary.setup"},
        {"/fuzz/corpus-setup/outputs.setup", "outputs.setup"},
        {"/fuzz/corpus-setup/dredging.setup", "dredging.setup"},
        {"/fuzz/corpus-setup/conditions.setup", "conditions.setup"},
        {"/fuzz/corpus-setup/waves-database.setup", "waves-database.setup"},
    };
    for (const auto& [source, saved] : cases) {
        CSetupDocument::OpenResult r = CSetupDocument::Open(MUD_SOURCE_DIR + std::string(source));
        ASSERT_TRUE(r.document) << source;
        const std::string expected =
            ReadAll((MUD_SOURCE_DIR "/tests/platform/host/saved/" + std::string(saved)).c_str());
        ASSERT_FALSE(expected.empty()) << saved;
        EXPECT_EQ(r.document->ToText(), expected) << source;
    }
}
