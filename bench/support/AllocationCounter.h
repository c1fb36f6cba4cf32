// Counts the program's heap allocations (a replacement of the global operator
// new lives in AllocationCounter.cpp, and Bullet's allocation hooks count into
// the same figure), so a benchmark can report allocations per frame next to
// its time.
#pragma once

namespace zel::bench {

long long allocationCount();
// While on, each allocation prints its stack to stderr (finding what a frame allocates).
void traceAllocations(bool on);

}  // namespace zel::bench
