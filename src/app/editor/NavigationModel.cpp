#include "NavigationModel.h"

#include "core/MudTransportModuleKiv.h"
#include "fem/BoundaryNamesKiv.h"
#include "fem/DomainKiv.h"
#include "fem/SimulationPeriodKiv.h"
#include "host/ModuleSelection.h"
#include "host/SetupDocument.h"
#include "hydro/HDDensityKiv.h"
#include "hydro/HDSourcesKiv.h"
#include "hydro/HDWindForcingKiv.h"
#include "setupeditor/NavigationTree.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

struct CNavigationModel::Item {
    CZoSEKivBase* node = nullptr;
    Kind kind = Kind::Root;
    Item* parent = nullptr;
    int row = 0;
    bool made = false;  // children made
    std::vector<std::unique_ptr<Item>> children;
};

namespace {

QString Q(const CString& s) { return QString::fromStdString(s); }

bool Shown(CZoSEKivBase* node) { return node->GetDlgRuntimeClass(kDlgRuntimeClassRequest) != nullptr; }

// The children a shown node shows: those with a form, and in place of one without, its own.
template <class Out>
void ShownChildren(CZoSEKivBase* node, Out&& out) {
    POSITION pos = 0;
    for (CZoSEKivBase* c = node->GetFirstChild(pos); c; c = node->GetNextChild(pos)) {
        if (Shown(c))
            out(c);
        else
            ShownChildren(c, out);
    }
}

// The host's sections the tree shows, in its order (the boundary names below the domain).
std::array<CZoSEKivBase*, 7> HostNodes(const CSetupDocument& doc) {
    return {doc.GetModuleSelection(), doc.GetDomain(), doc.GetBoundaryNames(), doc.GetPeriod(),
            doc.GetSources(),         doc.GetDensity(), doc.GetWind()};
}

bool HasShownChild(CZoSEKivBase* node) {
    POSITION pos = 0;
    for (CZoSEKivBase* c = node->GetFirstChild(pos); c; c = node->GetNextChild(pos))
        if (Shown(c) || HasShownChild(c))
            return true;
    return false;
}

bool Within(const CZoSEKivBase* node, const CZoSEKivBase* ancestor) {
    for (; node; node = node->GetParent())
        if (node == ancestor)
            return true;
    return false;
}

// What a node contributes to its NodePath: its section name, else its title.
CString PathPart(const CZoSEKivBase* node) {
    CString name = node->GetSectionName();
    return name.empty() ? node->GetTitle() : name;
}

// A title as the modeller knows the place: the module's "MT " prefix of data-file nodes
// goes, and a nameless item of a list is called by its kind and number, as its grid calls
// it ("BED_DISTRIBUTION_LAYER_1" is "Layer 1").
QString DisplayTitle(const CZoSEKivBase* node) {
    QString title = Q(node->GetTitle());
    if (title.startsWith(QStringLiteral("MT ")))
        title.remove(0, 3);
    if (!title.isEmpty())
        return title;
    const QString section = Q(node->GetSectionName());
    static const QRegularExpression numbered(QStringLiteral("(?:^|_)([A-Za-z]+)_([0-9]+)$"));
    if (const QRegularExpressionMatch m = numbered.match(section); m.hasMatch()) {
        const QString kind = m.captured(1).toLower();
        return kind.left(1).toUpper() + kind.mid(1) + ' ' + m.captured(2);
    }
    return section.isEmpty() ? QObject::tr("(unnamed)") : section;
}

}  // namespace

CNavigationModel::CNavigationModel(QObject* parent) : QAbstractItemModel(parent), m_root(std::make_unique<Item>()) {}

CNavigationModel::~CNavigationModel() = default;

void CNavigationModel::SetDocument(CSetupDocument* doc) {
    beginResetModel();
    m_doc = doc;
    m_root = std::make_unique<Item>();
    m_shape = doc ? doc->ShapeChanges() : 0;
    endResetModel();
}

void CNavigationModel::Reset() { SetDocument(m_doc); }

void CNavigationModel::SetBrushes(const QBrush& active, const QBrush& greyed) {
    m_active = active;
    m_greyed = greyed;
}

bool CNavigationModel::Current() const { return m_doc && m_doc->ShapeChanges() == m_shape; }

std::vector<CNavigationModel::Child> CNavigationModel::ChildrenOf(const Item& item) const {
    std::vector<Child> out;
    if (!m_doc)
        return out;
    auto module = [&](CZoSEKivBase* n) { out.push_back({n, Kind::Module}); };
    switch (item.kind) {
    case Kind::Root:
        if (Shown(m_doc->Module()))
            module(m_doc->Module());
        else
            ShownChildren(m_doc->Module(), module);
        out.push_back({nullptr, Kind::HostBranch});
        break;
    case Kind::Module:
        ShownChildren(item.node, module);
        break;
    case Kind::HostBranch:
        for (CZoSEKivBase* n : HostNodes(*m_doc))
            if (n != m_doc->GetBoundaryNames())
                out.push_back({n, Kind::Host});
        break;
    case Kind::Host:
        if (item.node == m_doc->GetDomain())
            out.push_back({m_doc->GetBoundaryNames(), Kind::Host});
        break;
    }
    return out;
}

