#include "setupeditor/SharedText.h"
#include "setupeditor/ZoSEKivBase.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// A text no other test holds, so that counts taken around it are this test's own.
std::string Unique(int n) { return "SharedTextTest " + std::to_string(n); }

TEST(SharedText, HoldsEachTextOnceAndLetsItGoWithItsLastHolder) {
    // Texts of this test in the slots this thread keeps at hand, so that those of earlier
    // tests, held by nothing else, do not go while this one counts.
    std::vector<CSharedText> atHand;
    for (int i = 0; i < 4; ++i)
        atHand.emplace_back(Unique(-1 - i));
    const std::size_t before = CSharedText::DistinctCount();
    {
        std::vector<CSharedText> held;
        // More distinct texts than the recent ones kept per thread, twice over.
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < 10; ++i)
                held.emplace_back(Unique(i));
        EXPECT_EQ(CSharedText::DistinctCount(), before + 10);
        EXPECT_EQ(held[3].Str(), Unique(3));
        EXPECT_EQ(&held[3].Str(), &held[13].Str());

        CSharedText renamed = held[0];
        renamed = CSharedText(Unique(100));
        EXPECT_EQ(held[0].Str(), Unique(0));
        EXPECT_EQ(renamed.Str(), Unique(100));
        EXPECT_TRUE(CSharedText("Fraction %d").HasNumberPattern());
        EXPECT_FALSE(renamed.HasNumberPattern());
        EXPECT_EQ(CSharedText().Str(), "");
    }
    // Only the few last ones, which this thread keeps at hand, are still held.
    EXPECT_LE(CSharedText::DistinctCount(), before + 4);
}

// Nodes are made and dropped on the loading thread while the window's thread has its own:
// the counts must stay right when both take and let go of the same texts.
TEST(SharedText, ThreadsTakingAndDroppingTheSameTextsAgree) {
    const std::size_t before = CSharedText::DistinctCount();
    auto churn = [](int seed) {
        for (int round = 0; round < 2000; ++round) {
            std::vector<CSharedText> held;
            for (int i = 0; i < 7; ++i)
                held.emplace_back(Unique((round + seed + i) % 9));
            CSharedText copy = held[static_cast<std::size_t>(round % 7)];
            held.clear();
            EXPECT_EQ(copy.Str(), Unique((round + seed + round % 7) % 9));
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(churn, t);
    for (std::thread& t : threads)
        t.join();
    // The threads are gone with the texts they kept at hand.
    EXPECT_LE(CSharedText::DistinctCount(), before + 4);
}

TEST(SharedText, NodesRenamedKeepTheirOwnTitlesAndSections) {
    CZoSEKivBase root("Root", "", nullptr);
    auto* a = new CZoSEKivBase("Item %d", "ITEM_%d", &root);
    auto* b = new CZoSEKivBase("Item %d", "ITEM_%d", &root);
    root.AddChild(a);
    root.AddChild(b);
    b->SetTitle("Renamed");
    b->SetSectionName("OTHER");
    EXPECT_EQ(a->GetTitle(), "Item 1");
    EXPECT_EQ(a->GetSectionName(), "ITEM_1");
    EXPECT_EQ(b->GetTitle(), "Renamed");
    EXPECT_EQ(b->GetSectionName(), "OTHER");
}

}  // namespace
