#pragma once
// Times one frame per benchmark iteration after a warm-up, and reports the allocations made
// per timed frame as the counter "allocs/frame".

#include "bench/common/AllocationCounter.h"

#include <benchmark/benchmark.h>

namespace bench {

template <class Frame> void RunFrames(benchmark::State& io_state, Frame&& in_frame, int in_warmUpFrames) {
    for (int i = 0; i < in_warmUpFrames; ++i) in_frame();
    uint64_t allocations = 0;
    for (auto _ : io_state) {
        AllocationScope scope;
        in_frame();
        allocations += scope.Count();
    }
    io_state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(io_state.iterations()));
}

} // namespace bench
