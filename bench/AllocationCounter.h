#pragma once
// Counts heap allocations by replacing the global operator new. Include it in exactly one source file
// of a benchmark program; read the count with AllocationCount().

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long> allocations{0};
/// Allocations made by the whole program so far.
inline long AllocationCount() { return allocations.load(std::memory_order_relaxed); }
/// When set, called on every allocation (a benchmark looking for where they come from).
inline void (*onAllocation)(std::size_t size) = nullptr;
}  // namespace bench

// The replacements pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (bench::onAllocation) bench::onAllocation(size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
