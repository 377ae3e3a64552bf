/*
 * A tree node that holds the flow model's density mode as one integer keyword. While the node
 * exists, it is registered at the root under "HDDensity", so HDDensity() can find it from anywhere
 * in the tree. It writes and reads the mode, checks it against the list of mode texts, and
 * describes the keyword with numbered choices built from that same list.
 */
#include "HDDensityKiv.h"

#include "setupeditor/Keywords.h"
#include "paramfile/Kiv.h"

namespace {
// The declared default "0" is the first entry of DensityModeTexts, the barotropic mode.
const KeywordDecl kDensityMode{"density_mode", KeywordType::Int, "0",
                               "What the flow model's density depends on"};
}  // namespace

CHDDensityKiv::CHDDensityKiv(CZoSEKivBase* parent)
    : CZoSEKivBase("Density", "HYDRODYNAMIC_DENSITY", parent) {
    // Registered here and unregistered in the destructor, so HDDensity() finds this node only
    // while it lives.
    GetRoot()->RegisterImportantNode(this, "HDDensity");
}

CHDDensityKiv::~CHDDensityKiv() { GetRoot()->UnregisterImportantNode("HDDensity"); }

const std::vector<CString>& CHDDensityKiv::DensityModeTexts() {
    static const std::vector<CString> texts = {
        "Barotropic", "Function of salinity", "Function of temperature",
        "Function of temperature and salinity"};
    return texts;
}

void CHDDensityKiv::WriteData(void* h) { kivPut(h, kDensityMode, m_mode); }
void CHDDensityKiv::ReadData(void* h) { kivGet(h, kDensityMode, &m_mode); }

int CHDDensityKiv::ValidateData() {
    // The valid modes are the indices of DensityModeTexts, 0 to 3; a file that gives 4 or -1 fails
    // here with the error.
    if (m_mode < 0 || m_mode >= static_cast<int>(DensityModeTexts().size())) {
        AddError(FormatString("Density mode %d is not known", m_mode));
        return 0;
    }
    return 1;
}

CHDDensityKiv* HDDensity(const CZoSEKivBase* node) {
    return GetImportant<CHDDensityKiv>(node, "HDDensity");
}

void CHDDensityKiv::DescribeKeywords(KeywordSink& sink) {
    KeywordEntry e = MakeKeywordEntry(sink.Path(), kDensityMode);
    const std::vector<CString>& texts = DensityModeTexts();
    // The choices come from the same texts that validation counts, giving "0 Barotropic, 1
    // Function of salinity, 2 ..., 3 ...", so the documentation and the accepted range cannot
    // drift apart.
    for (size_t i = 0; i < texts.size(); ++i)
        e.choices += (i ? ", " : "") + std::to_string(i) + " " + texts[i];
    sink.Add(std::move(e));
}
