/*
 * Holds one dredger of the setup tree: the fields declared in DredgerFields, one weight per
 * fraction, the projection of its track, and a CMTDredgingFile child. It writes, reads and
 * validates them, and describes them as keywords. The weights follow the model's number of
 * fractions: MatchWeightsToFractions resets them to an even split whenever the count differs, and
 * it runs on writing, reading and page set-up. Each dredger registers with the root under one
 * shared key, which only the dredger it names removes.
 */
#include "MTDredgingItemsKiv.h"

#include "MTDredgingFile.h"
#include "core/ParameterSelectionKiv.h"
#include "fem/DomainKiv.h"
#include "paramfile/ParamFile.h"
#include "projection/ZoMapProjection.h"
#include "setupeditor/KivFields.h"
#include "setupeditor/ZoSEKivListBase.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {
constexpr unsigned kMsgValuesOutOfRange = 4127;
constexpr unsigned kMsgSumOfWeights = 4128;
const char* const kKey = "MTDredging";
// Its keyword text is also used alone, as kWeights.
const KeywordDecl kWeightsDecl{"weights_fraction", KeywordType::DoubleList, DefaultRule::kEvenSplit, "Split of the dredged mass over the fractions in percent, one weight a fraction (they sum to 100)", 0, ">= 0"};
const KeywordDecl kCoordinateType{"coordinate_type", KeywordType::String, DefaultRule::kProjection, "Map projection of the x and y series in the data file"};
const KeywordDecl kFileName{"file_name", KeywordType::FileName, "''", "Time series of the dredger: x, y, rate of dredged mass, spill"};
const KeywordDecl kItemNumbersDecl{"item_numbers", KeywordType::IntList, "1, 2, 3, 4", "Items of the file for x, y, rate of dredged mass and spill"};
const KeywordDecl kItemNames[] = {
    {"item_name_x", KeywordType::String, "\"\"", "Name of the file's item for x"},
    {"item_name_y", KeywordType::String, "\"\"", "Name of the file's item for y"},
    {"item_rate_of_dredged_mass", KeywordType::String, "\"\"", "Name of the file's item for the rate of dredged mass"},
    {"item_name_spill", KeywordType::String, "\"\"", "Name of the file's item for the spill"},
};
// One name declaration for each item of the file.
static_assert(std::size(kItemNames) == CMTDredgingFile::kItemCount);
const char* const kWeights = kWeightsDecl.keyword;
const char* const kItemNumbers = kItemNumbersDecl.keyword;

// No model gives 0 and a negative count is clamped to 0; either way the weights become empty.
int Fractions(const CZoSEKivBase* node) {
    const CParameterSelectionKiv* model = ModelDefinition(node);
    return model ? std::max(model->NumberOfFractions(), 0) : 0;
}

// The domain's projection where there is a mesh, else the host's default.
CString DefaultCoordinateType(const CZoSEKivBase* node) {
    // Used only when a mesh exists and its projection is not empty.
    const CDomainKiv* domain = Domain(node);
    if (domain && domain->MeshExist() && !domain->Projection().empty())
        return domain->Projection();
    return CZoMapProjection::IDtoProjectionString(CZoMapProjection::kDefaultId);
}

// Numbered after the dredgers already in the list.
CString DefaultName(const CZoSEKivBase* parent) {
    const auto* list = dynamic_cast<const CZoSEKivListBaseInterface*>(parent);
    // With three dredgers in the list the new one is "Dredger 4"; a parent that is not a list
    // gives "Dredger 1".
    return FormatString("Dredger %d", (list ? list->GetItemCount() : 0) + 1);
}
}  // namespace

// Three fractions give three weights of 33.333…; zero or fewer fractions give an empty list.
std::vector<double> EvenWeights(int fractions) {
    if (fractions <= 0)
        return {};
    return std::vector<double>(static_cast<std::size_t>(fractions), 100.0 / fractions);
}

struct DredgerFields {
    using D = CMTDredgingItemsKiv;
    using F = KivField<D>;
    // Written before the weights, in this order.
    static inline const F kFields[] = {
        F::Int("include", &D::m_include, 1).Choices("0 excluded, 1 included").Doc("Whether the dredger takes part in the simulation"),
        F::String("name", &D::m_name, "").Default([] { return std::string("\"Dredger %d\""); }).Doc("Name of the dredger, shown in the list and the tree (the number is the dredger's when it was made)"),
        F::Int("type", &D::m_type, D::kSpillBottom).Choices("1 Spill in the bottom layer, 2 Spill in the top layer, 3 Spill uniformed in the bottom and the top layer, 4 Spill uniformed distributed in the water column").Doc("Where in the water column the dredger releases its spill"),
        F::Bool("update_dredger", &D::m_updateDredger, true).Doc("Whether the dredger's load is updated as it dredges and spills"),
        F::Double("initial_dredger_mass", &D::m_initialMass, 0.0).Unit(100076).Range(">= 0").Doc("Mass on the dredger at the start"),
        F::Double("maximum_dredger_mass", &D::m_maximumMass, 1e7).Unit(100076).Range("> 0").Doc("Largest mass the dredger can hold"),
        F::Bool("update_distribution", &D::m_updateDistribution, true).Doc("Whether the split of the dredged mass over the fractions is updated"),
    };
};

