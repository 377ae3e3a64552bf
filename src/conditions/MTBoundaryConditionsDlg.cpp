/*
 * Shows every boundary in one grid, placed at the top left of the form. The grid is bound to the
 * boundary list when the form is initialized and is redrawn each time the data is set.
 */
#include "MTBoundaryConditionsDlg.h"

#include "MTBoundaryConditionsGridDlg.h"

#include <QVBoxLayout>

IMPLEMENT_DYNCREATE_DLG(CMTBoundaryConditionsDlg)

CMTBoundaryConditionsDlg::CMTBoundaryConditionsDlg(QWidget* parent)
    : CZoSEDlgBase(parent), m_grid(new CMTBoundaryConditionsGridDlg(this)) {
    HelpID(5016);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch(1);
}

void CMTBoundaryConditionsDlg::Initialize() {
    // The grid fits itself to its contents whenever it is drawn anew.
    if (auto* list = Section<CMTBoundaryConditionsKiv>())
        m_grid->Initialize(this, list);
    CZoSEDlgBase::Initialize();
    HideCaption(1);
}

void CMTBoundaryConditionsDlg::SetData() {
    // The base data is set first, so the grid redraws from current values.
    CZoSEDlgBase::SetData();
    m_grid->Redraw();
}
