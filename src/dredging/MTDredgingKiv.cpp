/*
 * Dredging section of the setup: a list of dredger items that registers itself with the root under
 * a fixed key while it exists. It stores two keywords, the dredger count and whether the bed is
 * updated, and names the dialog that edits it.
 */
#include "MTDredgingKiv.h"

#include "paramfile/Kiv.h"

namespace {
const char* const kKey = "MTDredgings";
const KeywordDecl kCount{"number_of_dredgers", KeywordType::Int, "0",
                         "Number of dredgers; written beside ZoSEKivListItemCount, and the one that counts on reading"};
const KeywordDecl kUpdateBed{"update_bed", KeywordType::Bool, "true",
                             "Whether the bed is updated by what the dredgers remove"};
}  // namespace

CMTDredgingKiv::CMTDredgingKiv(CZoSEKivBase* parent)
    : CZoSEKivListBase<CMTDredgingItemsKiv>("Dredging", "DREDGING", parent) {
    // Registration happens only when there is a root; the destructor unregisters by the same key.
    if (GetRoot())
        GetRoot()->RegisterImportantNode(this, kKey);
}

CMTDredgingKiv::~CMTDredgingKiv() {
    if (GetRoot())
        GetRoot()->UnregisterImportantNode(kKey);
}

void CMTDredgingKiv::WriteData(void* h) {
    // The count is taken from the list's items, so it always matches what is written.
    kivPut(h, kCount, GetItemCount());
    kivPut(h, kUpdateBed, m_updateBed);
}

void CMTDredgingKiv::ReadData(void* h) {
    // The count is read through kCount's keyword, named as dredgers in whatever ReadEngineCount
    // reports.
    ReadEngineCount(h, kCount.keyword, "dredger");
    kivGet(h, kUpdateBed, &m_updateBed);
}

const char* CMTDredgingKiv::GetDlgRuntimeClass(unsigned code) {
    // Only the dialog request gets this class name; any other code is answered by the list base.
    return code == kDlgRuntimeClassRequest
               ? "CMTDredgingDlg"
               : CZoSEKivListBase<CMTDredgingItemsKiv>::GetDlgRuntimeClass(code);
}

void CMTDredgingKiv::DescribeKeywords(KeywordSink& sink) {
    sink.Add(kCount);
    sink.Add(kUpdateBed);
}
