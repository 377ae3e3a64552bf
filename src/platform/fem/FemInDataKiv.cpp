/*
 * Defines the keywords of a data-input value, the shared defaults of CFemInDataFile, and
 * CFemInDataKiv's reading, writing, validation and keyword description. A value is either a
 * constant (format 0) or a data file whose format bits must lie within the format code it was
 * built with. The file's name, item numbers and item name live in CFemInDataFile, which allocates
 * only once something differs from "no file, item 1". Reading warns about a format that is not
 * allowed but keeps it. ValidateData reports it, then checks the file name and the items, and
 * finally the file itself through a selector prepared by SetUpFileSelector.
 */
#include "FemInDataKiv.h"

#include "SimulationPeriodKiv.h"
#include "datafile/ZoFileSelector.h"
#include "UnitUtil.h"
#include "paramfile/Kiv.h"
#include "setupeditor/Keywords.h"

#include <cctype>

using K = FemInDataKeywords;
// Each declaration gives the keyword, its type, its default as text and its description;
// DescribeAt gives its own descriptions in their place.
const KeywordDecl K::kFormat{"format", KeywordType::Int, "0", "Constant or from a data file"};
const KeywordDecl K::kConstantValue{"constant_value", KeywordType::Double, "", "The constant"};
const KeywordDecl K::kFileName{"file_name", KeywordType::FileName, "''", "Data file"};
const KeywordDecl K::kItemNumbers{"item_numbers", KeywordType::IntList, "1",
                                  "Items of the data file to read"};
const KeywordDecl K::kItemName{"item_name", KeywordType::String, "\"\"",
                               "Name of the data file's item"};

// A function-local static, built on the first call, holding the list {1}; every value reading only
// item 1 shares it.
const std::shared_ptr<const std::vector<int>>& CFemInDataFile::FirstItemOnly() {
    static const auto first = std::make_shared<const std::vector<int>>(1, 1);
    return first;
}

// Lets the getters return a reference even when a value has no file data.
const CString& CFemInDataFile::NoText() {
    static const CString empty;
    return empty;
}

// The list {1} never allocates. With no data it changes nothing; with data it restores the shared
// list. Any other list allocates the data if needed and owns a copy. For example, {1, 3} makes a
// new list, and an empty list does too; validation then reports that no item is chosen.
void CFemInDataFile::ItemNumbers(std::vector<int> items) {
    if (items == *FirstItemOnly()) {
        if (m_data)
            m_data->items = FirstItemOnly();
    } else {
        Own().items = std::make_shared<const std::vector<int>>(std::move(items));
    }
}

// A name wins over numbers; without one the numbers are joined, so {1, 3} gives "1, 3".
CString CFemInDataFile::ItemString() const {
    if (!ItemName().empty())
        return ItemName();
    CString s;
    for (int n : ItemNumbers()) {
        if (!s.empty())
            s += ", ";
        s += std::to_string(n);
    }
    return s;
}

// The item type is kept in 32 bits and the format code in 8, to keep the object small. The
// constant starts at the default.
CFemInDataKiv::CFemInDataKiv(const CString& sectionName, const CString& title, int formatCode,
                             bool flag1, bool flag2, double defaultConstant, long itemType,
                             CZoSEKivBase* parent)
    : CZoSEKivBase(title, sectionName, parent), m_itemType(static_cast<std::int32_t>(itemType)),
      m_formatCode(static_cast<std::uint8_t>(formatCode)), m_flag1(flag1), m_flag2(flag2),
      m_default(defaultConstant), m_constant(defaultConstant) {}

// Collects the nonzero submasks of the code, in increasing order. For example, code 3 gives {0, 1,
// 2, 3} and code 9 gives {0, 1, 8, 9}.
std::vector<int> CFemInDataKiv::AllowedFormats() const {
    std::vector<int> formats{0};
    // Every non-empty combination of the code's bits, in increasing order.
    for (int f = 1; f <= m_formatCode; ++f)
        if ((f & m_formatCode) == f)
            formats.push_back(f);
    return formats;
}

// Constant is always allowed and a negative format never is. A positive format must use only the
// code's bits: with code 3, format 8 fails because 8 & 3 is 0.
bool CFemInDataKiv::IsFormatAllowed(int format) const {
    return format == 0 || (format > 0 && (format & m_formatCode) == format);
}

namespace {
// For code 3 this gives "Constant, Varying in time, Varying in domain, Varying in time and
// domain".
CString AllowedFormatNames(const CFemInDataKiv& value) {
    CString names;
    for (int f : value.AllowedFormats()) {
        if (!names.empty())
            names += ", ";
        names += CFemInDataKiv::FormatName(f);
    }
    return names;
}
}  // namespace

