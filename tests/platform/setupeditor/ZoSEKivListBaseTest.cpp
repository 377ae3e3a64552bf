/*
 * Tests the list template that keeps numbered items of a CZoSEKivBase type in order, renumbers
 * them on every change and passes each change on to any list registered as its follower. ValueItem
 * gives each item one int with the default 7, written and read under the key "value", so the tests
 * can tell new or reset items from set ones. RecordingList stands in for a follower and logs each
 * forwarded call as "op index@level". The ListTest fixture fills five items valued 10 to 50 before
 * it registers the recorder, so the log starts empty. Later tests cover item destruction, touched
 * flags, ordinary children, nested lists reached by level, and the item count in loaded and saved
 * files.
 */
#include "TestSupport.h"
#include "setupeditor/ZoSEKivListBase.h"
#include "support/KeywordCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An item with one value and a default, numbered like the module's items.
class ValueItem : public CZoSEKivBase {
public:
    // The item's number fills in both patterns, so the fourth item is titled "Item 4" in section
    // "ITEM_4", as checked after an insert.
    explicit ValueItem(CZoSEKivBase* parent) : CZoSEKivBase("Item %d", "ITEM_%d", parent) {}
    // 7 is what the tests look for: an inserted item shows 7, and ReInitialize with true turns a
    // set value back to 7.
    void SetDefault() override { value = 7; }
    void WriteData(void* h) override { kivPutParam(h, "value", value); }
    void ReadData(void* h) override { kivGetParam(h, "value", &value, 1, 1); }
    int value = 7;
};

class ValueList : public CZoSEKivListBase<ValueItem> {
public:
    // The default section "VALUES" matches the text the load tests parse; an empty section gives a
    // nameless list, which saves no count.
    explicit ValueList(CZoSEKivBase* parent, const char* section = "VALUES")
        : CZoSEKivListBase<ValueItem>("Values", section, parent) {}
};

// Records what a master list forwards to it.
class RecordingList : public CZoSEKivListBaseInterface {
public:
    RecordingList() : CZoSEKivListBaseInterface("Recorder", "", nullptr) {}
    void SetItemCount(int count, int level) override { Log("count", count, level); }
    void Delete(int index, int level) override { Log("delete", index, level); }
    void Insert(int index, int level) override { Log("insert", index, level); }
    // The comma operator logs the call first and then returns true, so the master's own result
    // alone decides what a move reports.
    bool MoveUp(int index, int level) override { return Log("up", index, level), true; }
    bool MoveDown(int index, int level) override { return Log("down", index, level), true; }
    int GetItemCount() const override { return 0; }
    CZoSEKivBase* GetItemNode(int) const override { return nullptr; }
    void ReInitialize(int, bool) override {}
    std::vector<std::string> calls;

private:
    // Delete(7) forwarded at level 3 is logged as "delete 7@3".
    void Log(const char* what, int a, int level) {
        calls.push_back(std::string(what) + " " + std::to_string(a) + "@" + std::to_string(level));
    }
};

class ListTest : public ::testing::Test {
protected:
    void SetUp() override {
        list = new ValueList(&root);
        root.AddChild(list);
        // The count is set before the recorder is registered, so this call never shows in its log.
        list->SetItemCount(5, 1);
        for (int i = 1; i <= 5; ++i)
            list->GetItem(i)->value = i * 10;
        // The level given here replaces the caller's: every call below passes 1, yet the log shows
        // 3.
        list->RegisterSyncedList(&recorder, 3);
    }
    std::vector<int> Values() const {
        std::vector<int> v;
        // Items are 1-based, from 1 to GetItemCount inclusive.
        for (int i = 1; i <= list->GetItemCount(); ++i)
            v.push_back(list->GetItem(i)->value);
        return v;
    }
    CZoSEKivGlobalBase root;
    ValueList* list = nullptr;
    RecordingList recorder;
};

