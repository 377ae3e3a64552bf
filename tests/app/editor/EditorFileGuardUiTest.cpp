// The editor's Save does not silently replace a setup another program saved meanwhile.
#include "EditorSettings.h"
#include "EditorWindow.h"
#include "host/SetupDocument.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

QByteArray Slurp(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Another program's save: a new file renamed over the old one.
void SaveAsAnotherProgram(const QString& path, const QByteArray& text) {
    // Writes beside the target and renames over it, so the path ends up naming a new file rather
    // than the old one rewritten in place.
    QFile f(path + ".theirs");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    // std::rename returns 0 on success; anything else stops the test before the editor is asked to
    // save.
    ASSERT_EQ(std::rename((path + ".theirs").toLocal8Bit().constData(), path.toLocal8Bit().constData()), 0);
}

class EditorFileGuard : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // Points user settings at the temporary directory and clears them, so each test starts
        // without stored preferences from the machine running it.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath("settings"));
        EditorSettings().clear();
        m_window = std::make_unique<CEditorWindow>();
        // The prompter records each question's text and answers with m_answer, so a test can count
        // the questions and choose the reply.
        m_window->SetPrompter([this](const CEditorWindow::Prompt& p) {
            m_prompts.push_back(p.text);
            return m_answer;
        });
    }
    QString Write(const QString& name, const QByteArray& text) {
        QFile f(m_dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(text);
        // The QFile closes as it goes out of scope, so the text is on disk before OpenFile reads
        // it.
        return f.fileName();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<CEditorWindow> m_window;
    std::vector<QString> m_prompts;
    // Until a test sets Save, every question is answered Cancel and the save is refused.
    QMessageBox::StandardButton m_answer = QMessageBox::Cancel;
};

}  // namespace

TEST_F(EditorFileGuard, SaveAsksBeforeReplacingAFileChangedOnDisk) {
    const QString path = Write("a.setup", "MUD_TRANSPORT_MODULE {\n    mode = 2\n}\n");
    ASSERT_TRUE(m_window->OpenFile(path));
    const QByteArray theirs = "MUD_TRANSPORT_MODULE {\n    mode = 1\n}\n";
    SaveAsAnotherProgram(path, theirs);

    m_prompts.clear();
    // Refused with Cancel: SaveFile returns false and the other program's text stays on disk.
    EXPECT_FALSE(m_window->SaveFile(path));
    ASSERT_EQ(m_prompts.size(), 1u);
    EXPECT_TRUE(m_prompts[0].contains("was changed by another program")) << m_prompts[0].toStdString();
    EXPECT_EQ(Slurp(path), theirs);

    m_answer = QMessageBox::Save;
    EXPECT_TRUE(m_window->SaveFile(path));
    EXPECT_EQ(Slurp(path).toStdString(), m_window->Document().ToText());
    // Its own save is the file it knows now: the next save asks nothing.
    m_prompts.clear();
    // The accepted save becomes the file the window knows, so saving again asks nothing.
    EXPECT_TRUE(m_window->SaveFile(path));
    EXPECT_TRUE(m_prompts.empty());
}

TEST_F(EditorFileGuard, SaveAsksBeforeReplacingAReadOnlyFileAndKeepsItsMode) {
    const QByteArray text = "MUD_TRANSPORT_MODULE {\n    mode = 2\n}\n";
    const QString path = Write("a.setup", text);
    ASSERT_TRUE(m_window->OpenFile(path));
    // Removes every write bit, leaving read bits for owner, group and others.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    m_prompts.clear();
    EXPECT_FALSE(m_window->SaveFile(path));
    ASSERT_EQ(m_prompts.size(), 1u);
    EXPECT_TRUE(m_prompts[0].contains("is read-only")) << m_prompts[0].toStdString();
    EXPECT_EQ(Slurp(path), text);

    m_answer = QMessageBox::Save;
    EXPECT_TRUE(m_window->SaveFile(path));
    EXPECT_EQ(Slurp(path).toStdString(), m_window->Document().ToText());
    // Saving anyway leaves the owner still without write permission.
    EXPECT_EQ(QFile::permissions(path) & QFile::WriteOwner, 0);
}
