/*
 * Holds six integer solution-technique settings, each described once in a field table row giving
 * keyword, member, default, choices and documentation. Writing, reading, defaults and keyword
 * descriptions all go through that one table, so a new setting needs only a new row. The
 * constructor applies the table's defaults, and SyncVerticalScheme ties the vertical scheme to the
 * horizontal one.
 */
#include "MTSolutionTechniqueKiv.h"

#include "setupeditor/KivFields.h"

struct SolutionTechniqueFields {
    using F = KivField<CMTSolutionTechniqueKiv>;
    using K = CMTSolutionTechniqueKiv;
    static inline const F kFields[] = {
        F::Int("scheme_of_time_integration", &K::m_timeIntegration, 2).Choices("1 low order, fast algorithm, 2 higher order").Doc("Scheme of the time integration of the transport equations"),
        F::Int("scheme_of_space_discretization_horizontal", &K::m_spaceHorizontal, 2).Choices("1 low order, fast algorithm, 2 higher order").Doc("Scheme of the horizontal discretisation in space"),
        F::Int("scheme_of_space_discretization_vertical", &K::m_spaceVertical, 3).Choices("1 low order, fast algorithm, 3 higher order").Doc("Scheme of the vertical discretisation, set from the horizontal one (1 with 1, 3 with 2)"),
        F::Int("method_of_space_discretization_horizontal", &K::m_methodHorizontal, 0).Doc("Engine's method of the horizontal discretisation; no form edits it, it is written back as read"),
        F::Int("integration_method", &K::m_integrationMethod, 1).Doc("Engine's integration method; no form edits it, it is written back as read"),
        F::Int("update_frequency", &K::m_updateFrequency, 1).Doc("Engine's update frequency; no form edits it, it is written back as read"),
    };
};

CMTSolutionTechniqueKiv::CMTSolutionTechniqueKiv(CZoSEKivBase* parent)
    : CZoSEKivBase("Solution technique", "SOLUTION_TECHNIQUE", parent) {
    // The members take the table's defaults at once: 2, 2, 3, 0, 1 and 1 in row order.
    SetDefault();
}

void CMTSolutionTechniqueKiv::SyncVerticalScheme() {
    // Horizontal 1 gives vertical 1 and horizontal 2 gives vertical 3; any other horizontal value
    // leaves the vertical scheme as it was.
    if (m_spaceHorizontal == 1)
        m_spaceVertical = 1;
    else if (m_spaceHorizontal == 2)
        m_spaceVertical = 3;
}

void CMTSolutionTechniqueKiv::WriteData(void* h) {
    WriteFields(h, *this, SolutionTechniqueFields::kFields);
}

void CMTSolutionTechniqueKiv::ReadData(void* h) {
    ReadFields(h, *this, SolutionTechniqueFields::kFields);
}

const char* CMTSolutionTechniqueKiv::GetDlgRuntimeClass(unsigned code) {
    return code == kDlgRuntimeClassRequest ? "CMTSolutionTechniqueDlg"
                                           : CZoSEKivBase::GetDlgRuntimeClass(code);
}

void CMTSolutionTechniqueKiv::SetDefault() { DefaultFields(*this, SolutionTechniqueFields::kFields); }

void CMTSolutionTechniqueKiv::DescribeKeywords(KeywordSink& sink) { DescribeFields(sink, SolutionTechniqueFields::kFields); }
