/*
 * Implements the setup's node tree. Each node owns its children and optional properties, saves,
 * loads and validates them recursively, and reports errors to the root. A title or section name
 * may hold "%d", which is expanded with the node's 1-based place among its parent's children. That
 * place is read from a position hint that AddChild and SwapChilds keep in step. The root,
 * CZoSEKivGlobalBase, is found by walking up the parents; it keeps a registry of keyed nodes and
 * the collected errors. Save, Load, Validate and TouchAllChildren all visit properties before
 * children, each in insertion order.
 */
#include "ZoSEKivBase.h"

#include "common/HeapAhead.h"

#include "MessageTable.h"
#include "paramfile/Kiv.h"

#include <algorithm>
#include <stdexcept>

CZoSEKivBase::CZoSEKivBase(const CString& title, const CString& sectionName,
                           CZoSEKivBase* parent)
    : m_title(title), m_sectionName(sectionName), m_parent(parent) {
    CHeapAhead::Made(this);
}

CZoSEKivGlobalBase* CZoSEKivBase::GetRoot() const {
    const CZoSEKivBase* top = this;
    while (top->m_parent)
        top = top->m_parent;
    // Not a dynamic cast: children ask for the root while it deletes them.
    return top->m_isRoot ? static_cast<CZoSEKivGlobalBase*>(const_cast<CZoSEKivBase*>(top))
                         : nullptr;
}

CZoSEKivBase::~CZoSEKivBase() { DeleteChildren(); }

void CZoSEKivBase::DeleteChildren() {
    // Later nodes may depend on earlier ones (lists on the model definition, module lists on
    // host lists), so the last goes first.
    while (!m_children.empty()) {
        CZoSEKivBase* c = m_children.back();
        m_children.pop_back();
        delete c;
    }
    // Properties are deleted after all children, last first; the Extras block itself stays
    // allocated.
    while (m_extras && !m_extras->properties.empty()) {
        CZoSEKivBase* p = m_extras->properties.back();
        m_extras->properties.pop_back();
        delete p;
    }
}

// A node without extras returns one shared static empty list, so callers can iterate the result
// without checking for extras.
const std::vector<CZoSEKivBase*>& CZoSEKivBase::Properties() const {
    static const std::vector<CZoSEKivBase*> none;
    return m_extras ? m_extras->properties : none;
}

void CZoSEKivBase::ChildList::push_back(CZoSEKivBase* node) {
    if (m_size == m_capacity) {
        // Doubling a capacity above UINT32_MAX / 2 would overflow the 32-bit count, so it throws
        // length_error instead.
        if (m_capacity > UINT32_MAX / 2)
            throw std::length_error("too many children");
        const std::uint32_t capacity = 2 * m_capacity;
        auto* data = new CZoSEKivBase*[capacity];
        std::copy(Data(), Data() + m_size, data);
        if (m_capacity > 1)
            delete[] m_many;
        m_many = data;
        m_capacity = capacity;
    }
    Data()[m_size++] = node;
}

void CZoSEKivBase::AddChild(CZoSEKivBase* node) {
    m_children.push_back(node);
    // The hint is the 1-based place just taken, which GetNumberWhatIs checks instead of searching.
    // For example, the third child added gets 3.
    node->m_positionHint = static_cast<int>(m_children.size());
}

void CZoSEKivBase::AddProperty(CZoSEKivBase* node) {
    if (!m_extras)
        m_extras = std::make_unique<Extras>();
    m_extras->properties.push_back(node);
}

void CZoSEKivBase::SwapChilds(int first, int second) {
    const int n = static_cast<int>(m_children.size());
    // An out-of-range index changes nothing and tells the root nothing.
    if (first < 0 || second < 0 || first >= n || second >= n)
        return;
    std::swap(m_children[first], m_children[second]);
    // After telling the root, both hints are set to the new 1-based places. Numbered titles and
    // section names of the two children then follow the swap.
    TellShapeChanged();
    m_children[first]->m_positionHint = first + 1;
    m_children[second]->m_positionHint = second + 1;
}

CZoSEKivBase* CZoSEKivBase::GetFirstChild(POSITION& pos) {
    pos = 0;
    return GetNextChild(pos);
}

// pos is a 0-based cursor into the children that advances past each child returned. Any
// out-of-range value ends the walk with null.
CZoSEKivBase* CZoSEKivBase::GetNextChild(POSITION& pos) {
    if (pos < 0 || pos >= static_cast<int>(m_children.size()))
        return nullptr;
    return m_children[pos++];
}

