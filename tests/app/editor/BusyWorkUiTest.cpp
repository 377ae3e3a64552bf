// Long work in the window says so and takes no second request while it runs: a Save asked
// for while one is writing, keys typed while a count changes, are dropped rather than done
// again once the first is over.
#include "EditorWindow.h"
#include "core/MudTransportModuleKiv.h"
#include "core/ParameterSelectionKiv.h"
#include "support/EditorTestSupport.h"
#include "support/UiTestSupport.h"
#include "widgets/ZoBusyScope.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

using BusyWork = uitest::EditorFixture;

int Fractions(CEditorWindow& w) { return ModelDefinition(w.Document().Module())->NumberOfFractions(); }

void EnterFractions(CEditorWindow& w, const QString& n) {
    ASSERT_TRUE(w.SelectPath("MUD_TRANSPORT_MODULE/MODEL_DEFINITION"));
    auto* field = uitest::Child<QLineEdit>(w.CurrentDialog(), "fractions");
    field->setFocus();
    uitest::Enter(field, n);
}

// Counts how often it is drawn.
class CPainted : public QWidget {
public:
    using QWidget::QWidget;
    std::atomic<int> paints{0};

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

}  // namespace

// Work run aside leaves the window drawn all along, except the widgets frozen for it; keys
// typed meanwhile are dropped, and what the work throws comes back to the caller.
TEST(BusyWorkAside, TheWindowIsDrawnWhileTheWorkRunsAndInputIsDropped) {
    QMainWindow window;
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    auto* live = new CPainted(central);
    auto* frozen = new CPainted(central);
    auto* edit = new QLineEdit(central);
    for (QWidget* w : {static_cast<QWidget*>(live), static_cast<QWidget*>(frozen), static_cast<QWidget*>(edit)})
        layout->addWidget(w);
    window.setCentralWidget(central);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const CZoBusyScope busy(&window, "Working...");
    const int frozenBefore = frozen->paints;
    const int liveBefore = live->paints;
    bool progressShown = false;
    const auto dropped = CZoBusyScope::Dropped();
    // The main thread asks for drawing and takes keys while the work waits to see it drawn.
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, &window, [&] {
        live->update();
        frozen->update();
        progressShown = progressShown || window.statusBar()->findChild<QProgressBar*>("busy") != nullptr;
        QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    });
    ticks.start(5);
    const QThread* main = QThread::currentThread();
    bool aside = false;
    CZoBusyScope::RunAside(
        [&] {
            aside = QThread::currentThread() != main;
            for (int i = 0; i < 2000 && live->paints < liveBefore + 3; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        },
        {frozen});
    ticks.stop();
    EXPECT_TRUE(aside);
    EXPECT_GE(live->paints, liveBefore + 3);
    EXPECT_EQ(frozen->paints, frozenBefore);
    EXPECT_TRUE(frozen->updatesEnabled());
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_THROW(CZoBusyScope::RunAside([] { throw std::runtime_error("disk full"); }), std::runtime_error);
    EXPECT_GT(CZoBusyScope::Dropped(), dropped);
}

