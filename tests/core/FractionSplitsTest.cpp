// A new number of fractions resets the splits over the fractions: only those that held
// shares of the user's are counted as reset, and the count is told in words.
#include "TestSupport.h"
#include "conditions/InitialConditionsKiv.h"
#include "core/FractionSplits.h"
#include "core/MudTransportModuleKiv.h"
#include "core/ParameterSelectionKiv.h"
#include "dredging/MTDredgingKiv.h"
#include "setupeditor/NodeWalk.h"

#include <gtest/gtest.h>

namespace {

CMTDredgingKiv* DredgingOf(CSetupDocument& doc) {
    CMTDredgingKiv* found = nullptr;
    ForEachNode(doc.Module(), [&](CZoSEKivBase* n) {
        found = dynamic_cast<CMTDredgingKiv*>(n);
        return !found;
    });
    return found;
}

TEST(FractionSplits, OnlySplitsThatHeldTheUsersSharesAreCountedAndTold) {
    CSetupDocument doc;
    CParameterSelectionKiv* model = ModelDefinition(doc.Module());
    model->NumberOfFractions(3);
    model->NumberOfLayers(2);
    CInitialConditionsFractionDistributionItemKiv* layer1 = InitialConditions(doc.Module())->FractionDistribution()->GetItem(1);
    ASSERT_TRUE(layer1);
    layer1->GetItem(1)->ConstantValue(60.0f);
    layer1->GetItem(2)->ConstantValue(30.0f);
    layer1->GetItem(3)->ConstantValue(10.0f);
    CMTDredgingKiv* dredging = DredgingOf(doc);
    ASSERT_TRUE(dredging);
    dredging->SetItemCount(2, 1);  // both with the even split

    CFractionSplits splits(doc.Module());
    model->NumberOfFractions(4);
    const CFractionSplits::Reset reset = splits.Apply();
    EXPECT_EQ(reset.dredgers, 0);
    EXPECT_EQ(reset.layers, 1);
    EXPECT_EQ(DescribeSplitsReset(reset), "The fraction split of 1 layer was reset to even shares");
    // The dredgers take their even split at once, not on saving.
    EXPECT_EQ(dredging->GetItem(2)->WeightsFraction(), (std::vector<double>{25, 25, 25, 25}));

    EXPECT_EQ(DescribeSplitsReset({}), "");
    EXPECT_EQ(DescribeSplitsReset({2, 0}), "The fraction splits of 2 dredgers were reset to even shares");
    EXPECT_EQ(DescribeSplitsReset({1, 3}), "The fraction splits of 1 dredger and 3 layers were reset to even shares");
}

}  // namespace
