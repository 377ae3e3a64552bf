/*
 * Builds an icon-only toolbar whose four actions call the matching operation on the grid it
 * serves, and keeps the delete and move actions' enabled state and tooltips in step with the
 * grid's selected runs of rows. Each click looks the grid up again through Grid(), so it does
 * nothing once the grid is gone. The constructor connects one update to the grid's selection and
 * model signals, then runs it once.
 */
#include "ZoSEGridToolbar.h"

#include "ZoRowsButton.h"
#include "ZoSEGridWndBase.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QItemSelectionModel>
#include <QStyle>

CZoSEGridWndBaseInterface* CZoSEGridToolbar::Grid() const {
    return dynamic_cast<CZoSEGridWndBaseInterface*>(m_grid.data());
}

CZoSEGridToolbar::CZoSEGridToolbar(CZoSEGridWndBaseInterface* grid, QWidget* parent)
    : QToolBar(parent), m_grid(grid) {
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Each action keeps a pointer to an interface member, not the grid itself, and looks the grid
    // up at every trigger.
    auto add = [this](QStyle::StandardPixmap icon, const char* text, const char* tip,
                      const char* name, void (CZoSEGridWndBaseInterface::*op)()) {
        QAction* action = addAction(style()->standardIcon(icon), text);
        action->setToolTip(tip);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, [this, op] {
            if (CZoSEGridWndBaseInterface* g = Grid())
                (g->*op)();
        });
        return action;
    };
    m_insert = add(QStyle::SP_FileDialogNewFolder, "Insert", "Insert items before the selected rows",
                   "insertItems", &CZoSEGridWndBaseInterface::InsertItems);
    m_delete = add(QStyle::SP_TrashIcon, "Delete", "Delete the selected rows", "deleteItems",
                   &CZoSEGridWndBaseInterface::DeleteItems);
    m_up = add(QStyle::SP_ArrowUp, "Move Up", "Move the selected rows up", "moveItemsUp",
               &CZoSEGridWndBaseInterface::MoveItemsUp);
    m_down = add(QStyle::SP_ArrowDown, "Move Down", "Move the selected rows down",
                 "moveItemsDown", &CZoSEGridWndBaseInterface::MoveItemsDown);
    // Without a grid, nothing is followed: the actions keep their plain tooltips and stay enabled,
    // but clicks do nothing because Grid() is null.
    if (!grid)
        return;
    // Deleting and moving act on whole rows selected by their headings: without them the
    // actions are off and say how to get them, rather than doing nothing without a word.
    auto follow = [this] {
        CZoSEGridWndBaseInterface* g = Grid();
        // A grid that is gone counts as no runs, which turns all three actions off. For example,
        // rows 2–3 and row 6 selected give 2 runs: delete is off and the moves are on.
        const size_t runs = g ? g->GetSelectedRowRanges().size() : 0;
        m_delete->setEnabled(runs == 1);
        m_delete->setToolTip(runs == 1 ? QStringLiteral("Delete the selected rows")
                             : runs == 0 ? QString::fromUtf8(kZoSelectRowsToDelete)
                                         : QStringLiteral("Select one run of whole rows by their headings to delete them"));
        for (QAction* move : {m_up, m_down})
            move->setEnabled(runs > 0);
        m_up->setToolTip(runs > 0 ? QStringLiteral("Move the selected rows up")
                                  : QStringLiteral("Select whole rows by their headings to move them"));
        m_down->setToolTip(runs > 0 ? QStringLiteral("Move the selected rows down")
                                    : QStringLiteral("Select whole rows by their headings to move them"));
    };
    connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, follow);
    // A redraw resets the model, which drops the selection without a selectionChanged.
    connect(grid->model(), &QAbstractItemModel::modelReset, this, follow);
    connect(grid->model(), &QAbstractItemModel::layoutChanged, this, follow);
    // Runs once now, because no signal fires for a selection the grid already has.
    follow();
}
