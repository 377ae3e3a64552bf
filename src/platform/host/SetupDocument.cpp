/*
 * Holds the host's nodes and the mud transport module as children, fills them from a parsed setup
 * and writes them back as text. Opening parses, loads every child from the root section while a
 * DeclaredValueCheck is alive, and sorts the warnings into those shown and those lost on saving
 * (m_dropped), which are reported too. Saving rebuilds the text in the file's section order,
 * copies sections no child owns, rebases file names when the folder changes, and writes against
 * the identity recorded at opening. PlaceOf and NodeAt turn a node into a list of indices and
 * back. ValidateAll checks the children, then the values found outside their declarations.
 */
#include "SetupDocument.h"

#include "DeclaredValues.h"
#include "ModuleSelection.h"
#include "SetupAccess.h"
#include "common/FileNames.h"
#include "common/HeapAhead.h"
#include "core/MudTransportModuleKiv.h"
#include "fem/BoundaryNamesKiv.h"
#include "fem/DomainKiv.h"
#include "fem/SimulationPeriodKiv.h"
#include "hydro/HDBoundaryConditionsKiv.h"
#include "setupeditor/ZoSEKivListBase.h"
#include "hydro/HDDensityKiv.h"
#include "hydro/HDSourcesKiv.h"
#include "hydro/HDWindForcingKiv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <set>

CSetupDocument::CSetupDocument() {
    // Host nodes first: the module reads them while it is built and loaded.
    m_moduleSelection = AddHostNode(new CModuleSelection(this));
    m_domain = AddHostNode(new CDomainKiv(this));
    m_period = AddHostNode(new CSimulationPeriodKiv(this));
    m_density = AddHostNode(new CHDDensityKiv(this));
    m_sources = AddHostNode(new CHDSourcesKiv(this));
    m_wind = AddHostNode(new CHDWindForcingKiv(this));
    // A view of the boundaries with no section of its own; it follows them.
    m_boundaryConditions = AddHostNode(new CHDBoundaryConditionsKiv(this));
    // Added after every host node, so each child loop in LoadFrom, Restore, ToText and ValidateAll
    // reaches the module last.
    m_module = new CMudTransportModuleKiv(this);
    AddChild(m_module);
}

CSetupDocument::~CSetupDocument() = default;

namespace {
// Empty when the path cannot be made absolute; otherwise the parent of the normalized path, so
// "a/../b/s.setup" gives the current folder's "b".
std::string FolderOf(const std::string& fileName) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(fileName, ec);
    if (ec)
        return {};
    return full.lexically_normal().parent_path().string();
}
}  // namespace

// A setup never opened from or saved to a file has no folder.
CString CSetupDocument::DocumentFolder() const {
    return m_fileName.empty() ? CString() : FolderOf(m_fileName);
}

// File names of an unsaved setup are taken as relative to the working folder; SaveAs rebases from
// this folder.
std::string CSetupDocument::NamesFolder() const {
    if (!m_fileName.empty())
        return DocumentFolder();
    std::error_code ec;
    return std::filesystem::current_path(ec).lexically_normal().string();
}

int CSetupDocument::DecoupledSimulation() const {
    return m_moduleSelection->DecoupledSimulation() ? 1 : 0;
}

CBoundaryNamesKiv* CSetupDocument::GetBoundaryNames() const { return m_domain->BoundaryNames(); }

// Does nothing when no selector has been set.
void CSetupDocument::SelectTreeItem(CZoSEKivBase* node) {
    if (m_selector)
        m_selector(node);
}

CSetupDocument::OpenResult CSetupDocument::Open(const std::string& path) {
    return FromParsed(paramfile::ParseFile(path), path);
}

CSetupDocument::OpenResult CSetupDocument::FromText(const std::string& text,
                                                    const std::string& fileName) {
    // Read where it stands: a copy of a large setup's text would be held through the parse.
    return FromParsed(paramfile::ParseText(text, fileName), fileName);
}

