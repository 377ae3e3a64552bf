/*
 * Holds the boundary value of one quantity at one open boundary and moves it between the object,
 * the parameter file, validation and keyword descriptions. WriteData and ReadData handle the head
 * fields, then the data file's name, item numbers and item name, then the tail fields, in the same
 * order, and DescribeKeywords reports them in that order too. ValidateData checks the settings
 * and, for a value read from a file, calls CheckFile, which sets up a CZoFileSelector from the
 * format, the quantity and the simulation period. Each item points to a Defaults record handed out
 * by Shared, so items with equal defaults and the same type-text array share one copy. SetDefault
 * copies that record back into the fields, and RememberDefaults replaces it.
 */
#include "BoundaryConditionsComponentItemKiv.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <list>
#include <mutex>

#include "FemInDataKiv.h"
#include "SimulationPeriodKiv.h"
#include "datafile/ZoFileSelector.h"
#include "paramfile/Kiv.h"
#include "setupeditor/KivFields.h"
#include "setupeditor/MessageTable.h"

namespace {
// Concentrations cannot be negative; other quantities (water levels) can.
constexpr long kConcentrationType = 100403;
// Message number passed to AddError together with the reason CheckFile gives.
constexpr unsigned kMsgFileNotValid = 4112;

using InData = FemInDataKeywords;
// Declared apart from the field tables because the name lives in m_file rather than in a member
// the tables point to.
const KeywordDecl kFileName{"file_name", KeywordType::FileName, "''",
                            "Data file of the boundary value: a time series, or a line series along the boundary"};

// A static empty list, so TypeTextArr can return a reference when no texts are set.
const std::vector<CString>& NoTexts() {
    static const std::vector<CString> none;
    return none;
}
}  // namespace

struct BoundaryItemFields {
    using F = KivField<CBoundaryConditionsComponentItemKiv>;
    using K = CBoundaryConditionsComponentItemKiv;
    // The file's keywords sit between the constant and the soft start.
    static inline const F kHead[] = {
        F::Int("type", &K::m_type, 0).Doc("Type of the boundary for the quantity; only specified values take a value"),
        F::Int("format", &K::m_format, 0).Choices("0 Constant, 1 Varying in time, 2 Varying along the boundary, 3 Varying in time and along the boundary").Doc("Whether the specified value is a constant or comes from a data file, and how the file's values vary"),
        F::Double("constant_value", &K::m_constant, 0.0).Doc("Specified boundary value where it is constant"),
    };
    // WriteData, ReadData and DescribeKeywords all handle the tail after the file keywords, so
    // moving a field between the tables moves its keyword in the file.
    static inline const F kTail[] = {
        F::Double("soft_start_time", &K::m_softTime, 0.0).Unit(100290).Range(">= 0").Doc("Time over which the boundary value is brought in"),
        F::Double("soft_start_reference", &K::m_refSoft, 0.0).Doc("Value from which the soft start brings the boundary value in"),
        F::Int("soft_start_type", &K::m_typeSoft, 0).Choices("0 None, 1 Linear, 2 Sinusoidal").Doc("Shape of the soft start from the reference value to the boundary value"),
        F::Int("time_interpolation", &K::m_typeTI, 0).Choices("0 Piecewise constant, 1 Linear").Doc("Interpolation of the boundary value between the data file's times"),
        F::Int("space_interpolation", &K::m_typeSI, 0).Choices("0 Nearest point, 1 Linear").Doc("Interpolation of the boundary value between the data file's points along the boundary"),
    };
};

CBoundaryConditionsComponentItemKiv::CBoundaryConditionsComponentItemKiv(
    const CString& title, const CString& sectionName, CZoSEKivBase* parent)
    : CZoSEKivBase(title, sectionName, parent) {}

// Replaces only the texts: the other defaults are copied and the result is re-shared, so items
// that get the same array pointer end up on one shared record.
void CBoundaryConditionsComponentItemKiv::TypeTextArr(
    std::shared_ptr<const std::vector<CString>> texts) {
    Defaults d = *m_defaults;
    d.typeTexts = std::move(texts);
    m_defaults = Shared(d);
}