// Only a warning: m_format stays as read, and ValidateData refuses it later.
void CFemInDataKiv::WarnUnlessFormatAllowed(void* h) const {
    if (!IsFormatAllowed(m_format))
        kivWarn(h, K::kFormat.keyword,
                FormatString("format = %d is not a format of this value (%s); kept as read",
                             m_format, AllowedFormatNames(*this).c_str()));
}

// Only bits 1, 2 and 8 have names; other bits are ignored. A format without any named bit falls
// back to its number, so 4 gives "Format 4" while 5 gives "Varying in time".
CString CFemInDataKiv::FormatName(int format) {
    if (format == 0)
        return "Constant";
    CString parts;
    auto add = [&](const char* part) {
        if (!parts.empty())
            parts += " and ";
        parts += part;
    };
    if (format & 1)
        add("time");
    if (format & 2)
        add("domain");
    if (format & 8)
        add("vertical");
    if (parts.empty())
        return FormatString("Format %d", format);
    return "Varying in " + parts;
}

// A file format shows the file's name, or "(no file)". A constant is converted to the user's unit,
// printed with %g, and given a unit name unless that name is empty or "()".
CString CFemInDataKiv::FormatText() const {
    if (m_format != 0)
        return FormatName(m_format) + ": " + (m_file.FileName().empty() ? CString("(no file)") : m_file.FileName());
    // The constant as the user sees it elsewhere: in the unit chosen for its quantity.
    CString text = FormatName(0) + " " + FormatString("%g", ToUserUnit(m_itemType, m_constant));
    if (CUnitUtil::FindQuantity(m_itemType)) {
        const CString unit = CUnitUtil::GetUnitName(CUnitUtil::GetUserUnit(m_itemType));
        if (!unit.empty() && unit != "()")
            text += " " + unit;
    }
    return text;
}

// The item numbers are written as the keyword followed by one int per item.
void CFemInDataKiv::WriteData(void* h) {
    kivPut(h, K::kFormat, m_format);
    kivPut(h, K::kConstantValue, m_constant);
    kivPut(h, K::kFileName, m_file.FileName());
    kivPutKeyword(h, K::kItemNumbers);
    for (int n : m_file.ItemNumbers())
        kivAddInt(h, n);
    kivPut(h, K::kItemName, m_file.ItemName());
}

// The file's setters are used rather than its fields, so a value read with an empty name and item
// name stays without file data. The format is checked right after it is read so that the warning
// lands at that keyword.
void CFemInDataKiv::ReadData(void* h) {
    kivGet(h, K::kFormat, &m_format);
    WarnUnlessFormatAllowed(h);
    kivGet(h, K::kConstantValue, &m_constant);
    CString name = m_file.FileName();
    kivGet(h, K::kFileName, &name);
    m_file.FileName(name);
    // Item numbers are replaced only when the keyword is present in the section; otherwise the
    // current list stays.
    if (void* k = kivKeywordByNameNum(h, K::kItemNumbers.keyword, 1)) {
        std::vector<int> items;
        const int n = kivParamCount(k);
        for (int i = 1; i <= n; ++i) {
            // Each parameter starts as the current first item, or 1 when the list is empty, before
            // it is read.
            int item = m_file.ItemNumbers().empty() ? 1 : m_file.ItemNumbers().front();
            kivGetParam(h, K::kItemNumbers.keyword, &item, 1, i);
            items.push_back(item);
        }
        m_file.ItemNumbers(std::move(items));
    }
    CString itemName = m_file.ItemName();
    kivGet(h, K::kItemName, &itemName);
    m_file.ItemName(itemName);
}

// A disabled or constant value passes without checks. Unlike the domain, this stops at the first
// failure, in this order: format, file name, item list, item numbers of at least 1, then the file
// itself.
int CFemInDataKiv::ValidateData() {
    if (m_disabled || m_format == 0)
        return 1;
    const CString title = GetTitle();
    // Messages name the value by its quoted title, or as "the value" when it has none.
    const CString what = title.empty() ? CString("the value") : FormatString("'%s'", title.c_str());
    if (!IsFormatAllowed(m_format)) {
        AddError(FormatString("Format %d is not one of the formats of %s (%s)", m_format,
                              what.c_str(), AllowedFormatNames(*this).c_str()));
        return 0;
    }
    if (m_file.FileName().empty()) {
        AddError("No data file is given for " + what);
        return 0;
    }
    if (m_file.ItemNumbers().empty()) {
        AddError("No item of the data file is chosen for " + what);
        return 0;
    }
    for (int n : m_file.ItemNumbers())
        if (n < 1) {
            AddError(FormatString("Item number %d of the data file for %s is not valid", n,
                                  what.c_str()));
            return 0;
        }
    CZoFileSelector selector(this);
    SetUpFileSelector(selector);
    CString error;
    if (!selector.IsQrdFileValid(m_file.FileName(), m_file.ItemNumbers(), &error)) {
        AddError("The data file for " + what + " is not valid: " + error);
        return 0;
    }
    return 1;
}

