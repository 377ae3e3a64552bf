/*
 * Holds the erosion settings of one bed layer: a soft-mud flag kept as a plain member, and three
 * numeric values kept as child items. The layer's defaults come from DefaultsFor, which the
 * constructor and SetDefault both use and from which the stated default rules are built, so all
 * three agree. Changing the flag through SoftMud resets the power of erosion to the matching
 * constant. Only the flag goes through the field table, for reading, writing and keyword
 * description.
 */
#include "MTErosionItemKiv.h"

#include "MTLayerItem.h"
#include "setupeditor/KivFields.h"

namespace {
struct LayerDefaults {
    bool softMud;
    double criticalShearStress;
    double power;
};

// The top layer is soft mud; the layers below it harden with depth.
LayerDefaults DefaultsFor(int layer) {
    // Layer 1 or lower is soft mud with a critical shear stress of 0.1, layer 2 is hard mud with
    // 0.25, and every deeper layer is hard mud with 0.4.
    if (layer <= 1)
        return {true, 0.1, CMTErosionItemKiv::kSoftMudPower};
    if (layer == 2)
        return {false, 0.25, CMTErosionItemKiv::kHardMudPower};
    return {false, 0.4, CMTErosionItemKiv::kHardMudPower};
}

constexpr double kErosionCoefficient = 0.00005;

// The reference states these defaults as rules made from DefaultsFor itself.
std::string SoftMudRule() {
    // Gives "1" or "0" per layer, the same codes the flag's Choices use.
    return DefaultRule::ByLayerOf(
        [](int layer) { return std::string(DefaultsFor(layer).softMud ? "1" : "0"); });
}
const std::string kShearStressRule = DefaultRule::ByLayerOf(
    [](int layer) { return KeywordNumberText(DefaultsFor(layer).criticalShearStress); });
const std::string kPowerRule = DefaultRule::ByLayerOf(
    [](int layer) { return KeywordNumberText(DefaultsFor(layer).power); });
}  // namespace

struct ErosionItemFields {
    using F = KivField<CMTErosionItemKiv>;
    // The default of "description" depends on the layer: SetDefault sets it.
    static inline const F kFields[] = {
        F::Flag("description", &CMTErosionItemKiv::m_softMud, false).Default(SoftMudRule).Choices("0 Hard mud, 1 Soft mud").Doc("Whether the layer erodes as soft mud or as hard mud"),
    };
};

CMTErosionItemKiv::CMTErosionItemKiv(CZoSEKivListBaseInterface* list)
    : CZoSEKivBase("", "LAYER_%d", list), m_layer(LayerNumberAtCreation(list)) {
    SetTitle(FormatString("Layer %d", m_layer));
    const LayerDefaults d = DefaultsFor(m_layer);
    // The flag is not a child item, so it gets its layer default here; the children start from the
    // values passed to their constructors.
    m_softMud = d.softMud;
    m_coefficient = new CFemInDataKiv("EROSION_COEFFICIENT", "Erosion coefficient", 2, false,
                                      false, kErosionCoefficient, 100429, this);
    m_shearStress = new CFemInDataKiv("CRITICAL_SHEARSTRESS_FOR_EROSION",
                                      "Critical shear stress", 2, false, false,
                                      d.criticalShearStress, 100152, this);
    m_power = new CFemInDataKiv("POWER_OF_EROSION", "Power of erosion", 2, false, false,
                                d.power, 999, this);
    m_coefficient->Subject("erosion coefficient of the layer");
    m_shearStress->Subject("critical bed shear stress for erosion of the layer");
    m_power->Subject("power of erosion of the layer");
    m_shearStress->ConstantDefaultRule(kShearStressRule.c_str());
    m_power->ConstantDefaultRule(kPowerRule.c_str());
    AddChild(m_coefficient);
    AddChild(m_shearStress);
    AddChild(m_power);
}

// Only a real change resets the power, so setting the same value again keeps a power the user
// edited; e.g. switching layer 2 to soft mud replaces its power with kSoftMudPower.
void CMTErosionItemKiv::SoftMud(bool soft) {
    if (soft == m_softMud)
        return;
    m_softMud = soft;
    m_power->Constant(soft ? kSoftMudPower : kHardMudPower);
}

CString CMTErosionItemKiv::DescriptionText() const { return m_softMud ? "Soft mud" : "Hard mud"; }

void CMTErosionItemKiv::WriteData(void* h) { WriteFields(h, *this, ErosionItemFields::kFields); }

void CMTErosionItemKiv::ReadData(void* h) { ReadFields(h, *this, ErosionItemFields::kFields); }

void CMTErosionItemKiv::SetDefault() {
    // Takes the flag from the layer's defaults, not from the field table's false, so layer 1
    // becomes soft mud again.
    m_softMud = DefaultsFor(m_layer).softMud;
    m_coefficient->SetDefault();
    m_shearStress->SetDefault();
    m_power->SetDefault();
}

const char* CMTErosionItemKiv::GetDlgRuntimeClass(unsigned code) {
    return code == kDlgRuntimeClassRequest ? "CMTErosionItemDlg"
                                           : CZoSEKivBase::GetDlgRuntimeClass(code);
}

void CMTErosionItemKiv::DescribeKeywords(KeywordSink& sink) { DescribeFields(sink, ErosionItemFields::kFields); }
