/*
 * Holds a data file name and a list of 1-based item numbers for a setup-editor node, with at most
 * datafile::kMaxItems entries in the list. ReadData and WriteData carry both through the keywords
 * file_name and item_numbers. IsFileValid passes them to a CZoFileSelector built by
 * MakeFileSelector, and ValidateData turns a failed check into an error message.
 */
#include "ZoSEQrdSelection.h"

#include "setupeditor/Keywords.h"
#include "paramfile/Kiv.h"

#include <algorithm>

namespace {
constexpr unsigned kMsgFileNotValid = 4112;
// An item list read from a file cannot ask for more entries than a data file may hold.
constexpr int kMaxItemNumbers = datafile::kMaxItems;
}  // namespace

ZoSEQrdSelection::ZoSEQrdSelection(const CString& title, const CString& sectionName,
                                   CZoSEKivBase* parent, int flag)
    : CZoSEKivBase(title, sectionName, parent), m_flag(flag) {}

// The index is 1-based; anything outside 1..GetNoItems() reads as 0 rather than failing.
int ZoSEQrdSelection::ItemNumber(int index) const {
    if (index < 1 || index > GetNoItems())
        return 0;
    return m_items[static_cast<std::size_t>(index - 1)];
}

// Writing past the end grows the list first. For example, with items {5, 7}, ItemNumber(4, 9)
// gives {5, 7, 3, 9}. Indexes beyond the limit are dropped silently.
void ZoSEQrdSelection::ItemNumber(int index, int number) {
    if (index < 1 || index > kMaxItemNumbers)
        return;
    if (index > GetNoItems())
        SetNoItems(index);
    m_items[static_cast<std::size_t>(index - 1)] = number;
}

void ZoSEQrdSelection::SetNoItems(int count) {
    // The count is clamped to 0..kMaxItemNumbers. Kept entries stay as they are and new ones take
    // their own position, so {5, 7} grown to 4 becomes {5, 7, 3, 4}.
    count = std::max(0, std::min(count, kMaxItemNumbers));
    const int old = GetNoItems();
    m_items.resize(static_cast<std::size_t>(count));
    for (int i = old; i < count; ++i)
        m_items[static_cast<std::size_t>(i)] = i + 1;
}

void ZoSEQrdSelection::SetUpFileSelector(CZoFileSelector&) {}

CZoFileSelector ZoSEQrdSelection::MakeFileSelector() {
    CZoFileSelector selector(this);
    selector.SetFileName(m_fileName);
    selector.SetSelectedItems(m_items);
    // Runs last, so whatever it sets goes on top of the file name and items set above; here it
    // does nothing.
    SetUpFileSelector(selector);
    return selector;
}

CString ZoSEQrdSelection::AbsoluteFileName() const { return CZoFileSelector(this).AbsolutePath(m_fileName); }

bool ZoSEQrdSelection::IsFileValid(CString* error) {
    const CZoFileSelector selector = MakeFileSelector();
    // With no items listed, the whole file is checked instead of the chosen items.
    if (m_items.empty())
        return selector.IsQrdFileValid(m_fileName, error);
    return selector.IsQrdFileValid(m_fileName, m_items, error);
}

namespace {
const KeywordDecl kFileName{"file_name", KeywordType::FileName, "''", "Data file"};
const KeywordDecl kItemNumbers{"item_numbers", KeywordType::IntList, "",
                               "Items of the data file to read"};
}  // namespace

void ZoSEQrdSelection::WriteData(void* h) {
    kivPut(h, kFileName, m_fileName);
    kivPutKeyword(h, kItemNumbers);
    for (int n : m_items)
        kivAddInt(h, n);
}

void ZoSEQrdSelection::ReadData(void* h) {
    kivGet(h, kFileName, &m_fileName);
    if (void* k = kivKeywordByNameNum(h, kItemNumbers.keyword, 1)) {
        const int n = std::min(kivParamCount(k), kMaxItemNumbers);
        std::vector<int> items(static_cast<std::size_t>(n));
        for (int i = 1; i <= n; ++i) {
            // Each entry starts at the current item number, or at its position when that reads 0.
            // kivGetParam overwrites it when the file gives a value.
            items[static_cast<std::size_t>(i - 1)] = ItemNumber(i) ? ItemNumber(i) : i;
            kivGetParam(h, kItemNumbers.keyword, &items[static_cast<std::size_t>(i - 1)], 1, i);
        }
        m_items = std::move(items);
    }
}

int ZoSEQrdSelection::ValidateData() {
    CString why;
    if (IsFileValid(&why))
        return 1;
    AddError(kMsgFileNotValid, why);
    return 0;
}

// The file name is cleared, but the item count is kept and its numbers restart at 1..n.
void ZoSEQrdSelection::SetDefault() {
    m_fileName.clear();
    const int n = GetNoItems();
    m_items.clear();
    SetNoItems(n);
}

void ZoSEQrdSelection::DescribeKeywords(KeywordSink& sink) {
    sink.Add({&kFileName, &kItemNumbers});
}