// The request is named by the title, or "Value". It accepts the item type and any further types,
// with at least one item. Format exactly 1 accepts time series, and any format with bit 2 accepts
// grids or mesh data. Format 8 or 9 sets no kind here. Any time bit adds the simulation period's
// checks when a period node is found; format 3, for example, gets grid or mesh kinds and the
// period check.
void CFemInDataKiv::SetUpFileSelector(CZoFileSelector& selector) const {
    const CString title = GetTitle();
    CZoItemRequest& request = selector.AddRequest(title.empty() ? CString("Value") : title);
    std::vector<long> types{m_itemType};
    if (m_furtherItemTypes)
        types.insert(types.end(), m_furtherItemTypes->begin(), m_furtherItemTypes->end());
    request.SetMultiOvuType(types);
    selector.SetMinNoItems(1);
    // Values in time come from time series; values over the domain from grids or mesh data.
    if (m_format == 1)
        selector.SetAcceptedKinds({datafile::Kind::TimeSeries});
    else if (m_format & 2)
        selector.SetAcceptedKinds({datafile::Kind::Grid, datafile::Kind::MeshData});
    if (m_format & 1)
        if (const CSimulationPeriodKiv* period = SimulationPeriod(this))
            period->SetUpQrdValidation_SimulationPeriod(selector);
}

// Assigning a fresh file frees any file data. Flags, range, subject and the disabled state are not
// reset.
void CFemInDataKiv::SetDefault() {
    m_format = 0;
    m_constant = m_default;
    m_file = CFemInDataFile();
}

// The subject is used as given, and the title lowercased; with neither, the word "value" is used.
// For example, the title "Erosion Coefficient" gives "erosion coefficient" in the descriptions and
// "Erosion coefficient where it is constant". The format's choices list every allowed format with
// its name. The constant's default is the rule text where the owner set one, else the default
// printed as a float or a number to match its declaration.
void CFemInDataKiv::DescribeAt(KeywordSink& sink, const std::string& path,
                               const KeywordDecl& constantDecl, const KeywordDecl& items) const {
    // "erosion coefficient of the layer": the owner's words, else the title read as a phrase.
    CString what = *m_subject ? CString(m_subject) : GetTitle();
    if (what.empty())
        what = "value";
    else if (!*m_subject)
        for (char& c : what)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    CString opening = what;
    opening[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(opening[0])));
    const bool constantIsFloat = constantDecl.type == KeywordType::Float;
    auto entry = [&](const KeywordDecl& d, std::string def, std::string text) {
        KeywordEntry e;
        e.path = path;
        e.keyword = d.keyword;
        e.type = d.type;
        e.defaultValue = std::move(def);
        e.description = std::move(text);
        return e;
    };
    KeywordEntry format = entry(K::kFormat, "0", "How the " + what + " is given: a constant, or a data file");
    format.checkedByNode = true;
    for (int f : AllowedFormats())
        format.choices += (format.choices.empty() ? "" : ", ") + std::to_string(f) + " " + FormatName(f);
    sink.Add(std::move(format));
    KeywordEntry constant =
        entry(constantDecl,
              *m_defaultRule ? std::string(m_defaultRule)
              : constantIsFloat ? KeywordFloatText(static_cast<float>(m_default))
                                : KeywordNumberText(m_default),
              opening + " where it is constant");
    // Only a positive item type is given as the constant's unit type; otherwise 0.
    constant.unitType = m_itemType > 0 ? m_itemType : 0;
    constant.range = m_range;
    // An owner that states a range for the constant reports it in its own words.
    constant.checkedByNode = *m_range != 0;
    sink.Add(std::move(constant));
    sink.Add(entry(K::kFileName, "''", "Data file of the " + what + " where it is not constant"));
    sink.Add(entry(items, "1", "Items of the data file that hold the " + what));
    sink.Add(entry(K::kItemName, "\"\"", "Name of the data file's item that holds the " + what));
}

// Uses the standard keywords at the sink's current path. Owners that write the value under other
// names call DescribeAt instead.
void CFemInDataKiv::DescribeKeywords(KeywordSink& sink) {
    DescribeAt(sink, sink.Path(), K::kConstantValue, K::kItemNumbers);
}

// A large setup holds millions of values: each within the heap's block of 144 bytes.
static_assert(sizeof(CFemInDataKiv) <= 136);
