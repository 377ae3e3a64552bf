/*
 * Once a list's section has been read, warns in a single message about the items whose own
 * sections the file lacked, but only when that section states a count.
 */
#include "ZoSEKivListBase.h"

#include "MissingSections.h"

const KeywordDecl kListItemCount{"ZoSEKivListItemCount", KeywordType::Int, "0",
                                 "Number of items in the list", 0, "0 .. 100000"};

void CZoSEKivListBaseInterface::ReportMissingItems(void* section) {
    const char* keyword = nullptr;
    // The list's own count keyword wins over ZoSEKivListItemCount, and the warning names whichever
    // one gave the count.
    if (CountKeyword() && kivKeywordByNameNum(section, CountKeyword(), 1))
        keyword = CountKeyword();
    else if (kivKeywordByNameNum(section, "ZoSEKivListItemCount", 1))
        keyword = "ZoSEKivListItemCount";
    if (!keyword)
        return;
    const int count = GetItemCount();
    int missing = 0;
    std::vector<CString> names;
    for (int i = 1; i <= count; ++i) {
        const CZoSEKivBase* item = GetItemNode(i);
        // Items without a section pattern write into the list's section, so they cannot be
        // missing.
        if (item->SectionFoundOnLoad() || item->GetSectionNamePattern().empty())
            continue;
        const CString name = item->GetSectionName();
        // Every missing item is counted, but only the first kMaxMissingSectionsShown names are
        // kept for the message.
        if (++missing <= kMissingSectionsShown)
            names.push_back(name);
    }
    WarnMissingSections(section, keyword, count, missing, names, "those items take their defaults");
}
