// Work that may take longer than about half a second (opening, saving, a change of a count
// and its undo) says so while it runs: a busy cursor at once and, in the main window's
// status bar, what is being done ("Saving 57 MB...") beside a running progress bar. The window
// is repainted before the work starts, and all along while work runs aside (RunAside); what
// the user typed or clicked meanwhile is dropped rather than applied once the work is over,
// so that a second click on Save does not save twice. Scopes nest: the outermost one holds
// the cursor and the input.
#pragma once

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QProgressBar;
class QStatusBar;
class QWidget;

class CZoBusyScope {
public:
    // widget: any widget of the window whose status bar tells what; what: the text shown
    // (empty: the status bar as it is, e.g. inside a scope that says enough).
    CZoBusyScope(QWidget* widget, const QString& what);
    ~CZoBusyScope();
    CZoBusyScope(const CZoBusyScope&) = delete;
    CZoBusyScope& operator=(const CZoBusyScope&) = delete;

    // Whether work is under way: actions asked for meanwhile return at once.
    static bool Busy();
    // How many events of the user's were dropped since the program started (for tests).
    static std::uint64_t Dropped();

    // Lets the user answer a question in the middle of the work: cursor and input as before
    // while it lives.
    class Pause {
    public:
        Pause();
        ~Pause();
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

    private:
        bool m_paused = false;
    };

    // Inside a scope: runs work on a thread of its own while this one keeps the window drawn,
    // and returns when it is done (rethrowing what it threw). The work must not touch what the
    // window draws from unless those widgets are in frozen: they are not drawn meanwhile
    // (their last picture stays). Outside a scope the work runs here.
    static void RunAside(const std::function<void()>& work, const std::vector<QWidget*>& frozen = {});

    // "57 MB", "840 kB", "12 bytes".
    static QString Size(std::uint64_t bytes);

private:
    QPointer<QStatusBar> m_status;
    QPointer<QProgressBar> m_progress;
    QString m_what;
    QString m_before;
};
