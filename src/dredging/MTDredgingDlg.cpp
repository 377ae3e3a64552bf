/*
 * Shows the dredgers of a section as rows of a grid, with buttons to append and delete dredgers
 * and a check box for updating the bed. When the section is a dredger list, a map of the tracks is
 * added below the controls. Initialize binds the grid and the map to the list that List() returns.
 * SetData then shows the list's current values. Every edit goes to the list first and is then
 * announced with UpdateDoc and a hint. SetData uses the map only once Initialize has made it, so
 * Initialize must run first.
 */
#include "MTDredgingDlg.h"

#include "MTDredgingGrid.h"
#include "MTDredgingKiv.h"
#include "MTDredgingMapDlg.h"
#include "widgets/ZoRowsButton.h"
#include "widgets/ZoSEGridToolbar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

IMPLEMENT_DYNCREATE_DLG(CMTDredgingDlg)

CMTDredgingDlg::CMTDredgingDlg(QWidget* parent)
    : CZoSEDlgBase(parent), m_grid(new CMTDredgingGrid(this)),
      m_toolbar(new CZoSEGridToolbar(m_grid, this)),
      m_new(new QPushButton("New dredger", this)), m_delete(new QPushButton("Delete dredger", this)),
      m_updateBed(new QCheckBox("Include update of the bed", this)) {
    HelpID(5048);
    m_grid->setObjectName("grid");
    m_toolbar->setObjectName("toolbar");
    m_new->setObjectName("newDredger");
    m_delete->setObjectName("deleteDredger");
    m_updateBed->setObjectName("updateBed");
    m_grid->setToolTip("Select whole rows by their numbers to delete or move dredgers; "
                       "\"Go to...\" opens a dredger's page");
    // Disabled until Initialize hands it, with the grid, to ZoFollowRowSelection.
    m_delete->setEnabled(false);
    m_delete->setToolTip(kZoSelectRowsToDelete);
    m_new->setToolTip("Append a dredger");
    m_updateBed->setToolTip("Whether the bed is updated by the mass the dredgers remove");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_new);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(m_toolbar);
    m_layout->addWidget(m_grid, 0, Qt::AlignLeft | Qt::AlignTop);
    m_layout->addLayout(buttons);
    m_layout->addWidget(m_updateBed);

    connect(m_new, &QPushButton::clicked, this, &CMTDredgingDlg::OnNewDredger);
    connect(m_delete, &QPushButton::clicked, this, &CMTDredgingDlg::OnDeleteDredger);
    // QCheckBox::clicked is emitted for user clicks and not for setChecked, so showing the list's
    // value in SetData does not store it back.
    connect(m_updateBed, &QCheckBox::clicked, this, [this](bool on) {
        if (!List())
            return;
        List()->UpdateBed(on);
        UpdateDoc(kHintValueChanged);
    });
}

// Each caller checks the result for null before using it.
CMTDredgingKiv* CMTDredgingDlg::List() const { return Section<CMTDredgingKiv>(); }

void CMTDredgingDlg::Initialize() {
    if (CMTDredgingKiv* list = List()) {
        m_grid->Initialize(this, list);
        ZoFollowRowSelection(m_delete, m_grid, "Delete the dredgers of the rows selected by their numbers");
        // A click on a track selects its row.
        m_map = new CMTDredgingMapDlg;
        m_map->setParent(this);
        m_map->setObjectName("map");
        m_map->setMinimumHeight(320);
        // Attached to the list and the host before Initialize, which works on what it is attached
        // to.
        m_map->Attach(list, Host());
        m_map->Initialize();
        // A stretch factor of 1 gives the map the spare height; without a map, the stretch in the
        // else branch keeps the grid at the top instead.
        m_layout->addWidget(m_map, 1);
        connect(m_map, &CGisNavigationDlg::featureSelected, this, [this](int overlay, int number) {
            if (overlay == m_map->TrackOverlay()) {
                // The selection is cleared first, so that only the track's row stays selected; the
                // feature's number is used as the row number as it stands.
                m_grid->ClearSelection();
                m_grid->SelectRows(number, number);
            }
        });
    } else {
        m_layout->addStretch(1);
    }
    // The base class is initialised last, after the widgets and the map exist.
    CZoSEDlgBase::Initialize();
}

void CMTDredgingDlg::SetData() {
    CZoSEDlgBase::SetData();
    CMTDredgingKiv* list = List();
    if (!list)
        return;
    m_grid->Refresh();
    if (m_map)
        m_map->SetData();
    // Blocks the check box's signals while it takes the list's value.
    const QSignalBlocker block(m_updateBed);
    m_updateBed->setChecked(list->UpdateBed());
}

void CMTDredgingDlg::OnNewDredger() {
    CMTDredgingKiv* list = List();
    if (!list)
        return;
    list->Append();
    m_grid->Refresh();
    // UpdateDoc may lead to this page being deleted; the QPointer is then null and the reorder
    // hint is not sent.
    QPointer<CMTDredgingDlg> self(this);
    UpdateDoc(kHintItemsAdded);
    if (self)
        UpdateDoc(kHintItemsReordered);
}

void CMTDredgingDlg::OnDeleteDredger() {
    CMTDredgingKiv* list = List();
    if (!list)
        return;
    // Only one run of whole rows: each deletion at its top, as the rows below move up.
    const std::vector<CZoGridWnd::RowRange> ranges = m_grid->GetSelectedRowRanges();
    // With no selection, or with several separate runs of rows, nothing is deleted.
    if (ranges.size() != 1)
        return;
    // For the rows 3 to 5, Delete(3, 1) runs three times and removes the dredgers first at rows 3,
    // 4 and 5.
    for (int row = ranges.front().top; row <= ranges.front().bottom; ++row)
        list->Delete(ranges.front().top, 1);
    // The selection is cleared before the refresh because its rows may no longer exist.
    m_grid->ClearSelection();
    m_grid->Refresh();
    UpdateDoc(kHintItemsDeleted);
}