TEST_F(ListTest, OperationsOutsideTheListChangeNothingButAreStillForwarded) {
    // With five items, both index 7 and index 6 leave the values as they are, yet both calls still
    // reach the recorder.
    list->Delete(7, 1);
    list->Insert(6, 1);
    EXPECT_EQ(Values(), (std::vector<int>{10, 20, 30, 40, 50}));
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"delete 7@3", "insert 6@3"}));

    recorder.calls.clear();
    // Moving the first item up or the last one down returns false and forwards nothing.
    EXPECT_FALSE(list->MoveUp(1, 1));
    EXPECT_FALSE(list->MoveDown(5, 1));
    // Level 2 reaches lists one level down; ValueItems hold none, so the move fails and is not
    // forwarded.
    EXPECT_FALSE(list->MoveUp(3, 2));
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(ListTest, NegativeCountEmptiesAndForwardsTheCountUnchanged) {
    // No items are left, while the follower still receives -3 as given.
    list->SetItemCount(-3, 1);
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"count -3@3"}));
}

TEST_F(ListTest, InsertDeleteAndMovesKeepValuesAndRenumber) {
    // The new default item takes position 3 and pushes 30 to position 4, whose title and section
    // are renumbered to 4.
    list->Insert(3, 1);
    EXPECT_EQ(Values(), (std::vector<int>{10, 20, 7, 30, 40, 50}));
    EXPECT_EQ(list->GetItem(4)->GetNumberWhatAmI(), 4);
    EXPECT_EQ(list->GetItem(4)->GetTitle(), "Item 4");
    EXPECT_EQ(list->GetItem(4)->GetSectionName(), "ITEM_4");

    // Worked through: deleting item 1 gives {20,7,30,40,50}; MoveUp(2) swaps the first two, giving
    // {7,20,30,40,50}; MoveDown(4) swaps the last two, giving {7,20,30,50,40}.
    list->Delete(1, 1);
    EXPECT_EQ(Values(), (std::vector<int>{20, 7, 30, 40, 50}));
    EXPECT_TRUE(list->MoveUp(2, 1));
    EXPECT_TRUE(list->MoveDown(4, 1));
    EXPECT_EQ(Values(), (std::vector<int>{7, 20, 30, 50, 40}));
    for (int i = 1; i <= list->GetItemCount(); ++i)
        EXPECT_EQ(list->GetItem(i)->GetNumberWhatAmI(), i);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"insert 3@3", "delete 1@3", "up 2@3",
                                                        "down 4@3"}));

    // Append adds at the end and is forwarded as a new count of 6, not as an insert.
    ValueItem* appended = list->Append();
    EXPECT_EQ(appended, list->GetItem(6));
    EXPECT_EQ(recorder.calls.back(), "count 6@3");
}

// An item that looks at its list as it goes.
class WatchingItem : public CZoSEKivBase {
public:
    explicit WatchingItem(CZoSEKivBase* parent) : CZoSEKivBase("Item %d", "ITEM_%d", parent) {}
    // The destructor records the list's count and the item's own number, showing what the list
    // looks like while the item is being destroyed.
    ~WatchingItem() override {
        auto* list = static_cast<CZoSEKivListBaseInterface*>(GetParent());
        seen.push_back(std::to_string(list->GetItemCount()) + "/" + std::to_string(GetNumberWhatAmI()));
    }
    static inline std::vector<std::string> seen;
};

TEST(ListItems, LeaveTheListBeforeTheyAreDeleted) {
    CZoSEKivGlobalBase root;
    auto* list = new CZoSEKivListBase<WatchingItem>("Items", "ITEMS", &root);
    root.AddChild(list);
    list->SetItemCount(4, 1);
    WatchingItem::seen.clear();
    list->Delete(2, 1);
    list->SetItemCount(2, 1);
    // "3/-1": when item 2 of four is destroyed, the list already holds three and the item's number
    // is -1, so it has left the list first. Shrinking from 3 to 2 gives "2/-1" the same way.
    EXPECT_EQ(WatchingItem::seen, (std::vector<std::string>{"3/-1", "2/-1"}));
}

