#pragma once
// Counts Bullet's heap allocations with the others: Bullet allocates through its own aligned
// allocator, which calls malloc directly and so passes the operator new of AllocationCounter.h by.
// Include it in the one source file of a benchmark program that includes AllocationCounter.h; the
// hook is installed before main, ahead of any Bullet object.

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>

#include "bench/AllocationCounter.h"

namespace bench {

inline void* BulletAlloc(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (onAllocation) onAllocation(size);
    return std::malloc(size ? size : 1);
}
inline void BulletFree(void* p) { std::free(p); }

inline const bool bulletAllocationsCounted = (btAlignedAllocSetCustom(BulletAlloc, BulletFree), true);

}  // namespace bench