// Falls back to the empty list when no texts are set, so every type index then fails the size
// checks.
const std::vector<CString>& CBoundaryConditionsComponentItemKiv::TypeTextArr() const {
    return m_defaults->typeTexts ? *m_defaults->typeTexts : NoTexts();
}

// With texts {"Land","Specified"}, type 1 gives "Specified" and type 5 gives "Type 5".
CString CBoundaryConditionsComponentItemKiv::TypeText() const {
    const std::vector<CString>& texts = TypeTextArr();
    if (m_type >= 0 && m_type < static_cast<int>(texts.size()))
        return texts[static_cast<size_t>(m_type)];
    return FormatString("Type %d", m_type);
}

CString CBoundaryConditionsComponentItemKiv::FormatName(int format) {
    switch (format) {
    case 0: return "Constant";
    case 1: return "Varying in time";
    case 2: return "Varying along the boundary";
    case 3: return "Varying in time and along the boundary";
    default: return FormatString("Format %d", format);
    }
}

CString CBoundaryConditionsComponentItemKiv::SoftStartName(int type) {
    switch (type) {
    case 0: return "None";
    case 1: return "Linear";
    case 2: return "Sinusoidal";
    default: return FormatString("Soft start %d", type);
    }
}

CString CBoundaryConditionsComponentItemKiv::InterpolationName(int type, bool inSpace) {
    switch (type) {
    case 0: return inSpace ? "Nearest point" : "Piecewise constant";
    case 1: return "Linear";
    default: return FormatString("Interpolation %d", type);
    }
}

void CBoundaryConditionsComponentItemKiv::WriteData(void* h) {
    WriteFields(h, *this, BoundaryItemFields::kHead);
    kivPut(h, kFileName, m_file.FileName());
    // The item numbers go out as one keyword followed by one integer parameter per number.
    kivPutKeyword(h, InData::kItemNumbers);
    for (int n : m_file.ItemNumbers())
        kivAddInt(h, n);
    kivPut(h, InData::kItemName, m_file.ItemName());
    WriteFields(h, *this, BoundaryItemFields::kTail);
}

void CBoundaryConditionsComponentItemKiv::ReadData(void* h) {
    ReadFields(h, *this, BoundaryItemFields::kHead);
    // The current name is passed in and written back, so m_file gets whatever kivGet leaves in
    // name.
    CString name = m_file.FileName();
    kivGet(h, kFileName, &name);
    m_file.FileName(name);
    // The item list is replaced only when the keyword is present; otherwise the items already held
    // stay.
    if (void* k = kivKeywordByNameNum(h, InData::kItemNumbers.keyword, 1)) {
        std::vector<int> items;
        const int n = kivParamCount(k);
        for (int i = 1; i <= n; ++i) {
            // Each parameter starts at 1, and that is what goes into the list unless kivGetParam
            // writes another value.
            int item = 1;
            kivGetParam(h, InData::kItemNumbers.keyword, &item, 1, i);
            items.push_back(item);
        }
        m_file.ItemNumbers(std::move(items));
    }
    CString itemName = m_file.ItemName();
    kivGet(h, InData::kItemName, &itemName);
    m_file.ItemName(itemName);
    ReadFields(h, *this, BoundaryItemFields::kTail);
}

