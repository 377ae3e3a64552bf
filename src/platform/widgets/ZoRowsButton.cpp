#include "ZoRowsButton.h"

#include "ZoGridWnd.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QPointer>

const char* const kZoSelectRowsToDelete = "Select whole rows by their headings to delete them";

void ZoUpdateRowButton(QAbstractButton* button, CZoGridWnd* grid, const QString& actionTip) {
    const size_t runs = grid->GetSelectedRowRanges().size();
    button->setEnabled(runs == 1);
    // The row operations take one run of rows at a time: two runs would delete the wrong rows
    // once the first run's rows have gone.
    button->setToolTip(runs == 1   ? actionTip
                       : runs == 0 ? QString::fromUtf8(kZoSelectRowsToDelete)
                                   : QStringLiteral("Select one run of whole rows by their headings to delete them"));
}

void ZoFollowRowSelection(QAbstractButton* button, CZoGridWnd* grid, const QString& actionTip) {
    QPointer<QAbstractButton> guarded(button);
    auto update = [guarded, grid, actionTip] {
        if (guarded)
            ZoUpdateRowButton(guarded, grid, actionTip);
    };
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, button, update);
    // A redraw resets the model, which clears the selection without telling the selection model's
    // listeners.
    QObject::connect(grid->model(), &QAbstractItemModel::modelReset, button, update);
    QObject::connect(grid->model(), &QAbstractItemModel::layoutChanged, button, update);
    QObject::connect(grid->model(), &QAbstractItemModel::rowsRemoved, button, update);
    update();
}
