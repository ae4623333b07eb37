/*
 * Checks that line-aligned blocks, vector elements and shared objects start on a cache line, and
 * that stricter alignments are kept. Addresses are tested by their remainder, and blocks are
 * filled to their full size to show that the memory is really there.
 */
#include "base/LineAligned.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct alignas(Base::CacheLine) Hot {
    int value = 0;
};

struct alignas(4 * Base::CacheLine) Page {
    int value = 0;
};

bool StartsALine(const void* memory) {
    return reinterpret_cast<std::uintptr_t>(memory) % Base::CacheLine == 0;
}

TEST(LineAlignedTest, BlocksElementsAndSharedObjectsStartALineAndHoldTheirWholeSize) {
    // Blocks are held until all sizes have been allocated, so no address is reused and each fill
    // runs while the earlier blocks are live.
    std::vector<void*> blocks;
    for (const std::size_t size : {1, 8, 48, 64, 100, 4096}) {
        SCOPED_TRACE(size);
        void* const block = Base::AllocateLineAligned(size);
        EXPECT_TRUE(StartsALine(block));
        std::memset(block, 0xab, size);
        blocks.push_back(block);
    }
    for (void* block : blocks)
        Base::FreeLineAligned(block);
    Base::FreeLineAligned(nullptr);

    std::vector<Hot, Base::LineAlignedAllocator<Hot>> hot(3);
    // Growing from 3 to 50 forces a new allocation, whose elements must be aligned too.
    for (const std::size_t count : {3, 50}) {
        hot.resize(count);
        for (const Hot& each : hot)
            EXPECT_TRUE(StartsALine(&each));
    }

    const std::shared_ptr<Hot> shared = Base::MakeShared<Hot>(Hot{7});
    EXPECT_TRUE(StartsALine(shared.get()));
    EXPECT_EQ(shared->value, 7);
}

TEST(LineAlignedTest, RefusesASizeWithoutRoomForTheSpareLine) {
    // Adding one line to the second size wraps to exactly zero, which would otherwise look like a
    // tiny request.
    for (const std::size_t size : {SIZE_MAX, SIZE_MAX - Base::CacheLine + 1})
        EXPECT_THROW(Base::AllocateLineAligned(size), std::bad_alloc);
}

TEST(LineAlignedTest, ASharedObjectThatAsksForMoreThanALineGetsItsOwnAlignment) {
    const std::shared_ptr<Page> shared = Base::MakeShared<Page>(Page{9});
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(shared.get()) % alignof(Page), 0u);
    EXPECT_EQ(shared->value, 9);
}

} // namespace
