#pragma once
// Counts heap allocations made by this process (operator new is replaced in the benchmark
// binaries that link bench_common). Benchmarks read the count around a settled frame to show
// that per-frame paths allocate nothing.

#include <cstdint>

namespace bench {

// Allocations made so far on any thread.
uint64_t GetAllocationCount();
// Allocations made so far on the calling thread.
uint64_t GetThreadAllocationCount();

// Allocations made between construction and Count().
class AllocationScope {
public:
    AllocationScope() : m_start(GetAllocationCount()) {}
    uint64_t Count() const { return GetAllocationCount() - m_start; }

private:
    uint64_t m_start;
};

// Allocations made on this thread between construction and Count() (other threads' left out).
class ThreadAllocationScope {
public:
    ThreadAllocationScope() : m_start(GetThreadAllocationCount()) {}
    uint64_t Count() const { return GetThreadAllocationCount() - m_start; }

private:
    uint64_t m_start;
};

} // namespace bench
