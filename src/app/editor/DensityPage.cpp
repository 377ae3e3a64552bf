// The density of the water.
#include "HostPage.h"

#include "HelpTopics.h"
#include "hydro/HDDensityKiv.h"

#include <QComboBox>
#include <QFormLayout>

using namespace hostpage;

namespace {

// A single choice, the density mode of the CHDDensityKiv section, which is stored as the item data
// of the chosen entry.
class CDensityPage : public CHostPage {
public:
    CDensityPage() : CHostPage(kHelpDensity) {}
    void Initialize() override {
        QFormLayout* f = Group(tr("Density of the water"));
        m_mode = new QComboBox(this);
        f->addRow(tr("Density"), m_mode);
        // activated fires only on a user's choice, so the SetData that fills the combo does not
        // store anything back. The mode is the item's data, not its index.
        connect(m_mode, &QComboBox::activated, this, [this](int index) {
            Section<CHDDensityKiv>()->DensityMode(m_mode->itemData(index).toInt());
            UpdateDoc(kHintValueChanged);
        });
        Finish();
    }
    void SetData() override {
        FillChoice(m_mode, CHDDensityKiv::DensityModeTexts(), Section<CHDDensityKiv>()->DensityMode(),
                   tr("Unknown mode %1"));
    }

private:
    QComboBox* m_mode = nullptr;
};

}  // namespace

CZoSEDlgBase* NewDensityPage() { return new CDensityPage; }
