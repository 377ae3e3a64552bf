/*
 * Holds the setup's domain section: the mesh file's name, its extent and projection, and the
 * vertical layering, all read, written, defaulted and described through the one DomainFields
 * table. A mesh once read is cached in m_mesh with the normalized path and a size and modification
 * stamp of its file. An empty m_meshPath marks a mesh handed over by a caller through TakeMesh,
 * which EnsureMesh returns without looking at any file. Giving another file name drops the cache.
 * Validation reads the named mesh through that cache and compares its open boundaries with the
 * boundary-name child.
 */
#include "DomainKiv.h"

#include "BoundaryNamesKiv.h"
#include "common/FileNames.h"
#include "datafile/ZoFileSelector.h"
#include "fileio/GuardedFile.h"
#include "mesh/MeshIndex.h"
#include "mesh/MeshReader.h"
#include "setupeditor/KivFields.h"

#include <filesystem>

// Each entry binds a keyword to a member and its default. WriteData, ReadData, SetDefault and
// DescribeKeywords all walk this one table, so a field added here is written, read, defaulted and
// documented alike.
struct DomainFields {
    using F = KivField<CDomainKiv>;
    using K = CDomainKiv;
    // The layer ranges stated here are text for the reference only; ReadData itself refuses counts
    // outside 0 to kMaxLayers through CheckLayerCount.
    static inline const F kFields[] = {
        F::FileName("mesh_file", &K::m_meshFile, "").Doc("Mesh file of the domain (.2dm or UGRID .nc)"),
        F::Double("x_min", &K::m_xMin, 0.0).Unit(100183).Doc("Western edge of the domain"),
        F::Double("x_max", &K::m_xMax, 0.0).Unit(100183).Doc("Eastern edge of the domain"),
        F::Double("y_min", &K::m_yMin, 0.0).Unit(100183).Doc("Southern edge of the domain"),
        F::Double("y_max", &K::m_yMax, 0.0).Unit(100183).Doc("Northern edge of the domain"),
        F::Double("z_min", &K::m_zMin, 0.0).Unit(100280).Doc("Lowest bed level of the domain"),
        F::Double("z_max", &K::m_zMax, 0.0).Unit(100280).Doc("Highest bed level of the domain"),
        F::String("projection", &K::m_projection, "UTM-32").Doc("Map projection of the mesh"),
        F::Flag("three_dimensional", &K::m_threeDimensional, false).Choices("0 two-dimensional, 1 three-dimensional").Doc("Whether the flow model is three-dimensional"),
        F::Int("vertical_kind", &K::m_verticalKind, 1).Choices("1 sigma layers, 2 sigma and z layers").Doc("Vertical layering of a three-dimensional model"),
        F::Int("number_of_sigma_layers", &K::m_layers1, 10).Range("0 .. 1000").Doc("Number of sigma layers, which follow the depth"),
        F::Int("number_of_z_layers", &K::m_layers2, 0).Range("0 .. 1000").Doc("Number of z layers, of fixed levels; they count only for vertical_kind 2"),
    };
};

namespace {
// LayerTotNum adds the two counts: a count no mesh can have is refused on reading.
void CheckLayerCount(void* h, const char* keyword, int& value, int before) {
    // Both ends are accepted: 0 and kMaxLayers pass unchanged.
    if (value >= 0 && value <= CDomainKiv::kMaxLayers)
        return;
    // Out of range, the value held before reading is restored and the warning says so. For
    // example, reading -5 over a count of 10 warns "... = -5 is not a usable number of layers ...;
    // kept 10" and leaves 10.
    kivWarn(h, keyword,
            FormatString("%s = %d is not a usable number of layers (0 to %d); kept %d", keyword,
                         value, CDomainKiv::kMaxLayers, before));
    value = before;
}
}  // namespace

// SetDefault runs before the child exists and does not touch it. The node registers as "Domain" so
// that Domain() finds it from any node of the tree. TakeMesh relies on m_boundaries being set
// here.
CDomainKiv::CDomainKiv(CZoSEKivBase* parent) : CZoSEKivBase("Domain", "DOMAIN", parent) {
    SetDefault();
    GetRoot()->RegisterImportantNode(this, "Domain");
    m_boundaries = new CBoundaryNamesKiv(this);
    AddChild(m_boundaries);
}

// Unregistering keeps Domain() from returning a node that is being destroyed.
CDomainKiv::~CDomainKiv() { GetRoot()->UnregisterImportantNode("Domain"); }

MeshInfo CDomainKiv::GetMeshInfo() const {
    return {m_xMin, m_xMax, m_yMin, m_yMax, m_zMin, m_zMax};
}

// Only the extent changes; a cached mesh and the file name stay as they are.
void CDomainKiv::SetMeshInfo(const MeshInfo& i) {
    m_xMin = i.xMin, m_xMax = i.xMax, m_yMin = i.yMin, m_yMax = i.yMax;
    m_zMin = i.zMin, m_zMax = i.zMax;
    NotifyListeners(kMeshChanged);
}

