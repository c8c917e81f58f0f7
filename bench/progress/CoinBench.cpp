// The coin paths of every frame: recomputing the displayable amount behind ten coins in flight.

#include "bench/common/AllocationCounter.h"
#include "progress/coins/QDTService.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

class Flight final : public game::QDTService::IQuasiDeferredTransaction {
public:
    std::string GetName() const override { return "Flight"; }
    int GetDeferredQuantity() const override { return 5; }
    float GetDeferredQuantityFloat() const override { return 5.0f; }
    void QDTUpdate() override {}
    bool IsComplete() const override { return false; }
    void OnRemoved() override {}
};

class Coins final : public game::QDTService {
public:
    int GetActualAmount() const override { return 500; }
    float GetActualAmountFloat() const override { return 500.0f; }
    void Update() { ServiceUpdate(); }
};

void BM_QDTServiceUpdateTenFlights(benchmark::State& state) {
    Coins coins;
    std::array<Flight, 10> flights;
    for (Flight& flight : flights) coins.AddTransaction(&flight);
    coins.Update();
    bench::AllocationScope allocations;
    for (auto _ : state) {
        coins.Update();
        benchmark::DoNotOptimize(coins.GetDisplayableAmount());
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_QDTServiceUpdateTenFlights);

} // namespace
