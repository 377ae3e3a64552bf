// The File menu as a user meets it: keys, the recent setups told apart by their folders, and
// files that are not setups refused as such.
#include "EditorSettings.h"
#include "EditorWindow.h"
#include "fem/UnitUtil.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include "support/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kExample = QStringLiteral(MUD_SOURCE_DIR "/examples/estuary.setup");

using FileMenu = uitest::EditorFixture;

}  // namespace

// The expected key is built from explicit modifiers rather than a platform standard key, so the
// same sequence is required on every desktop.
TEST_F(FileMenu, SaveAsHasItsKeyWhateverTheDesktop) {
    QAction* saveAs = Action("Save &As...");
    ASSERT_TRUE(saveAs);
    EXPECT_EQ(saveAs->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
}

TEST_F(FileMenu, RecentSetupsOfTheSameNameAreToldApartByTheirFolders) {
    QDir root(m_dir.path());
    // Both folders get a file of the same name, so only the folder can tell the entries apart; the
    // second folder's '&' checks that it is escaped in the menu text.
    for (const char* folder : {"spring", "neap & spring"}) {
        ASSERT_TRUE(root.mkpath(folder));
        ASSERT_TRUE(QFile::copy(kExample, root.filePath(QString(folder) + "/estuary.setup")));
    }
    // The order of opening matters: the setup opened last is expected as entry &1.
    ASSERT_TRUE(m_window->OpenFile(root.filePath("spring/estuary.setup")));
    ASSERT_TRUE(m_window->OpenFile(root.filePath("neap & spring/estuary.setup")));
    QMenu* recent = nullptr;
    // The submenu is found by its title, mnemonic '&' included; if more than one matched, the last
    // one found would be kept.
    for (QMenu* m : m_window->findChildren<QMenu*>())
        if (m->title() == "Open &Recent")
            recent = m;
    ASSERT_TRUE(recent);
    QStringList texts;
    for (QAction* a : recent->actions())
        texts << a->text();
    // The latest first; an '&' of a folder is shown, not taken as a key.
    EXPECT_EQ(texts, (QStringList{
                         "&1 estuary.setup  (" + QDir::toNativeSeparators(root.filePath("neap && spring")) + ")",
                         "&2 estuary.setup  (" + QDir::toNativeSeparators(root.filePath("spring")) + ")"}));
}

// Each case writes its bytes to a file, tries to open it, and requires a failed open with exactly
// one prompt ending in the path and the line given by the case.
TEST_F(FileMenu, AFileThatIsNoSetupIsRefusedAsSuch) {
    const struct {
        const char* name;
        QByteArray bytes;
        int line;
    } cases[] = {
        {"picture.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 1},
        {"levels.qrd0", "# levels at the mouth\nqrd0 1\ntitle \"Levels\"\n", 2},
    };
    for (const auto& c : cases) {
        // Labels any failure inside the loop with the case's file name.
        SCOPED_TRACE(c.name);
        const QString path = m_dir.filePath(c.name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        // Prompts from the previous case are dropped so that the count of one belongs to this file
        // alone.
        m_prompts.clear();
        EXPECT_FALSE(m_window->OpenFile(path));
        ASSERT_EQ(m_prompts.size(), 1u);
        // Only the end of the prompt is compared, so any leading text the window adds is allowed.
        EXPECT_TRUE(m_prompts[0].endsWith(
            QString("%1 is not a setup file: no section at line %2").arg(path).arg(c.line)))
            << m_prompts[0].toStdString();
    }
}

TEST_F(FileMenu, ARecentSetupThatIsGoneIsShownAsMissingAndCanBeForgotten) {
    const QString path = m_dir.filePath("gone.setup");
    ASSERT_TRUE(QFile::copy(kExample, path));
    // Opening puts the path on the recent list; removing the file afterwards leaves an entry that
    // points at nothing.
    ASSERT_TRUE(m_window->OpenFile(path));
    ASSERT_TRUE(QFile::remove(path));
    QMenu* recent = nullptr;
    for (QMenu* m : m_window->findChildren<QMenu*>())
        if (m->title() == "Open &Recent")
            recent = m;
    ASSERT_TRUE(recent);
    // Emits the signal Qt sends just before a menu is shown, so the entries are built without
    // displaying the menu; the one entry is then expected to be marked as missing.
    emit recent->aboutToShow();
    ASSERT_EQ(recent->actions().size(), 1);
    EXPECT_TRUE(recent->actions()[0]->text().endsWith(" - missing")) << recent->actions()[0]->text().toStdString();

    // Kept when the user says no, forgotten when yes.
    m_answer = QMessageBox::No;
    // With the answer No, the user is asked once about the missing file and the entry stays.
    recent->actions()[0]->trigger();
    ASSERT_EQ(m_prompts.size(), 1u);
    EXPECT_TRUE(m_prompts[0].contains("no longer exists")) << m_prompts[0].toStdString();
    ASSERT_EQ(recent->actions().size(), 1);
    // With the answer Yes, the entry goes from the menu and from the stored "recentFiles" setting,
    // read back through a fresh EditorSettings.
    m_answer = QMessageBox::Yes;
    recent->actions()[0]->trigger();
    EXPECT_TRUE(recent->actions().isEmpty());
    EXPECT_TRUE(EditorSettings().value("recentFiles").toStringList().isEmpty());
}