// Giving the same name again keeps the cached mesh; only a different name forces a reread.
// Listeners are told in both cases.
void CDomainKiv::MeshFile(const CString& file) {
    if (file != m_meshFile)
        m_mesh.reset(), m_meshPath.clear();
    m_meshFile = file;
    NotifyListeners(kMeshChanged);
}

// The stamp is taken before reading. If the file changes while it is read, the stored stamp is the
// older one, so the next EnsureMesh sees a difference and reads again. On failure nothing held
// changes, and the error is written only where a pointer is given.
bool CDomainKiv::LoadMesh(const CString& storedName, const std::string& path, std::string* error) {
    const FileStamp stamp = StampOf(path);
    MeshReadResult r = ReadMeshFile(path); // refuses folders, devices and FIFOs at once
    if (!r.mesh) {
        if (error)
            *error = r.error;
        return false;
    }
    // TakeMesh clears m_meshPath; setting it again right after makes this mesh count as read from
    // path, so EnsureMesh checks the file's stamp from now on.
    TakeMesh(storedName, r.mesh);
    m_meshPath = SystemPath(path);
    m_meshStamp = stamp;
    return true;
}

// A null mesh is ignored. Otherwise the mesh replaces the setup's extent, its projection (only
// when the mesh names one), and the boundary list. That list is resized to the mesh's count and
// given each boundary's name and code.
void CDomainKiv::TakeMesh(const CString& storedName, MeshPtr mesh) {
    if (!mesh)
        return;
    m_mesh = std::move(mesh);
    m_meshPath.clear();
    m_meshFile = storedName;
    const MeshExtent& e = m_mesh->Extent();
    m_xMin = e.xMin, m_xMax = e.xMax, m_yMin = e.yMin, m_yMax = e.yMax;
    m_zMin = e.zMin, m_zMax = e.zMax;
    if (!m_mesh->projection.empty())
        m_projection = m_mesh->projection;
    const int n = static_cast<int>(m_mesh->boundaries.size());
    m_boundaries->SetItemCount(n, 1);
    // Boundary items are numbered from 1, the mesh's boundaries from 0: item i takes mesh boundary
    // i - 1.
    for (int i = 1; i <= n; ++i) {
        CBoundaryNameKiv* item = m_boundaries->GetItem(i);
        item->Identifier(m_mesh->boundaries[static_cast<size_t>(i - 1)].name);
        item->BoundaryCode(m_mesh->boundaries[static_cast<size_t>(i - 1)].code);
    }
    NotifyListeners(kMeshChanged);
}

// A file whose identity is not known gives the default stamp. Otherwise the stamp is the size and
// the modification time in nanoseconds, so a rewrite that changes either is noticed.
CDomainKiv::FileStamp CDomainKiv::StampOf(const std::string& path) {
    // Not std::filesystem: it takes a name apart before asking, which a corrupt file's name of
    // megabytes makes cost seconds; this refuses such a name at once.
    const fileio::FileIdentity id = fileio::IdentityOf(path);
    if (!id.Known())
        return {};
    return {static_cast<long long>(id.size), static_cast<long long>(id.modifiedNs)};
}

// The order matters. A mesh given by a caller wins. With no file named the result is null and the
// cache is left alone. Otherwise the file is read only when its normalized path or its stamp
// differs from the cached one. For example, validating again after an edit that left the mesh file
// untouched compares equal stamps and reads nothing.
MeshPtr CDomainKiv::EnsureMesh(const std::string& path, std::string* error) {
    if (m_mesh && m_meshPath.empty())
        return m_mesh;  // taken from a mesh that the caller read
    if (!MeshExist())
        return nullptr;
    // The map and validation resolve the name each their own way; one file is one key.
    const std::string normal = SystemPath(path);
    // Validation asks after every edit: a large mesh, or one that fails late, is read once.
    const FileStamp stamp = StampOf(normal);
    // A failed read is cached too, as a null mesh with its error, so a file that cannot be read is
    // not tried again until it changes.
    if (normal != m_meshPath || stamp != m_meshStamp) {
        MeshReadResult r = ReadMeshFile(normal);
        m_mesh = r.mesh;
        m_meshPath = normal;
        m_meshStamp = stamp;
        m_meshError = r.error;
    }
    // The error comes from the cache, so a call that read nothing still reports why the last read
    // failed.
    if (!m_mesh && error)
        *error = m_meshError;
    return m_mesh;
}

// The stored name may be relative; the file selector resolves it against the setup before the
// cache compares paths.
MeshPtr CDomainKiv::NamedMesh(std::string* error) {
    return EnsureMesh(CZoFileSelector(this).AbsolutePath(m_meshFile), error);
}

// The index is rebuilt only when the mesh pointer differs from the one last indexed. A reread
// gives a new pointer and so a new index. The pointer returned lasts until the next rebuild.
const CMeshIndex* CDomainKiv::NamedMeshIndex() {
    const MeshPtr mesh = NamedMesh();
    if (!mesh)
        return nullptr;
    if (m_indexed != mesh) {
        m_index = std::make_unique<CMeshIndex>(*mesh);
        m_indexed = mesh;
    }
    return m_index.get();
}