CMTDredgingItemsKiv::CMTDredgingItemsKiv(CZoSEKivBase* parent)
    : CZoSEKivBase("Dredger %d", "DREDGER_%d", parent) {
    // Field defaults come first; the name, weights and projection are then set from the tree.
    DefaultFields(*this, DredgerFields::kFields);
    m_name = DefaultName(parent);
    m_weights = EvenWeights(Fractions(this));
    m_coordinateType = DefaultCoordinateType(this);
    // The file is added as a child node of this dredger.
    m_file = new CMTDredgingFile(this);
    AddChild(m_file);
    // Registration needs a root; without one the dredger is not registered.
    if (GetRoot())
        GetRoot()->RegisterImportantNode(this, kKey);
}

CMTDredgingItemsKiv::~CMTDredgingItemsKiv() {
    // Every dredger registers under the same key; the key goes only with the one it names.
    if (GetRoot() && GetRoot()->GetImportantNode(kKey) == this)
        GetRoot()->UnregisterImportantNode(kKey);
}

// Indices are 1-based; outside the held weights the getter gives 0.0 and the setter does nothing.
double CMTDredgingItemsKiv::WeightFraction(int index) const {
    if (index < 1 || index > static_cast<int>(m_weights.size()))
        return 0.0;
    return m_weights[static_cast<std::size_t>(index - 1)];
}

void CMTDredgingItemsKiv::WeightFraction(int index, double weight) {
    if (index >= 1 && index <= static_cast<int>(m_weights.size()))
        m_weights[static_cast<std::size_t>(index - 1)] = weight;
}

// Returns true when the weights were reset: three weights with four fractions in the model become
// four weights of 25.
bool CMTDredgingItemsKiv::MatchWeightsToFractions() {
    const int fractions = Fractions(this);
    if (static_cast<int>(m_weights.size()) == fractions)
        return false;
    m_weights = EvenWeights(fractions);
    return true;
}

const char* CMTDredgingItemsKiv::GetDlgRuntimeClass(unsigned code) {
    return code == kDlgRuntimeClassRequest ? "CMTDredgingItemsDlg"
                                           : CZoSEKivBase::GetDlgRuntimeClass(code);
}

void CMTDredgingItemsKiv::WriteData(void* h) {
    WriteFields(h, *this, DredgerFields::kFields);
    // Matching before the list is written keeps one value per fraction, and it also changes
    // m_weights when the count differs.
    MatchWeightsToFractions();
    kivPutKeyword(h, kWeightsDecl);
    for (double w : m_weights)
        kivAddDouble(h, w);
    kivPut(h, kCoordinateType, m_coordinateType);
    kivPut(h, kFileName, m_file->FileName());
    kivPutKeyword(h, kItemNumbersDecl);
    for (int i = 1; i <= CMTDredgingFile::kItemCount; ++i)
        kivAddInt(h, m_file->ItemNumber(i));
    for (int i = 0; i < CMTDredgingFile::kItemCount; ++i)
        kivPut(h, kItemNames[i], m_file->ItemName(i + 1));
}

void CMTDredgingItemsKiv::ReadData(void* h) {
    ReadFields(h, *this, DredgerFields::kFields);
    // An unknown type is kept as read, so the page can show it as unknown and let it be changed.
    if (m_type < kSpillBottom || m_type > kSpillWaterColumn)
        kivWarn(h, "type",
                FormatString("type = %d is not a known type of spilling (1 to 4); kept as read",
                             m_type));
    // Read in the order of writing: fields, weights, projection, file.
    ReadWeights(h);
    kivGet(h, kCoordinateType, &m_coordinateType);
    ReadDataFile(h);
}

