/*
 * Holds the discharge output's settings: a Type keyword plus a list of 0/1 items, four fixed
 * discharges followed by one SSC item per sediment fraction. The constructor subscribes to the
 * model definition when there is one and builds the list. A fractions notification builds it
 * again, so its length tracks the model's fraction count. Writing and reading handle Type first
 * and then hand the items to the base class. The setup uses the dialog only while the parent
 * output's type is 4.
 */
#include "MTOutputItemSubDischargeKiv.h"

#include "setupeditor/Keywords.h"
#include "MTOutputItemMainKiv.h"
#include "core/ParameterSelectionKiv.h"
#include "paramfile/Kiv.h"

#include <memory>

namespace {
// Type is read, written and described by this class itself; the per-quantity items go through
// COutputItemsKiv.
const KeywordDecl kType{"Type", KeywordType::Int, "1", "Which set of quantities the discharge output writes", 0,
                        "", "1 Basic, 2 Extended"};
constexpr const char* kWritten = "0 not written, 1 written";
const KeywordDecl kDischarges[] = {
    {"DISCHARGE_POSITIVE", KeywordType::Int, "1", "Whether the output writes the discharge through the cross section in the positive direction", 0, "", kWritten},
    {"ACCUMULATED_DISCHARGE_POSITIVE", KeywordType::Int, "1", "Whether the output writes the accumulated discharge in the positive direction", 0, "", kWritten},
    {"DISCHARGE_NEGATIVE", KeywordType::Int, "1", "Whether the output writes the discharge through the cross section in the negative direction", 0, "", kWritten},
    {"ACCUMULATED_DISCHARGE_NEGATIVE", KeywordType::Int, "1", "Whether the output writes the accumulated discharge in the negative direction", 0, "", kWritten},
};
// The same %d numbers the keyword and its text by fraction, as the "SSC - fraction %d" label
// passed beside it in Rebuild does.
const KeywordDecl kSscDischarge{"SSC_FRACTION_%d", KeywordType::Int, "1", "Whether the discharge output writes the sediment of fraction %d through the cross section", 0, "", kWritten};
}  // namespace

CMTOutputItemSubDischargeKiv::CMTOutputItemSubDischargeKiv(CZoSEKivBase* parent)
    : COutputItemsKiv("Parameters", "DISCHARGE", parent) {
    // Without a model definition nothing is listened to, and Rebuild sees zero fractions, so only
    // the four discharges are listed.
    if (CParameterSelectionKiv* model = ModelDefinition(this))
        Listen(model);
    Rebuild();
}

void CMTOutputItemSubDischargeKiv::Rebuild() {
    // A missing model counts as zero fractions, which leaves just the fixed discharges.
    const CParameterSelectionKiv* model = ModelDefinition(this);
    // The four discharges, then the SSC of each fraction.
    SetItems(SharedItems(kDischarges, "SSC - fraction %d", kSscDischarge,
                         model ? model->NumberOfFractions() : 0),
             true);
}

void CMTOutputItemSubDischargeKiv::WriteData(void* h) {
    // Type goes before the items; ReadData reads them in the same order.
    kivPut(h, kType, m_type);
    COutputItemsKiv::WriteData(h);
}

void CMTOutputItemSubDischargeKiv::ReadData(void* h) {
    kivGet(h, kType, &m_type);
    COutputItemsKiv::ReadData(h);
}

bool CMTOutputItemSubDischargeKiv::IsDlgUsedInSetup() {
    auto* output = dynamic_cast<CMTOutputItemMainKiv*>(GetParent());
    // Any parent that is not a main output, or one of another type, leaves the dialog out of the
    // setup.
    return output && output->Type() == 4;
}

const char* CMTOutputItemSubDischargeKiv::GetDlgRuntimeClass(unsigned code) {
    return code == kDlgRuntimeClassRequest ? "CMTOutputDischargeDlg"
                                           : COutputItemsKiv::GetDlgRuntimeClass(code);
}

void CMTOutputItemSubDischargeKiv::Notify(CFemNotifier* notifier, ENotifyMessage message) {
    // Only a fraction change alters the list; every message, including this one, still reaches the
    // base listener afterwards.
    if (message == kNotifyFractions)
        Rebuild();
    CFemListener::Notify(notifier, message);
}

// Type is declared beside the item keywords that the base class describes.
void CMTOutputItemSubDischargeKiv::DescribeKeywords(KeywordSink& sink) {
    sink.Add(kType);
    COutputItemsKiv::DescribeKeywords(sink);
}
