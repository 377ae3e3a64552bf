#include "MTOutputItemSubMassbudgetKiv.h"

#include "MTOutputItemMainKiv.h"
#include "core/ParameterSelectionKiv.h"

#include <map>
#include <memory>

namespace {
const KeywordDecl kSscBudget{"SSC_FRACTION_%d", KeywordType::Int, "1",
                             "Whether the output writes SSC - fraction %d", 0, "",
                             "0 not written, 1 written"};

// The SSC of each fraction; made once per number of fractions and shared by every output.
std::shared_ptr<const COutputItemsKiv::Items> MassbudgetItems(int fractions) {
    static std::map<int, std::shared_ptr<const COutputItemsKiv::Items>> made;
    auto& slot = made[fractions];
    if (!slot) {
        auto items = std::make_shared<COutputItemsKiv::Items>();
        for (int f = 1; f <= fractions; ++f)
            items->push_back({FormatString("SSC - fraction %d", f), KeywordName(kSscBudget, f), 1,
                              &kSscBudget});
        slot = std::move(items);
    }
    return slot;
}
}  // namespace

CMTOutputItemSubMassbudgetKiv::CMTOutputItemSubMassbudgetKiv(CZoSEKivBase* parent)
    : COutputItemsKiv("Parameters", "MASSBUDGET", parent) {
    if (CParameterSelectionKiv* model = ModelDefinition(this))
        Listen(model);
    Rebuild();
}

void CMTOutputItemSubMassbudgetKiv::Rebuild() {
    const CParameterSelectionKiv* model = ModelDefinition(this);
    SetItems(MassbudgetItems(model ? model->NumberOfFractions() : 0), true);
}

bool CMTOutputItemSubMassbudgetKiv::IsDlgUsedInSetup() {
    auto* output = dynamic_cast<CMTOutputItemMainKiv*>(GetParent());
    return output && output->Type() == 3;
}

const char* CMTOutputItemSubMassbudgetKiv::GetDlgRuntimeClass(unsigned code) {
    return code == kDlgRuntimeClassRequest ? "COutputItemsDlg"
                                           : COutputItemsKiv::GetDlgRuntimeClass(code);
}

void CMTOutputItemSubMassbudgetKiv::Notify(CFemNotifier* notifier, ENotifyMessage message) {
    if (message == kNotifyFractions)
        Rebuild();
    CFemListener::Notify(notifier, message);
}
