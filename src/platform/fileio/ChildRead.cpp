/*
 * Runs a piece of work in a forked child and reads what it returns through a pipe. A crash, hang
 * or oversized output then ends the child rather than the caller. The child writes the work's
 * result and exits with a status. The parent reads until end of file under a deadline and a byte
 * limit, kills the child on a timeout, overflow or read error, and reaps it. The outcome is
 * recorded in ChildAnswer, whose Reason puts it into words.
 */
#include "fileio/ChildRead.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fileio {

namespace {

using Clock = std::chrono::steady_clock;

// Resumes after partial writes and retries on EINTR; any other error, or a write of zero bytes,
// gives false.
bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Standard error is sent to /dev/null, and the child exits with 0 when everything was written, 3
// when the write fails and 4 when work throws. _exit skips the atexit handlers and stdio flushing
// that the child shares with its parent.
[[noreturn]] void RunChild(int out, const std::function<std::string()>& work) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0)
        ::dup2(null, STDERR_FILENO);
    int status = 0;
    try {
        status = WriteAll(out, work()) ? 0 : 3;
    } catch (...) {
        status = 4;
    }
    ::_exit(status);
}

// The child's exit status, waited for however often a signal interrupts; false when it
// cannot be had (the child was reaped elsewhere).
bool Reap(pid_t pid, int& status) {
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return true;
}

} // namespace

// For NotStarted, detail holds an errno value, which strerror turns into words.
std::string ChildAnswer::Reason() const {
    switch (outcome) {
    case Outcome::Answered:
        return "it was read";
    case Outcome::Signalled: {
        const char* name = ::strsignal(detail);
        return "its reading ended on signal " + std::to_string(detail) +
               (name ? std::string(" (") + name + ")" : std::string());
    }
    case Outcome::Exited:
        return "its reading stopped with status " + std::to_string(detail);
    case Outcome::TimedOut:
        return "its reading took too long and was stopped";
    case Outcome::TooLarge:
        return "its reading gave more than the file can hold and was stopped";
    case Outcome::NotStarted:
        break;
    }
    return std::string("no process to read it in: ") + std::strerror(detail);
}

ChildAnswer ReadInChild(const std::function<std::string()>& work, std::size_t maxBytes,
                        std::chrono::milliseconds limit) {
    ChildAnswer a;
    int fds[2];
    // Close-on-exec, so that a program another thread starts meanwhile holds no end open.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        a.detail = errno;
        return a;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        a.detail = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        return a;
    }
    // The child closes the read end and never returns from RunChild.
    if (pid == 0) {
        ::close(fds[0]);
        RunChild(fds[1], work);
    }
    ::close(fds[1]);

    // The parent has closed the write end, so a read returns 0 once the child's end is closed as
    // well.
    const Clock::time_point deadline = Clock::now() + limit;
    bool stop = false;
    char buffer[1 << 16];
    for (;;) {
        // Rounding up makes a fraction of a millisecond count as 1 rather than 0, so the loop
        // stops only once the deadline has passed.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            a.outcome = ChildAnswer::Outcome::TimedOut;
            stop = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        // poll takes an int of milliseconds, so each wait is capped at 60000 and the loop
        // recomputes what is left.
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 60000)));
        if (ready < 0 && errno != EINTR) {
            a.outcome = ChildAnswer::Outcome::NotStarted;
            a.detail = errno;
            stop = true;
            break;
        }
        // A timeout or an interrupted poll only restarts the loop, which checks the deadline
        // again.
        if (ready <= 0)
            continue;
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n < 0) {
            a.outcome = ChildAnswer::Outcome::NotStarted;
            a.detail = errno;
            stop = true;
            break;
        }
        if (n == 0)
            break;
        // Compared against the room left, so no sum can overflow. With maxBytes 100, 90 bytes held
        // and 20 more read, 20 > 10 gives TooLarge.
        if (static_cast<std::size_t>(n) > maxBytes - a.bytes.size()) {
            a.outcome = ChildAnswer::Outcome::TooLarge;
            stop = true;
            break;
        }
        a.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    // The child is killed before reaping, so waitpid cannot block on a child that is still
    // running.
    if (stop)
        ::kill(pid, SIGKILL);
    int status = 0;
    const bool reaped = Reap(pid, status);
    // The outcome is already set, and any bytes read so far are discarded.
    if (stop) {
        a.bytes.clear();
        return a;
    }
    // Only a normal exit with status 0 keeps the bytes; a missing child, a signal or a nonzero
    // status clears them.
    if (!reaped) {
        a.outcome = ChildAnswer::Outcome::NotStarted;
        a.detail = ECHILD;
    } else if (WIFSIGNALED(status)) {
        a.outcome = ChildAnswer::Outcome::Signalled;
        a.detail = WTERMSIG(status);
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        a.outcome = ChildAnswer::Outcome::Exited;
        a.detail = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    } else {
        a.outcome = ChildAnswer::Outcome::Answered;
        return a;
    }
    a.bytes.clear();
    return a;
}

} // namespace fileio
