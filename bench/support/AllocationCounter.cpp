// The counting replacement of the global allocator, shared by every benchmark,
// and Bullet's allocation hooks counting into it (Bullet allocates through
// btAlignedAlloc, never through operator new).
#include "support/AllocationCounter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> gAllocations{0};
bool gTracing = false;

// The stack of an allocation made while tracing, to stderr (no allocation of its own).
void trace() {
    gTracing = false;
    void* frames[24];
    int n = backtrace(frames, 24);
    static const char kLine[] = "--- allocation\n";
    (void)!write(2, kLine, sizeof kLine - 1);
    backtrace_symbols_fd(frames, n, 2);
    gTracing = true;
}

void* bulletAlloc(std::size_t n) {
    ++gAllocations;
    return std::malloc(n ? n : 1);
}
void bulletFree(void* p) { std::free(p); }

// Installed before main, so no Bullet block outlives a change of hooks. The
// game's physics puts its own in their place before its first Bullet object
// (Bullet's memory from the block pool): what the pool takes from the heap
// for Bullet is then counted by operator new below.
const bool gBulletHooks = [] {
    btAlignedAllocSetCustom(&bulletAlloc, &bulletFree);
    return true;
}();
}  // namespace

// GCC cannot see that new and delete are paired through malloc/free here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    ++gAllocations;
    if (gTracing) trace();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace zel::bench {

long long allocationCount() { return gBulletHooks ? gAllocations.load() : 0; }

void traceAllocations(bool on) { gTracing = on; }

}  // namespace zel::bench