// On a parse error no document is made; an error before any section means the file is not a setup,
// and the message says that instead of the parser's.
CSetupDocument::OpenResult CSetupDocument::FromParsed(paramfile::ParseResult parsed,
                                                      const std::string& fileName) {
    OpenResult result;
    if (parsed.error) {
        result.error = parsed.error;
        // What the parser would say of a picture or a data file helps nobody.
        if (parsed.beforeFirstSection)
            result.error = paramfile::Diagnostic{
                fileName, {},
                FormatString("%s is not a setup file: no section at line %d", fileName.c_str(),
                             parsed.error->pos.line)};
        return result;
    }
    auto doc = std::make_unique<CSetupDocument>();
    doc->m_fileName = fileName;
    doc->m_identity = parsed.identity;
    std::vector<DeclaredValueFinding> findings;
    size_t more = 0;
    {
        // The check is made before LoadFrom and asked for its findings after it, inside one block,
        // so it ends before the document's warnings are taken.
        DeclaredValueCheck reading(*parsed.document);
        doc->LoadFrom(*parsed.document);
        findings = reading.Findings(fileName, &more);
    }
    // Taken before the parsed document moves into m_source.
    result.warnings = parsed.document->Warnings();
    doc->m_source = std::move(parsed.document);
    // Must follow LoadFrom: it compares each finding with what the nodes now hold.
    doc->TellOutsideDeclared(std::move(findings), more, result.warnings);
    // What a node did not take is lost on saving, as content no node reads.
    std::erase_if(result.warnings, [&](paramfile::Diagnostic& w) {
        if (w.lostOnSaving)
            doc->m_dropped.push_back(std::move(w));
        return w.lostOnSaving;
    });
    // Puts the dropped warnings back among those returned and sorts them all by position.
    doc->CheckWhatWasRead(result.warnings);
    result.document = std::move(doc);
    return result;
}

namespace {
// The numbers of a value as `get` gives it ("1, 2.5"); NaN for what is not one.
std::vector<double> NumbersOf(const std::string& text) {
    std::vector<double> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        size_t b = start, e = end;
        while (b < e && text[b] == ' ')
            ++b;
        while (e > b && text[e - 1] == ' ')
            --e;
        double v = std::nan("");
        std::from_chars(text.data() + b, text.data() + e, v);
        out.push_back(v);
        start = end + 1;
    }
    return out;
}

// Two NaNs count as equal, so two values that are not numbers at the same place match.
bool SameNumbers(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i]) && !(std::isnan(a[i]) && std::isnan(b[i])))
            return false;
    return true;
}
}  // namespace

// Each finding's value is read back from the model; where the model kept the numbers as written,
// the warning is shown (once per line) and the path is kept for ValidateAll unless the node checks
// it itself; otherwise the warning goes to m_dropped with what was read instead. Findings past the
// check's limit are summed up in one warning at the last one told.
void CSetupDocument::TellOutsideDeclared(std::vector<DeclaredValueFinding> findings, size_t more,
                                         std::vector<paramfile::Diagnostic>& warnings) {
    const size_t told = findings.size();
    // A node that refused a value as it read it (a count too large, a choice it does not
    // know) has said so at its line already.
    std::set<int> warnedLines;
    for (const paramfile::Diagnostic& w : warnings)
        warnedLines.insert(w.pos.line);
    for (size_t i = 0; i < told; ++i) {
        DeclaredValueFinding& f = findings[i];
        const bool warned = warnedLines.count(f.warning.pos.line) > 0;
        // What the model made of the value: a flag holds 0 or 1, a count it refused keeps the
        // one before. What it did not keep is lost on saving, which then says so first.
        setupaccess::KeywordValue now;
        std::string ignored;
        // A keyword that is not written counts as not read, whatever its default value.
        const bool read = setupaccess::GetKeyword(*this, f.path, &now, &ignored) && now.written;
        if (read && SameNumbers(NumbersOf(now.value), f.values)) {
            f.warning.message += "; kept as written";
            if (!warned)
                warnings.push_back(std::move(f.warning));
            if (!f.checkedByNode)
                m_outsideDeclared.push_back(std::move(f.path));
        } else if (!warned) {
            f.warning.message += read ? "; read as " + now.value : "; not read";
            m_dropped.push_back(std::move(f.warning));
        }
    }
    // With no finding told there is no position to put the summary at, so none is given.
    if (more > 0 && told > 0)
        warnings.push_back(paramfile::Diagnostic{
            m_fileName, findings[told - 1].warning.pos,
            FormatString("and %zu more values outside what their keywords allow after this one; "
                         "validation checks the first %zu",
                         more, told)});
}

void CSetupDocument::LoadFrom(const paramfile::Document& source) {
    // The nodes of a large setup are most of what loading touches.
    CHeapAhead ahead;
    // Each child gets the root section as an untyped pointer and finds its own section in it.
    void* top = const_cast<paramfile::Section*>(&source.Root());
    POSITION pos = 0;
    for (CZoSEKivBase* c = GetFirstChild(pos); c; c = GetNextChild(pos))
        c->Load(top);
}

