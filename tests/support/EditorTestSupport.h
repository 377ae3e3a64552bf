// Helpers for tests of the editor's window: a fixture with a window of its own, settings
// and units that start afresh, and questions answered instead of asked; the tree's rows.
#pragma once

#include "EditorSettings.h"
#include "EditorWindow.h"
#include "fem/UnitUtil.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QModelIndex>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace uitest {

inline const QString kExampleSetup = QStringLiteral(MUD_SOURCE_DIR "/examples/estuary.setup");

// A window (not shown) in a test folder of its own, which also holds the settings. Every
// question is recorded in m_prompts and answered with m_answer.
class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath("settings"));
        EditorSettings().clear();
        CUnitUtil::ResetUserUnits();
        m_window = std::make_unique<CEditorWindow>();
        m_window->SetPrompter([this](const CEditorWindow::Prompt& p) {
            m_prompts.push_back(p.text);
            return m_answer;
        });
    }
    void TearDown() override {
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CUnitUtil::ResetUserUnits();
    }

    // A copy of the example in the test's folder, so that saving never touches the original,
    // with the mesh and data files it names beside it, so that it validates.
    QString CopyOfExample(const QString& name = "estuary.setup") {
        const QString path = m_dir.filePath(name);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(kExampleSetup, path));
        const QDir examples(QStringLiteral(MUD_SOURCE_DIR "/examples"));
        QFile::copy(examples.filePath("estuary.2dm"), m_dir.filePath("estuary.2dm"));
        QDir(m_dir.path()).mkpath("data");
        for (const QString& f : QDir(examples.filePath("data")).entryList(QDir::Files))
            QFile::copy(examples.filePath("data/" + f), m_dir.filePath("data/" + f));
        return path;
    }
    CZoSEDlgBase* Form() const { return m_window->CurrentDialog(); }
    // The window's action of that text (with its '&').
    QAction* Action(const QString& text) const {
        for (QAction* a : m_window->findChildren<QAction*>())
            if (a->text() == text)
                return a;
        ADD_FAILURE() << "no action " << text.toStdString();
        return nullptr;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<CEditorWindow> m_window;
    std::vector<QString> m_prompts;
    QMessageBox::StandardButton m_answer = QMessageBox::Cancel;
};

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
