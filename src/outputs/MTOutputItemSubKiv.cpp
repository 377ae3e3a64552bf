/*
 * Keeps, for each 2D or 3D output, which quantities it writes. A shared, immutable Table of
 * quantity descriptions comes from the subclass's MakeTable once per (fractions, layers) pair, and
 * two 0/1 vectors, m_basic and m_additional, run parallel to its two lists. Rebuild reads the
 * counts from the model and swaps in the matching table. It carries each surviving quantity's
 * selection across by keyword through a small cache of Remaps; new basic quantities start at 1 and
 * new additional ones at 0. WriteData, ReadData and DescribeKeywords walk the vectors against the
 * table, so each subclass constructor calls Rebuild before any other use, and fraction or layer
 * notifications call it again.
 */
#include "MTOutputItemSubKiv.h"

#include "setupeditor/Keywords.h"
#include "MTOutputItemMainKiv.h"
#include "core/ParameterSelectionKiv.h"
#include "fem/DomainKiv.h"
#include "paramfile/Kiv.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

using Table = CMTOutputItemSubKiv::Table;
using Quantity = CMTOutputItemSubKiv::Quantity;

// Where each quantity of a new table was in the old one (-1: new). Every output rebuilds
// from the same old table to the same new one, so the map is made once for all of them.
struct Remap {
    // The shared pointers keep both tables alive while the map is cached, so a cached pointer can
    // never match a newer table built at a reused address.
    std::shared_ptr<const Table> from, to;
    // basic[i] is the index in from->basic of the quantity at to->basic[i], or -1 when it is new;
    // additional is the same for the additional lists.
    std::vector<int> basic, additional;
};

// Matches by keyword. For example, from {SSC_FRACTION_1, SSC_FRACTION_2} to {SSC_FRACTION_1,
// SSC_FRACTION_2, SSC_FRACTION_3} gives {0, 1, -1}. If a keyword repeats in from, emplace keeps
// its first index. The string_view keys point into from's strings, so from must outlive the call.
std::vector<int> IndexOf(const std::vector<Quantity>& from, const std::vector<Quantity>& to) {
    std::unordered_map<std::string_view, int> at;
    at.reserve(from.size());
    for (size_t i = 0; i < from.size(); ++i)
        at.emplace(from[i].keyword, static_cast<int>(i));
    std::vector<int> out(to.size(), -1);
    for (size_t i = 0; i < to.size(); ++i) {
        auto it = at.find(to[i].keyword);
        if (it != at.end())
            out[i] = it->second;
    }
    return out;
}

// A four-slot cache filled round-robin. A hit needs both pointers equal; from may be null on the
// first build, and then every index is -1, so all selections take their defaults.
const Remap& RemapOf(const std::shared_ptr<const Table>& from, const std::shared_ptr<const Table>& to) {
    // The 2D and 3D selections of every output rebuild in turn: a few recent maps serve both.
    static Remap recent[4];
    static size_t next = 0;
    for (const Remap& r : recent)
        if (r.from == from && r.to == to && r.to)
            return r;
    // The oldest slot is overwritten, so a reference returned earlier may change on a later call;
    // Rebuild uses the result at once.
    Remap& r = recent[next];
    next = (next + 1) % std::size(recent);
    r.from = from;
    r.to = to;
    r.basic = from ? IndexOf(from->basic, to->basic) : std::vector<int>(to->basic.size(), -1);
    r.additional = from ? IndexOf(from->additional, to->additional)
                        : std::vector<int>(to->additional.size(), -1);
    return r;
}

// Builds the new selection vector in the new table's order. Example: old {1, 0}, index {0, 1, -1},
// fallback 1 gives {1, 0, 1}. The size check covers an old vector shorter than its table, as when
// the vectors are still empty.
std::vector<int> Carry(const std::vector<int>& old, const std::vector<int>& index, int fallback) {
    std::vector<int> out(index.size(), fallback);
    for (size_t i = 0; i < index.size(); ++i)
        if (index[i] >= 0 && static_cast<size_t>(index[i]) < old.size())
            out[i] = old[static_cast<size_t>(index[i])];
    return out;
}

// Tables by their counts, made once.
template <class Make>
std::shared_ptr<const Table> Cached(std::map<std::pair<int, int>, std::shared_ptr<const Table>>& cache,
                                    int fractions, int layers, Make make) {
    // operator[] inserts a null slot the first time a pair is seen. After that the same pair
    // always yields the same pointer, which lets Rebuild detect "no change" by comparing pointers
    // and lets RemapOf hit its cache.
    auto& slot = cache[{fractions, layers}];
    if (!slot) {
        auto t = std::make_shared<Table>();
        t->fractions = fractions;
        t->layers = layers;
        // The lists are filled while the table is still mutable; only afterwards is it published
        // as const.
        make(*t);
        slot = std::move(t);
    }
    return slot;
}

