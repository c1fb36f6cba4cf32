// The recycled memory behind objects and behaviours: a freed block comes back
// for the next request of its size, and while it waits on the free list the
// sanitizer build reports any touch of it.
#include "platform/core/BlockPool.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace zel {
namespace {

TEST(BlockPool, AFreedBlockIsTakenBackBySizeClassAndPoisonedWhileFree) {
    void* a = blockpool::allocate(72);
    void* b = blockpool::allocate(72);
    std::size_t before = blockpool::freeBlocks();
    blockpool::release(a, 72);
    EXPECT_EQ(blockpool::freeBlocks(), before + 1);
#if defined(__SANITIZE_ADDRESS__)
    // Every byte, the first word too (an object's vtable pointer lives there).
    EXPECT_TRUE(__asan_address_is_poisoned(a));
    EXPECT_TRUE(__asan_address_is_poisoned(static_cast<char*>(a) + 71));
#endif
    void* other = blockpool::allocate(300);  // another class: not the freed block
    EXPECT_NE(other, a);
    void* again = blockpool::allocate(65);  // 65 and 72 share a class
    EXPECT_EQ(again, a);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(__asan_region_is_poisoned(again, 65), nullptr);
#endif
    EXPECT_EQ(blockpool::freeBlocks(), before);
    blockpool::release(again, 65);
    blockpool::release(b, 72);
    blockpool::release(other, 300);
    void* big = blockpool::allocate(blockpool::kMaxPooled + 1);  // straight from the heap
    blockpool::release(big, blockpool::kMaxPooled + 1);
    EXPECT_EQ(blockpool::freeBlocks(), before + 3);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(BlockPoolDeathTest, TouchingAFreedObjectIsReported) {
    EXPECT_DEATH(
        {
            auto* p = static_cast<volatile long*>(blockpool::allocate(sizeof(long) * 4));
            blockpool::release(const_cast<long*>(p), sizeof(long) * 4);
            (void)p[0];
        },
        "use-after-poison");
}
#endif

}  // namespace
}  // namespace zel