CNavigationModel::Item& CNavigationModel::Made(const Item& item) const {
    auto& it = const_cast<Item&>(item);
    if (it.made)
        return it;
    it.made = true;
    const std::vector<Child> children = ChildrenOf(it);
    it.children.reserve(children.size());
    for (const Child& c : children) {
        auto child = std::make_unique<Item>();
        child->node = c.node;
        child->kind = c.kind;
        child->parent = &it;
        child->row = static_cast<int>(it.children.size());
        it.children.push_back(std::move(child));
    }
    return it;
}

CNavigationModel::Item* CNavigationModel::ItemOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<Item*>(index.internalPointer()) : m_root.get();
}

QModelIndex CNavigationModel::IndexOfItem(const Item* item) const {
    return item && item != m_root.get() ? createIndex(item->row, 0, const_cast<Item*>(item)) : QModelIndex();
}

bool CNavigationModel::ShapeHolds(const Item& item) const {
    if (!item.made)
        return true;
    // Top down: a node is looked at only once its parent's rows were found to hold it.
    const std::vector<Child> now = ChildrenOf(item);
    if (now.size() != item.children.size())
        return false;
    for (size_t i = 0; i < now.size(); ++i)
        if (now[i].node != item.children[i]->node || now[i].kind != item.children[i]->kind)
            return false;
    return std::all_of(item.children.begin(), item.children.end(),
                       [&](const std::unique_ptr<Item>& c) { return ShapeHolds(*c); });
}

bool CNavigationModel::Refresh() {
    m_refreshQueued = false;
    // Every change of a list's items counts as a change of shape; then rows anew where the
    // items that have rows changed.
    if (!Current() && !ShapeHolds(*m_root)) {
        Reset();
        return true;
    }
    if (!Current()) {
        // Only rows not made yet changed: branches not expanded may have gained or lost
        // children, which the view asks again on a new layout.
        m_shape = m_doc ? m_doc->ShapeChanges() : 0;
        emit layoutAboutToBeChanged();
        emit layoutChanged();
    }
    return false;
}

bool CNavigationModel::Readable() const {
    if (Current())
        return true;
    // Changed without a word (a form that fills a list when shown): rows may name nodes that
    // are gone, so none is read until the rows are checked, once control is back.
    if (!m_refreshQueued && m_doc) {
        m_refreshQueued = true;
        QMetaObject::invokeMethod(
            const_cast<CNavigationModel*>(this), [this] { const_cast<CNavigationModel*>(this)->Refresh(); },
            Qt::QueuedConnection);
    }
    return false;
}

CZoSEKivBase* CNavigationModel::NodeOf(const QModelIndex& index) const {
    const Item* item = index.isValid() ? ItemOf(index) : nullptr;
    return item ? item->node : nullptr;
}

bool CNavigationModel::IsHostBranch(const QModelIndex& index) const {
    return index.isValid() && ItemOf(index)->kind == Kind::HostBranch;
}

bool CNavigationModel::IsHostNode(const CZoSEKivBase* node) const {
    if (!m_doc || !node)
        return false;
    const std::array<CZoSEKivBase*, 7> host = HostNodes(*m_doc);
    return std::find(host.begin(), host.end(), node) != host.end();
}

QModelIndex CNavigationModel::IndexOf(const CZoSEKivBase* node) {
    if (!m_doc || !node)
        return {};
    if (!Current())
        Refresh();
    std::vector<const CZoSEKivBase*> chain;
    for (const CZoSEKivBase* n = node; n && n != m_doc; n = n->GetParent())
        chain.push_back(n);
    if (chain.empty() || chain.back()->GetParent() != m_doc)
        return {};
    const Item* at = m_root.get();
    const Item* found = nullptr;
    for (auto n = chain.rbegin(); n != chain.rend(); ++n) {
        const Item* hit = nullptr;
        for (const auto& c : Made(*at).children) {
            if (c->node == *n)
                hit = c.get();
            else if (c->kind == Kind::HostBranch && IsHostNode(*n))
                for (const auto& h : Made(*c).children)
                    if (h->node == *n)
                        hit = h.get();
            if (hit)
                break;
        }
        // A node without a row of its own: its shown descendants are among at's rows.
        if (hit)
            at = found = hit;
    }
    return IndexOfItem(found);
}

