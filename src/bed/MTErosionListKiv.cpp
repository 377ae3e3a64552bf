/*
 * Lists one erosion item per bed layer, with as many items as there are layers. The list adds one
 * field of its own: the largest concentration that erosion may produce, which defaults to 50. The
 * constructor and SetDefault both apply the defaults of the field table. Reading, writing and
 * keyword description go through the same one-entry table.
 */
#include "MTErosionListKiv.h"

#include "setupeditor/KivFields.h"

struct ErosionListFields {
    using F = KivField<CMTErosionListKiv>;
    static inline const F kFields[] = {
        F::DoubleAsFloat("max_concentration_due_to_erosion",
                         &CMTErosionListKiv::m_maxConcentration, 50.0).Unit(100403).Doc("Largest suspended concentration that erosion may produce"),
    };
};

CMTErosionListKiv::CMTErosionListKiv(CZoSEKivBase* parent)
    : CMTCountListKiv<CMTErosionItemKiv>("Erosion", "EROSION", parent, MTCount::Layers) {
    DefaultFields(*this, ErosionListFields::kFields);
}

void CMTErosionListKiv::WriteData(void* h) { WriteFields(h, *this, ErosionListFields::kFields); }

void CMTErosionListKiv::ReadData(void* h) { ReadFields(h, *this, ErosionListFields::kFields); }

void CMTErosionListKiv::SetDefault() { DefaultFields(*this, ErosionListFields::kFields); }

const char* CMTErosionListKiv::GetDlgRuntimeClass(unsigned code) {
    return code == kDlgRuntimeClassRequest
               ? "CMTErosionListDlg"
               : CMTCountListKiv<CMTErosionItemKiv>::GetDlgRuntimeClass(code);
}

void CMTErosionListKiv::DescribeKeywords(KeywordSink& sink) { DescribeFields(sink, ErosionListFields::kFields); }