CZoSEKivBase* CZoSEKivBase::GetFirstChild() {
    POSITION pos = 0;
    return GetFirstChild(pos);
}

// Finds node by a linear search and returns the child after it. The result is null when node is
// last or is not a child.
CZoSEKivBase* CZoSEKivBase::GetNextChild(CZoSEKivBase* node) {
    POSITION pos = 0;
    for (CZoSEKivBase* c = GetFirstChild(pos); c; c = GetNextChild(pos))
        if (c == node)
            return GetNextChild(pos);
    return nullptr;
}

CZoSEKivBase* CZoSEKivBase::GetChild(int index) {
    if (index < 0 || index >= static_cast<int>(m_children.size()))
        return nullptr;
    return m_children[index];
}

int CZoSEKivBase::GetChildCount() { return static_cast<int>(m_children.size()); }

CZoSEKivBase* CZoSEKivBase::GetFirstProperty(POSITION& pos) {
    pos = 0;
    return GetNextProperty(pos);
}

CZoSEKivBase* CZoSEKivBase::GetNextProperty(POSITION& pos) {
    const std::vector<CZoSEKivBase*>& properties = Properties();
    if (pos < 0 || pos >= static_cast<int>(properties.size()))
        return nullptr;
    return properties[pos++];
}

CZoSEKivBase* CZoSEKivBase::GetProperty(int index) {
    const std::vector<CZoSEKivBase*>& properties = Properties();
    if (index < 0 || index >= static_cast<int>(properties.size()))
        return nullptr;
    return properties[index];
}

// This takes constant time: the hint counts only if that slot really holds node. A node not among
// the children, such as a property, gives -1.
int CZoSEKivBase::GetNumberWhatIs(const CZoSEKivBase* node) {
    const int hint = node->m_positionHint;
    if (hint >= 1 && hint <= static_cast<int>(m_children.size()) && m_children[hint - 1] == node)
        return hint;
    return -1;
}

int CZoSEKivBase::GetNumberWhatAmI() const {
    return m_parent ? m_parent->GetNumberWhatIs(this) : -1;
}

void CZoSEKivBase::Save(void* h) {
    // A node with an empty section name writes its data into the enclosing section instead of
    // opening one of its own.
    const bool own = !m_sectionName.Str().empty();
    if (own)
        kivAddSection(h, GetSectionName().c_str());
    // The order is size, data, properties, then children, the same order that LoadSection reads.
    SaveSize(h);
    WriteData(h);
    for (CZoSEKivBase* p : Properties())
        p->Save(h);
    POSITION pos = 0;
    for (CZoSEKivBase* c = GetFirstChild(pos); c; c = GetNextChild(pos))
        c->Save(h);
    if (own)
        kivEndSection(h);
}

void CZoSEKivBase::Load(void* h) {
    void* section = h;
    // Only the first section of the expanded name is taken. A null handle or an absent section
    // sets m_sectionFound false and leaves the node's values as they were.
    if (!m_sectionName.Str().empty())
        section = h ? kivSectionByNameNum(h, GetSectionName().c_str(), 1) : nullptr;
    m_sectionFound = section != nullptr;
    if (section)
        LoadSection(section);
}

void CZoSEKivBase::LoadSection(void* section) {
    LoadSize(section);
    ReadData(section);
    for (CZoSEKivBase* p : Properties())
        p->Load(section);
    POSITION pos = 0;
    for (CZoSEKivBase* c = GetFirstChild(pos); c; c = GetNextChild(pos))
        c->Load(section);
}

void CZoSEKivBase::TellShapeChanged() {
    if (CZoSEKivGlobalBase* root = GetRoot())
        root->NoteShapeChange();
}

void CZoSEKivBase::SaveSize(void*) {}
void CZoSEKivBase::LoadSize(void*) {}
void CZoSEKivBase::WriteData(void*) {}
void CZoSEKivBase::ReadData(void*) {}

int CZoSEKivBase::Validate() {
    // Each node is validated even after an earlier failure, so every error gets reported. The
    // result is 1 only when all of them pass.
    int ok = ValidateData() ? 1 : 0;
    for (CZoSEKivBase* p : Properties())
        ok &= p->Validate() ? 1 : 0;
    POSITION pos = 0;
    for (CZoSEKivBase* c = GetFirstChild(pos); c; c = GetNextChild(pos))
        ok &= c->Validate() ? 1 : 0;
    return ok;
}

