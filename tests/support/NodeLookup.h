// Nodes of a setup's tree by their section names, for the tests.
#pragma once

#include "setupeditor/ZoSEKivBase.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace testsupport {

// The node reached by section names from node downwards (list items by their expanded
// names); null when one is missing.
inline CZoSEKivBase* FindNode(CZoSEKivBase* node, std::initializer_list<std::string_view> sections) {
    for (std::string_view name : sections) {
        CZoSEKivBase* next = nullptr;
        POSITION pos = 0;
        for (CZoSEKivBase* c = node ? node->GetFirstChild(pos) : nullptr; c && !next;
             c = node->GetNextChild(pos))
            if (c->GetSectionName() == name)
                next = c;
        node = next;
    }
    return node;
}

// FindNode as the class asked for; fails the test, naming the path, when there is none.
template <class T>
T* FindNodeAs(CZoSEKivBase* node, std::initializer_list<std::string_view> sections) {
    T* found = dynamic_cast<T*>(FindNode(node, sections));
    if (!found) {
        std::string path;
        for (std::string_view name : sections)
            path += "/" + std::string(name);
        ADD_FAILURE() << "no node of the class asked for at " << path;
    }
    return found;
}

}  // namespace testsupport