TEST_F(BusyWork, ASecondSaveAskedForWhileSavingIsNotDone) {
    const QString path = CopyOfExample();
    ASSERT_TRUE(m_window->OpenFile(path));
    EnterFractions(*m_window, "2");
    ASSERT_TRUE(m_window->IsModified());

    QString shown;
    bool waitCursor = false, secondSaved = true;
    int hooks = 0;
    // The file is written when the history is marked clean: it goes, and Save is asked for
    // again, by the menu and by the call the menu makes.
    const auto hook = QObject::connect(m_window->UndoStack(), &QUndoStack::cleanChanged, m_window.get(), [&](bool clean) {
        if (!clean || hooks++)
            return;
        shown = m_window->statusBar()->currentMessage();
        waitCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        EXPECT_TRUE(CZoBusyScope::Busy());
        ASSERT_TRUE(QFile::remove(path));
        Action("&Save")->trigger();
        secondSaved = m_window->SaveFile(path);
    });
    ASSERT_TRUE(m_window->SaveFile(path));
    QCoreApplication::processEvents();
    QObject::disconnect(hook);
    EXPECT_EQ(hooks, 1);
    EXPECT_FALSE(secondSaved);
    EXPECT_FALSE(QFile::exists(path)) << "saved a second time";
    EXPECT_TRUE(shown.startsWith("Saving ") && shown.endsWith(" kB...")) << shown.toStdString();
    EXPECT_TRUE(waitCursor);
    EXPECT_FALSE(CZoBusyScope::Busy());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Said once it is done: the note of the work is gone.
    EXPECT_TRUE(m_window->statusBar()->currentMessage().startsWith("Saved ")) << m_window->statusBar()->currentMessage().toStdString();
}

TEST_F(BusyWork, KeysAndUndoWhileTheCountChangesAreDropped) {
    ASSERT_TRUE(m_window->OpenFile(CopyOfExample()));
    ASSERT_EQ(Fractions(*m_window), 3);
    ASSERT_TRUE(m_window->SelectPath("MUD_TRANSPORT_MODULE/MODEL_DEFINITION"));
    auto* field = uitest::Child<QLineEdit>(Form(), "fractions");
    QString shown;
    int hooks = 0;
    const auto dropped = CZoBusyScope::Dropped();
    // While the change is recorded the user types another count, posts more keys and asks
    // for an undo: none of it may act once the change is over.
    const auto hook = QObject::connect(m_window->UndoStack(), &QUndoStack::indexChanged, m_window.get(), [&] {
        if (hooks++)
            return;
        shown = m_window->statusBar()->currentMessage();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, "1");
        QTest::keyClick(field, Qt::Key_Return);
        for (Qt::Key k : {Qt::Key_Backspace, Qt::Key_1, Qt::Key_Return}) {
            QCoreApplication::postEvent(field, new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier, k == Qt::Key_1 ? "1" : ""));
            QCoreApplication::postEvent(field, new QKeyEvent(QEvent::KeyRelease, k, Qt::NoModifier));
        }
        m_window->Undo();
    });
    field->setFocus();
    uitest::Enter(field, "2");
    QCoreApplication::processEvents();
    QObject::disconnect(hook);
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(Fractions(*m_window), 2);
    EXPECT_EQ(m_window->UndoStack()->count(), 1);
    EXPECT_EQ(m_window->UndoStack()->index(), 1);
    EXPECT_GE(CZoBusyScope::Dropped() - dropped, 10u);
    EXPECT_EQ(shown, "Changing the number of fractions to 2...");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Its undo is long work too, and the form takes keys again after it.
    m_window->Undo();
    EXPECT_EQ(Fractions(*m_window), 3);
    EnterFractions(*m_window, "1");
    EXPECT_EQ(Fractions(*m_window), 1);
}

// A question in the middle of the work is answered with the ordinary cursor and input.
TEST_F(BusyWork, AQuestionPausesTheWork) {
    QWidget w;
    Qt::CursorShape during = Qt::WaitCursor;
    {
        const CZoBusyScope busy(&w, "Working...");
        const CZoBusyScope::Pause pause;
        during = QApplication::overrideCursor()->shape();
        const auto dropped = CZoBusyScope::Dropped();
        QLineEdit edit;
        QTest::keyClicks(&edit, "ab");
        EXPECT_EQ(edit.text(), "ab");
        EXPECT_EQ(CZoBusyScope::Dropped(), dropped);
    }
    EXPECT_EQ(during, Qt::ArrowCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(CZoBusyScope::Size(57'300'000), "57 MB");
    EXPECT_EQ(CZoBusyScope::Size(8'400), "8 kB");
    EXPECT_EQ(CZoBusyScope::Size(12), "12 bytes");
}