// A quantity the output writes or not, 1 or 0; label is the dialog's, numbered as the
// keyword is.
struct QuantityDecl {
    KeywordDecl decl;
    const char* label;
    int itemClass;
};

constexpr const char* kWritten = "0 not written, 1 written";
// Basic quantities are written unless deselected, additional ones only when selected.
QuantityDecl Basic(const char* keyword, const char* label, int cls, const char* what) {
    return {{keyword, KeywordType::Int, "1", what, 0, "", kWritten}, label, cls};
}
QuantityDecl Extra(const char* keyword, const char* label, int cls, const char* what) {
    return {{keyword, KeywordType::Int, "0", what, 0, "", kWritten}, label, cls};
}

const QuantityDecl kSsc = Basic("SSC_FRACTION_%d", "SSC - fraction %d", 3,
    "Whether the output writes the suspended sediment concentration of fraction %d");
const QuantityDecl kBedThickness = Basic("BED_THICKNESS_LAYER_%d", "Bed thickness - layer %d", 2,
    "Whether the output writes the thickness of bed layer %d");
const QuantityDecl kBedMass = Basic("BED_MASS_LAYER_%d_FRACTION_%d", "Bed mass - layer %d, fraction %d", 2,
    "Whether the output writes the mass in bed layer %d of fraction %d");
const QuantityDecl kSettling = Extra("SETTLING_VELOCITY_FRACTION_%d", "Settling velocity - fraction %d", 3,
    "Whether the output writes the settling velocity of fraction %d");
const QuantityDecl kShearstress = Extra("BED_SHEARSTRESS", "Bed shearstress", 2,
    "Whether the output writes the bed shear stress");
const QuantityDecl kTotalSsc = Extra("TOTAL_SSC", "Total SSC", 3,
    "Whether the output writes the suspended sediment concentration of all fractions together");
const QuantityDecl kTotalThickness = Extra("TOTAL_BED_THICKNESS_CHANGE", "Total bed thickness change", 2,
    "Whether the output writes the change in the thickness of the whole bed");
const QuantityDecl kTotalMass = Extra("TOTAL_BED_MASS_CHANGE", "Total bed mass change", 2,
    "Whether the output writes the change in the mass of the whole bed");
const QuantityDecl kBedLevel = Extra("BED_LEVEL", "Bed level", 2,
    "Whether the output writes the level of the bed");
const QuantityDecl kErosion = Extra("EROSION_FRACTION_%d", "Erosion - fraction %d", 2,
    "Whether the output writes the erosion of fraction %d");
const QuantityDecl kDeposition = Extra("DEPOSITION_FRACTION_%d", "Deposition - fraction %d", 2,
    "Whether the output writes the deposition of fraction %d");
const QuantityDecl kNetDeposition = Extra("NET_DEPOSITION_FRACTION_%d", "Net deposition - fraction %d", 2,
    "Whether the output writes the net deposition (deposition less erosion) of fraction %d");
const QuantityDecl kNetAccumulated = Extra("NET_DEPOSITION_ACCUMULATED_FRACTION_%d", "Net deposition accum. - fraction %d", 2,
    "Whether the output writes the net deposition of fraction %d accumulated since the start");
const QuantityDecl kTotalNetAccumulated = Extra("TOTAL_NET_DEPOSITION_ACCUMULATED", "Total net deposition accum.", 2,
    "Whether the output writes the net deposition of all fractions accumulated since the start");
const QuantityDecl kWaveHeight = Extra("WAVE_HEIGHT", "Wave height", 2,
    "Whether the output writes the height of the waves that force the transport");
const QuantityDecl kWavePeriod = Extra("WAVE_PERIOD", "Wave period", 2,
    "Whether the output writes the period of the waves that force the transport");
const QuantityDecl kWaveDirection = Extra("WAVE_DIRECTION", "Wave direction", 2,
    "Whether the output writes the direction of the waves that force the transport");
const QuantityDecl kU = Extra("U_VELOCITY", "U Velocity", 3,
    "Whether the output writes the current velocity's x component (U)");
const QuantityDecl kV = Extra("V_VELOCITY", "V Velocity", 3,
    "Whether the output writes the current velocity's y component (V)");
const QuantityDecl kW = Extra("W_VELOCITY", "W Velocity", 3,
    "Whether the output writes the current velocity's vertical component (W)");
const QuantityDecl kCfl = Extra("CFL_NUMBER", "CFL number", 3,
    "Whether the output writes the Courant number (CFL) of the transport");

