// Reading in a child process: whatever the child does, the test process carries on and is
// told what became of it.
#include "fileio/ChildRead.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <functional>
#include <stdexcept>

namespace {

using fileio::ChildAnswer;
using fileio::ReadInChild;
using Outcome = ChildAnswer::Outcome;
constexpr std::chrono::milliseconds kAmple{60000};

TEST(ChildRead, AnAnswerComesBackWholeHoweverLarge) {
    // Far more than a pipe holds at once, so the parent must read while the child writes.
    std::string big(3 << 20, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7919 % 251);
    const ChildAnswer a = ReadInChild([&] { return big; }, big.size(), kAmple);
    EXPECT_EQ(a.outcome, Outcome::Answered) << a.Reason();
    EXPECT_TRUE(a.bytes == big);

    const ChildAnswer empty = ReadInChild([] { return std::string(); }, 10, kAmple);
    EXPECT_EQ(empty.outcome, Outcome::Answered);
    EXPECT_EQ(empty.bytes, "");

    // What the child leaves allocated is no fault of the read: it leaves without a leak check.
    const ChildAnswer leaky = ReadInChild(
        [] {
            const std::string* lost = new std::string("kept");
            return *lost;
        },
        10, kAmple);
    EXPECT_EQ(leaky.outcome, Outcome::Answered) << leaky.Reason();
    EXPECT_EQ(leaky.bytes, "kept");
}

TEST(ChildRead, AChildThatFailsGivesNoBytesAndTheReason) {
    const struct {
        const char* name;
        std::function<std::string()> work;
        size_t maxBytes;
        std::chrono::milliseconds limit;
        Outcome outcome;
        int detail;
        const char* reason;
    } cases[] = {
        {"killed by a signal",
         [] {
             std::raise(SIGKILL);
             return std::string("never");
         },
         100, kAmple, Outcome::Signalled, SIGKILL, "its reading ended on signal 9 (Killed)"},
        {"exited with a status of its own", []() -> std::string { ::_exit(5); }, 100, kAmple,
         Outcome::Exited, 5, "its reading stopped with status 5"},
        {"threw", []() -> std::string { throw std::runtime_error("no"); }, 100, kAmple,
         Outcome::Exited, 4, "its reading stopped with status 4"},
        {"wrote more than allowed", [] { return std::string(1 << 20, 'x'); }, 1000, kAmple,
         Outcome::TooLarge, 0, "its reading gave more than the file can hold and was stopped"},
        {"never finished",
         []() -> std::string {
             for (;;)
                 ::pause();
         },
         100, std::chrono::milliseconds(200), Outcome::TimedOut, 0,
         "its reading took too long and was stopped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ChildAnswer a = ReadInChild(c.work, c.maxBytes, c.limit);
        EXPECT_EQ(a.outcome, c.outcome);
        EXPECT_EQ(a.detail, c.detail);
        EXPECT_EQ(a.bytes, "");
        EXPECT_EQ(a.Reason(), c.reason);
    }
}

} // namespace
