/*
 * Holds the mass budget output's items: one SSC item per sediment fraction and no fixed ones. The
 * list is built at construction and built again whenever the model reports a fraction change. The
 * setup uses the dialog only while the parent output's type is 3.
 */
#include "MTOutputItemSubMassbudgetKiv.h"

#include "MTOutputItemMainKiv.h"
#include "core/ParameterSelectionKiv.h"

#include <memory>

namespace {
const KeywordDecl kSscBudget{"SSC_FRACTION_%d", KeywordType::Int, "1",
                             "Whether the mass budget writes the suspended sediment of fraction %d within its polygon", 0, "",
                             "0 not written, 1 written"};
}  // namespace

CMTOutputItemSubMassbudgetKiv::CMTOutputItemSubMassbudgetKiv(CZoSEKivBase* parent)
    : COutputItemsKiv("Parameters", "MASSBUDGET", parent) {
    if (CParameterSelectionKiv* model = ModelDefinition(this))
        Listen(model);
    Rebuild();
}

void CMTOutputItemSubMassbudgetKiv::Rebuild() {
    const CParameterSelectionKiv* model = ModelDefinition(this);
    // No fixed items, so with no model or zero fractions the list is empty.
    SetItems(SharedItems({}, "SSC - fraction %d", kSscBudget, model ? model->NumberOfFractions() : 0),
             true);
}

bool CMTOutputItemSubMassbudgetKiv::IsDlgUsedInSetup() {
    auto* output = dynamic_cast<CMTOutputItemMainKiv*>(GetParent());
    // Any parent that is not a main output, or one of another type, leaves the dialog out of the
    // setup.
    return output && output->Type() == 3;
}

const char* CMTOutputItemSubMassbudgetKiv::GetDlgRuntimeClass(unsigned code) {
    return code == kDlgRuntimeClassRequest ? "COutputItemsDlg"
                                           : COutputItemsKiv::GetDlgRuntimeClass(code);
}

// Every message, including a fraction change, is passed on to the base listener after any rebuild.
void CMTOutputItemSubMassbudgetKiv::Notify(CFemNotifier* notifier, ENotifyMessage message) {
    if (message == kNotifyFractions)
        Rebuild();
    CFemListener::Notify(notifier, message);
}
