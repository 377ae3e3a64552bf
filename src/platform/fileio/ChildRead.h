// Reading that a library may not survive, done in a child process of its own. A library that
// crashes or hangs on a damaged file ends the child, never the editor with its unsaved edits:
// the parent gets back the bytes the child wrote, or why it got none.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace fileio {

struct ChildAnswer {
    enum class Outcome {
        Answered,  // the child wrote bytes and exited with status 0
        Signalled, // the child ended on a signal (detail: its number)
        Exited,    // the child exited with another status (detail)
        TimedOut,  // the child took longer than allowed and was killed
        TooLarge,  // the child wrote more than allowed and was killed
        NotStarted // no pipe or process to be had (detail: errno)
    };
    Outcome outcome = Outcome::NotStarted;
    std::string bytes; // what the child wrote; complete only when Answered
    int detail = 0;
    // Why there is no answer, for a message: "it ended on signal 7 (Bus error)".
    std::string Reason() const;
};

// Runs work in a forked child and returns what it wrote: at most maxBytes, within limit. The
// child does nothing but work and the write and leaves by _exit, so no exit handlers, flushes
// of inherited buffers or leak checks of the parent's run there; its standard error goes to
// /dev/null, as what a failing library prints there is told by the refusal instead.
ChildAnswer ReadInChild(const std::function<std::string()>& work, std::size_t maxBytes,
                        std::chrono::milliseconds limit);

} // namespace fileio