// Allocated once and never freed, so the documents it holds are not destroyed at exit either.
void CSetupDocument::KeepUntilExit(std::unique_ptr<CSetupDocument> doc) {
    static auto* kept = new std::vector<std::unique_ptr<CSetupDocument>>;
    kept->push_back(std::move(doc));
}

// A fresh set of nodes from the same source; the identity is not carried over. Null when the
// document was not read from text.
std::unique_ptr<CSetupDocument> CSetupDocument::ReadAgain() const {
    if (!m_source)
        return nullptr;
    auto doc = std::make_unique<CSetupDocument>();
    doc->m_fileName = m_fileName;
    doc->m_source = m_source;
    // Reading again warns again of what was reported when the file was opened.
    const size_t warned = m_source->Warnings().size();
    doc->LoadFrom(*m_source);
    m_source->DropWarningsFrom(warned);
    return doc;
}

// On a parse error the nodes are left untouched and false is returned; m_source and the file name
// never change here.
bool CSetupDocument::Restore(const std::string& text) {
    paramfile::ParseResult parsed = paramfile::ParseText(text, m_fileName);
    if (parsed.error)
        return false;
    // ToText writes every section of the host and the module, so reading them over the
    // nodes in place leaves nothing of the state before.
    void* top = const_cast<paramfile::Section*>(&parsed.document->Root());
    POSITION pos = 0;
    for (CZoSEKivBase* c = GetFirstChild(pos); c; c = GetNextChild(pos))
        c->Load(top);
    return true;
}

// One node's section as text, in the form RestoreNode reads back.
std::string CSetupDocument::NodeText(CZoSEKivBase* node) {
    paramfile::Document out;
    paramfile::Builder builder(out);
    node->Save(&builder);
    return paramfile::WriteText(out);
}

bool CSetupDocument::RestoreNode(CZoSEKivBase* node, const std::string& text) {
    paramfile::ParseResult parsed = paramfile::ParseText(text, {});
    if (parsed.error)
        return false;
    node->Load(const_cast<paramfile::Section*>(&parsed.document->Root()));
    return true;
}

// The number of children before item 1, e.g. 2 for a list with two fixed children ahead of its
// items; where there is no item 1, all of the children.
int CSetupDocument::FirstItemIndex(CZoSEKivListBaseInterface* list) {
    const CZoSEKivBase* first = list->GetItemNode(1);
    int count = 0;
    POSITION pos = 0;
    for (CZoSEKivBase* c = list->GetFirstChild(pos); c && c != first; c = list->GetNextChild(pos))
        ++count;
    return count;
}

// An item is placed by its number after the fixed children (item 3 after two fixed ones gives 4);
// another child by its position; a property as a negative index, property 0 giving -1; nullopt
// where the node is none of these.
std::optional<int> CSetupDocument::IndexIn(CZoSEKivBase* parent, const CZoSEKivBase* node) {
    if (auto* list = dynamic_cast<CZoSEKivListBaseInterface*>(parent)) {
        const int number = parent->GetNumberWhatIs(node);
        if (number >= 1 && list->GetItemNode(number) == node)
            return FirstItemIndex(list) + number - 1;
    }
    POSITION pos = 0;
    int i = 0;
    for (CZoSEKivBase* c = parent->GetFirstChild(pos); c; c = parent->GetNextChild(pos), ++i)
        if (c == node)
            return i;
    for (int p = 0; p < parent->GetPropertyCount(); ++p)
        if (parent->GetProperty(p) == node)
            return -(p + 1);
    return std::nullopt;
}

// Indices from the document down to node, outermost first. Empty both for the document itself and
// when node is not under this document or cannot be placed.
std::vector<int> CSetupDocument::PlaceOf(const CZoSEKivBase* node) {
    std::vector<int> place;
    for (; node && node != this; node = node->GetParent()) {
        CZoSEKivBase* parent = node->GetParent();
        if (!parent)
            return {};
        const std::optional<int> index = IndexIn(parent, node);
        if (!index)
            return {};
        place.push_back(*index);
    }
    if (node != this)
        return {};
    std::reverse(place.begin(), place.end());
    return place;
}