TEST_F(ListTest, TouchedListMarksNewItemsTouchedAndReInitializeRespectsIt) {
    // A dialog's edit touches the list alone; growing it touches all it holds.
    list->SetHasBeenTouched(true);
    // Setting the same count of five adds nothing, so item 2 stays untouched.
    list->SetItemCount(5, 1);
    EXPECT_FALSE(list->GetItem(2)->GetHasBeenTouched());
    list->SetItemCount(6, 1);
    // After growing to six and inserting at 1, items 1, 3 and 7 all report touched, old and new
    // alike.
    list->Insert(1, 1);
    EXPECT_TRUE(list->GetItem(1)->GetHasBeenTouched());
    EXPECT_TRUE(list->GetItem(3)->GetHasBeenTouched());
    EXPECT_TRUE(list->GetItem(7)->GetHasBeenTouched());

    // With false, item 2's value stays 10, as it was set in SetUp; with true it is reset to the
    // default 7.
    list->ReInitialize(1, false);
    EXPECT_EQ(list->GetItem(2)->value, 10);
    list->ReInitialize(1, true);
    EXPECT_EQ(list->GetItem(2)->value, 7);
}

TEST_F(ListTest, OrdinaryChildrenComeFirstAndAreNotNumberedAsItems) {
    auto* child = new CZoSEKivBase("Child", "CHILD", list);
    list->AddChild(child);
    // An ordinary child has no item number, and GetChildCount counts only the five items.
    EXPECT_EQ(list->GetNumberWhatIs(child), -1);
    EXPECT_EQ(list->GetChildCount(), 5);  // items only
    POSITION pos = 0;
    std::vector<CZoSEKivBase*> order;
    // Walking the children still visits all six, with the ordinary child before item 1.
    for (CZoSEKivBase* c = list->GetFirstChild(pos); c; c = list->GetNextChild(pos))
        order.push_back(c);
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(order[0], child);
    EXPECT_EQ(order[1], list->GetItem(1));
    EXPECT_EQ(list->GetNextChild(child), list->GetItem(1));
}

// A list of lists: levels address the lists below.
class InnerList : public CZoSEKivListBase<ValueItem> {
public:
    explicit InnerList(CZoSEKivBase* parent) : CZoSEKivListBase<ValueItem>("Layer %d", "LAYER_%d", parent) {}
};
class OuterList : public CZoSEKivListBase<InnerList> {
public:
    explicit OuterList(CZoSEKivBase* parent) : CZoSEKivListBase<InnerList>("Layers", "LAYERS", parent) {}
};

// Level 2 sent to the outer list acts on each inner list: SetItemCount(4, 2) gives all three inner
// lists four items.
TEST(ListLevels, LevelTwoReachesEveryInnerList) {
    CZoSEKivGlobalBase root;
    auto* outer = new OuterList(&root);
    root.AddChild(outer);
    outer->SetItemCount(3, 1);
    outer->SetItemCount(4, 2);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(outer->GetItem(i)->GetItemCount(), 4);
    outer->GetItem(2)->GetItem(3)->value = 99;
    // Deleting item 1 in every inner list moves the 99 from item 3 to item 2; inserting at 1 moves
    // it back to 3.
    outer->Delete(1, 2);
    EXPECT_EQ(outer->GetItem(2)->GetItemCount(), 3);
    EXPECT_EQ(outer->GetItem(2)->GetItem(2)->value, 99);
    outer->Insert(1, 2);
    EXPECT_EQ(outer->GetItem(3)->GetItemCount(), 4);
    EXPECT_EQ(outer->GetItem(2)->GetItem(3)->value, 99);
}

// The item count in the file.
class CountInFile : public ::testing::Test {
protected:
    // Loads a VALUES section into a list of two items.
    std::vector<paramfile::Diagnostic> LoadWith(const std::string& body) {
        parsed = paramfile::ParseText("TOP {\n VALUES {\n" + body + "\n }\n}\n", "count.setup");
        EXPECT_FALSE(parsed.error) << parsed.error->ToString();
        list = new ValueList(&root);
        root.AddChild(list);
        // Two items before Load: this is the count kept when the file gives none or gives one that
        // is refused.
        list->SetItemCount(2, 1);
        // Load receives TOP, the section that holds the list's own section.
        list->Load(const_cast<paramfile::Section*>(parsed.document->Root().FindSection("TOP")));
        return parsed.document->Warnings();
    }
    CZoSEKivGlobalBase root;
    ValueList* list = nullptr;
    paramfile::ParseResult parsed;
};

