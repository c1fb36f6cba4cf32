// Bullet's memory from the block pool. Bullet asks for its proxies, tree
// nodes, shapes and bodies through its own allocation hooks; a body joining
// or leaving the dynamics world frees and makes them again, so on the pool a
// warm game gets them back from its free lists instead of the heap (what the
// pool cannot serve still comes from operator new, so allocation counters see
// it). Main thread only, like the pool: the physics steps there.
#pragma once

namespace zel {

// Installs the hooks once; call before the first Bullet object is made (a
// block made by another allocator must never reach these hooks' free).
void useBlockPoolForBullet();

}  // namespace zel