// The inverse of PlaceOf: {-1} is the document's property 0; an index at or beyond a list's first
// item index picks an item by number. Null as soon as a step finds nothing.
CZoSEKivBase* CSetupDocument::NodeAt(const std::vector<int>& place) {
    CZoSEKivBase* node = this;
    for (int index : place) {
        if (index < 0) {
            node = node->GetProperty(-index - 1);
        } else if (auto* list = dynamic_cast<CZoSEKivListBaseInterface*>(node);
                   list && index >= FirstItemIndex(list)) {
            node = list->GetItemNode(index - FirstItemIndex(list) + 1);
        } else {
            POSITION pos = 0;
            CZoSEKivBase* c = node->GetFirstChild(pos);
            for (int i = 0; c && i < index; ++i)
                c = node->GetNextChild(pos);
            node = c;
        }
        if (!node)
            return nullptr;
    }
    return node;
}

// Only children with a section name pattern own a section; the first one whose name matches wins.
CZoSEKivBase* CSetupDocument::OwnerOf(std::string_view sectionName) {
    POSITION pos = 0;
    for (CZoSEKivBase* c = GetFirstChild(pos); c; c = GetNextChild(pos))
        if (!c->GetSectionNamePattern().empty() && c->GetSectionName() == sectionName)
            return c;
    return nullptr;
}

bool CSetupDocument::OwnsSection(std::string_view sectionName) const {
    // OwnerOf changes nothing; the cast only lets a const caller use it.
    return const_cast<CSetupDocument*>(this)->OwnerOf(sectionName) != nullptr;
}

void CSetupDocument::CheckWhatWasRead(std::vector<paramfile::Diagnostic>& warnings) {
    const paramfile::Section& root = m_source->Root();
    // Sections of other modules are kept as read; those of the host and the module are
    // written again from what was read, so whatever no node read would be lost.
    for (int i = 0; i < root.EntryCount(); ++i) {
        const paramfile::Section& s = root.SectionAt(i);
        if (!OwnerOf(s.Name()))
            continue;
        // A section a node read reports its unread entries as lost; an owned section no node
        // marked found is reported as a later repeat of the first with that name, which
        // FindSection gives.
        if (s.WasFound()) {
            std::vector<paramfile::Diagnostic> unread =
                paramfile::UnreadEntries(s, std::string(s.Name()));
            m_dropped.insert(m_dropped.end(), unread.begin(), unread.end());
            continue;
        }
        const paramfile::Section* first = root.FindSection(s.Name());
        warnings.push_back(paramfile::Diagnostic{
            m_fileName, s.Pos(),
            FormatString("section '%s' repeated at the top level (first at line %d): only the "
                         "first is read, this one is kept as it is",
                         std::string(s.Name()).c_str(), first ? first->Pos().line : 0)});
    }
    // Placed at the end of the file, as the missing section has no line of its own.
    if (!root.FindSection(m_module->GetSectionName()))
        warnings.push_back(paramfile::Diagnostic{
            m_fileName, m_source->End(),
            FormatString("no section '%s' in the file: the module takes its defaults",
                         m_module->GetSectionName().c_str())});
    warnings.insert(warnings.end(), m_dropped.begin(), m_dropped.end());
    // Stable, so warnings at the same line and column keep the order they were added in.
    std::stable_sort(warnings.begin(), warnings.end(),
                     [](const paramfile::Diagnostic& a, const paramfile::Diagnostic& b) {
                         return a.pos.line != b.pos.line ? a.pos.line < b.pos.line
                                                         : a.pos.column < b.pos.column;
                     });
}

std::string CSetupDocument::ToText() { return ToText({}, {}); }

