/*
 * Defines the density-and-viscosity feedback section. One static field table drives its defaults,
 * file reading, file writing and keyword description, so an entry added there reaches all four.
 * The section counts as used only when a hydrodynamic density section exists with a mode above 0.
 */
#include "MTDensityFeedbackKiv.h"

#include "hydro/HDDensityKiv.h"
#include "setupeditor/KivFields.h"

struct DensityFeedbackFields {
    using F = KivField<CMTDensityFeedbackKiv>;
    using K = CMTDensityFeedbackKiv;
    static inline const F kFields[] = {
        F::Bool("include_density_feedback_on_HD", &K::m_includeFeedback, false).Doc("Whether the suspended sediment adds to the density of the flow of the hydrodynamic module"),
        F::DoubleAsFloat("density_of_sediment", &K::m_densityOfSediment, 2650.0).Unit(100017).Doc("Density of the suspended sediment, for its share of the flow's density"),
        F::DoubleAsFloat("base_in_viscosity_formula", &K::m_baseInViscosity, 1.0).Unit(100144).Doc("Base in the formula by which suspended sediment changes the viscosity"),
        F::DoubleAsFloat("concentration_in_viscosity_formula", &K::m_concentrationInViscosity,
                         1.0).Unit(100403).Doc("Concentration in the formula by which suspended sediment changes the viscosity"),
    };
};

CMTDensityFeedbackKiv::CMTDensityFeedbackKiv(CZoSEKivBase* parent)
    : CZoSEKivBase("Viscosity and Density", "DENSITY_AND_VISCOSITY", parent) {
    // Gives a new section the table's defaults before any file is read.
    SetDefault();
}

void CMTDensityFeedbackKiv::WriteData(void* h) {
    WriteFields(h, *this, DensityFeedbackFields::kFields);
}

void CMTDensityFeedbackKiv::ReadData(void* h) {
    ReadFields(h, *this, DensityFeedbackFields::kFields);
}

bool CMTDensityFeedbackKiv::IsDlgUsedInSetup() {
    // Without a hydrodynamic density section the flow's density cannot vary.
    const CHDDensityKiv* density = HDDensity(this);
    // False both when HDDensity finds no section and when its mode is 0 or below.
    return density && density->DensityMode() > 0;
}

const char* CMTDensityFeedbackKiv::GetDlgRuntimeClass(unsigned code) {
    // Only the dialog-class request is answered here; every other code goes to the base.
    return code == kDlgRuntimeClassRequest ? "CMTDensityFeedbackDlg"
                                           : CZoSEKivBase::GetDlgRuntimeClass(code);
}

void CMTDensityFeedbackKiv::SetDefault() { DefaultFields(*this, DensityFeedbackFields::kFields); }

void CMTDensityFeedbackKiv::DescribeKeywords(KeywordSink& sink) { DescribeFields(sink, DensityFeedbackFields::kFields); }
