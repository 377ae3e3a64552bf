/*
 * Builds the root node of the mud transport setup: it registers under a key, unregistered again on
 * destruction, and adds its sections as children in a fixed order. Its own data is only the mode,
 * which is held by the module selection rather than by this node. Writing copies the mode out,
 * reading puts it back into the selection, and the dialog counts as used only in mode 2.
 */
#include "MudTransportModuleKiv.h"

#include "setupeditor/Keywords.h"
#include "MTForcingsGroupKiv.h"
#include "MTSolutionTechniqueKiv.h"
#include "MTWaterColumnKiv.h"
#include "ParameterSelectionKiv.h"
#include "bed/MTBedGroupKiv.h"
#include "bed/MTMorphologyKiv.h"
#include "conditions/InitialConditionsKiv.h"
#include "conditions/MTBoundaryConditionsKiv.h"
#include "conditions/MTSourceKiv.h"
#include "dredging/MTDredgingKiv.h"
#include "outputs/MTOutputKiv.h"
#include "host/ModuleSelection.h"
#include "paramfile/Kiv.h"
#include "watercolumn/MTDispersionKiv.h"

namespace {
const char* const kKey = "MudTransportBase";
}

CMudTransportModuleKiv::CMudTransportModuleKiv(CZoSEKivBase* parent)
    : CFemKivGroupBase("Mud Transport Module", "MUD_TRANSPORT_MODULE", parent, 5001) {
    GetRoot()->RegisterImportantNode(this, kKey);
    // The model definition comes first: every list below sizes itself from it.
    AddChild(new CParameterSelectionKiv(this));
    AddChild(new CMTSolutionTechniqueKiv(this));
    AddChild(new CMTWaterColumnKiv(this));
    AddChild(new CMTBedGroupKiv(this));
    AddChild(new CMTForcingsGroupKiv(this));
    AddChild(new CMTDredgingKiv(this));
    AddChild(new CMTDispersionKiv(this));
    // The sources list sizes itself from the hydrodynamic sources, not from the model definition.
    AddChild(new CMTSourceKiv(this));
    AddChild(new CInitialConditionsKiv(this));
    AddChild(new CMTBoundaryConditionsKiv(this));
    AddChild(new CMTMorphologyKiv(this));
    AddChild(new CMTOutputKiv(this));
}

CMudTransportModuleKiv::~CMudTransportModuleKiv() { GetRoot()->UnregisterImportantNode(kKey); }

namespace {
const KeywordDecl kMode{"mode", KeywordType::Int, "2",
                        "Mode of the module, held by the module selection; the module is in use when it is 2"};
}  // namespace

void CMudTransportModuleKiv::WriteData(void* h) {
    kivPut(h, kMode, ModuleSelection(this)->Mode());
}

void CMudTransportModuleKiv::ReadData(void* h) {
    CModuleSelection* selection = ModuleSelection(this);
    // The current mode is the starting value given to kivGet, and the result goes back into the
    // module selection, which stays the one holder of the mode.
    int mode = selection->Mode();
    kivGet(h, kMode, &mode);
    selection->Mode(mode);
}

bool CMudTransportModuleKiv::IsDlgUsedInSetup() { return ModuleSelection(this)->Mode() == 2; }

const char* CMudTransportModuleKiv::GetDlgRuntimeClass(unsigned code) {
    return code == kDlgRuntimeClassRequest ? "CMudTransportModuleDlg"
                                           : CFemKivGroupBase::GetDlgRuntimeClass(code);
}

void CMudTransportModuleKiv::DescribeKeywords(KeywordSink& sink) {
    sink.Add(kMode);
}
