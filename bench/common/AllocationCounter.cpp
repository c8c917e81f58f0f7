/*
 * Replaces the global allocation operators with versions that add one to a process-wide atomic and
 * to a per-thread counter, then call malloc. Frees are not counted, so both totals only grow.
 */
#include "bench/common/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> s_allocations{0};
thread_local uint64_t t_allocations = 0;
}

namespace bench {
uint64_t GetAllocationCount() { return s_allocations.load(std::memory_order_relaxed); }
uint64_t GetThreadAllocationCount() { return t_allocations; }
} // namespace bench

void* operator new(std::size_t in_size) {
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_allocations;
    // malloc(0) may return null, which would read as exhaustion here, so an empty request takes
    // one byte.
    if (void* memory = std::malloc(in_size == 0 ? 1 : in_size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t in_size) { return operator new(in_size); }
void operator delete(void* in_memory) noexcept { std::free(in_memory); }
void operator delete[](void* in_memory) noexcept { std::free(in_memory); }
void operator delete(void* in_memory, std::size_t) noexcept { std::free(in_memory); }
void operator delete[](void* in_memory, std::size_t) noexcept { std::free(in_memory); }