// Collects every error it finds rather than stopping at the first. Nothing past the type is
// checked unless the type is specified values, and the format checks form one chain, so only the
// first of them can fail.
int CBoundaryConditionsComponentItemKiv::ValidateData() {
    int ok = 1;
    auto fail = [&](const CString& text) {
        AddError(text);
        ok = 0;
    };
    // An unknown type fails here and, since it is not the specified type, also ends validation
    // with 0.
    if (m_type < 0 || m_type >= static_cast<int>(TypeTextArr().size()))
        fail(FormatString("Boundary type %d is not known", m_type));
    if (m_type != kTypeSpecified)
        return ok;
    if (m_format < 0 || m_format > kFormatLast) {
        fail(FormatString("Format %d is not known", m_format));
    } else if (m_format == 0) {
        // A constant needs no file, so this branch skips all the file checks below.
        if (m_ovuType == kConcentrationType && m_constant < 0.0)
            fail(LoadMessage(4120));
    } else if (m_file.FileName().empty()) {
        fail("No data file is given for the boundary values");
    } else if (m_file.ItemNumbers().empty()) {
        fail("No item of the data file is chosen for the boundary values");
    } else if (std::any_of(m_file.ItemNumbers().begin(), m_file.ItemNumbers().end(),
                           [](int n) { return n < 1; })) {
        // Only the first number below 1 is reported: items {3, 0, -1} give one error, for 0.
        for (int n : m_file.ItemNumbers())
            if (n < 1) {
                fail(FormatString("Item number %d of the data file is not valid", n));
                break;
            }
    } else if (CString why; !CheckFile(&why)) {
        AddError(kMsgFileNotValid, why);
        ok = 0;
    }
    // The soft-start and interpolation checks run for every specified value, whatever its format.
    if (m_softTime < 0.0)
        fail("The soft-start interval must not be negative");
    if (m_typeSoft < 0 || m_typeSoft > kTypeSoftLast || m_typeTI < 0 ||
        m_typeTI > kInterpolationLast || m_typeSI < 0 || m_typeSI > kInterpolationLast)
        fail(LoadMessage(4127));
    return ok;
}

bool CBoundaryConditionsComponentItemKiv::CheckFile(CString* why) const {
    // Only specified values read from a file (formats 1 to 3) are checked; anything else passes.
    if (m_type != kTypeSpecified || m_format < 1 || m_format > kFormatLast)
        return true;
    // A fresh selector each call, with the base folder of this node's root.
    CZoFileSelector selector(this);
    SetUpFileSelector(selector);
    return selector.IsQrdFileValid(m_file.FileName(), m_file.ItemNumbers(), why);
}

void CBoundaryConditionsComponentItemKiv::SetUpFileSelector(CZoFileSelector& selector) const {
    // The item's title names the request in error texts; an untitled item is called "Value".
    CZoItemRequest& request = selector.AddRequest(GetTitle().empty() ? CString("Value") : GetTitle());
    // A quantity type of 0 leaves the request open to any quantity.
    if (m_ovuType != 0)
        request.SetOvuType(m_ovuType);
    selector.SetMinNoItems(1);
    // Values in time come from a time series; values along the boundary from a line series.
    selector.SetAcceptedKinds({m_format == 1 ? datafile::Kind::TimeSeries
                                             : datafile::Kind::LineSeries});
    // The low bit is set for formats 1 and 3, the ones varying in time, so only they are held to
    // the simulation period. Without a simulation period node, no period is checked.
    if (m_format & 1)
        if (const CSimulationPeriodKiv* period = SimulationPeriod(this))
            period->SetUpQrdValidation_SimulationPeriod(selector);
}

bool CBoundaryConditionsComponentItemKiv::Defaults::operator==(const Defaults& o) const {
    // Doubles are compared by their bits, so 0.0 and -0.0 count as different, and two nan values
    // with the same bits count as equal.
    const auto bits = [](double d) { return std::bit_cast<std::uint64_t>(d); };
    // typeTexts compares the pointers, so equal texts held in two separate arrays make two
    // separate records.
    return type == o.type && format == o.format && bits(constant) == bits(o.constant) &&
           bits(softTime) == bits(o.softTime) && bits(refSoft) == bits(o.refSoft) &&
           typeSoft == o.typeSoft && typeTI == o.typeTI && typeSI == o.typeSI &&
           typeTexts == o.typeTexts;
}

const CBoundaryConditionsComponentItemKiv::Defaults*
CBoundaryConditionsComponentItemKiv::Shared(const Defaults& defaults) {
    // Items are made in runs of one module: the last copy handed out is nearly always it.
    thread_local const Defaults* last = nullptr;
    // The per-thread pointer is read without the lock; it only ever points into the list, whose
    // elements stay in place as others are inserted.
    if (last && *last == defaults)
        return last;
    // The copies are few (one per module that has boundary values) and live as long as the
    // process; a list keeps them where they never move.
    static std::mutex lock;
    static std::list<Defaults> copies;
    const std::lock_guard<std::mutex> hold(lock);
    // A linear search with the bitwise operator==; a new record is appended only when no equal one
    // exists.
    auto at = std::find(copies.begin(), copies.end(), defaults);
    if (at == copies.end())
        at = copies.insert(copies.end(), defaults);
    last = &*at;
    return last;
}

