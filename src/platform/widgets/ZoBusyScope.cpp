#include "ZoBusyScope.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QThread>

#include <exception>
#include <memory>

namespace {

int g_depth = 0;
std::uint64_t g_dropped = 0;

// Drops the user's input while work is under way; everything else (paints, timers) passes.
class CInputDrop : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            ++g_dropped;
            return true;
        case QEvent::Close:
            // The window manager's close would ask about unsaved changes in a dialog whose
            // input is dropped; the user closes again once the work is done.
            if (!event->spontaneous())
                return false;
            ++g_dropped;
            return true;
        default:
            return false;
        }
    }
};

CInputDrop* g_filter = nullptr;

void Hold() {
    if (!g_filter) {
        g_filter = new CInputDrop;
        qApp->installEventFilter(g_filter);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void Release() {
    // Input that came in during the work is taken from the queues and dropped now, while
    // the filter still holds it: else it would act on the state the work left.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    qApp->removeEventFilter(g_filter);
    delete g_filter;
    g_filter = nullptr;
    QApplication::restoreOverrideCursor();
}

// Paints what changed (the cursor, the status bar) before the work holds the thread.
void Repaint() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

}  // namespace

CZoBusyScope::CZoBusyScope(QWidget* widget, const QString& what) : m_what(what) {
    if (auto* main = widget ? qobject_cast<QMainWindow*>(widget->window()) : nullptr)
        m_status = main->statusBar();
    if (m_status && !what.isEmpty()) {
        m_before = m_status->currentMessage();
        m_status->showMessage(what);
        // Running without an end: the work does not know how far it is.
        if (!m_status->findChild<QProgressBar*>(QStringLiteral("busy"))) {
            m_progress = new QProgressBar(m_status);
            m_progress->setObjectName(QStringLiteral("busy"));
            m_progress->setRange(0, 0);
            m_progress->setMaximumWidth(120);
            m_progress->setTextVisible(false);
            m_status->addPermanentWidget(m_progress);
        }
    }
    if (g_depth++ == 0)
        Hold();
    Repaint();
}

CZoBusyScope::~CZoBusyScope() {
    delete m_progress;
    // The work's own message (what a change did) stays; only the note of the work goes.
    if (m_status && !m_what.isEmpty() && m_status->currentMessage() == m_what) {
        if (m_before.isEmpty() || g_depth == 1)
            m_status->clearMessage();
        else
            m_status->showMessage(m_before);
    }
    if (--g_depth == 0)
        Release();
}

bool CZoBusyScope::Busy() { return g_depth > 0; }

std::uint64_t CZoBusyScope::Dropped() { return g_dropped; }

CZoBusyScope::Pause::Pause() {
    if (g_depth == 0 || !g_filter)
        return;
    m_paused = true;
    qApp->removeEventFilter(g_filter);
    QApplication::setOverrideCursor(Qt::ArrowCursor);
}

CZoBusyScope::Pause::~Pause() {
    if (!m_paused)
        return;
    QApplication::restoreOverrideCursor();
    if (g_filter)
        qApp->installEventFilter(g_filter);
}

void CZoBusyScope::RunAside(const std::function<void()>& work, const std::vector<QWidget*>& frozen) {
    if (g_depth == 0 || !qApp) {
        work();
        return;
    }
    std::vector<QPointer<QWidget>> held;
    for (QWidget* w : frozen)
        if (w && w->updatesEnabled()) {
            w->setUpdatesEnabled(false);
            held.emplace_back(w);
        }
    std::exception_ptr thrown;
    const std::unique_ptr<QThread> thread(QThread::create([&work, &thrown] {
        try {
            work();
        } catch (...) {
            thrown = std::current_exception();
        }
    }));
    // Paints, timers and the progress bar go on; input waits in the queue for the scope to
    // drop it.
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
    for (const QPointer<QWidget>& w : held)
        if (w)
            w->setUpdatesEnabled(true);
    if (thrown)
        std::rethrow_exception(thrown);
}

QString CZoBusyScope::Size(std::uint64_t bytes) {
    constexpr std::uint64_t kB = 1000, MB = 1000 * kB;
    if (bytes >= MB)
        return QStringLiteral("%1 MB").arg((bytes + MB / 2) / MB);
    if (bytes >= kB)
        return QStringLiteral("%1 kB").arg((bytes + kB / 2) / kB);
    return bytes == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(bytes);
}
