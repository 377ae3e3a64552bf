// The wind forcing of the flow model.
#include "HostPage.h"

#include "HelpTopics.h"
#include "hydro/HDWindForcingKiv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QSignalBlocker>

using namespace hostpage;

namespace {

// A host page with one check box and one choice for the wind forcing section. Each user action
// writes straight into CHDWindForcingKiv, and SetData sets both controls from it.
class CWindPage : public CHostPage {
public:
    CWindPage() : CHostPage(kHelpWind) {}
    void Initialize() override {
        QFormLayout* f = Group(tr("Wind forcing"));
        m_include = new QCheckBox(tr("Include wind forcing"), this);
        f->addRow(m_include);
        m_type = new QComboBox(this);
        f->addRow(tr("Wind type"), m_type);
        // clicked is emitted only for the user's click and not for setChecked. The values SetData
        // puts in are therefore not written back as edits.
        connect(m_include, &QCheckBox::clicked, this, [this](bool on) {
            Section<CHDWindForcingKiv>()->Include(on);
            UpdateDoc(kHintValueChanged);
        });
        // activated is emitted only for the user's choice. The stored wind type is the item's
        // data, not its position in the list.
        connect(m_type, &QComboBox::activated, this, [this](int index) {
            Section<CHDWindForcingKiv>()->WindType(m_type->itemData(index).toInt());
            UpdateDoc(kHintValueChanged);
        });
        Finish();
    }
    void SetData() override {
        const CHDWindForcingKiv* w = Section<CHDWindForcingKiv>();
        // The blocker keeps m_include from emitting any signal while SetData checks or unchecks
        // it.
        const QSignalBlocker block(m_include);
        m_include->setChecked(w->Include() != 0);
        FillChoice(m_type, CHDWindForcingKiv::WindTypeTexts(), w->WindType(), tr("Unknown type %1"));
        // The wind type can be chosen only while the forcing is included.
        m_type->setEnabled(w->Include() != 0);
    }

private:
    QCheckBox* m_include = nullptr;
    QComboBox* m_type = nullptr;
};

}  // namespace

CZoSEDlgBase* NewWindPage() { return new CWindPage; }
