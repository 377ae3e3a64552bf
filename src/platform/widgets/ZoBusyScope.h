// Work that may take longer than about half a second (opening, saving, a change of a count
// and its undo) says so while it runs: a busy cursor at once and, in the main window's
// status bar, what is being done ("Saving 57 MB..."). The window is repainted before the
// work starts; what the user typed or clicked meanwhile is dropped rather than applied once
// the work is over, so that a second click on Save does not save twice. Scopes nest: the
// outermost one holds the cursor and the input.
#pragma once

#include <QPointer>
#include <QString>

#include <cstdint>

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

    // "57 MB", "840 kB", "12 bytes".
    static QString Size(std::uint64_t bytes);

private:
    QPointer<QStatusBar> m_status;
    QString m_what;
    QString m_before;
};
