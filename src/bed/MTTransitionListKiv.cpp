/*
 * Lists one transition item per pair of neighbouring layers and keeps a single flag,
 * include_transition, which defaults to false. Each item asks this flag whether its form is used,
 * so turning the flag off hides the rates without removing them. Defaults, reading, writing and
 * keyword description all go through the same field table.
 */
#include "MTTransitionListKiv.h"

#include "setupeditor/KivFields.h"

struct TransitionListFields {
    using F = KivField<CMTTransitionListKiv>;
    static inline const F kFields[] = {
        F::Bool("include_transition", &CMTTransitionListKiv::m_includeTransition, false).Doc("Whether sediment passes between neighbouring bed layers, at the rates of the items"),
    };
};

CMTTransitionListKiv::CMTTransitionListKiv(CZoSEKivBase* parent)
    : CMTCountListKiv<CMTTransitionItemKiv>("Transition Between Layers", "TRANSITION", parent,
                                            MTCount::LayerPairs) {
    DefaultFields(*this, TransitionListFields::kFields);
}

void CMTTransitionListKiv::WriteData(void* h) {
    WriteFields(h, *this, TransitionListFields::kFields);
}

void CMTTransitionListKiv::ReadData(void* h) { ReadFields(h, *this, TransitionListFields::kFields); }

void CMTTransitionListKiv::SetDefault() { DefaultFields(*this, TransitionListFields::kFields); }

const char* CMTTransitionListKiv::GetDlgRuntimeClass(unsigned code) {
    return code == kDlgRuntimeClassRequest
               ? "CMTTransitionListDlg"
               : CMTCountListKiv<CMTTransitionItemKiv>::GetDlgRuntimeClass(code);
}

void CMTTransitionListKiv::DescribeKeywords(KeywordSink& sink) { DescribeFields(sink, TransitionListFields::kFields); }
