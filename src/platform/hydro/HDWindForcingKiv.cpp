/*
 * The flow model's wind forcing node: an include flag and a wind type, both kept in one field
 * table that serves writing, reading, defaults and the keyword description. It registers at the
 * root under "FemInDataWind" while it exists, and its validation checks the type against the list
 * of wind type texts.
 */
#include "HDWindForcingKiv.h"

#include "setupeditor/KivFields.h"

namespace {
const char* const kKey = "FemInDataWind";
}

struct WindFields {
    using F = KivField<CHDWindForcingKiv>;
    using K = CHDWindForcingKiv;
    // The Choices string and WindTypeTexts list the same three types separately; validation goes
    // by WindTypeTexts alone.
    static inline const F kFields[] = {
        F::Flag("include", &K::m_include, false).Choices("0 excluded, 1 included").Doc("Whether the flow model is forced by wind"),
        F::Int("type", &K::m_type, 0).Choices("0 Constant, 1 Varying in time, constant in domain, 2 Varying in time and domain").Doc("How the wind is given; a wave database needs wind varying in time"),
    };
};

CHDWindForcingKiv::CHDWindForcingKiv(CZoSEKivBase* parent)
    : CZoSEKivBase("Wind Forcing", "HYDRODYNAMIC_WIND", parent) {
    // Defaults are applied before registration, so the node is whole (wind excluded, type 0) when
    // WindForcing() first finds it.
    SetDefault();
    GetRoot()->RegisterImportantNode(this, kKey);
}

CHDWindForcingKiv::~CHDWindForcingKiv() { GetRoot()->UnregisterImportantNode(kKey); }

const std::vector<CString>& CHDWindForcingKiv::WindTypeTexts() {
    static const std::vector<CString> texts = {"Constant", "Varying in time, constant in domain",
                                               "Varying in time and domain"};
    return texts;
}

void CHDWindForcingKiv::WriteData(void* h) { WriteFields(h, *this, WindFields::kFields); }
void CHDWindForcingKiv::ReadData(void* h) { ReadFields(h, *this, WindFields::kFields); }
void CHDWindForcingKiv::SetDefault() { DefaultFields(*this, WindFields::kFields); }

int CHDWindForcingKiv::ValidateData() {
    // The valid types are the indices of WindTypeTexts, 0 to 2; a file that gives type 3 fails
    // here.
    if (m_type < 0 || m_type >= static_cast<int>(WindTypeTexts().size())) {
        AddError(FormatString("Wind type %d is not known", m_type));
        return 0;
    }
    return 1;
}

CHDWindForcingKiv* WindForcing(const CZoSEKivBase* node) {
    return GetImportant<CHDWindForcingKiv>(node, kKey);
}

void CHDWindForcingKiv::DescribeKeywords(KeywordSink& sink) { DescribeFields(sink, WindFields::kFields); }
