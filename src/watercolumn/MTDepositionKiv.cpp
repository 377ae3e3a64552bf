/*
 * Defines the deposition section, a list counted by fractions, with one child per fraction that
 * holds the critical shear stress for deposition as a data value. The list's own keywords come
 * from a static field table, which also supplies their defaults and description. Reading warns
 * when the concentration profile is neither 0 nor 1.
 */
#include "MTDepositionKiv.h"

#include "MTReadChecks.h"
#include "setupeditor/KivFields.h"

struct DepositionFields {
    using F = KivField<CMTDepositionKiv>;
    using K = CMTDepositionKiv;
    static inline const F kFields[] = {
        F::Int("concentration_profile", &K::m_concentrationProfile, 1).Choices("0 Rouse profile, 1 Teeter profile").Doc("Vertical profile of the concentration near the bed, from which deposition is computed"),
        F::Double("centroid_height", &K::m_centroidHeight, 0.3).Doc("Relative height of the concentration's centroid above the bed, used with the Rouse profile"),
    };
};

CMTDepositionItemKiv::CMTDepositionItemKiv(CZoSEKivBase* parent)
    : CZoSEKivBase("Fraction %d", "FRACTION_%d", parent),
      m_criticalShearStress(new CFemInDataKiv("CRITICAL_SHEARSTRESS_FOR_DEPOSITION",
                                              "Critical Shear Stress", 2, false, false, 0.07,
                                              100152, this)) {
    m_criticalShearStress->Subject("critical bed shear stress for deposition of the fraction");
    // The value joins the node tree only after its subject text is set.
    AddChild(m_criticalShearStress);
}

const char* CMTDepositionItemKiv::GetDlgRuntimeClass(unsigned code) {
    return code == kDlgRuntimeClassRequest ? "CMTDepositionItemDlg"
                                           : CZoSEKivBase::GetDlgRuntimeClass(code);
}

CMTDepositionKiv::CMTDepositionKiv(CZoSEKivBase* parent)
    : CMTCountListKiv("Deposition", "DEPOSITION", parent, MTCount::Fractions) {
    // Does the same as SetDefault, directly from the field table.
    DefaultFields(*this, DepositionFields::kFields);
}

void CMTDepositionKiv::WriteData(void* h) { WriteFields(h, *this, DepositionFields::kFields); }

void CMTDepositionKiv::ReadData(void* h) {
    ReadFields(h, *this, DepositionFields::kFields);
    // Checks the value just read against the choices 0 to 1, after the whole table is read.
    WarnUnknownChoice(h, "concentration_profile", m_concentrationProfile, 0, 1);
}

const char* CMTDepositionKiv::GetDlgRuntimeClass(unsigned code) {
    // Other codes go to the count list's handler, not straight to CZoSEKivBase.
    return code == kDlgRuntimeClassRequest ? "CMTDepositionDlg"
                                           : CMTCountListKiv::GetDlgRuntimeClass(code);
}

void CMTDepositionKiv::SetDefault() { DefaultFields(*this, DepositionFields::kFields); }

void CMTDepositionKiv::DescribeKeywords(KeywordSink& sink) { DescribeFields(sink, DepositionFields::kFields); }
