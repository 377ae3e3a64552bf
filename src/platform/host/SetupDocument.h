// The host's document: the host's own nodes and the mud-transport module, read from and
// written to one setup file. Top-level sections that neither owns are kept as read.
#pragma once

#include "paramfile/ParamFile.h"
#include "setupeditor/ZoSEKivBase.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CMudTransportModuleKiv;
class CModuleSelection;
class CDomainKiv;
class CSimulationPeriodKiv;
class CHDDensityKiv;
class CBoundaryNamesKiv;
class CHDBoundaryConditionsKiv;
class CHDSourcesKiv;
class CHDWindForcingKiv;
struct DeclaredValueFinding;

class CZoSEKivListBaseInterface;
class CSetupDocument : public CZoSEKivGlobalBase {
public:
    // A new setup with every default.
    CSetupDocument();
    ~CSetupDocument() override;

    struct OpenResult {
        std::unique_ptr<CSetupDocument> document;      // null when error is set
        std::optional<paramfile::Diagnostic> error;    // unreadable file or syntax error
        // Values that could not be used, content no node reads, counts that disagree...,
        // in the order of the file.
        std::vector<paramfile::Diagnostic> warnings;
    };
    static OpenResult Open(const std::string& path);
    static OpenResult FromText(const std::string& text, const std::string& fileName);

    // The whole setup in its canonical form.
    std::string ToText();
    // Brings the nodes back to a state that ToText wrote earlier (undo and redo); the
    // sections of other modules stay as read. False, and nothing changed, when the text does
    // not parse.
    bool Restore(const std::string& text);
    // One node's part of the text, written on its own (no comments of the file): the undo
    // history keeps these for edits that stay within a node.
    static std::string NodeText(CZoSEKivBase* node);
    // Reads text that NodeText wrote back into the same node; false when it does not parse.
    static bool RestoreNode(CZoSEKivBase* node, const std::string& text);
    // A node's place as positions among its parents' children (properties count from -1
    // down), valid while the tree keeps its shape; empty for a node outside this document.
    // An item of a list is found by its number, not by walking thousands of items.
    std::vector<int> PlaceOf(const CZoSEKivBase* node);
    CZoSEKivBase* NodeAt(const std::vector<int>& place);
    // A child's index as a place gives it, or none for a node that is not parent's.
    static std::optional<int> IndexIn(CZoSEKivBase* parent, const CZoSEKivBase* node);
    // The index of a list's first item: the items come after its other children.
    static int FirstItemIndex(CZoSEKivListBaseInterface* list);
    // Atomic: on failure the file on disk and this document stay as they were. Saved into
    // another folder, every relative file name is rewritten to name the same file from there
    // (in the file and in the nodes, RebasedFileName). Saving to the file that was read
    // writes nothing when another program saved it since (changed is then set), unless
    // overwrite is true. rebased is set when a file name was rewritten. A read-only file is
    // not replaced (readOnly is then set) unless replaceReadOnly.
    bool SaveAs(const std::string& path, std::string* error, bool* changed = nullptr,
                bool overwrite = false, bool* rebased = nullptr, bool replaceReadOnly = false,
                bool* readOnly = nullptr);
    // A new document read again from what this one was read from (its source), in the state
    // this one had when read, provided loading read no other file (OutsideReads); null for a
    // setup that was not read. Costs a load, no parse.
    std::unique_ptr<CSetupDocument> ReadAgain() const;
    // For a process about to end: doc is kept, never freed, and the system takes its memory
    // back at once instead of a free for each of its nodes (a twentieth of a second at
    // 10,000 boundaries).
    static void KeepUntilExit(std::unique_ptr<CSetupDocument> doc);

    // What the file held that no node reads, so that saving drops it (one warning each, also
    // among the warnings of Open). Empty after the first successful save.
    const std::vector<paramfile::Diagnostic>& DroppedOnSave() const { return m_dropped; }
    // How many entries those warnings stand for (one may say "and N more").
    std::size_t DroppedCount() const;

