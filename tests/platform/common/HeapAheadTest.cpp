#include "common/HeapAhead.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Pages made on the other thread must hold what the allocating thread wrote, however the two
// meet: making a page is a write that writes nothing.
TEST(HeapAhead, PagesMadeAheadKeepWhatTheHeapHolds) {
    std::thread([] {
        std::vector<std::unique_ptr<std::uint64_t[]>> blocks;
        constexpr std::size_t kWords = 32;
        {
            CHeapAhead outer;
            {
                // Nested, as a load inside a load: the outer one takes over again after.
                CHeapAhead inner;
                for (std::uint64_t i = 0; i < 40000; ++i) {
                    blocks.emplace_back(new std::uint64_t[kWords]);
                    for (std::size_t w = 0; w < kWords; ++w)
                        blocks.back()[w] = i * kWords + w + 1;
                    CHeapAhead::Made(blocks.back().get());
                }
            }
            for (std::uint64_t i = 0; i < 40000; ++i) {
                blocks.emplace_back(new std::uint64_t[kWords]);
                std::memset(blocks.back().get(), 0xA5, kWords * sizeof(std::uint64_t));
                CHeapAhead::Made(blocks.back().get());
            }
        }
        // Made with no CHeapAhead alive tells no one.
        CHeapAhead::Made(blocks.front().get());
        for (std::uint64_t i = 0; i < 40000; ++i)
            for (std::size_t w = 0; w < kWords; ++w)
                ASSERT_EQ(blocks[i][w], i * kWords + w + 1);
        for (std::size_t i = 40000; i < blocks.size(); ++i)
            for (std::size_t w = 0; w < kWords; ++w)
                ASSERT_EQ(blocks[i][w], 0xA5A5A5A5A5A5A5A5u);
    }).join();
}

}  // namespace
