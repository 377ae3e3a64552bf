/*
 * Keeps one process-wide function, replaced by ZoSetAboutToEdit, which ZoAboutToEdit calls only
 * when both the item and the function are non-null.
 */
#include "ZoEditHook.h"

#include <utility>

namespace {
std::function<void(CZoSEKivBase*)>& Told() {
    static std::function<void(CZoSEKivBase*)> told;
    return told;
}
}  // namespace

std::function<void(CZoSEKivBase*)> ZoSetAboutToEdit(std::function<void(CZoSEKivBase*)> told) {
    return std::exchange(Told(), std::move(told));
}

void ZoAboutToEdit(CZoSEKivBase* item) {
    if (item && Told())
        Told()(item);
}
