/*
 * Holds the transition rate, which starts at 0.001, between one bed layer and the layer below it.
 * The item is numbered by the upper layer, which is taken when the item is created.
 */
#include "MTTransitionItemKiv.h"

#include "MTLayerItem.h"
#include "MTTransitionListKiv.h"

CMTTransitionItemKiv::CMTTransitionItemKiv(CZoSEKivListBaseInterface* list)
    : CZoSEKivBase("", "LAYER_%d", list), m_upperLayer(LayerNumberAtCreation(list)) {
    SetTitle(FormatString("Between layer %d and %d", m_upperLayer, m_upperLayer + 1));
    m_transition = new CFemInDataKiv("", "", 2, false, false, 0.001, 100424, this);
    m_transition->Subject("transition rate between the layer and the next one down");
    AddChild(m_transition);
}

// The form is used only when the parent is a transition list with its include flag on; any other
// parent gives false.
bool CMTTransitionItemKiv::IsDlgUsedInSetup() {
    const auto* list = dynamic_cast<const CMTTransitionListKiv*>(GetParent());
    return list && list->IncludeTransition();
}

const char* CMTTransitionItemKiv::GetDlgRuntimeClass(unsigned code) {
    return code == kDlgRuntimeClassRequest ? "CMTTransitionItemDlg"
                                           : CZoSEKivBase::GetDlgRuntimeClass(code);
}
