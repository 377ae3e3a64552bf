/*
 * Declares the keywords of the MODULE_SELECTION section in one static field table, and routes
 * writing, reading, defaults and the keyword description through that table so the four stay in
 * step. Constructing the node sets its defaults and registers it with the root under
 * "ModuleSelection". The destructor removes that registration.
 */
#include "ModuleSelection.h"

#include "setupeditor/KivFields.h"

struct ModuleSelectionFields {
    using F = KivField<CModuleSelection>;
    static inline const F kFields[] = {
        F::Int("mud_transport_mode", &CModuleSelection::m_mudTransportMode, 2).Doc("Mode of the mud-transport module; the module is in use when it is 2"),
        F::Int("spectral_wave_mode", &CModuleSelection::m_spectralWaveMode, 0).Doc("Mode of the spectral-wave module; 1 or more runs a spectral-wave simulation alongside"),
        F::Flag("decoupled_simulation", &CModuleSelection::m_decoupled, false).Choices("0 coupled, 1 decoupled").Doc("Whether the flow is read from stored results instead of computed; no spectral-wave simulation then runs alongside"),
    };
};

CModuleSelection::CModuleSelection(CZoSEKivBase* parent)
    : CZoSEKivBase("Module Selection", "MODULE_SELECTION", parent) {
    SetDefault();
    // The registered name is how ModuleSelection() finds this node through the root from any node
    // in the tree, so constructor and destructor must use the same string.
    GetRoot()->RegisterImportantNode(this, "ModuleSelection");
}

CModuleSelection::~CModuleSelection() { GetRoot()->UnregisterImportantNode("ModuleSelection"); }

void CModuleSelection::WriteData(void* h) { WriteFields(h, *this, ModuleSelectionFields::kFields); }
void CModuleSelection::ReadData(void* h) { ReadFields(h, *this, ModuleSelectionFields::kFields); }
void CModuleSelection::SetDefault() { DefaultFields(*this, ModuleSelectionFields::kFields); }

CModuleSelection* ModuleSelection(const CZoSEKivBase* node) {
    return GetImportant<CModuleSelection>(node, "ModuleSelection");
}

void CModuleSelection::DescribeKeywords(KeywordSink& sink) { DescribeFields(sink, ModuleSelectionFields::kFields); }
