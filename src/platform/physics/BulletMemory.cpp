#include "platform/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstdint>

#include "platform/core/BlockPool.h"

namespace zel {

namespace {
// Each block starts with its size and the distance to what Bullet was given,
// so the free (which gets the pointer only) can give the pool its class back.
struct Header {
    std::size_t total;
    std::size_t offset;
};
constexpr std::size_t kGrain = __STDCPP_DEFAULT_NEW_ALIGNMENT__;  // what every pool block is aligned to
static_assert(sizeof(Header) % kGrain == 0, "what Bullet gets keeps the pool's alignment");

void* allocate(std::size_t size, int alignment) {
    const std::size_t align = alignment > static_cast<int>(kGrain) ? static_cast<std::size_t>(alignment) : kGrain;
    const std::size_t total = sizeof(Header) + size + (align - kGrain);
    auto* base = static_cast<char*>(blockpool::allocate(total));
    auto at = reinterpret_cast<std::uintptr_t>(base + sizeof(Header));
    at = (at + align - 1) & ~static_cast<std::uintptr_t>(align - 1);
    auto* p = reinterpret_cast<char*>(at);
    auto* h = reinterpret_cast<Header*>(p) - 1;
    h->total = total;
    h->offset = static_cast<std::size_t>(p - base);
    return p;
}

void release(void* p) {
    if (!p) return;
    const Header* h = static_cast<Header*>(p) - 1;
    const std::size_t total = h->total;
    blockpool::release(static_cast<char*>(p) - h->offset, total);
}
}  // namespace

void useBlockPoolForBullet() {
    static const bool installed = [] {
        btAlignedAllocSetCustomAligned(&allocate, &release);
        return true;
    }();
    (void)installed;
}

}  // namespace zel
