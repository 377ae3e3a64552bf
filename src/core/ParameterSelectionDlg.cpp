/*
 * Shows a form with two number fields, each with a spin button, for the numbers of fractions and
 * bed layers, limited to 1..8 and 1..12. Each field stores on change through a setter bound in
 * Initialize. The setter shows a busy notice when the count really moves, sets the count on the
 * model definition, and tells the document through Stored whether items were added, deleted or
 * neither. The fractions setter also snapshots the fraction splits before the change and
 * afterwards names, in the window's status bar, any splits that went back to even shares.
 */
#include "ParameterSelectionDlg.h"

#include "FractionSplits.h"
#include "widgets/ZoBusyScope.h"
#include "ParameterSelectionKiv.h"
#include "widgets/ZoNumberEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>
#include <QVBoxLayout>

#include <optional>

IMPLEMENT_DYNCREATE_DLG(CParameterSelectionDlg)

namespace {
constexpr int kMaxFractions = 8;
constexpr int kMaxLayers = 12;
}  // namespace

CParameterSelectionDlg::CParameterSelectionDlg(QWidget* parent)
    : CZoSEDlgBase(parent), m_frame(new QGroupBox("Parameter Selection", this)),
      m_fractions(new CZoNumberEdit(CZoEditStyle().SetRange(1, kMaxFractions), m_frame)),
      m_layers(new CZoNumberEdit(CZoEditStyle().SetRange(1, kMaxLayers), m_frame)),
      m_fractionsSpin(new CZoSpinButton(m_fractions, m_frame)),
      m_layersSpin(new CZoSpinButton(m_layers, m_frame)) {
    HelpID(5046);
    m_fractions->setObjectName("fractions");
    m_layers->setObjectName("layers");
    m_fractionsSpin->setObjectName("fractionsSpin");
    m_layersSpin->setObjectName("layersSpin");

    auto* grid = new QGridLayout(m_frame);
    auto row = [&](int r, const char* label, CZoNumberEdit* edit, CZoSpinButton* spin,
                   const char* note) {
        auto* l = new QLabel(label, m_frame);
        l->setBuddy(edit);
        // Wide enough for five digits, plus a margin of 12 pixels.
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance("00000") + 12);
        edit->SetStoreOnChange(true);
        grid->addWidget(l, r, 0);
        grid->addWidget(edit, r, 1);
        grid->addWidget(spin, r, 2);
        grid->addWidget(new QLabel(note, m_frame), r, 3);
    };
    row(0, "Number of Fractions", m_fractions, m_fractionsSpin, "(Max 8)");
    row(1, "Number of Layers", m_layers, m_layersSpin, "(Max 12)");
    // Column 4 takes all spare width, so the four used columns keep their natural sizes.
    grid->setColumnStretch(4, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_frame);
    layout->addStretch(1);
}

CParameterSelectionKiv* CParameterSelectionDlg::Model() const {
    return Section<CParameterSelectionKiv>();
}

void CParameterSelectionDlg::Initialize() {
    AddAlignRight(m_frame);
    // The setters report themselves: the hint depends on how the count moved.
    m_fractions->BindInt(
        nullptr, [this] { return Model() ? Model()->NumberOfFractions() : 0; },
        [this](int n) {
            if (CParameterSelectionKiv* model = Model()) {
                const int before = model->NumberOfFractions();
                // Every per-fraction list of every boundary and source follows the count.
                std::optional<CZoBusyScope> busy;
                if (n != before)
                    busy.emplace(this, tr("Changing the number of fractions to %1...").arg(n));
                // Taken before NumberOfFractions, since setting the count makes the lists follow
                // it; the model's parent is the module, so the walk covers all its dredgers and
                // layers.
                CFractionSplits splits(model->GetParent());
                model->NumberOfFractions(n);
                const std::string reset = DescribeSplitsReset(splits.Apply());
                // Stored runs the document update; the guard keeps Announce from running if the
                // dialog no longer exists afterwards.
                QPointer<CParameterSelectionDlg> self(this);
                Stored(before, n);
                if (self && !reset.empty())
                    Announce(QString::fromStdString(reset));
            }
        });
    m_layers->BindInt(
        nullptr, [this] { return Model() ? Model()->NumberOfLayers() : 0; },
        [this](int n) {
            if (CParameterSelectionKiv* model = Model()) {
                const int before = model->NumberOfLayers();
                std::optional<CZoBusyScope> busy;
                if (n != before)
                    busy.emplace(this, tr("Changing the number of bed layers to %1...").arg(n));
                // No split snapshot here: only the fraction count resets splits.
                model->NumberOfLayers(n);
                Stored(before, n);
            }
        });
    CZoSEDlgBase::Initialize();
}

// In the window's status bar, where the editor tells what a change did beyond the field.
void CParameterSelectionDlg::Announce(const QString& text) {
    if (auto* main = qobject_cast<QMainWindow*>(window()))
        main->statusBar()->showMessage(text, 15000);
}

void CParameterSelectionDlg::Stored(int before, int after) {
    // E.g. 3 to 5 gives items added, 5 to 3 items deleted, and an equal value a plain value
    // change.
    UpdateDoc(after > before ? kHintItemsAdded : after < before ? kHintItemsDeleted
                                                                : kHintValueChanged);
}
