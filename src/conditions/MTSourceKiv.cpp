/*
 * Models the sediment that each hydrodynamic point source brings in, as three levels of setup
 * nodes: a list of sources sized from the hydrodynamic sources, each source a list sized from the
 * number of fractions, and each of those a component holding a type and one concentration value.
 * The source list registers itself under a key so that MTSources can find it, and joins the
 * hydrodynamic sources as a synced list. Each source item takes its title, and whether it is in
 * use, from the hydrodynamic source with the same number. Components dropped when the fraction
 * count falls are kept as spares and renewed when the count grows again.
 */
#include "MTSourceKiv.h"

#include "setupeditor/Keywords.h"
#include "MTFollowedCount.h"
#include "hydro/HDSourcesKiv.h"
#include "watercolumn/MTReadChecks.h"

#include <algorithm>

namespace {
const char* const kKey = "MTSource";
// The stored type is the enum value, 0 or 1; WriteData hands the value child one more than it, so
// a specified component gives 1 and an excess one gives 2.
const KeywordDecl kType{"type_of_component", KeywordType::Int, "0",
                        "Whether the fraction's value is the concentration of the inflow or its excess over the ambient concentration", 0, "",
                        "0 Specified concentration, 1 Excess concentration"};
const KeywordDecl kName{"name", KeywordType::String, DefaultRule::kSourceName,
                        "Name of the hydrodynamic source, as the host names it"};
}  // namespace

CMTSourceItemSubKiv::CMTSourceItemSubKiv(CZoSEKivBase* parent)
    : CZoSEKivGroupBase("Title", "SSC_FRACTION_%d", parent) {
    // Components are only ever appended, so the number they get is the count plus one.
    int number = 1;
    // A parent that is not a list leaves the component numbered 1.
    if (auto* source = dynamic_cast<CZoSEKivListBaseInterface*>(parent))
        number = source->GetItemCount() + 1;
    SetTitle("Fraction " + std::to_string(number));
    // The value is the first and only child; Value() takes the front child, so nothing may be
    // added ahead of it.
    auto* value = new CFemInDataKiv("", GetTitlePattern(), 1, false, false, 0.0, 100403, this);
    value->Subject("concentration of the fraction that the source brings in");
    AddChild(value);
}

CString CMTSourceItemSubKiv::TypeText(int type) {
    switch (type) {
    case kSpecifiedConcentration: return "Specified concentration";
    case kExcessConcentration: return "Excess concentration";
    // A type read from a file that is neither choice still gets a label, e.g. 5 gives "Type 5".
    default: return FormatString("Type %d", type);
    }
}

void CMTSourceItemSubKiv::WriteData(void* h) {
    // The value is written after this, as a child, and carries the type with it.
    Value()->Type(m_type + 1);
    kivPut(h, kType, m_type);
}

void CMTSourceItemSubKiv::ReadData(void* h) {
    // The value read is stored in m_type before it is compared with the two known choices.
    kivGet(h, kType, &m_type);
    WarnUnknownChoice(h, kType.keyword, m_type, kSpecifiedConcentration,
                      kExcessConcentration);
}

const char* CMTSourceItemSubKiv::GetDlgRuntimeClass(unsigned code) {
    return code == kDlgRuntimeClassRequest ? "CMTSourceItemSubDlg"
                                           : CZoSEKivGroupBase::GetDlgRuntimeClass(code);
}

void CMTSourceItemSubKiv::SetDefault() {
    m_type = kSpecifiedConcentration;
    Value()->SetDefault();
}

void CMTSourceItemSubKiv::Renew(int number) {
    SetDefault();
    SetTitle("Fraction " + std::to_string(number));
    Value()->SetTitle(GetTitlePattern());
    // Type 0 here; the next WriteData sets the type from m_type again.
    Value()->Type(0);
    Value()->Disable(false);
    Value()->SetHasBeenTouched(false);
    SetHasBeenTouched(false);
}