// The quantity with its numbers (layer before fraction where there are two).
Quantity Numbered(const QuantityDecl& q, int n = 0, int m = 0) {
    // decl points at a file-level declaration that lives as long as the program, so the shared
    // tables can keep the pointer. The label and the keyword receive the same n and m.
    return {FormatString(q.label, n, m), KeywordName(q.decl, n, m), q.itemClass, &q.decl};
}

// Fractions numbered from 1; a count of 0 adds nothing.
void PerFraction(std::vector<Quantity>& out, int fractions, const QuantityDecl& q) {
    for (int f = 1; f <= fractions; ++f)
        out.push_back(Numbered(q, f));
}

}  // namespace

CMTOutputItemSubKiv::CMTOutputItemSubKiv(const CString& sectionName, CZoSEKivBase* parent)
    : CZoSEKivBase("Parameters", sectionName, parent) {
    // No Rebuild here: MakeTable is pure virtual and cannot be reached from the base constructor,
    // so each subclass constructor calls it instead.
    if (CParameterSelectionKiv* model = ModelDefinition(this))
        Listen(model);
}

CMTOutputItemSubKiv::~CMTOutputItemSubKiv() = default;

int CMTOutputItemSubKiv::Count(List list) const {
    return static_cast<int>(list == List::Basic ? m_basic.size() : m_additional.size());
}

CMTOutputItemSubKiv::_COutputItem CMTOutputItemSubKiv::Item(List list, int index) const {
    const bool basic = list == List::Basic;
    // at() throws std::out_of_range on a bad index, whereas Value ignores one. The returned label
    // and keyword refer into the table.
    const Quantity& q = (basic ? m_table->basic : m_table->additional).at(static_cast<size_t>(index));
    const int value = (basic ? m_basic : m_additional).at(static_cast<size_t>(index));
    return {q.label, q.keyword, q.itemClass, value};
}

void CMTOutputItemSubKiv::Value(List list, int index, int value) {
    std::vector<int>& values = list == List::Basic ? m_basic : m_additional;
    // An out-of-range index is ignored without notice.
    if (index >= 0 && static_cast<size_t>(index) < values.size())
        values[static_cast<size_t>(index)] = value;
}

CMTOutputItemMainKiv* CMTOutputItemSubKiv::Output() const {
    return dynamic_cast<CMTOutputItemMainKiv*>(GetParent());
}

// Without a domain, or in a 2D domain, every class is offered. In a 3D domain, class 2 is offered
// only to type-1 outputs, class 3 only to type-2 outputs, and any other class to none. A missing
// parent output counts as type 1. Example: a 3D domain with an output of type 2 and class 2 gives
// false.
bool CMTOutputItemSubKiv::IsOffered(int itemClass) const {
    const CDomainKiv* domain = Domain(this);
    if (!domain || !domain->ThreeD())
        return true;
    const int type = Output() ? Output()->Type() : 1;
    if (itemClass == 2)
        return type == 1;
    if (itemClass == 3)
        return type == 2;
    return false;
}

void CMTOutputItemSubKiv::Rebuild() {
    const CParameterSelectionKiv* model = ModelDefinition(this);
    // Negative counts become 0, so the cache never keys on a negative pair and the per-fraction
    // and per-layer loops add nothing.
    const int fractions = model ? std::max(model->NumberOfFractions(), 0) : 0;
    const int layers = model ? std::max(model->NumberOfLayers(), 0) : 0;
    std::shared_ptr<const Table> table = MakeTable(fractions, layers);
    // Cached returns one table per count pair, so the same pointer means the counts are unchanged
    // and the selections are left as they are.
    if (table == m_table)
        return;
    // On the first call m_table is null, so every quantity takes its default.
    const Remap& remap = RemapOf(m_table, table);
    // The selections are carried before m_table is replaced, because the remap indexes into the
    // old vectors.
    m_basic = Carry(m_basic, remap.basic, 1);
    m_additional = Carry(m_additional, remap.additional, 0);
    m_table = std::move(table);
}

void CMTOutputItemSubKiv::WriteData(void* h) {
    // Every quantity is written, selected or not, under its numbered keyword.
    for (size_t i = 0; i < m_basic.size(); ++i)
        kivPutParam(h, m_table->basic[i].keyword.c_str(), m_basic[i]);
    for (size_t i = 0; i < m_additional.size(); ++i)
        kivPutParam(h, m_table->additional[i].keyword.c_str(), m_additional[i]);
}

void CMTOutputItemSubKiv::ReadData(void* h) {
    for (size_t i = 0; i < m_basic.size(); ++i) {
        // Each value is set to its default before it is read. The vectors are not resized, so only
        // the current table's keywords are read, and the counts must be set before reading.
        m_basic[i] = 1;
        kivGetParam(h, m_table->basic[i].keyword.c_str(), &m_basic[i], 1, 1);
    }
    for (size_t i = 0; i < m_additional.size(); ++i) {
        m_additional[i] = 0;
        kivGetParam(h, m_table->additional[i].keyword.c_str(), &m_additional[i], 1, 1);
    }
}

