// The size-class free lists behind BlockPool.h.
#include "platform/core/BlockPool.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ZEL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ZEL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ZEL_POISON(p, n) ((void)(p), (void)(n))
#define ZEL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace zel::blockpool {

namespace {
constexpr std::size_t kGrain = __STDCPP_DEFAULT_NEW_ALIGNMENT__;  // every block keeps the heap's alignment
constexpr std::size_t kClasses = kMaxPooled / kGrain;

// The free blocks of each class are kept in a list beside them, not linked
// through the blocks: a free block is then poisoned whole under
// AddressSanitizer (a touch of any byte of a freed object is reported), and
// LeakSanitizer still reaches it through the list (it follows no pointer kept
// in poisoned memory). A list has room for every block of its class ever
// made, so giving one back allocates nothing.
struct Lists {
    std::array<std::vector<void*>, kClasses> free;
    std::array<std::size_t, kClasses> made{};  // blocks of each class taken from the heap
    std::size_t count = 0;
    std::thread::id owner = std::this_thread::get_id();
};

Lists& lists() {
    // Never destroyed: objects freed by static destructors at exit still find it.
    static Lists& l = *new Lists;
    // The pool has no lock: a block taken or given back on another thread
    // would race the main thread's lists. Checked in the sanitizer builds.
    assert(l.owner == std::this_thread::get_id() && "the block pool is used on the main thread only");
    return l;
}

std::size_t classOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kGrain; }
std::size_t blockSize(std::size_t cls) { return (cls + 1) * kGrain; }
}  // namespace

void* allocate(std::size_t bytes) {
    if (bytes > kMaxPooled) return ::operator new(bytes);
    std::size_t c = classOf(bytes);
    Lists& l = lists();
    if (std::vector<void*>& f = l.free[c]; !f.empty()) {
        void* b = f.back();
        f.pop_back();
        --l.count;
        ZEL_UNPOISON(b, blockSize(c));
        return b;
    }
    // A new block: its class's list gets room for every block of the class
    // now, so giving blocks back (a frame that removes many objects at once)
    // never grows a list; only a frame that already asks the heap does.
    std::vector<void*>& f = l.free[c];
    if (++l.made[c] > f.capacity()) f.reserve(std::max<std::size_t>({16, 2 * f.capacity(), l.made[c]}));
    return ::operator new(blockSize(c));
}

void release(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    if (bytes > kMaxPooled) {
        ::operator delete(p);
        return;
    }
    std::size_t c = classOf(bytes);
    Lists& l = lists();
    try {
        l.free[c].push_back(p);
    } catch (const std::bad_alloc&) {
        ::operator delete(p);  // no room to keep it: the heap takes it back
        return;
    }
    ++l.count;
    ZEL_POISON(p, blockSize(c));
}

std::size_t freeBlocks() { return lists().count; }

}  // namespace zel::blockpool