int CZoSEKivBase::ValidateData() { return 1; }
bool CZoSEKivBase::IsDlgUsedInSetup() { return true; }
bool CZoSEKivBase::IsDataUsedInSetup() { return IsDlgUsedInSetup(); }
void CZoSEKivBase::SetDefault() {}
bool CZoSEKivBase::GetSectionUsed() { return true; }
const char* CZoSEKivBase::GetDlgRuntimeClass(unsigned) { return nullptr; }

const char* CZoSEKivBase::FixedReason(std::string_view) const { return nullptr; }

CString CZoSEKivBase::GetTitle() const {
    if (!m_title.HasNumberPattern())
        return m_title.Str();
    // For example, "Fraction %d" as a third child becomes "Fraction 3". The number is -1 for a
    // node that has no place among its parent's children.
    return ExpandNumberPattern(m_title.Str(), GetNumberWhatAmI());
}

void CZoSEKivBase::SetTitle(const CString& title) { m_title = CSharedText(title); }

CString CZoSEKivBase::GetAbbreviatedTitle() const {
    return !m_extras || m_extras->abbreviatedTitle.empty() ? GetTitle()
                                                           : m_extras->abbreviatedTitle;
}

void CZoSEKivBase::SetAbbreviatedTitle(const CString& title) {
    // Clearing the abbreviated title of a node without extras allocates nothing.
    if (!m_extras && title.empty())
        return;
    if (!m_extras)
        m_extras = std::make_unique<Extras>();
    m_extras->abbreviatedTitle = title;
}

CString CZoSEKivBase::GetSectionName() const {
    if (!m_sectionName.HasNumberPattern())
        return m_sectionName.Str();
    return ExpandNumberPattern(m_sectionName.Str(), GetNumberWhatAmI());
}

void CZoSEKivBase::AddError(unsigned messageId) { AddError(LoadMessage(messageId)); }

// Errors are appended to the root's list; a node not under a root drops them.
void CZoSEKivBase::AddError(unsigned messageId, const CString& detail) {
    if (CZoSEKivGlobalBase* root = GetRoot())
        root->ReportError(this, LoadMessage(messageId), detail);
}

void CZoSEKivBase::AddError(const CString& text) {
    if (CZoSEKivGlobalBase* root = GetRoot())
        root->ReportError(this, text);
}

// Marks this node and every node below it, properties before children, by recursion.
void CZoSEKivBase::TouchAllChildren() {
    m_touched = true;
    for (CZoSEKivBase* p : Properties())
        p->TouchAllChildren();
    POSITION pos = 0;
    for (CZoSEKivBase* c = GetFirstChild(pos); c; c = GetNextChild(pos))
        c->TouchAllChildren();
}

// --- document root ------------------------------------------------------------------

CZoSEKivGlobalBase::CZoSEKivGlobalBase() : CZoSEKivBase("", "", nullptr) { m_isRoot = true; }

// Children unregister themselves from the registry as they go, so they go first.
CZoSEKivGlobalBase::~CZoSEKivGlobalBase() { DeleteChildren(); }

// A key names at most one node: registering it again replaces the node, found by a linear search.
void CZoSEKivGlobalBase::RegisterImportantNode(CZoSEKivBase* node, const CString& key) {
    for (Entry& e : m_registry)
        if (e.key == key) {
            e.node = node;
            return;
        }
    m_registry.push_back({key, node});
}

void CZoSEKivGlobalBase::UnregisterImportantNode(const CString& key) {
    std::erase_if(m_registry, [&](const Entry& e) { return e.key == key; });
}

CZoSEKivBase* CZoSEKivGlobalBase::GetImportantNode(const CString& key) const {
    for (const Entry& e : m_registry)
        if (e.key == key)
            return e.node;
    return nullptr;
}

void CZoSEKivGlobalBase::ReportError(CZoSEKivBase* node, const CString& message,
                                     const CString& detail) {
    m_errors.push_back({node, message, detail});
}

void CZoSEKivGlobalBase::SelectTreeItem(CZoSEKivBase*) {}

// Walks from node up to just below the root, taking each node's section name, or its title where
// the name is empty. Nodes with neither are skipped.
CString NodePath(const CZoSEKivBase* node) {
    std::vector<CString> parts;
    for (const CZoSEKivBase* n = node; n && n->GetParent(); n = n->GetParent()) {
        CString name = n->GetSectionName();
        if (name.empty())
            name = n->GetTitle();
        if (!name.empty())
            parts.push_back(name);
    }
    CString path;
    // The parts were gathered leaf first, so they are joined in reverse with '/', for example
    // "Bed/Layer_2".
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!path.empty())
            path += '/';
        path += *it;
    }
    return path;
}
