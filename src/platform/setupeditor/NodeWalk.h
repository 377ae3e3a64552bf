// Walks over a setup's node tree.
#pragma once

#include "ZoSEKivBase.h"

#include <vector>

// The nodes directly below node: its properties, then its children (the order of its text).
template <class Fn>
void ForEachBelow(CZoSEKivBase* node, Fn&& fn) {
    POSITION pos = 0;
    for (CZoSEKivBase* p = node->GetFirstProperty(pos); p; p = node->GetNextProperty(pos))
        fn(p);
    pos = 0;
    for (CZoSEKivBase* c = node->GetFirstChild(pos); c; c = node->GetNextChild(pos))
        fn(c);
}

// node and every node below it, in no set order, until fn returns false; false when it did.
// Without recursion: a list of 100,000 items is one level, but a deep tree must not
// exhaust the stack either.
template <class Fn>
bool ForEachNode(CZoSEKivBase* node, Fn&& fn) {
    std::vector<CZoSEKivBase*> todo{node};
    while (!todo.empty()) {
        CZoSEKivBase* n = todo.back();
        todo.pop_back();
        if (!fn(n))
            return false;
        ForEachBelow(n, [&todo](CZoSEKivBase* below) { todo.push_back(below); });
    }
    return true;
}
