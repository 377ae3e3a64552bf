#pragma once

#include "ZoSEKivBase.h"

#include <vector>

// The nodes the navigation tree shows: those with a dialog of their own. The children of a
// node without one are shown in its place. visit(node, depth) in tree order.
template <class Visit>
void WalkNavigationTree(CZoSEKivBase* node, int depth, Visit&& visit) {
    const bool shown = node->GetDlgRuntimeClass(kDlgRuntimeClassRequest) != nullptr;
    if (shown)
        visit(node, depth);
    POSITION pos = 0;
    for (CZoSEKivBase* c = node->GetFirstChild(pos); c; c = node->GetNextChild(pos))
        WalkNavigationTree(c, shown ? depth + 1 : depth, visit);
}

// The titles of the tree from below the module down to node, as the message list names a
// node's section ("Bed Parameters", "Density of Bed Layer").
inline std::vector<CString> NodeTitles(const CZoSEKivBase* node) {
    std::vector<CString> titles;
    const CZoSEKivBase* module = nullptr;
    for (const CZoSEKivBase* n = node; n && n->GetParent(); n = n->GetParent())
        module = n;
    for (const CZoSEKivBase* n = node; n && n->GetParent(); n = n->GetParent()) {
        if (n == module && n != node)
            break;
        if (!n->GetTitle().empty())
            titles.insert(titles.begin(), n->GetTitle());
    }
    return titles;
}
