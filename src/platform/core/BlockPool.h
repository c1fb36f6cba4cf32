// Recycled memory for what the scene makes and frees over and over: objects,
// behaviours and their small lists. A freed block goes on the free list of its
// size class and the next request of that class takes it back, so a game that
// keeps copying and removing the same templates stops asking the heap once it
// has made as many of them at once as it ever will. Blocks are never handed
// back to the heap (the lists hold at most the peak of what was live).
//
// Main thread only, like the objects it serves (see Ref.h; asserted in the
// sanitizer builds). Under AddressSanitizer a block on a free list is poisoned
// whole, so touching an object after it was freed is still reported.
#pragma once

#include <cstddef>
#include <new>
#include <string>
#include <vector>

namespace zel {

namespace blockpool {
// Sizes up to this many bytes are pooled, larger ones go to the heap directly.
inline constexpr std::size_t kMaxPooled = 2048;
void* allocate(std::size_t bytes);
void release(void* p, std::size_t bytes) noexcept;
// Blocks on the free lists now (for tests).
std::size_t freeBlocks();
}  // namespace blockpool

// An allocator for the standard containers that takes its blocks from the pool.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "pooled blocks have the default alignment");
        return static_cast<T*>(blockpool::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { blockpool::release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

// Lists and texts of what is copied with every template copy (behaviour
// fields, per-object lists): taken from the pool, so a copy allocates nothing
// once the game has made as many as it keeps at once.
template <class T>
using PooledList = std::vector<T, PoolAllocator<T>>;
using PooledString = std::basic_string<char, std::char_traits<char>, PoolAllocator<char>>;

}  // namespace zel
