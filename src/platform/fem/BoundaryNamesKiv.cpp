/*
 * Keeps the list of a mesh's open boundaries, one named item per boundary with its mesh code, and
 * registers it with the root under one key so that BoundaryNames can find it from any node.
 * Validation rejects two boundaries with one code, and FixedReason locks the names and the item
 * count while the domain has a mesh.
 */
#include "BoundaryNamesKiv.h"

#include "DomainKiv.h"
#include "setupeditor/KivFields.h"

#include <map>

namespace {
const char* const kKey = "BoundaryNames";
}

struct BoundaryNameFields {
    using F = KivField<CBoundaryNameKiv>;
    using K = CBoundaryNameKiv;
    static inline const F kFields[] = {
        F::String("name", &K::m_name, "").Default([] { return std::string("\"Boundary %d\""); }).Doc("Name of the open boundary, also its title and the title of the module's values at it; when the domain names a mesh, the mesh's name for it, which the setup cannot change"),
        F::Int("code", &K::m_code, 2).Default([] { return std::string(DefaultRule::kNumberPlusOne); }).Doc("Boundary code of the open boundary in the mesh"),
    };
};

CBoundaryNameKiv::CBoundaryNameKiv(CZoSEKivBase* parent) : CZoSEKivBase("", "BOUNDARY_%d", parent) {
    // Code 1 is the land boundary; open boundaries count from 2.
    int number = 1;
    if (auto* list = dynamic_cast<CZoSEKivListBaseInterface*>(parent))
        number = list->GetItemCount() + 1;
    m_name = FormatString("Boundary %d", number);
    m_code = number + 1;
}

void CBoundaryNameKiv::WriteData(void* h) { WriteFields(h, *this, BoundaryNameFields::kFields); }
void CBoundaryNameKiv::ReadData(void* h) { ReadFields(h, *this, BoundaryNameFields::kFields); }

int CBoundaryNameKiv::ValidateData() {
    if (m_name.empty()) {
        AddError("A boundary needs a name");
        return 0;
    }
    return 1;
}

CBoundaryNamesKiv::CBoundaryNamesKiv(CZoSEKivBase* parent)
    : CZoSEKivListBase<CBoundaryNameKiv>("Boundaries", "BOUNDARY_NAMES", parent) {
    // Registration here and unregistration in the destructor use the same key.
    GetRoot()->RegisterImportantNode(this, kKey);
}

CBoundaryNamesKiv::~CBoundaryNamesKiv() { GetRoot()->UnregisterImportantNode(kKey); }

int CBoundaryNamesKiv::ValidateData() {
    // Maps each code to the first boundary that holds it, so codes 2, 3, 2 report "Boundaries 1
    // and 3 have the same code 2", and a fourth boundary with code 2 would again be paired with 1.
    std::map<int, int> firstWithCode;
    int ok = 1;
    for (int i = 1; i <= GetItemCount(); ++i) {
        const int code = GetItem(i)->BoundaryCode();
        auto [it, inserted] = firstWithCode.emplace(code, i);
        if (!inserted) {
            AddError(FormatString("Boundaries %d and %d have the same code %d", it->second, i,
                                  code));
            ok = 0;
        }
    }
    return ok;
}

const char* CBoundaryNamesKiv::FixedReason() const {
    const CDomainKiv* domain = Domain(this);
    if (!domain || !domain->MeshExist())
        return nullptr;
    return "The mesh names its open boundaries and gives their order: change them in the mesh "
           "and open it again on the Domain page";
}

const char* CBoundaryNamesKiv::FixedReason(std::string_view keyword) const {
    // Only the item count is locked; other list keywords stay editable.
    return keyword == "ZoSEKivListItemCount" ? FixedReason() : nullptr;
}

const char* CBoundaryNameKiv::FixedReason(std::string_view keyword) const {
    // Only the name is locked, and only for an item inside a boundary list whose domain has a
    // mesh; the code stays editable.
    const auto* list = dynamic_cast<const CBoundaryNamesKiv*>(GetParent());
    return keyword == "name" && list ? list->FixedReason() : nullptr;
}

CBoundaryNamesKiv* BoundaryNames(const CZoSEKivBase* node) {
    return GetImportant<CBoundaryNamesKiv>(node, kKey);
}

void CBoundaryNameKiv::DescribeKeywords(KeywordSink& sink) { DescribeFields(sink, BoundaryNameFields::kFields); }
