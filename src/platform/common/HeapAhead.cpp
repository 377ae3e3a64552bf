#include "HeapAhead.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>

#include <sys/mman.h>
#include <unistd.h>

thread_local CHeapAhead* CHeapAhead::t_current = nullptr;

namespace {
// Far enough ahead that the allocating thread rarely meets a page not made, near enough that
// a small setup holds little more than it uses.
constexpr std::uintptr_t kAhead = std::uintptr_t(2) << 20;
constexpr std::uintptr_t kMostAhead = std::uintptr_t(8) << 20;
constexpr std::uintptr_t kSlice = std::uintptr_t(2) << 20;
}  // namespace

CHeapAhead::CHeapAhead() : m_outer(t_current) {
    try {
        m_thread = std::thread([this] { MakePages(); });
        t_current = this;
    } catch (const std::system_error&) {
        // No thread to spare: the pages are made as they are touched.
    }
}

CHeapAhead::~CHeapAhead() {
    if (!m_thread.joinable())
        return;
    m_done.store(true, std::memory_order_relaxed);
    m_thread.join();
    t_current = m_outer;
}

void CHeapAhead::MakePages() {
    std::uintptr_t made = 0;  // pages below are made, from where the frontier was first seen
    std::uintptr_t first = 0;
    while (!m_done.load(std::memory_order_relaxed)) {
        const std::uintptr_t frontier = m_frontier.load(std::memory_order_relaxed);
        if (first == 0 || frontier < first)
            first = frontier;
        // Further ahead the more the thread has allocated: a large setup's nodes come in
        // bursts that a page or two ahead does not cover; a small one's need none.
        const std::uintptr_t ahead = std::clamp((frontier - first) / 4, kAhead, kMostAhead);
        const std::uintptr_t start = (frontier + kSlice - 1) & ~(kSlice - 1);
        if (made < start)
            made = start;
        if (frontier == 0 || made >= start + ahead) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        // Making a page touches nothing that is there: where the heap is not yet mapped, or
        // not writable, the call fails and the next try waits for the heap to grow.
        // On huge pages where the system has them: a virtual machine may map each small page
        // again on its first write, even once made.
        ::madvise(reinterpret_cast<void*>(made), kSlice, MADV_HUGEPAGE);
        if (::madvise(reinterpret_cast<void*>(made), kSlice, MADV_POPULATE_WRITE) == 0) {
            made += kSlice;
        } else if (errno == EINVAL) {
            return;  // a system without it
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
}
