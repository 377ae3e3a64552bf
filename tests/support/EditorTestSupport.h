// Helpers for tests of the editor's window.
#pragma once

#include <QAbstractItemModel>
#include <QModelIndex>
#include <QStringList>
#include <QTreeView>

#include <functional>

namespace uitest {

// Every row of the tree in tree order, branches made as they are reached (small setups only).
inline void ForEachRow(const QAbstractItemModel* model, const std::function<bool(const QModelIndex&)>& visit,
                       const QModelIndex& parent = {}) {
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex row = model->index(r, 0, parent);
        if (!visit(row))
            return;
        ForEachRow(model, visit, row);
    }
}

inline QStringList TreeTexts(const QTreeView* tree) {
    QStringList out;
    ForEachRow(tree->model(), [&](const QModelIndex& row) {
        out << row.data().toString();
        return true;
    });
    return out;
}

// The first row showing text, invalid when none.
inline QModelIndex TreeRow(const QTreeView* tree, const QString& text) {
    QModelIndex found;
    ForEachRow(tree->model(), [&](const QModelIndex& row) {
        if (row.data().toString() == text && !found.isValid())
            found = row;
        return true;
    });
    return found;
}

}  // namespace uitest
