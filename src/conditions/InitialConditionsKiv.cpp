/*
 * Builds the initial-conditions group from three lists: a suspended concentration per fraction, a
 * thickness per bed layer, and a split of the fractions for each layer. The group registers itself
 * with the root under a key when it is made and unregisters when it is destroyed, so
 * InitialConditions can find it from any node. Each distribution layer splits 100 evenly over its
 * fractions when it is made and whenever its fraction count changes at level 1. The last fraction
 * takes the remainder, and validation then requires the shares to add up to exactly 100.
 */
#include "InitialConditionsKiv.h"

#include "MTFollowedCount.h"
#include "setupeditor/KivFields.h"

namespace {
const char* const kKey = "MT Initial Conditions";

const char* DialogOr(CZoSEKivBase* node, unsigned code, const char* dialog) {
    // Calls the base-class version by name, so a node's own override is skipped and the call
    // cannot loop back into the node's GetDlgRuntimeClass.
    return code == kDlgRuntimeClassRequest ? dialog : node->CZoSEKivBase::GetDlgRuntimeClass(code);
}

// A negative constant is refused whatever the format: it is what the engine starts from
// wherever the file has no value.
int ValidateNotNegative(CZoSEKivBase* item, const CFemInDataKiv* value) {
    // Zero passes; only a constant below zero adds error 4120.
    if (value->Constant() < 0.0) {
        item->AddError(4120);
        return 0;
    }
    return 1;
}
}  // namespace

struct DistributionElementFields {
    using F = KivField<CInitialConditionsFractionDistributionItemElementKiv>;
    using K = CInitialConditionsFractionDistributionItemElementKiv;
    // The share is kept within 0 to 100 and its default rule is the even split, matching
    // EvenSplit; item_number starts at 1.
    static inline const F kFields[] = {
        F::Float("constant_value", &K::m_constant, 0.0f).Range("0 .. 100").Default([] { return std::string(DefaultRule::kEvenSplitWhole); }).Doc("Share of the fraction in the layer at the start, as a constant"),
        F::FileName("file_name", &K::m_fileName, "").Doc("Data file of the share, where it varies over the domain"),
        F::Int("item_number", &K::m_itemNumber, 1).Doc("Item of the data file that holds the share"),
    };
};

// --- concentrations and thicknesses ------------------------------------------------------

CInitialConditionsFractionsItemKiv::CInitialConditionsFractionsItemKiv(CZoSEKivBase* parent)
    : CZoSEKivBase("Fraction %d", "SSC_FRACTION_%d", parent),
      m_value((new CFemInDataKiv("", "", 10, false, false, 0.0, 100403, this))->ConstantRange(">= 0")) {
    m_value->Subject("initial suspended concentration of the fraction");
    AddChild(m_value);
}

int CInitialConditionsFractionsItemKiv::ValidateData() { return ValidateNotNegative(this, m_value); }

const char* CInitialConditionsFractionsItemKiv::GetDlgRuntimeClass(unsigned code) {
    return DialogOr(this, code, "CInitialConditionsFractionsItemDlg");
}

CInitialConditionsLayersItemKiv::CInitialConditionsLayersItemKiv(CZoSEKivBase* parent)
    : CZoSEKivBase("Layer %d", "BED_THICKNESS_LAYER_%d", parent),
      m_value((new CFemInDataKiv("", "", 8, false, false, 0.0, 100272, this))->ConstantRange(">= 0")) {
    m_value->Subject("initial thickness of the bed layer");
    // Accepts item type 100324 as well as the 100272 given to the constructor.
    m_value->FurtherItemTypes().push_back(100324);
    AddChild(m_value);
}

int CInitialConditionsLayersItemKiv::ValidateData() { return ValidateNotNegative(this, m_value); }

const char* CInitialConditionsLayersItemKiv::GetDlgRuntimeClass(unsigned code) {
    return DialogOr(this, code, "CInitialConditionsLayersItemDlg");
}

// --- fraction distribution ---------------------------------------------------------------

CInitialConditionsFractionDistributionItemElementKiv::
    CInitialConditionsFractionDistributionItemElementKiv(CZoSEKivBase* parent)
    : CZoSEKivBase("", "BED_DISTRIBUTION_FRACTION_%d", parent) {}

void CInitialConditionsFractionDistributionItemElementKiv::WriteData(void* h) {
    WriteFields(h, *this, DistributionElementFields::kFields);
}

void CInitialConditionsFractionDistributionItemElementKiv::ReadData(void* h) {
    ReadFields(h, *this, DistributionElementFields::kFields);
}

CInitialConditionsFractionDistributionItemKiv::CInitialConditionsFractionDistributionItemKiv(
    CZoSEKivBase* parent)
    : CMTCountListKiv("", "BED_DISTRIBUTION_LAYER_%d", parent, MTCount::Fractions) {
    // The list base sized the layer before this class could split it.
    EvenSplit();
}

float CInitialConditionsFractionDistributionItemKiv::Share(int fraction) const {
    // A fraction number with no element gives 0 rather than failing.
    const auto* element = GetItem(fraction);
    return element ? element->ConstantValue() : 0.0f;
}