std::vector<CZoSEKivBase*> CNavigationModel::AllNodes() const {
    std::vector<CZoSEKivBase*> nodes;
    if (!m_doc)
        return nodes;
    WalkNavigationTree(m_doc->Module(), 0, [&](CZoSEKivBase* node, int) { nodes.push_back(node); });
    for (CZoSEKivBase* n : HostNodes(*m_doc))
        nodes.push_back(n);
    return nodes;
}

CZoSEKivBase* CNavigationModel::FindPath(const QString& path) const {
    if (!m_doc)
        return nullptr;
    std::vector<CString> parts;
    for (const QString& p : path.split('/', Qt::SkipEmptyParts))
        parts.push_back(p.trimmed().toStdString());
    if (parts.empty())
        return nullptr;
    // Down the node tree part by part; nodes that add nothing to a path are passed through.
    CZoSEKivBase* found = nullptr;
    auto walk = [&](auto&& self, CZoSEKivBase* node, size_t at) -> void {
        POSITION pos = 0;
        for (CZoSEKivBase* c = node->GetFirstChild(pos); c && !found; c = node->GetNextChild(pos)) {
            const CString part = PathPart(c);
            if (part.empty())
                self(self, c, at);
            else if (part == parts[at]) {
                if (at + 1 < parts.size())
                    self(self, c, at + 1);
                else if (IsHostNode(c) || (Shown(c) && Within(c, m_doc->Module())))
                    found = c;
            }
            // A node without a section of its own may also be left out, as the paths of
            // `mudsetup get` and `set` leave it.
            if (!found && !part.empty() && c->GetSectionNamePattern().empty())
                self(self, c, at);
        }
    };
    walk(walk, m_doc, 0);
    return found;
}

QString CNavigationModel::TitleOf(const CZoSEKivBase* node) const {
    // Host sections named as the modeller knows them beside the module's own.
    if (m_doc && node == m_doc->GetModuleSelection())
        return tr("Modules");
    if (m_doc && node == m_doc->GetSources())
        return tr("Hydrodynamic Sources");
    return DisplayTitle(node);
}

std::vector<QModelIndex> CNavigationModel::MadeRows() const {
    std::vector<QModelIndex> rows;
    auto walk = [&](auto&& self, const Item& item) -> void {
        for (const auto& c : item.children) {
            rows.push_back(IndexOfItem(c.get()));
            self(self, *c);
        }
    };
    walk(walk, *m_root);
    return rows;
}

QModelIndex CNavigationModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0)
        return {};
    if (!ItemOf(parent)->made && !Readable())
        return {};
    const Item& item = Made(*ItemOf(parent));
    if (row >= static_cast<int>(item.children.size()))
        return {};
    return createIndex(row, 0, item.children[row].get());
}

QModelIndex CNavigationModel::parent(const QModelIndex& child) const {
    if (!child.isValid())
        return {};
    return IndexOfItem(ItemOf(child)->parent);
}

int CNavigationModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0)
        return 0;
    // Rows made stay as they are until Refresh; new ones are made only from nodes known alive.
    const Item* item = ItemOf(parent);
    if (!item->made && !Readable())
        return 0;
    return static_cast<int>(Made(*item).children.size());
}

int CNavigationModel::columnCount(const QModelIndex&) const { return 1; }

bool CNavigationModel::hasChildren(const QModelIndex& parent) const {
    const Item* item = ItemOf(parent);
    if (item->made)
        return !item->children.empty();
    if (!Readable())
        return false;
    switch (item->kind) {
    case Kind::Module:
        return HasShownChild(item->node);
    case Kind::Host:
        return item->node == m_doc->GetDomain();
    default:
        return true;
    }
}

bool CNavigationModel::Unused(const Item* item) const {
    // A section below one that is not used is not used either.
    for (; item && item->node; item = item->parent)
        if (!item->node->IsDlgUsedInSetup())
            return true;
    return false;
}

QVariant CNavigationModel::data(const QModelIndex& index, int role) const {
    // Rows that may name removed nodes are not read until Refresh makes them anew.
    if (!index.isValid() || !Readable())
        return {};
    const Item* item = ItemOf(index);
    if (item->kind == Kind::HostBranch) {
        if (role == Qt::DisplayRole)
            return tr("Host data");
        if (role == Qt::ToolTipRole)
            return tr("The flow model's own data that the module builds on");
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return TitleOf(item->node);
    case Qt::ForegroundRole:
        return Unused(item) ? m_greyed : m_active;
    case Qt::ToolTipRole: {
        const QString path = Q(NodePath(item->node));
        return Unused(item) ? tr("%1 (not used in this setup)").arg(path) : path;
    }
    case kNodeRole:
        return QVariant::fromValue(reinterpret_cast<quintptr>(item->node));
    default:
        return {};
    }
}
