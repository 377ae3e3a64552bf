#include "TestSupport.h"
#include "core/MudTransportModuleKiv.h"
#include "fem/BoundaryNamesKiv.h"
#include "fem/DomainKiv.h"
#include "fem/SimulationPeriodKiv.h"
#include "host/ModuleSelection.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

TEST(SetupDocument, ForeignSectionsKeepTheirContentAndPlace) {
    const std::string text =
        "OTHER_MODULE {\n    alpha = 1, 2.5, \"x\"\n    NESTED {\n        path = 'C:\\data\\a.qrd0'\n    }\n}\n"
        "MUD_TRANSPORT_MODULE {\n    mode = 2\n}\n"
        "LAST_MODULE {\n    beta = true\n}\n";
    auto doc = Load(text);
    const std::string out = doc->ToText();
    auto saved = paramfile::ParseText(out, "out");
    ASSERT_FALSE(saved.error);
    const paramfile::Section& root = saved.document->Root();
    std::vector<std::string> names;
    for (int i = 0; i < root.EntryCount(); ++i)
        names.push_back(std::string(root.SectionAt(i).Name()));
    // The module stays between the foreign sections; the host's new sections follow.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "OTHER_MODULE");
    EXPECT_EQ(names[1], "MUD_TRANSPORT_MODULE");
    EXPECT_EQ(names[2], "LAST_MODULE");
    EXPECT_NE(out.find("OTHER_MODULE {\n    alpha = 1, 2.5, \"x\"\n    NESTED {\n        path = "
                       "'C:\\data\\a.qrd0'\n    }\n}\n"),
              std::string::npos)
        << out;
    // Saving what was saved changes nothing.
    auto again = Load(out);
    EXPECT_EQ(again->ToText(), out);
}

TEST(SetupDocument, ReadingAgainGivesTheStateAsReadWhateverWasEditedSince) {
    // Keywords left out take their defaults, a value of the wrong type warns; a foreign
    // section and a comment come along.
    CSetupDocument::OpenResult r = CSetupDocument::FromText(
        "# kept\nOTHER {\n    a = 1\n}\nSIMULATION_PERIOD {\n    number_of_time_steps = \"x\"\n}\n"
        "MUD_TRANSPORT_MODULE {\n}\n",
        "a.setup");
    ASSERT_TRUE(r.document);
    CSetupDocument& doc = *r.document;
    const std::string asRead = doc.ToText();
    const size_t warned = doc.Source()->Warnings().size();
    ASSERT_GT(warned, 0u);
    doc.GetPeriod()->TimeStepCount(12);
    doc.GetBoundaryNames()->SetItemCount(3, 1);
    ASSERT_NE(doc.ToText(), asRead);

    std::unique_ptr<CSetupDocument> again = doc.ReadAgain();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->ToText(), asRead);
    EXPECT_EQ(again->FileName(), "a.setup");
    // The second reading's warnings were told when the file was opened.
    EXPECT_EQ(doc.Source()->Warnings().size(), warned);
    // A new setup was read from nothing.
    EXPECT_FALSE(CSetupDocument().ReadAgain());
}

TEST(SetupDocument, ModuleAloneTakesTheHostDefaults) {
    auto doc = Load("MUD_TRANSPORT_MODULE {\n}\n");
    EXPECT_EQ(doc->GetModuleSelection()->Mode(), 2);
    EXPECT_FALSE(doc->GetDomain()->MeshExist());
    EXPECT_FALSE(doc->GetDomain()->Is3D());
}

TEST(SetupDocument, SyntaxErrorLoadsNothingAndSaysWhere) {
    CSetupDocument::OpenResult r =
        CSetupDocument::FromText("MUD_TRANSPORT_MODULE {\n  mode = = 2\n}\n", "bad.setup");
    EXPECT_FALSE(r.document);
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->ToString().rfind("bad.setup:2:", 0), 0u) << r.error->ToString();
}

TEST(SetupDocument, FailedSaveLeavesTheFileAndReportsWhy) {
    const TestFolder folder;
    const fs::path& dir = folder.Dir();
    const fs::path file = folder.Write("a.setup", "MUD_TRANSPORT_MODULE {\n    mode = 2\n}\n");
    auto opened = CSetupDocument::Open(file.string());
    ASSERT_TRUE(opened.document);
    std::string error;
    // A directory in the way of the target cannot be replaced by a file.
    fs::create_directories(dir / "taken.setup");
    EXPECT_FALSE(opened.document->SaveAs((dir / "taken.setup").string(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(opened.document->SaveAs((dir / "missing" / "b.setup").string(), &error));
    EXPECT_EQ(opened.document->FileName(), file.string());
    EXPECT_EQ(ReadFile(file), "MUD_TRANSPORT_MODULE {\n    mode = 2\n}\n");

    ASSERT_TRUE(opened.document->SaveAs(file.string(), &error)) << error;
    EXPECT_NE(ReadFile(file).find("MODEL_DEFINITION"), std::string::npos);
    // Nothing is left beside the file.
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir))
        ++entries;
    EXPECT_EQ(entries, 2);  // a.setup and taken.setup
}

}  // namespace
