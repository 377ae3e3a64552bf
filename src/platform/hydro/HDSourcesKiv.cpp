/*
 * Point sources of the flow model: each source is a node whose name, include flag and position are
 * written, read and described through one field table. The list node registers at the root as
 * "HDSources" while it exists. Each source checks that it has a name and, when included, that its
 * position lies on the domain's mesh. The list's Validate resolves the mesh index once and keeps
 * it while its sources validate, so every source's check reuses that one index.
 */
#include "HDSourcesKiv.h"

#include "fem/DomainKiv.h"
#include "fem/NewItemPlace.h"
#include "mesh/MeshIndex.h"
#include "setupeditor/KivFields.h"

namespace {
const char* const kKey = "HDSources";
}

struct HDSourceFields {
    using F = KivField<CHDSourceItemKiv>;
    using K = CHDSourceItemKiv;
    // WriteData, ReadData and DescribeKeywords all walk this table, so a field added here is
    // written, read and documented together.
    static inline const F kFields[] = {
        F::String("name", &K::m_name, "").Default([] { return std::string("\"Source %d\""); }).Doc("Name of the hydrodynamic source, also its title and the name the module's source writes"),
        F::Flag("include", &K::m_include, true).Choices("0 excluded, 1 included").Doc("Whether the source takes part in the simulation"),
        F::Double("x", &K::m_x, 0.0).Unit(100183).Default([] { return std::string(DefaultRule::kMeshCentre); }).Doc("Easting of the source"),
        F::Double("y", &K::m_y, 0.0).Unit(100183).Default([] { return std::string(DefaultRule::kMeshCentre); }).Doc("Northing of the source"),
    };
};

CHDSourceItemKiv::CHDSourceItemKiv(CZoSEKivBase* parent) : CZoSEKivBase("", "SOURCE_%d", parent) {
    // With a list as parent, the number is its count plus one: a third source added to a list of
    // two is "Source 3". Any other parent gives 1.
    int number = 1;
    if (auto* list = dynamic_cast<CZoSEKivListBaseInterface*>(parent))
        number = list->GetItemCount() + 1;
    m_name = FormatString("Source %d", number);
    // The position is taken only when PlaceOfNewItem succeeds; otherwise the source stays at (0,
    // 0).
    if (NewItemPlace place; PlaceOfNewItem(Domain(this), &place)) {
        m_x = place.x;
        m_y = place.y;
    }
}

void CHDSourceItemKiv::WriteData(void* h) { WriteFields(h, *this, HDSourceFields::kFields); }
void CHDSourceItemKiv::ReadData(void* h) { ReadFields(h, *this, HDSourceFields::kFields); }

int CHDSourceItemKiv::ValidateData() {
    if (m_name.empty()) {
        AddError("A source needs a name");
        return 0;
    }
    // A mesh that cannot be read is the domain's message.
    auto* list = dynamic_cast<CHDSourcesKiv*>(GetParent());
    // Excluded sources, sources whose parent is not a sources list, and setups without a readable
    // mesh all give a null index, which skips the position check.
    const CMeshIndex* index = m_include && list ? list->MeshIndex() : nullptr;
    // A negative element means no element of the mesh contains the point.
    if (index && index->ElementAt(m_x, m_y) < 0) {
        AddError(FormatString("The source lies outside the mesh (x %.10g, y %.10g)", m_x, m_y));
        return 0;
    }
    return 1;
}

CHDSourcesKiv::CHDSourcesKiv(CZoSEKivBase* parent)
    : CZoSEKivListBase<CHDSourceItemKiv>("Hydrodynamic Sources", "HYDRODYNAMIC_SOURCES", parent) {
    GetRoot()->RegisterImportantNode(this, kKey);
}

CHDSourcesKiv::~CHDSourcesKiv() { GetRoot()->UnregisterImportantNode(kKey); }

int CHDSourcesKiv::Validate() {
    // The index is taken before the flag is set, because while m_validating is true MeshIndex
    // returns the stored pointer rather than resolving it.
    m_validatingIndex = MeshIndex();
    m_validating = true;
    const int ok = CZoSEKivListBase::Validate();
    // Cleared after the pass, so later calls resolve the domain's mesh again and see a changed
    // mesh.
    m_validating = false;
    return ok;
}

// During validation the index taken at its start; otherwise the domain's named mesh index, or null
// when there is no domain.
const CMeshIndex* CHDSourcesKiv::MeshIndex() {
    if (m_validating)
        return m_validatingIndex;
    CDomainKiv* domain = Domain(this);
    return domain ? domain->NamedMeshIndex() : nullptr;
}

CHDSourcesKiv* HDSources(const CZoSEKivBase* node) {
    return GetImportant<CHDSourcesKiv>(node, kKey);
}

void CHDSourceItemKiv::DescribeKeywords(KeywordSink& sink) { DescribeFields(sink, HDSourceFields::kFields); }
