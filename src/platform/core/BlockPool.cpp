// The size-class free lists behind BlockPool.h.
#include "platform/core/BlockPool.h"

#include <array>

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

struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    std::array<FreeBlock*, kClasses> head{};
    std::size_t count = 0;
};

Lists& lists() {
    static Lists l;  // never destroyed before the objects it serves: a function static of trivial type
    return l;
}

std::size_t classOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kGrain; }
std::size_t blockSize(std::size_t cls) { return (cls + 1) * kGrain; }
}  // namespace

void* allocate(std::size_t bytes) {
    if (bytes > kMaxPooled) return ::operator new(bytes);
    std::size_t c = classOf(bytes);
    Lists& l = lists();
    if (FreeBlock* b = l.head[c]) {
        ZEL_UNPOISON(b, blockSize(c));  // (its link never was poisoned)
        l.head[c] = b->next;
        --l.count;
        return b;
    }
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
    auto* b = static_cast<FreeBlock*>(p);
    b->next = l.head[c];
    l.head[c] = b;
    ++l.count;
    // All but the link: LeakSanitizer follows no pointer kept in poisoned memory,
    // and the blocks further down the list are reachable only through it.
    ZEL_POISON(reinterpret_cast<char*>(b) + sizeof(FreeBlock), blockSize(c) - sizeof(FreeBlock));
}

std::size_t freeBlocks() { return lists().count; }

}  // namespace zel::blockpool