// None of these setters checks its value; ValidateData reports a kind or count that is out of
// range.
void CDomainKiv::Projection(const CString& p) {
    m_projection = p;
    NotifyListeners(kMeshChanged);
}

void CDomainKiv::ThreeD(bool value) {
    m_threeDimensional = value;
    NotifyListeners(kThreeDChanged);
}

void CDomainKiv::VerticalKind(int kind) {
    m_verticalKind = kind;
    NotifyListeners(kLayersChanged);
}

void CDomainKiv::LayerCount1(int n) {
    m_layers1 = n;
    NotifyListeners(kLayersChanged);
}

void CDomainKiv::LayerCount2(int n) {
    m_layers2 = n;
    NotifyListeners(kLayersChanged);
}

void CDomainKiv::WriteData(void* h) { WriteFields(h, *this, DomainFields::kFields); }

// The counts and the name are saved first: the counts so that a refused value can be restored, the
// name so that the cache is dropped only when reading named another file. All three messages are
// sent because any field may have changed.
void CDomainKiv::ReadData(void* h) {
    const int layers1 = m_layers1, layers2 = m_layers2;
    const CString meshFile = m_meshFile;
    ReadFields(h, *this, DomainFields::kFields);
    if (m_meshFile != meshFile)
        m_mesh.reset(), m_meshPath.clear();
    CheckLayerCount(h, "number_of_sigma_layers", m_layers1, layers1);
    CheckLayerCount(h, "number_of_z_layers", m_layers2, layers2);
    NotifyListeners(kMeshChanged);
    NotifyListeners(kThreeDChanged);
    NotifyListeners(kLayersChanged);
}

// Every check runs and adds its own error; the result is 1 only when none failed. The layer total
// is checked only once both counts are in range. The extent and the boundaries are checked only
// when a mesh file is named.
int CDomainKiv::ValidateData() {
    int ok = 1;
    if (m_verticalKind != 1 && m_verticalKind != 2) {
        AddError(FormatString("Vertical layering %d is not known (1 sigma, 2 sigma and z)",
                              m_verticalKind));
        ok = 0;
    }
    if (m_layers1 < 0 || m_layers2 < 0 || m_layers1 > kMaxLayers || m_layers2 > kMaxLayers) {
        AddError(FormatString("The number of vertical layers must be between 0 and %d",
                              kMaxLayers));
        ok = 0;
    } else if (m_threeDimensional && LayerTotNum() < 1) {
        AddError("A three-dimensional domain needs at least one vertical layer");
        ok = 0;
    }
    if (MeshExist() && (m_xMin > m_xMax || m_yMin > m_yMax || m_zMin > m_zMax)) {
        AddError("The mesh extent has a minimum above its maximum");
        ok = 0;
    }
    if (MeshExist()) {
        std::string error;
        if (const MeshPtr mesh = NamedMesh(&error))
            ok &= CheckBoundaries(*mesh) ? 1 : 0;
        else {
            AddError("The mesh cannot be read: " + error);
            ok = 0;
        }
    }
    return ok;
}

// A count that differs stops the check before the names are compared. Equal counts are then
// compared name by name, by position, and each mismatch is reported. For example, a setup with 2
// boundaries and a mesh with 3 gives "The mesh has 3 open boundaries, the setup 2 ...".
bool CDomainKiv::CheckBoundaries(const CMesh& mesh) {
    const int stored = m_boundaries->GetItemCount();
    const int held = static_cast<int>(mesh.boundaries.size());
    if (stored != held) {
        // The singular is chosen by the mesh's count alone.
        AddError(FormatString(held == 1 ? "The mesh has %d open boundary, the setup %d: open the "
                                          "mesh again to take its boundaries"
                                        : "The mesh has %d open boundaries, the setup %d: open the "
                                          "mesh again to take its boundaries",
                              held, stored));
        return false;
    }
    bool ok = true;
    for (int i = 1; i <= stored; ++i) {
        const CString& name = m_boundaries->GetItem(i)->Identifier();
        const std::string& meshName = mesh.boundaries[static_cast<size_t>(i - 1)].name;
        if (name != meshName) {
            AddError(FormatString("Open boundary %d is named \"%s\" in the setup and \"%s\" in the mesh",
                                  i, name.c_str(), meshName.c_str()));
            ok = false;
        }
    }
    return ok;
}

// Besides the field defaults, the cached mesh, its path and its stamp are cleared, so the next
// EnsureMesh reads the file again.
void CDomainKiv::SetDefault() {
    DefaultFields(*this, DomainFields::kFields);
    m_mesh.reset();
    m_meshPath.clear();
    m_meshStamp = {};
}

// Finds the node registered as "Domain" by the constructor; it is null when no domain node is
// registered.
CDomainKiv* Domain(const CZoSEKivBase* node) { return GetImportant<CDomainKiv>(node, "Domain"); }

void CDomainKiv::DescribeKeywords(KeywordSink& sink) { DescribeFields(sink, DomainFields::kFields); }
