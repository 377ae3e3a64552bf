// Has the pages of a thread's heap made on another thread, a little ahead of where that
// thread allocates. On some machines a page's first touch costs more than all the work then
// done in it: a large setup's nodes are 50 MB of fresh heap, touched on the thread that
// loads them while the other core waits.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

class CHeapAhead {
public:
    // For the work of this thread while the object lives.
    CHeapAhead();
    ~CHeapAhead();
    CHeapAhead(const CHeapAhead&) = delete;
    CHeapAhead& operator=(const CHeapAhead&) = delete;

    // An object just made on the heap, telling where this thread allocates: nodes call it.
    static void Made(const void* at) {
        if (CHeapAhead* ahead = t_current)
            ahead->Note(reinterpret_cast<std::uintptr_t>(at));
    }

private:
    void Note(std::uintptr_t at) {
        // Only this thread stores: the highest address made, as a heap grows upward.
        if (at > m_frontier.load(std::memory_order_relaxed))
            m_frontier.store(at, std::memory_order_relaxed);
    }
    void MakePages();

    static thread_local CHeapAhead* t_current;
    CHeapAhead* m_outer;
    std::atomic<std::uintptr_t> m_frontier{0};
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};
