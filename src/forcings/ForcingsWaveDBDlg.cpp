/*
 * Form for the three axes of the wave database and the grid of its file names. It lays out one row
 * of start, increment and count edits per axis, each bound to that axis's getters and setters.
 * Every stored value runs ApplyAxes, which corrects counts, resizes the point list to the new
 * axes, refreshes the form and tells the owner whether items were added, deleted or only changed.
 */
#include "ForcingsWaveDBDlg.h"

#include "ForcingsWaveDBAxisKiv.h"
#include "ForcingsWaveDBGrid.h"
#include "ForcingsWaveDBListKiv.h"
#include "widgets/ZoNumberEdit.h"
#include "widgets/ZoSEDlgBase.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

CForcingsWaveDBDlg::CForcingsWaveDBDlg(CForcingsWaveDBListKiv* list, CZoSEDlgBase* owner,
                                       QWidget* parent)
    : QWidget(parent), m_list(list), m_owner(owner), m_grid(new CForcingsWaveDBGrid(this)) {
    setObjectName("waveDatabase");
    m_grid->setObjectName("grid");
    struct Row {
        const char* label;
        const char* name;
        long group;
    };
    // Rows follow Axis(a): 0 speed, 1 direction, 2 level. The group number only picks the unit
    // shown after the row.
    const Row rows[] = {{"Wind Speed", "speed", 100274},
                        {"Wind Direction", "direction", 100003},
                        {"Water Level", "level", 100000}};
    auto* frame = new QGroupBox("Wave Database Settings", this);
    auto* grid = new QGridLayout(frame);
    const char* headings[] = {"Start Value", "Increment", "No. of Values"};
    for (int c = 0; c < 3; ++c)
        grid->addWidget(new QLabel(headings[c], frame), 0, c + 1);
    const char* parts[] = {"Start", "Increment", "Count"};
    for (int a = 0; a < 3; ++a) {
        grid->addWidget(new QLabel(rows[a].label, frame), a + 1, 0);
        // Each field takes the unit and range of its keyword's declaration.
        const CForcingsWaveDBAxisKiv::Layout& axis = Axis(a)->GetLayout();
        const char* keywords[] = {axis.startKeyword, axis.incrementKeyword, axis.countKeyword};
        for (int c = 0; c < 3; ++c) {
            auto* edit = new CZoNumberEdit(CZoEditStyle::Declared(Axis(a), keywords[c]), frame);
            // Names combine row and part, e.g. "speedStart" or "levelCount".
            edit->setObjectName(QString("%1%2").arg(rows[a].name, parts[c]));
            grid->addWidget(edit, a + 1, c + 1);
            m_edits[a][c] = edit;
        }
        // The user's unit of the row, after its count.
        auto* unit = new QLabel(
            QString::fromStdString(CZoEditStyle().SetOvuUnitBaseGroup(rows[a].group).UnitName()),
            frame);
        unit->setObjectName(QString("%1Unit").arg(rows[a].name));
        grid->addWidget(unit, a + 1, 4);
    }
    // The empty column after the units takes all spare width, so the fields stay packed to the
    // left.
    grid->setColumnStretch(5, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    layout->addWidget(new QLabel("Database file names", this));
    layout->addWidget(m_grid, 0, Qt::AlignLeft | Qt::AlignTop);

    for (int a = 0; a < 3; ++a) {
        // Stored without a hint of their own: ApplyAxes resizes and sends the one that fits.
        m_edits[a][0]->BindDouble(
            nullptr, [this, a] { return Axis(a)->Start(); }, [this, a](double v) { Axis(a)->Start(v); });
        m_edits[a][1]->BindDouble(
            nullptr, [this, a] { return Axis(a)->Increment(); },
            [this, a](double v) { Axis(a)->Increment(v); });
        m_edits[a][2]->BindInt(
            nullptr, [this, a] { return Axis(a)->Count(); }, [this, a](int v) { Axis(a)->Count(v); });
        // Each of the nine edits reports a store through ApplyAxes, so any change to an axis
        // resizes the list at once.
        for (CZoNumberEdit* e : m_edits[a])
            connect(e, &CZoNumberEdit::Stored, this, &CForcingsWaveDBDlg::ApplyAxes);
    }
    // The grid is set up last, once the axes it reads from are bound.
    m_grid->Initialize(owner, list);
}

// Any index other than 0 or 1 gives the water level, matching the row order.
CForcingsWaveDBAxisKiv* CForcingsWaveDBDlg::Axis(int axis) const {
    switch (axis) {
    case 0: return m_list->WindSpeed();
    case 1: return m_list->WindDirection();
    default: return m_list->WaterLevel();
    }
}

// Edits are refreshed before the grid, both from the current axes.
void CForcingsWaveDBDlg::SetData() {
    for (auto& row : m_edits)
        for (CZoNumberEdit* e : row)
            e->Refresh();
    m_grid->Refresh();
}

void CForcingsWaveDBDlg::ApplyAxes() {
    // An axis whose increment is 0 has one value, whatever its count said.
    for (int a : {2, 1, 0}) {
        CForcingsWaveDBAxisKiv* axis = Axis(a);
        // Only counts of 2 or more are cut: increment 0 with count 5 becomes count 1, while counts
        // 0 and 1 stay.
        if (axis->Increment() == 0.0 && axis->Count() >= 2)
            axis->Count(1);
    }
    // Comparing the item counts before and after picks the hint: 4 to 6 items sends
    // kHintItemsAdded, 6 to 4 kHintItemsDeleted, and no change kHintValueChanged.
    const int before = m_list->GetItemCount();
    m_list->ResizeToAxes();
    const int after = m_list->GetItemCount();
    // Refreshing shows any count cut to 1 above and the grid's new rows.
    SetData();
    // Without an owner the change is made but nobody is told.
    if (m_owner)
        m_owner->UpdateDoc(after > before   ? kHintItemsAdded
                           : after < before ? kHintItemsDeleted
                                            : kHintValueChanged);
}
