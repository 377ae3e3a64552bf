// A data-input value: either a constant or a data file with the item numbers to read.
#pragma once

#include "setupeditor/Keywords.h"
#include "setupeditor/ZoSEKivBase.h"

#include <cstdint>
#include <memory>
#include <vector>

class CZoFileSelector;

// The keywords of a data-input value, and of the data-file selections that write theirs
// the same way. A value's own description is made from its title.
struct FemInDataKeywords {
    static const KeywordDecl kFormat, kConstantValue, kFileName, kItemNumbers, kItemName;
};

// The data file of a data-input value. Nearly every value of a large setup is a constant,
// with no file: those hold one null pointer, and the file's fields are made on first use.
class CFemInDataFile {
public:
    CFemInDataFile() = default;
    CFemInDataFile(const CFemInDataFile& other)
        : m_data(other.m_data ? std::make_unique<Data>(*other.m_data) : nullptr) {}
    CFemInDataFile& operator=(const CFemInDataFile& other) {
        if (this != &other)
            m_data = other.m_data ? std::make_unique<Data>(*other.m_data) : nullptr;
        return *this;
    }
    CFemInDataFile(CFemInDataFile&&) noexcept = default;
    CFemInDataFile& operator=(CFemInDataFile&&) noexcept = default;

    const CString& FileName() const { return m_data ? m_data->fileName : NoText(); }
    void FileName(const CString& name) {
        if (m_data || !name.empty())
            Own().fileName = name;
    }
    const std::vector<int>& ItemNumbers() const {
        return m_data ? *m_data->items : *FirstItemOnly();
    }
    void ItemNumbers(std::vector<int> items);
    const CString& ItemName() const { return m_data ? m_data->itemName : NoText(); }
    void ItemName(const CString& name) {
        if (m_data || !name.empty())
            Own().itemName = name;
    }
    // The item's name where one is known, else its numbers ("1, 3").
    CString ItemString() const;

private:
    // Almost every value reads item 1: a setup of 100,000 boundaries holds millions of
    // values, which share that list instead of allocating one each.
    static const std::shared_ptr<const std::vector<int>>& FirstItemOnly();
    static const CString& NoText();
    struct Data {
        CString fileName;
        std::shared_ptr<const std::vector<int>> items = FirstItemOnly();
        CString itemName;
    };
    Data& Own() {
        if (!m_data)
            m_data = std::make_unique<Data>();
        return *m_data;
    }
    std::unique_ptr<Data> m_data;
};

// Format values: 0 a constant; otherwise a data file whose values vary in time (1), over
// the horizontal domain (2) or over the vertical (8), or in a combination of these bits.
// The format code given at construction is the set of those bits the value may use.
class CFemInDataKiv : public CZoSEKivBase {
public:
    CFemInDataKiv(const CString& sectionName, const CString& title, int formatCode, bool flag1,
                  bool flag2, double defaultConstant, long itemType, CZoSEKivBase* parent);

    double Constant() const { return m_constant; }
    void Constant(double value) { m_constant = value; }
    double DefaultConstant() const { return m_default; }
    // Where the owner saves the constant as a float, forms refuse numbers beyond its range.
    bool ConstantIsFloat() const { return m_constantIsFloat; }
    // The constants the value takes, as a declaration states them ("0 .. 100", ">= 0"):
    // the reference, reading, forms and grids check the constant against it.
    const char* ConstantRange() const { return m_range; }
    CFemInDataKiv* ConstantRange(const char* range) {
        m_range = range ? range : "";
        return this;
    }
    // The default constant as the reference states it, where the owner sets it by the
    // item's place (DefaultRule::ByLayer); the text must outlive the value.
    CFemInDataKiv* ConstantDefaultRule(const char* rule) {
        m_defaultRule = rule ? rule : "";
        return this;
    }
    void ConstantIsFloat(bool isFloat) { m_constantIsFloat = isFloat; }
    int Format() const { return m_format; }
    void Format(int format) { m_format = format; }
    int FormatCode() const { return m_formatCode; }
    void FormatCode(int code) { m_formatCode = static_cast<std::uint8_t>(code); }
    bool IsDisabled() const { return m_disabled; }
    void Disable(bool disabled) { m_disabled = disabled; }
    int Type() const { return m_type; }
    void Type(int type) { m_type = type; }
    long ItemType() const { return m_itemType; }
    std::vector<long>& FurtherItemTypes() {
        if (!m_furtherItemTypes)
            m_furtherItemTypes = std::make_unique<std::vector<long>>();
        return *m_furtherItemTypes;
    }
    bool Flag1() const { return m_flag1; }
    bool Flag2() const { return m_flag2; }
    CFemInDataFile* QrdData() { return &m_file; }
    const CFemInDataFile* QrdData() const { return &m_file; }

    // What the value asks of its data file: one item of its item type (or a further one),
    // of a kind that fits the format, and for a format varying in time the period covered.
    void SetUpFileSelector(CZoFileSelector& selector) const;

    // The formats this value may take, constant first.
    std::vector<int> AllowedFormats() const;
    bool IsFormatAllowed(int format) const;
    // On reading: a warning at the value's "format" keyword of section h when the format is
    // not one the value may take (it is kept as read, and validation reports it).
    void WarnUnlessFormatAllowed(void* h) const;
    static CString FormatName(int format);
    // One line for grids: "Constant 0.1 N/m^2" (in the user's unit) or the kind of variation
    // with its file.
    CString FormatText() const;

    // What the value stands for, as the reference of keywords names it ("erosion
    // coefficient of the layer"); without one the reference names it by its title.
    const char* Subject() const { return m_subject; }
    CFemInDataKiv* Subject(const char* subject) {
        m_subject = subject ? subject : "";
        return this;
    }

    void WriteData(void* h) override;
    void DescribeKeywords(KeywordSink& sink) override;
    // The value's keywords in section path, for owners that write it under other names.
    void DescribeAt(KeywordSink& sink, const std::string& path, const KeywordDecl& constant,
                    const KeywordDecl& items) const;
    void ReadData(void* h) override;
    int ValidateData() override;
    void SetDefault() override;
    bool IsDlgUsedInSetup() override { return !m_disabled; }

private:
    // A large setup holds a value for every boundary's and source's fraction: no holes, the
    // flags in bits, and the item types that hardly any value has held apart. Item types and
    // format codes are small numbers; a format or a type read from a file may be any.
    int m_format = 0;
    int m_type = 0;
    std::int32_t m_itemType;
    std::uint8_t m_formatCode;
    bool m_flag1 : 1;
    bool m_flag2 : 1;
    bool m_disabled : 1 = false;
    bool m_constantIsFloat : 1 = false;
    double m_default;
    double m_constant;
    std::unique_ptr<std::vector<long>> m_furtherItemTypes;
    const char* m_range = "";
    const char* m_defaultRule = "";
    const char* m_subject = "";
    CFemInDataFile m_file;
};
