/*
 * WAVES section: where the wave forcing comes from, a minimum water depth, liquefaction settings
 * and the shear stress formulation. One field table drives writing, reading, defaults and keyword
 * description of all five keywords. The node owns a wave field and a wave database as children and
 * offers the database and spectral types only when the setup supports them. Validation switches a
 * database type back to no waves when it is not available.
 */
#include "ForcingsWavesKiv.h"

#include "ForcingsWaveDBListKiv.h"
#include "MTWaveFieldKiv.h"
#include "host/ModuleSelection.h"
#include "hydro/HDWindForcingKiv.h"
#include "setupeditor/KivFields.h"

namespace {
const char* const kKey = "MT Waves";
}

// Each entry ties a keyword to a member and its default; units 100000 and 999 are the groups the
// dialog uses for the depth and the factor.
struct WavesFields {
    using F = KivField<CForcingsWavesKiv>;
    using K = CForcingsWavesKiv;
    static inline const F kFields[] = {
        F::DoubleAsFloat("minimum_waterdepth_for_including_waves", &K::m_minimumDepth, 0.0).Unit(100000).Doc("Water depth below which the waves are left out of the transport"),
        F::Bool("include_liquefaction", &K::m_includeLiquefaction, false).Doc("Whether the waves may liquefy the bed"),
        F::Double("liquefaction_factor", &K::m_liquefactionFactor, 1.0).Unit(999).Doc("Factor of the bed's liquefaction under waves, used when include_liquefaction is true"),
        F::Int("shearstress_formulation", &K::m_shearStress, 3).Choices("0 Mean (Soulsby et al. 1993), 1 Max (Fredsoe and Deigaard), 2 Max (Fredsoe 1981), 3 Max (Soulsby et al. 1993)").Doc("Formulation of the bed shear stress under waves and current combined"),
        F::Int("type", &K::m_type, 0).Choices("0 No waves, 1 Wave field, 2 Wave database, 3 Wave field from SW simulation").Doc("Where the wave forcing comes from"),
    };
};

CForcingsWavesKiv::CForcingsWavesKiv(CZoSEKivBase* parent)
    : CZoSEKivBase("Waves", "WAVES", parent) {
    // Defaults come first, before the children exist. GetRoot() is used without a check, so this
    // node must be built under a root.
    SetDefault();
    GetRoot()->RegisterImportantNode(this, kKey);
    m_waveField = new CMTWaveFieldKiv(this);
    AddChild(m_waveField);
    m_waveDatabase = new CForcingsWaveDBListKiv(this);
    AddChild(m_waveDatabase);
}

CForcingsWavesKiv::~CForcingsWavesKiv() {
    // The children look the section up while they go.
    DeleteChildren();
    GetRoot()->UnregisterImportantNode(kKey);
}

bool CForcingsWavesKiv::IsWaveDatabaseAvailable() const {
    const CHDWindForcingKiv* wind = WindForcing(this);
    // Offered only when there is a wind forcing section, it is included, and its wind type is 1 or
    // more.
    return wind && wind->Include() != 0 && wind->WindType() >= 1;
}

bool CForcingsWavesKiv::IsSpectralWaveFieldAvailable() const {
    const CModuleSelection* modules = ModuleSelection(this);
    // Needs a root whose simulation is not decoupled and a module selection whose spectral wave
    // mode is 1 or more.
    return GetRoot() && GetRoot()->DecoupledSimulation() == 0 && modules &&
           modules->SpectralWaveMode() >= 1;
}

std::vector<int> CForcingsWavesKiv::AvailableWaveTypes() const {
    // No waves and wave field are always offered, and the list keeps the order of the type
    // numbers.
    std::vector<int> types = {kNoWaves, kWaveField};
    if (IsWaveDatabaseAvailable())
        types.push_back(kWaveDatabase);
    if (IsSpectralWaveFieldAvailable())
        types.push_back(kSpectralWaveField);
    return types;
}

CString CForcingsWavesKiv::WaveTypeText(int type) {
    switch (type) {
    case kNoWaves: return "No waves";
    case kWaveField: return "Wave field";
    case kWaveDatabase: return "Wave database";
    case kSpectralWaveField: return "Wave field from SW simulation";
    // An unknown type has no text.
    default: return {};
    }
}

const std::vector<CString>& CForcingsWavesKiv::ShearStressTexts() {
    // Built once; index i is the text of formulation i, matching the keyword's choices.
    static const std::vector<CString> texts = {
        "Mean (Soulsby et al. 1993)", "Max (Fredsoe and Deigaard)", "Max (Fredsoe 1981)",
        "Max (Soulsby et al. 1993)"};
    return texts;
}

void CForcingsWavesKiv::WriteData(void* h) { WriteFields(h, *this, WavesFields::kFields); }
void CForcingsWavesKiv::ReadData(void* h) { ReadFields(h, *this, WavesFields::kFields); }
void CForcingsWavesKiv::SetDefault() { DefaultFields(*this, WavesFields::kFields); }

int CForcingsWavesKiv::ValidateData() {
    // Only a database type that lost its wind forcing is corrected; the setup is marked as
    // corrected and an error explains why, and the result is 1 in every case.
    if (m_type == kWaveDatabase && !IsWaveDatabaseAvailable()) {
        m_type = kNoWaves;
        if (CZoSEKivGlobalBase* root = GetRoot())
            root->NoteCorrection();
        AddError("The wave database needs wind forcing that varies in time; the wave type was "
                 "set to \"No waves\"");
    }
    return 1;
}

const char* CForcingsWavesKiv::GetDlgRuntimeClass(unsigned code) {
    return code == kDlgRuntimeClassRequest ? "CForcingsWavesDlg"
                                           : CZoSEKivBase::GetDlgRuntimeClass(code);
}

CForcingsWavesKiv* WavesSection(const CZoSEKivBase* node) {
    // Finds the section through the key the constructor registers, so it works only while such a
    // section exists.
    return GetImportant<CForcingsWavesKiv>(node, kKey);
}

void CForcingsWavesKiv::DescribeKeywords(KeywordSink& sink) { DescribeFields(sink, WavesFields::kFields); }
