/*
 * Builds the density item of one bed layer. The item takes its layer number when it is created,
 * titles itself after that number and starts from that layer's default density. Its default rule
 * is built from the same function, so the stated default and the starting value agree.
 */
#include "MTDensityItemKiv.h"

#include "MTLayerItem.h"

// Layer 1 or lower gives 180, layer 2 gives 300 and layer 3 gives 450; any deeper layer, e.g.
// layer 7, gives 600.
double CMTDensityItemKiv::DefaultDensity(int layer) {
    if (layer <= 1)
        return 180.0;
    if (layer == 2)
        return 300.0;
    if (layer == 3)
        return 450.0;
    return 600.0;
}

namespace {
const std::string kDensityRule = DefaultRule::ByLayerOf(
    [](int layer) { return KeywordNumberText(CMTDensityItemKiv::DefaultDensity(layer)); });
}  // namespace

CMTDensityItemKiv::CMTDensityItemKiv(CZoSEKivListBaseInterface* list)
    : CZoSEKivBase("", "LAYER_%d", list), m_layer(LayerNumberAtCreation(list)) {
    SetTitle(FormatString("Layer %d", m_layer));
    m_density = new CFemInDataKiv("", "", 2, false, false, DefaultDensity(m_layer), 100017, this);
    m_density->Subject("density of the bed layer");
    m_density->ConstantDefaultRule(kDensityRule.c_str());
    AddChild(m_density);
}

const char* CMTDensityItemKiv::GetDlgRuntimeClass(unsigned code) {
    return code == kDlgRuntimeClassRequest ? "CMTDensityItemDlg"
                                           : CZoSEKivBase::GetDlgRuntimeClass(code);
}