const char* CMTOutputItemSubKiv::GetDlgRuntimeClass(unsigned code) {
    return code == kDlgRuntimeClassRequest ? "CMTOutputItemSubDlg"
                                           : CZoSEKivBase::GetDlgRuntimeClass(code);
}

void CMTOutputItemSubKiv::Notify(CFemNotifier* notifier, ENotifyMessage message) {
    // Message 0 goes to the base listener, fraction and layer changes rebuild, and any other
    // message is dropped.
    if (message == 0)
        CFemListener::Notify(notifier, message);
    else if (message == kNotifyFractions || message == kNotifyLayers)
        Rebuild();
}

// --- 2D ----------------------------------------------------------------------------------

CMTOutputItemSub2DKiv::CMTOutputItemSub2DKiv(CZoSEKivBase* parent)
    : CMTOutputItemSubKiv("PARAMETERS_2D", parent) {
    // Here the 2D MakeTable override is reachable, so the lists can be built.
    Rebuild();
}

// The setup uses the 2D dialog only for a parent output of type 1.
bool CMTOutputItemSub2DKiv::IsDlgUsedInSetup() { return Output() && Output()->Type() == 1; }

// Basic list: SSC per fraction, thickness per layer, then mass layer by layer with each fraction.
// With F=2 and L=2 that is SSC1, SSC2, thickness 1, thickness 2, mass (1,1), (1,2), (2,1), (2,2),
// eight in all. The additional list has 5F+12 entries, 22 for F=2.
std::shared_ptr<const CMTOutputItemSubKiv::Table> CMTOutputItemSub2DKiv::MakeTable(int F, int L) const {
    // Each subclass keeps its own cache, so a 2D and a 3D table for the same counts are different
    // objects.
    static std::map<std::pair<int, int>, std::shared_ptr<const Table>> cache;
    return Cached(cache, F, L, [F, L](Table& t) {
        PerFraction(t.basic, F, kSsc);
        for (int l = 1; l <= L; ++l)
            t.basic.push_back(Numbered(kBedThickness, l));
        for (int l = 1; l <= L; ++l)
            for (int f = 1; f <= F; ++f)
                t.basic.push_back(Numbered(kBedMass, l, f));
        auto& a = t.additional;
        PerFraction(a, F, kSettling);
        for (const QuantityDecl* q : {&kShearstress, &kTotalSsc, &kTotalThickness, &kTotalMass, &kBedLevel})
            a.push_back(Numbered(*q));
        PerFraction(a, F, kErosion);
        PerFraction(a, F, kDeposition);
        PerFraction(a, F, kNetDeposition);
        PerFraction(a, F, kNetAccumulated);
        for (const QuantityDecl* q : {&kTotalNetAccumulated, &kWaveHeight, &kWavePeriod,
                                      &kWaveDirection, &kU, &kV, &kCfl})
            a.push_back(Numbered(*q));
    });
}

// --- 3D ----------------------------------------------------------------------------------

CMTOutputItemSub3DKiv::CMTOutputItemSub3DKiv(CZoSEKivBase* parent)
    : CMTOutputItemSubKiv("PARAMETERS_3D", parent) {
    // Here the 3D MakeTable override is reachable, so the lists can be built.
    Rebuild();
}

// The setup uses the 3D dialog only for a parent output of type 2.
bool CMTOutputItemSub3DKiv::IsDlgUsedInSetup() { return Output() && Output()->Type() == 2; }

// The layer count does not change the contents, but it is still part of the cache key: a layer
// change produces a new table with the same keywords, and Rebuild carries every selection over
// unchanged. Basic has F entries and additional has F+5.
std::shared_ptr<const CMTOutputItemSubKiv::Table> CMTOutputItemSub3DKiv::MakeTable(int F, int L) const {
    static std::map<std::pair<int, int>, std::shared_ptr<const Table>> cache;
    return Cached(cache, F, L, [F](Table& t) {
        PerFraction(t.basic, F, kSsc);
        auto& a = t.additional;
        PerFraction(a, F, kSettling);
        for (const QuantityDecl* q : {&kTotalSsc, &kU, &kV, &kW, &kCfl})
            a.push_back(Numbered(*q));
    });
}

// The decl of a numbered quantity is shared by all its numbers, so, for example, with three
// fractions kSsc's declaration is added three times. m_table must already be built.
void CMTOutputItemSubKiv::DescribeKeywords(KeywordSink& sink) {
    for (const std::vector<Quantity>* list : {&m_table->basic, &m_table->additional})
        for (const Quantity& q : *list)
            sink.Add(*q.decl);
}
