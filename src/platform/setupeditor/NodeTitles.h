// Titles that say which item they belong to.
#pragma once

#include "ZoSEKivBase.h"
#include "ZoSEKivListBase.h"

// A numbered item ("Fraction 2") of an item of a list ("River Oste") is one of many of that
// name: its owner's title tells which. Null where the title says enough alone.
inline const CZoSEKivBase* TitleOwner(const CZoSEKivBase* node) {
    if (!node || node->GetTitlePattern().find("%d") == CString::npos)
        return nullptr;
    const CZoSEKivBase* parent = node->GetParent();
    const auto* list = parent ? dynamic_cast<const CZoSEKivListBaseInterface*>(parent->GetParent()) : nullptr;
    if (!list || list->GetItemNode(parent->GetNumberWhatAmI()) != parent || parent->GetTitle().empty())
        return nullptr;
    return parent;
}
