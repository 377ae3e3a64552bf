// A section of selectable output quantities: each item a label shown to the user, the
// keyword it is stored under and whether it is selected. Items keep the order they were
// added in; the section writes one integer keyword per item (1 selected, 0 not).
#pragma once

#include "setupeditor/Keywords.h"
#include "setupeditor/ZoSEKivBase.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class COutputItemsKiv : public CZoSEKivBase {
public:
    struct Item {
        CString label;
        CString keyword;  // decl's keyword, with its "%d" numbered
        int type;
        const KeywordDecl* decl;
    };
    using Items = std::vector<Item>;

    COutputItemsKiv(const CString& title, const CString& sectionName, CZoSEKivBase* parent)
        : CZoSEKivBase(title, sectionName, parent) {}

    void RemoveAllItems();
    // One item more, written under decl's keyword with number in place of its "%d" when number
    // is above 0; copies the items held, so SetItems suits sections made by the thousand.
    void AddBasicItem(const CString& label, const KeywordDecl& decl, int number, int type,
                      bool selected);
    // Every item at once, all selected or none: sections with the same items (one per output
    // of a setup) share one array of them.
    void SetItems(std::shared_ptr<const Items> items, bool selected);
    // Items for SetItems: one per fixed keyword (no label), then numbered for 1 .. count, its
    // label from labelPattern. Made once per numbered keyword and count, and kept.
    static std::shared_ptr<const Items> SharedItems(std::span<const KeywordDecl> fixed,
                                                    const char* labelPattern,
                                                    const KeywordDecl& numbered, int count);
    int NumBasicItems() const { return static_cast<int>(m_selected.size()); }
    // index from 0; false outside.
    bool GetBasicItem(int index, CString& label, CString& keyword, int& type,
                      bool& selected) const;
    bool IsBasicItemSelected(int index) const;
    void SetBasicItemSelected(int index, bool selected);

    void WriteData(void* h) override;
    void DescribeKeywords(KeywordSink& sink) override;
    // A missing keyword keeps the item's selection; keywords of no item are left alone.
    void ReadData(void* h) override;

private:
    std::shared_ptr<const Items> m_items;
    std::vector<std::uint8_t> m_selected;  // by item
};
