/*
 * Finds which fraction splits a change in the number of fractions resets, by comparing the splits
 * before and after it. The constructor walks the module's nodes and, for each dredger or bed layer
 * whose split is not already even, stores a copy keyed by the node. Apply walks again, brings
 * every dredger's weights to the new count, and counts the remembered splits that now differ. The
 * object must be built before the count changes and Apply called after it; DescribeSplitsReset
 * turns the two counts into a sentence.
 */
#include "FractionSplits.h"

#include "conditions/InitialConditionsKiv.h"
#include "dredging/MTDredgingItemsKiv.h"
#include "setupeditor/NodeWalk.h"

namespace {

// Shares are numbered from 1, so element 0 of the vector holds share 1.
std::vector<double> Shares(const CInitialConditionsFractionDistributionItemKiv& layer) {
    std::vector<double> shares;
    for (int i = 1; i <= layer.GetItemCount(); ++i)
        shares.push_back(layer.Share(i));
    return shares;
}

// A layer's even split: 100 div k each, the last taking what is left.
bool IsEvenLayerSplit(const std::vector<double>& shares) {
    const int k = static_cast<int>(shares.size());
    for (int i = 0; i < k; ++i)
        if (shares[static_cast<size_t>(i)] != (i + 1 < k ? 100 / k : 100 - (k - 1) * (100 / k)))
            return false;
    return true;
}

template <class Fn>
void ForEachSplit(CZoSEKivBase* module, Fn&& fn) {
    ForEachNode(module, [&fn](CZoSEKivBase* node) {
        if (auto* dredger = dynamic_cast<CMTDredgingItemsKiv*>(node))
            fn(dredger, nullptr);
        else if (auto* layer = dynamic_cast<CInitialConditionsFractionDistributionItemKiv*>(node))
            fn(nullptr, layer);
        return true;
    });
}

}  // namespace

CFractionSplits::CFractionSplits(CZoSEKivBase* module) : m_module(module) {
    if (!m_module)
        return;
    ForEachSplit(m_module, [this](CMTDredgingItemsKiv* dredger, CInitialConditionsFractionDistributionItemKiv* layer) {
        if (dredger) {
            // Its weights follow the new count only when Apply asks: what they were is told now.
            if (CZoChangeWatch::s_watch)
                CZoChangeWatch::s_watch->AboutToChange(dredger);
            const std::vector<double>& w = dredger->WeightsFraction();
            // Splits that are already even are not remembered, so a reset from even to even is
            // never counted.
            if (w != EvenWeights(static_cast<int>(w.size())))
                m_before.emplace(dredger, w);
        } else if (std::vector<double> shares = Shares(*layer); !IsEvenLayerSplit(shares)) {
            m_before.emplace(layer, std::move(shares));
        }
    });
}

CFractionSplits::Reset CFractionSplits::Apply() {
    Reset reset;
    if (!m_module)
        return reset;
    ForEachSplit(m_module, [&](CMTDredgingItemsKiv* dredger, CInitialConditionsFractionDistributionItemKiv* layer) {
        const CZoSEKivBase* node = dredger ? static_cast<const CZoSEKivBase*>(dredger) : layer;
        // Every dredger is matched to the new count, remembered or not; layers are not touched
        // here.
        if (dredger)
            dredger->MatchWeightsToFractions();
        const auto before = m_before.find(node);
        if (before == m_before.end())
            return;
        const std::vector<double> now = dredger ? dredger->WeightsFraction() : Shares(*layer);
        // A remembered split is counted once when its values differ, a change of length included,
        // e.g. two weights before against three now.
        if (now != before->second)
            ++(dredger ? reset.dredgers : reset.layers);
    });
    return reset;
}

std::string DescribeSplitsReset(const CFractionSplits::Reset& reset) {
    const int total = reset.dredgers + reset.layers;
    // No reset gives an empty string, which the dialog takes as nothing to announce.
    if (total == 0)
        return {};
    auto counted = [](int n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    std::string whose;
    if (reset.dredgers > 0)
        whose = counted(reset.dredgers, "dredger", "dredgers");
    if (reset.layers > 0)
        whose += (whose.empty() ? "" : " and ") + counted(reset.layers, "layer", "layers");
    // The wording follows the total, e.g. 1 dredger and 3 layers make 4, so the plural sentence is
    // used.
    return total == 1 ? "The fraction split of " + whose + " was reset to even shares"
                      : "The fraction splits of " + whose + " were reset to even shares";
}