// File names are rebased only when both folders are given and differ; *rebased is only ever set to
// true here, never reset.
std::string CSetupDocument::ToText(const std::string& fromFolder, const std::string& toFolder,
                                   bool* rebased) {
    auto document = std::make_unique<paramfile::Document>();
    paramfile::Document& out = *document;
    {
        paramfile::Builder builder(out);
        void* h = &builder;
        // Sections of other modules are copied through the builder too, so their names follow.
        if (!fromFolder.empty() && !toFolder.empty() && fromFolder != toFolder)
            builder.MapFileNames([&](std::string_view name) {
                std::string to = RebasedFileName(name, fromFolder, toFolder);
                if (rebased && to != name)
                    *rebased = true;
                return to;
            });

        // Names already saved: an owned section is saved at the place of its first occurrence, and
        // a later section of the same name is copied as it stands.
        std::set<CString> written;
        // Sections keep the places they had in the file; new ones follow in the host's order.
        if (m_source) {
            builder.TakeCommentsFrom(*m_source);
            const paramfile::Section& root = m_source->Root();
            for (int i = 0; i < root.EntryCount(); ++i) {
                if (!root.EntryIsSection(i))
                    continue;
                const paramfile::Section& s = root.SectionAt(i);
                CZoSEKivBase* owner = OwnerOf(s.Name());
                if (owner && written.insert(owner->GetSectionName()).second)
                    owner->Save(h);
                else
                    builder.CopySection(s);
            }
        }
        // Children whose section the file lacked follow in child order.
        POSITION pos = 0;
        for (CZoSEKivBase* c = GetFirstChild(pos); c; c = GetNextChild(pos))
            if (written.insert(c->GetSectionName()).second)
                c->Save(h);
    }
    // The builder's block has closed before the document is handed over for writing.
    return paramfile::WriteTextReleasing(std::move(document));
}

// One diagnostic may stand for several lost entries, so their counts are summed rather than the
// diagnostics counted.
std::size_t CSetupDocument::DroppedCount() const {
    std::size_t n = 0;
    for (const paramfile::Diagnostic& d : m_dropped)
        n += d.count;
    return n;
}

bool CSetupDocument::SaveAs(const std::string& path, std::string* error, bool* changed,
                            bool overwrite, bool* rebased, bool replaceReadOnly, bool* readOnly) {
    // Between real places: a folder reached through a link may be this one, or elsewhere.
    const std::string from = NamesFolder(), to = FolderOf(path);
    // Rebasing happens only when the real folders differ; a move within the same folder, or
    // through a link to it, keeps every name as written.
    const bool moved = !from.empty() && !to.empty() && RealPath(from) != RealPath(to);
    bool renamed = false;
    const std::string text = moved ? ToText(from, to, &renamed) : ToText();
    if (rebased)
        *rebased = false;
    // Falls back to the path as given when it cannot be made absolute.
    auto normal = [](const std::string& p) {
        std::error_code ec;
        const std::filesystem::path a = std::filesystem::absolute(p, ec);
        return (ec ? std::filesystem::path(p) : a).lexically_normal();
    };
    const bool sameFile = !m_fileName.empty() && normal(path) == normal(m_fileName);
    // The identity from opening is checked only when saving over this document's own file without
    // overwrite, so a change made by others since then is reported through changed instead of
    // being written over.
    const fileio::FileIdentity* expected = sameFile && !overwrite ? &m_identity : nullptr;
    fileio::FileIdentity written;
    // On failure the document keeps its name, identity and dropped list; only *rebased has been
    // cleared.
    if (!fileio::WriteFileAtomic(path, text, error, expected, changed, &written, replaceReadOnly,
                                 readOnly))
        return false;
    m_identity = written;
    m_fileName = path;
    // What was lost is now gone from the file, so nothing remains to report as dropped.
    m_dropped.clear();
    // Reading the written text back gives the nodes and m_source the rebased names, so the next
    // save from this folder writes the same text.
    if (renamed) {
        // The nodes and the kept sections take the names as written: the setup is now the
        // file, and saving it again changes nothing.
        paramfile::ParseResult parsed = paramfile::ParseText(text, m_fileName);
        if (parsed.document) {
            LoadFrom(*parsed.document);
            m_source = std::move(parsed.document);
        }
        if (rebased)
            *rebased = true;
    }
    return true;
}

// Errors from earlier runs are cleared first. The result is 1 only when every check passed.
int CSetupDocument::ValidateAll() {
    ClearErrors();
    int ok = 1;
    POSITION pos = 0;
    for (CZoSEKivBase* c = GetFirstChild(pos); c; c = GetNextChild(pos)) {
        // The module is not validated when its dialog is not used in the setup.
        if (c == m_module && !m_module->IsDlgUsedInSetup())
            continue;
        // &= rather than && so every child is validated and reports its errors even after one
        // fails.
        ok &= c->Validate();
    }
    // After the nodes, so that a value their validation mends is not reported.
    for (const std::string& path : m_outsideDeclared) {
        CZoSEKivBase* node = nullptr;
        std::string message;
        if (!setupaccess::DeclaredValueProblemAt(*this, path, &node, &message))
            continue;
        ok = 0;
        node->AddError(message);
    }
    return ok;
}