void CInitialConditionsFractionDistributionItemKiv::SetItemCount(int count, int level) {
    // Only level 1 is handled here; any other level goes to the base unchanged.
    if (level != 1) {
        CMTCountListKiv::SetItemCount(count, level);
        return;
    }
    // A negative count counts as zero, and an unchanged count keeps the user's shares and reports
    // no change.
    if (std::max(count, 0) == GetItemCount())
        return;
    // The shares of the items that stay change too.
    if (CZoChangeWatch::s_watch)
        CZoChangeWatch::s_watch->AboutToChange(this);
    // The layer is resized first and split afterwards, so old and new elements all get a share;
    // e.g. going from 2 to 3 fractions turns 50/50 into 33/33/34.
    CMTCountListKiv::SetItemCount(count, level);
    EvenSplit();
}

void CInitialConditionsFractionDistributionItemKiv::EvenSplit() {
    const int k = GetItemCount();
    if (k < 1)
        return;
    // Uses integer division, and the last element takes the remainder so the total is exactly 100;
    // e.g. k = 3 gives 33, 33 and 34, and k = 6 gives five shares of 16 and one of 20.
    const int share = 100 / k;
    for (int i = 1; i < k; ++i)
        GetItem(i)->ConstantValue(static_cast<float>(share));
    GetItem(k)->ConstantValue(static_cast<float>(100 - (k - 1) * share));
}

void CInitialConditionsFractionDistributionItemKiv::LoadSize(void* h) {
    // Passes the current element count to CheckFollowedCount, with the nouns "fraction" and
    // "fractions".
    CheckFollowedCount(h, GetItemCount(), "fraction", "fractions");
}

namespace {
const KeywordDecl kDistributionFormat{"format", KeywordType::Int, "0",
                                      "How the layer's shares of the fractions are given; no form sets it, it is written back as read"};
}  // namespace

void CInitialConditionsFractionDistributionItemKiv::WriteData(void* h) {
    // Only the format number is written at this level; each element writes its own keywords.
    kivPut(h, kDistributionFormat, m_format);
}

void CInitialConditionsFractionDistributionItemKiv::ReadData(void* h) {
    kivGet(h, kDistributionFormat, &m_format);
}

int CInitialConditionsFractionDistributionItemKiv::ValidateData() {
    // Added as floats in element order and compared exactly, as the engine does.
    float sum = 0.0f;
    for (int i = 1; i <= GetItemCount(); ++i)
        sum += GetItem(i)->ConstantValue();
    // A layer with no elements fails, and so does any sum that float addition leaves off 100.0f;
    // e.g. 33.3, 33.3 and 33.4 may not add up to exactly 100.
    if (GetItemCount() == 0 || sum != 100.0f) {
        AddError(4115);
        return 0;
    }
    return 1;
}

// --- the lists and the group -------------------------------------------------------------

CInitialConditionsFractionsKiv::CInitialConditionsFractionsKiv(CZoSEKivBase* parent)
    : CMTCountListKiv("Fraction Concentration", "", parent, MTCount::Fractions) {}

const char* CInitialConditionsFractionsKiv::GetDlgRuntimeClass(unsigned code) {
    return DialogOr(this, code, "CInitialConditionsFractionsDlg");
}

CInitialConditionsLayersKiv::CInitialConditionsLayersKiv(CZoSEKivBase* parent)
    : CMTCountListKiv("Layer Thickness", "", parent, MTCount::Layers) {}

const char* CInitialConditionsLayersKiv::GetDlgRuntimeClass(unsigned code) {
    return DialogOr(this, code, "CInitialConditionsLayersDlg");
}

CInitialConditionsFractionDistributionKiv::CInitialConditionsFractionDistributionKiv(
    CZoSEKivBase* parent)
    : CMTCountListKiv("Fraction Distribution", "", parent, MTCount::Layers) {}

const char* CInitialConditionsFractionDistributionKiv::GetDlgRuntimeClass(unsigned code) {
    return DialogOr(this, code, "CInitialConditionsFractionDistributionDlg");
}

CInitialConditionsKiv::CInitialConditionsKiv(CZoSEKivBase* parent)
    : CMTGroupKiv("Initial Conditions", "INITIAL_CONDITIONS", parent, 5004, "CMTGroupDlg") {
    // Registers under kKey; the destructor removes this entry and InitialConditions looks it up.
    GetRoot()->RegisterImportantNode(this, kKey);
    // The children are added in this order: concentrations, thicknesses, then distribution.
    m_fractions = new CInitialConditionsFractionsKiv(this);
    AddChild(m_fractions);
    m_layers = new CInitialConditionsLayersKiv(this);
    AddChild(m_layers);
    m_distribution = new CInitialConditionsFractionDistributionKiv(this);
    AddChild(m_distribution);
}

CInitialConditionsKiv::~CInitialConditionsKiv() { GetRoot()->UnregisterImportantNode(kKey); }

CInitialConditionsKiv* InitialConditions(const CZoSEKivBase* node) {
    // Returns whatever GetImportant finds under kKey, starting from the given node.
    return GetImportant<CInitialConditionsKiv>(node, kKey);
}

void CInitialConditionsFractionDistributionItemElementKiv::DescribeKeywords(KeywordSink& sink) { DescribeFields(sink, DistributionElementFields::kFields); }

void CInitialConditionsFractionDistributionItemKiv::DescribeKeywords(KeywordSink& sink) {
    sink.Add(kDistributionFormat);
}
