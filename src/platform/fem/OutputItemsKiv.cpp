/*
 * Keeps a section's output items as one shared, read-only array of label, keyword, type and
 * declaration, with the selection held apart as one byte per item so that many sections can share
 * the array. AddBasicItem copies the array before adding to it, while SetItems adopts an array as
 * it is. WriteData, ReadData and DescribeKeywords walk the items by index in order. NumBasicItems
 * counts the selection bytes, so every index check depends on m_selected having the same length as
 * m_items.
 */
#include "OutputItemsKiv.h"

#include "setupeditor/Keywords.h"
#include "paramfile/Kiv.h"

#include <map>
#include <utility>

void COutputItemsKiv::RemoveAllItems() {
    m_items.reset();
    m_selected.clear();
}

void COutputItemsKiv::AddBasicItem(const CString& label, const KeywordDecl& decl, int number,
                                   int type, bool selected) {
    // Copy on write: the held array may be shared with other sections through SetItems, so a fresh
    // array is built from a copy and the shared one is never changed; adding n items one at a time
    // costs n copies.
    auto items = std::make_shared<Items>(m_items ? *m_items : Items{});
    items->push_back(
        {label, number > 0 ? KeywordName(decl, number) : CString(decl.keyword), type, &decl});
    m_items = std::move(items);
    m_selected.push_back(selected ? 1 : 0);
}

void COutputItemsKiv::SetItems(std::shared_ptr<const Items> items, bool selected) {
    m_items = std::move(items);
    // A null pointer leaves zero items, since NumBasicItems reads the size of m_selected.
    m_selected.assign(m_items ? m_items->size() : 0, selected ? 1 : 0);
}

bool COutputItemsKiv::GetBasicItem(int index, CString& label, CString& keyword, int& type,
                                   bool& selected) const {
    if (index < 0 || index >= NumBasicItems())
        return false;
    const Item& item = (*m_items)[static_cast<size_t>(index)];
    label = item.label;
    keyword = item.keyword;
    type = item.type;
    selected = m_selected[static_cast<size_t>(index)] != 0;
    return true;
}

bool COutputItemsKiv::IsBasicItemSelected(int index) const {
    return index >= 0 && index < NumBasicItems() && m_selected[static_cast<size_t>(index)] != 0;
}

void COutputItemsKiv::SetBasicItemSelected(int index, bool selected) {
    if (index >= 0 && index < NumBasicItems())
        m_selected[static_cast<size_t>(index)] = selected ? 1 : 0;
}

void COutputItemsKiv::WriteData(void* h) {
    for (int i = 0; i < NumBasicItems(); ++i)
        kivPutParam(h, (*m_items)[static_cast<size_t>(i)].keyword.c_str(),
                    IsBasicItemSelected(i) ? 1 : 0);
}

void COutputItemsKiv::ReadData(void* h) {
    for (int i = 0; i < NumBasicItems(); ++i) {
        // The value starts as the current selection, and only a value of exactly 1 selects the
        // item afterwards.
        int value = IsBasicItemSelected(i) ? 1 : 0;
        kivGetParam(h, (*m_items)[static_cast<size_t>(i)].keyword.c_str(), &value, 1, 1);
        SetBasicItemSelected(i, value == 1);
    }
}

void COutputItemsKiv::DescribeKeywords(KeywordSink& sink) {
    for (int i = 0; i < NumBasicItems(); ++i)
        sink.Add(*(*m_items)[static_cast<size_t>(i)].decl);
}

std::shared_ptr<const COutputItemsKiv::Items> COutputItemsKiv::SharedItems(
    std::span<const KeywordDecl> fixed, const char* labelPattern, const KeywordDecl& numbered,
    int count) {
    // Kept for the life of the program and keyed only by the numbered declaration's address and
    // the count: a later call with the same pair gets the first array back, whatever its fixed
    // keywords and labelPattern.
    static std::map<std::pair<const KeywordDecl*, int>, std::shared_ptr<const Items>> made;
    std::shared_ptr<const Items>& slot = made[{&numbered, count}];
    if (!slot) {
        auto items = std::make_shared<Items>();
        for (const KeywordDecl& d : fixed)
            items->push_back({"", d.keyword, 1, &d});
        for (int n = 1; n <= count; ++n)
            items->push_back({FormatString(labelPattern, n), KeywordName(numbered, n), 1, &numbered});
        slot = std::move(items);
    }
    return slot;
}