// The weights are taken only whole: a list that is missing, short or holds something that
// is not a number keeps the weights held (an even split for a new dredger).
void CMTDredgingItemsKiv::ReadWeights(void* h) {
    // Matching first makes the held weights the fallback and gives the count to read: with three
    // fractions, a list of two values is refused.
    MatchWeightsToFractions();
    const int fractions = static_cast<int>(m_weights.size());
    void* k = kivKeywordByNameNum(h, kWeights, 1);
    if (!k) {
        kivWarn(h, kWeights,
                FormatString("'%s' is missing; the dredged mass is split evenly over %d "
                             "fraction%s",
                             kWeights, fractions, fractions == 1 ? "" : "s"));
        return;
    }
    const int count = kivParamCount(k);
    if (count < fractions) {
        kivWarn(h, kWeights,
                FormatString("'%s' holds %d value%s for %d fractions; the weights are kept",
                             kWeights, count, count == 1 ? "" : "s", fractions));
        return;
    }
    std::vector<double> read(static_cast<std::size_t>(fractions));
    for (int i = 1; i <= fractions; ++i) {
        const auto* p = static_cast<const paramfile::Param*>(kivParamByNum(k, i));
        if (!p || !p->AsDouble(read[static_cast<std::size_t>(i - 1)])) {
            kivParamByNum(k, count);  // the list is refused whole, in this one warning
            kivWarn(h, kWeights,
                    FormatString("'%s' value %d is not a number; the weights are kept",
                                 kWeights, i));
            return;
        }
    }
    // Weights past the fractions are reported with what else reading passed over.
    m_weights = std::move(read);
}

void CMTDredgingItemsKiv::ReadDataFile(void* h) {
    // Pre-filled with the held name before the keyword is read.
    CString fileName = m_file->FileName();
    kivGet(h, kFileName, &fileName);
    m_file->FileName(fileName);
    // Four item slots are made before any item number is set.
    m_file->SetNoItems(CMTDredgingFile::kItemCount);
    if (void* k = kivKeywordByNameNum(h, kItemNumbers, 1)) {
        int n[CMTDredgingFile::kItemCount];
        // Pre-filled with the held item numbers before the list is read.
        for (int i = 0; i < CMTDredgingFile::kItemCount; ++i)
            n[i] = m_file->ItemNumber(i + 1);
        kivGetListParam(h, kItemNumbers, 1, "iiii", &n[0], &n[1], &n[2], &n[3]);
        for (int i = 0; i < CMTDredgingFile::kItemCount; ++i)
            m_file->ItemNumber(i + 1, n[i]);
        // More are reported with what else reading passed over.
        if (kivParamCount(k) < CMTDredgingFile::kItemCount)
            kivWarn(h, kItemNumbers,
                    FormatString("'%s' holds %d values where the dredger reads 4 (x, y, rate, "
                                 "spill)",
                                 kItemNumbers, kivParamCount(k)));
    }
    for (int i = 0; i < CMTDredgingFile::kItemCount; ++i) {
        // Each name starts empty before its keyword is read.
        CString name;
        kivGet(h, kItemNames[i], &name);
        m_file->ItemName(i + 1, name);
    }
}

// Returns 0 with one error: a range error comes first, then the sum of the weights.
int CMTDredgingItemsKiv::ValidateData() {
    const bool massesOk = m_initialMass >= 0.0 && m_maximumMass > 0.0;
    const bool typeOk = m_type >= kSpillBottom && m_type <= kSpillWaterColumn;
    // What the next save writes: an even split where the fractions changed since.
    std::vector<double> weights = m_weights;
    if (static_cast<int>(weights.size()) != Fractions(this))
        weights = EvenWeights(Fractions(this));
    const bool weightsOk = std::all_of(weights.begin(), weights.end(),
                                       [](double w) { return w >= 0.0 && std::isfinite(w); });
    if (!massesOk || !typeOk || !weightsOk) {
        AddError(kMsgValuesOutOfRange);
        return 0;
    }
    double sum = 0.0;
    for (double w : weights)
        sum += w;
    // Written so that a sum that is not a number fails as well.
    if (!(std::fabs(sum - 100.0) <= kWeightTolerance)) {
        AddError(kMsgSumOfWeights);
        return 0;
    }
    return 1;
}

void CMTDredgingItemsKiv::SetDefault() {
    DefaultFields(*this, DredgerFields::kFields);
    const int n = GetNumberWhatAmI();
    // Numbered after the dredger's own number, or 1 when it has none.
    m_name = FormatString("Dredger %d", n > 0 ? n : 1);
    m_weights = EvenWeights(Fractions(this));
    m_coordinateType = DefaultCoordinateType(this);
    // The data file is reset too, to no name and the items 1 to 4.
    m_file->SetDefault();
}

// Described in the order WriteData writes: fields, then weights, projection, file name, item
// numbers, and last the item names.
void CMTDredgingItemsKiv::DescribeKeywords(KeywordSink& sink) {
    DescribeFields(sink, DredgerFields::kFields);
    sink.Add({&kWeightsDecl, &kCoordinateType, &kFileName, &kItemNumbersDecl});
    sink.Add(kItemNames);
}
