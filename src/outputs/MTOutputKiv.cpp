/*
 * The list node that holds every output, registered with the root under a fixed key for the node's
 * whole lifetime. It writes and reads the number of outputs through one keyword, and it can give
 * placeholder-titled outputs a numbered title.
 */
#include "MTOutputKiv.h"

#include "setupeditor/Keywords.h"
#include "paramfile/Kiv.h"

namespace {
const char* const kKey = "MTOutputs";
const KeywordDecl kCount{"number_of_outputs", KeywordType::Int, "0",
                         "Number of outputs; written beside ZoSEKivListItemCount, and the one that counts on reading", 0, "0 .. 100000"};
}  // namespace

CMTOutputKiv::CMTOutputKiv(CZoSEKivBase* parent)
    : CZoSEKivListBase("Outputs", "OUTPUTS", parent) {
    SetItemCount(0, 1);
    // Paired with the unregistration in the destructor, under the same key.
    GetRoot()->RegisterImportantNode(this, kKey);
}

CMTOutputKiv::~CMTOutputKiv() { GetRoot()->UnregisterImportantNode(kKey); }

// Items are numbered from 1 through the count. Example: the second output titled "OUTPUTXXX7"
// becomes "Output 2". The title takes the output's position, and the return value says whether any
// title changed.
bool CMTOutputKiv::NameNewOutputs() {
    bool renamed = false;
    for (int i = 1; i <= GetItemCount(); ++i) {
        CMTOutputItemMainKiv* output = GetItem(i);
        if (output->Title().starts_with("OUTPUTXXX")) {
            output->Title(FormatString("Output %d", i));
            renamed = true;
        }
    }
    return renamed;
}

// The written count is the current number of items.
void CMTOutputKiv::WriteData(void* h) { kivPut(h, kCount, GetItemCount()); }

void CMTOutputKiv::ReadData(void* h) { ReadEngineCount(h, kCount.keyword, "output"); }

const char* CMTOutputKiv::GetDlgRuntimeClass(unsigned code) {
    return code == kDlgRuntimeClassRequest ? "CMTOutputDlg"
                                           : CZoSEKivListBase::GetDlgRuntimeClass(code);
}

void CMTOutputKiv::DescribeKeywords(KeywordSink& sink) {
    sink.Add(kCount);
}