// Takes the current field values, keeps the present type texts, and then points at the shared
// record equal to them.
void CBoundaryConditionsComponentItemKiv::RememberDefaults() {
    m_defaults = Shared({m_type, m_format, m_constant, m_softTime, m_refSoft, m_typeSoft,
                         m_typeTI, m_typeSI, m_defaults->typeTexts});
}

// The data file is reset to a fresh object; the quantity type and the type texts are left as they
// are.
void CBoundaryConditionsComponentItemKiv::SetDefault() {
    m_type = m_defaults->type;
    m_format = m_defaults->format;
    m_constant = m_defaults->constant;
    m_softTime = m_defaults->softTime;
    m_refSoft = m_defaults->refSoft;
    m_typeSoft = m_defaults->typeSoft;
    m_typeTI = m_defaults->typeTI;
    m_typeSI = m_defaults->typeSI;
    m_file = CBoundaryConditionsComponentItemFileKiv();
}

// Declares the fields into a scratch sink, then patches each entry with this item's own defaults,
// type choices, unit and range before passing it on, because the static tables only carry the
// class defaults.
void CBoundaryConditionsComponentItemKiv::DescribeKeywords(KeywordSink& sink) {
    // The type texts, the quantity and the defaults (RememberDefaults) are the module's: the
    // entries take them from the node.
    const std::pair<const char*, std::string> defaults[] = {
        {"type", std::to_string(m_defaults->type)},
        {"format", std::to_string(m_defaults->format)},
        {"constant_value", KeywordNumberText(m_defaults->constant)},
        {"soft_start_time", KeywordNumberText(m_defaults->softTime)},
        {"soft_start_reference", KeywordNumberText(m_defaults->refSoft)},
        {"soft_start_type", std::to_string(m_defaults->typeSoft)},
        {"time_interpolation", std::to_string(m_defaults->typeTI)},
        {"space_interpolation", std::to_string(m_defaults->typeSI)},
    };
    auto add = [&](const auto& fields) {
        KeywordSink declared;
        declared.Begin(sink.Path(), sink.Outer());
        DescribeFields(declared, fields);
        for (KeywordEntry e : declared.Entries()) {
            for (const auto& [keyword, value] : defaults)
                if (e.keyword == keyword)
                    e.defaultValue = value;
            if (e.keyword == "type") {
                const std::vector<CString>& texts = TypeTextArr();
                // Texts {"Land","Specified","Zero gradient"} give the choices "0 Land, 1
                // Specified, 2 Zero gradient".
                for (size_t i = 0; i < texts.size(); ++i)
                    e.choices += (i ? ", " : "") + std::to_string(i) + " " + texts[i];
            } else if (e.keyword == "constant_value" || e.keyword == "soft_start_reference") {
                e.unitType = m_ovuType;
                // Only a concentration constant gets the ">= 0" range, matching the check in
                // ValidateData; the reference value gets the unit but no range.
                if (e.keyword == "constant_value" && m_ovuType == kConcentrationType)
                    e.range = ">= 0";
            }
            sink.Add(std::move(e));
        }
    };
    add(BoundaryItemFields::kHead);
    // The file keywords come between the head and the tail, as in WriteData.
    sink.Add(kFileName);
    // The item keywords are shared declarations; only their descriptions are made specific to
    // boundary values here.
    KeywordEntry items = MakeKeywordEntry(sink.Path(), InData::kItemNumbers);
    items.description = "Items of the data file that hold the boundary value";
    sink.Add(std::move(items));
    KeywordEntry itemName = MakeKeywordEntry(sink.Path(), InData::kItemName);
    itemName.description = "Name of the data file's item that holds the boundary value";
    sink.Add(std::move(itemName));
    add(BoundaryItemFields::kTail);
}