TEST_F(CountInFile, CountAndItemsAreRead) {
    // Items the count promises but the file lacks are reported once, at the count.
    const auto warnings = LoadWith("ZoSEKivListItemCount = 3\n ITEM_3 {\n value = 33\n }");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].pos.line, 3);
    EXPECT_EQ(warnings[0].message, "2 of 3 sections are missing (ITEM_1, ITEM_2); those items take their defaults");
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItem(1)->value, 7);
    EXPECT_EQ(list->GetItem(3)->value, 33);
}

// Loading again over the same items (undo, Restore) judges each item by the text read now.
TEST_F(CountInFile, ItemsMissingFromALaterLoadAreReported) {
    // The first load finds every section. The second text drops ITEM_1, and that is reported
    // against the second document.
    EXPECT_TRUE(LoadWith("ZoSEKivListItemCount = 2\n ITEM_1 {\n }\n ITEM_2 {\n }").empty());
    paramfile::ParseResult again =
        paramfile::ParseText("TOP {\n VALUES {\n ZoSEKivListItemCount = 2\n ITEM_2 {\n }\n }\n}\n", "b");
    ASSERT_FALSE(again.error);
    list->Load(const_cast<paramfile::Section*>(again.document->Root().FindSection("TOP")));
    const auto& warnings = again.document->Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].message, "1 of 2 sections is missing (ITEM_1); those items take their defaults");
}

TEST_F(CountInFile, MissingCountKeepsTheConstructedCount) {
    LoadWith("ITEM_1 {\n value = 1\n }");
    EXPECT_EQ(list->GetItemCount(), 2);
}

TEST_F(CountInFile, AbsurdCountsAreRefusedWithAWarning) {
    // Counts that are too large or negative keep two items and give two warnings: one saying 2
    // were kept, and one for the two item sections that are missing.
    for (const char* count : {"2000000000", "-4", "100001"}) {
        SCOPED_TRACE(count);
        // Each pass of the loop builds a new list under root, so every check looks at a freshly
        // loaded two-item list.
        const auto warnings = LoadWith(std::string("ZoSEKivListItemCount = ") + count);
        EXPECT_EQ(list->GetItemCount(), 2);
        // The items kept have no sections either, which is said as well.
        ASSERT_EQ(warnings.size(), 2u);
        EXPECT_EQ(warnings[0].pos.line, 3);
        EXPECT_NE(warnings[0].message.find("kept 2"), std::string::npos) << warnings[0].message;
        EXPECT_NE(warnings[1].message.find("2 of 2 sections are missing"), std::string::npos);
    }
}

TEST_F(CountInFile, CountOfTheWrongTypeKeepsTheConstructedCount) {
    // A quoted text as the count keeps two items and gives exactly one warning; ITEM_1 and ITEM_2
    // are present, so no missing sections are reported.
    const auto warnings = LoadWith("ZoSEKivListItemCount = \"three\"\n ITEM_1 {\n }\n ITEM_2 {\n }");
    EXPECT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(warnings.size(), 1u);
}

TEST(ListSave, CountIsWrittenFirstAndNamelessListsWriteNoCount) {
    testsupport::UncheckedKeywords unchecked;  // a list of the test's own
    CZoSEKivGlobalBase root;
    auto* named = new ValueList(&root);
    auto* nameless = new ValueList(&root, "");
    root.AddChild(named);
    root.AddChild(nameless);
    named->SetItemCount(2, 1);
    nameless->SetItemCount(1, 1);
    paramfile::Document doc;
    paramfile::Builder b(doc);
    b.BeginSection("TOP");
    named->Save(&b);
    nameless->Save(&b);
    b.EndSection();
    const paramfile::Section* top = doc.Root().FindSection("TOP");
    ASSERT_TRUE(top);
    // The nameless list writes its ITEM_1 straight into TOP with no count. The named one writes a
    // VALUES section whose first entry is the count, followed by its items.
    EXPECT_EQ(testsupport::Entries(*top), (std::vector<std::string>{"[VALUES]", "[ITEM_1]"}));
    EXPECT_EQ(testsupport::Entries(*top->FindSection("VALUES")),
              (std::vector<std::string>{"ZoSEKivListItemCount", "[ITEM_1]", "[ITEM_2]"}));
}

}  // namespace
