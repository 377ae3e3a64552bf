// Said just before a grid stores a cell into its row's item: the editor's history takes
// that item's text then, so that the edit is kept as the row's text alone rather than the
// whole list's.
#pragma once

#include <functional>

class CZoSEKivBase;

// The function told (empty: none); returns the one it replaces.
std::function<void(CZoSEKivBase*)> ZoSetAboutToEdit(std::function<void(CZoSEKivBase*)> told);
void ZoAboutToEdit(CZoSEKivBase* item);
