// The modules in use beside the flow model.
#include "HostPage.h"

#include "HelpTopics.h"
#include "host/ModuleSelection.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>

using namespace hostpage;

namespace {

// Form for the module-selection section: mud transport, spectral waves and decoupled flow. Each
// checkbox writes to the node on click and reports a changed value.
class CModulesPage : public CHostPage {
public:
    CModulesPage() : CHostPage(kHelpModules) {}
    void Initialize() override {
        QFormLayout* f = Group(tr("Modules in use"));
        m_mud = new QCheckBox(tr("Mud transport"), this);
        m_mudNote = new QLabel(this);
        m_mudNote->setStyleSheet("color: gray");
        m_waves = new QCheckBox(tr("Spectral waves"), this);
        f->addRow(m_mud);
        f->addRow(m_mudNote);
        f->addRow(m_waves);
        m_decoupled = new QCheckBox(tr("Decoupled: the flow is read from stored results"), this);
        m_decoupled->setObjectName("decoupledSimulation");
        f->addRow(m_decoupled);
        connect(m_decoupled, &QCheckBox::clicked, this, [this](bool on) {
            Node()->DecoupledSimulation(on);
            UpdateDoc(kHintValueChanged);
        });
        connect(m_mud, &QCheckBox::clicked, this, [this](bool on) {
            // Ticking writes mode 2 and unticking writes 0, so any other stored mode is replaced
            // on the first click.
            Node()->Mode(on ? 2 : 0);
            UpdateDoc(kHintValueChanged);
        });
        connect(m_waves, &QCheckBox::clicked, this, [this](bool on) {
            Node()->SpectralWaveMode(on ? 1 : 0);
            UpdateDoc(kHintValueChanged);
        });
        Finish();
    }
    void SetData() override {
        // The blockers keep filling the boxes from setting off their handlers. They are released
        // when the function ends.
        const QSignalBlocker b1(m_mud), b2(m_waves), b3(m_decoupled);
        const int mode = Node()->Mode();
        m_mud->setChecked(mode == 2);
        // Example: a stored mode of 1 leaves the box unticked and shows the note about mode 1.
        // Modes 0 and 2 show no note.
        m_mudNote->setText(mode == 2 || mode == 0
                               ? QString()
                               : tr("Mode %1 is stored; the module is used with mode 2.").arg(mode));
        m_mudNote->setVisible(!m_mudNote->text().isEmpty());
        // Any stored value of 1 or more shows as ticked, while ticking writes 1.
        m_waves->setChecked(Node()->SpectralWaveMode() >= 1);
        m_decoupled->setChecked(Node()->DecoupledSimulation());
    }

private:
    // The section this page edits, taken as a CModuleSelection.
    CModuleSelection* Node() const { return Section<CModuleSelection>(); }
    QCheckBox* m_mud = nullptr;
    QLabel* m_mudNote = nullptr;
    QCheckBox* m_waves = nullptr;
    QCheckBox* m_decoupled = nullptr;
};

}  // namespace

CZoSEDlgBase* NewModulesPage() { return new CModulesPage; }