    // Clears the error list and validates the host's nodes and, when it is in use, the module.
    int ValidateAll();

    const std::string& FileName() const { return m_fileName; }
    // The size of the file as read or last saved; 0 when not known.
    size_t FileBytes() const {
        return m_identity.Known() ? static_cast<size_t>(m_identity.size) : 0;
    }
    // The file as read or last saved from another folder (null for a new setup): its
    // top-level sections that no node owns are kept as they stand there.
    const paramfile::Document* Source() const { return m_source.get(); }
    // True when a node of the host or the module writes the top-level section of that name.
    bool OwnsSection(std::string_view sectionName) const;
    CString DocumentFolder() const override;
    // Kept with the module selection.
    int DecoupledSimulation() const override;
    CMudTransportModuleKiv* Module() const { return m_module; }
    CModuleSelection* GetModuleSelection() const { return m_moduleSelection; }
    CDomainKiv* GetDomain() const { return m_domain; }
    CSimulationPeriodKiv* GetPeriod() const { return m_period; }
    CHDDensityKiv* GetDensity() const { return m_density; }
    CBoundaryNamesKiv* GetBoundaryNames() const;
    CHDBoundaryConditionsKiv* GetBoundaryConditions() const { return m_boundaryConditions; }
    CHDSourcesKiv* GetSources() const { return m_sources; }
    CHDWindForcingKiv* GetWind() const { return m_wind; }

    // Where a window shows the tree, nodes ask it to select another node through this.
    void SetTreeItemSelector(std::function<void(CZoSEKivBase*)> selector) {
        m_selector = std::move(selector);
    }
    void SelectTreeItem(CZoSEKivBase* node) override;

private:
    template <class T>
    T* AddHostNode(T* node) {
        AddChild(node);
        return node;
    }
    static OpenResult FromParsed(paramfile::ParseResult parsed, const std::string& fileName);
    // The folder relative file names are taken from: the file's, or the current one for a
    // setup not yet saved.
    std::string NamesFolder() const;
    // rebased, when given, is set when a file name was rewritten.
    std::string ToText(const std::string& fromFolder, const std::string& toFolder,
                       bool* rebased = nullptr);
    void LoadFrom(const paramfile::Document& source);
    CZoSEKivBase* OwnerOf(std::string_view sectionName);
    // Reports what loading passed over: content no node read, a module section that is
    // missing or repeated.
    void CheckWhatWasRead(std::vector<paramfile::Diagnostic>& warnings);

    std::string m_fileName;
    // The file as read or last saved; unknown for a new setup.
    fileio::FileIdentity m_identity;
    // What was read, for the top-level sections that are kept as they were; shared with
    // the documents read again from it.
    std::shared_ptr<paramfile::Document> m_source;
    std::vector<paramfile::Diagnostic> m_dropped;
    // Keywords read with a value their declaration does not allow, checked again by each
    // validation as long as they hold one.
    std::vector<std::string> m_outsideDeclared;
    // Warns of values outside their declarations: those the model kept are checked again by
    // validation, those it did not are lost on saving (DroppedOnSave).
    void TellOutsideDeclared(std::vector<DeclaredValueFinding> findings, size_t more,
                             std::vector<paramfile::Diagnostic>& warnings);
    CMudTransportModuleKiv* m_module = nullptr;
    CModuleSelection* m_moduleSelection = nullptr;
    CDomainKiv* m_domain = nullptr;
    CSimulationPeriodKiv* m_period = nullptr;
    CHDDensityKiv* m_density = nullptr;
    CHDSourcesKiv* m_sources = nullptr;
    CHDWindForcingKiv* m_wind = nullptr;
    CHDBoundaryConditionsKiv* m_boundaryConditions = nullptr;
    std::function<void(CZoSEKivBase*)> m_selector;
};