CMTSourceItemKiv::CMTSourceItemKiv(CZoSEKivBase* parent)
    : CMTCountListKiv("", "SOURCE_%d", parent, MTCount::Fractions) {}

CMTSourceItemSubKiv* CMTSourceItemKiv::Create() {
    // Components are only ever appended: the one made now takes the place after the last.
    if (CMTSourceItemSubKiv* component = m_spares.Take()) {
        // Renew resets the type, the value and both touched flags, so a reused component looks new
        // and is numbered after the last, e.g. 4 when three are present.
        component->Renew(GetItemCount() + 1);
        return component;
    }
    return CMTCountListKiv::Create();
}

const CHDSourceItemKiv* CMTSourceItemKiv::HDSource() const {
    const CHDSourcesKiv* sources = HDSources(this);
    // The match is by position: item 3 takes hydrodynamic source 3; with no hydrodynamic sources
    // node the result is null.
    return sources ? sources->GetItem(GetNumberWhatAmI()) : nullptr;
}

CString CMTSourceItemKiv::GetTitle() const {
    const CHDSourceItemKiv* source = HDSource();
    return source ? source->Name() : CString();
}

bool CMTSourceItemKiv::IsDlgUsedInSetup() {
    const CHDSourceItemKiv* source = HDSource();
    // A missing hydrodynamic source counts as not used.
    return source && source->Include() != 0;
}

void CMTSourceItemKiv::LoadSize(void* h) { CheckFollowedCount(h, GetItemCount(), "fraction", "fractions"); }

// The name is for whoever reads the file; the title always comes from the hydrodynamic
// source, so the stored name is only looked up, so that it counts as read.
void CMTSourceItemKiv::WriteData(void* h) { kivPut(h, kName, GetTitle()); }
void CMTSourceItemKiv::ReadData(void* h) { kivKeywordByNameNum(h, kName.keyword, 1); }

const char* CMTSourceItemKiv::GetDlgRuntimeClass(unsigned code) {
    return code == kDlgRuntimeClassRequest ? "CMTSourceItemDlg"
                                           : CMTCountListKiv::GetDlgRuntimeClass(code);
}

CMTSourceKiv::CMTSourceKiv(CZoSEKivBase* parent)
    : CZoSEKivListBase("Sources", "SOURCES", parent) {
    GetRoot()->RegisterImportantNode(this, kKey);
    if (CHDSourcesKiv* sources = HDSources(this)) {
        sources->RegisterSyncedList(this, 1);
        // The list starts with as many items as there are hydrodynamic sources; max with 0 keeps a
        // negative count from reaching SetItemCount.
        SetItemCount(std::max(sources->GetItemCount(), 0), 1);
    }
    HelpID(0, 5037);
    HelpID(1, 5038);
}

CMTSourceKiv::~CMTSourceKiv() {
    // The same key as in the constructor, so MTSources stops finding this list once it is
    // destroyed.
    GetRoot()->UnregisterImportantNode(kKey);
    if (CHDSourcesKiv* sources = HDSources(this))
        sources->UnRegisterSyncedList(this);
}

void CMTSourceKiv::LoadSize(void* h) {
    const CHDSourcesKiv* sources = HDSources(this);
    // The file's count is checked against the hydrodynamic sources when they exist, otherwise
    // against the list's own count.
    CheckFollowedCount(h, sources ? sources->GetItemCount() : GetItemCount(), "source", "sources");
}

const char* CMTSourceKiv::GetDlgRuntimeClass(unsigned code) {
    return code == kDlgRuntimeClassRequest ? "CHDSourceGisPropSheet"
                                           : CZoSEKivListBase::GetDlgRuntimeClass(code);
}

CMTSourceKiv* MTSources(const CZoSEKivBase* node) {
    return GetImportant<CMTSourceKiv>(node, kKey);
}

void CMTSourceItemSubKiv::DescribeKeywords(KeywordSink& sink) {
    sink.Add(kType);
}

void CMTSourceItemKiv::DescribeKeywords(KeywordSink& sink) {
    sink.Add(kName);
}
