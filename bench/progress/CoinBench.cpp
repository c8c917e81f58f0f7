// The coin paths of every frame: recomputing the displayable amount behind ten coins in flight,
// and a whole frame of a scene with ten coin sprites floating towards the counter.

#include "bench/common/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/data/InventoryService.h"
#include "progress/ProgressComponents.h"
#include "progress/coins/CurrencyAnimationManager.h"
#include "progress/coins/CurrencyService.h"
#include "progress/coins/QDTService.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

// Measures the coin code at two levels, and reports heap allocations per iteration beside the time
// for each. The first benchmark needs no world: stub transactions with constant answers are added
// to a stub service, whose update is then called directly. The second builds a small scene in
// code, with its own global and scene directors supplying the services, and steps the whole world.
// In both, setup and warm-up finish before the allocation scope opens, so the count covers only
// the timed loop.
class Flight final : public game::QDTService::IQuasiDeferredTransaction {
public:
    std::string GetName() const override { return "Flight"; }
    int GetDeferredQuantity() const override { return 5; }
    float GetDeferredQuantityFloat() const override { return 5.0f; }
    void QDTUpdate() override {}
    // A flight never reports itself complete, so the load stays at ten for however many iterations
    // the library picks.
    bool IsComplete() const override { return false; }
    void OnRemoved() override {}
};

class Coins final : public game::QDTService {
public:
    int GetActualAmount() const override { return 500; }
    float GetActualAmountFloat() const override { return 500.0f; }
    // Forwards to the inherited update, so the benchmark can run it by hand without a director.
    void Update() { ServiceUpdate(); }
};

void BM_QDTServiceUpdateTenFlights(benchmark::State& state) {
    Coins coins;
    std::array<Flight, 10> flights;
    for (Flight& flight : flights) coins.AddTransaction(&flight);
    // One update runs ahead of the scope, so that anything allocated only on first use is not
    // counted.
    coins.Update();
    bench::AllocationScope allocations;
    for (auto _ : state) {
        coins.Update();
        // Using the result keeps the compiler from discarding the read as dead code.
        benchmark::DoNotOptimize(coins.GetDisplayableAmount());
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_QDTServiceUpdateTenFlights);

class BenchGlobalDirector final : public game::GlobalDirector {
protected:
    void OnStartAddServicesState() override {
        // The base call comes first, so the inventory is added on top of the standard services
        // instead of replacing them.
        GlobalDirector::OnStartAddServicesState();
        m_serviceProvider->RegisterService<game::PlayerInventory>();
    }
};

class BenchSceneDirector final : public game::LocalDirector {
public:
    std::string GetDirectorName() const override { return "BenchSceneDirector"; }

protected:
    void OnRegisteringLocalServices() override { m_serviceProvider->RegisterService<game::CurrencyService>(); }
};

// A millisecond per frame, so the ten sprites are still floating when the timing ends.
void BM_CoinSceneFrameTenSprites(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::ERROR);
    engine::testing::TestWorld world{0.001};
    engine::ComponentRegistry& registry = world->GetComponentRegistry();
    game::RegisterFrameworkComponents(registry);
    game::RegisterProgressComponents(registry);
    // This name must match the type string in the GlobalDirector.json written below.
    registry.Register<BenchGlobalDirector>("BenchGlobalDirector");
    world.WriteData("GlobalDirector.json", R"({"components": [{"type": "BenchGlobalDirector"}]})");
    world.WriteData("Prefabs/UI/CoinObject.json",
                    R"({"name": "CoinObject", "rect": true, "sizeDelta": [40, 40], "components": [{"type": "Image"}, {"type": "CurrencyMono"}]})");
    world->CreateObject("Director").AddComponent<BenchSceneDirector>();
    engine::SceneObject& canvas = world->CreateObject("Canvas", nullptr, true);
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& root = world->CreateObject("Coins", &canvas, true);
    engine::SceneObject& counter = world->CreateObject("CurrencyCounter", &root, true);
    world->CreateObject("Glow", &counter, true);
    world->CreateObject("Currency_Icon", &counter, true);
    world->CreateObject("Currency_Text", &counter, true).AddComponent<engine::Text>();
    engine::SceneObject& areas = world->CreateObject("CurrencyFloatAreas", &root, true);
    // The cast is unchecked and relies on the object having been created with a rect, which the
    // last argument asks for.
    static_cast<engine::RectTransform&>(world->CreateObject("Area", &areas, true).GetTransform()).SetSizeDelta({400.0f, 200.0f});
    game::CurrencyAnimationManager& manager = *root.AddComponent<game::CurrencyAnimationManager>();
    game::GlobalDirector::GetInstance();
    world.Step(3);
    // Ten sprites that stay on screen (more than five waiting would send the oldest off).
    for (int index = 0; index < 10; ++index) {
        // Indices 0 to 4 are marked touched and 5 to 9 are not, which leaves five waiting: at the
        // limit, not over it. A null result is skipped.
        if (game::CurrencyMono* coin = manager.SpawnCoin(glm::vec3(0.0f), 10)) coin->touched = index < 5;
    }
    world.Step(10);

    bench::AllocationScope allocations;
    for (auto _ : state) world.Step();
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations()));
    // Read after the loop, so a value below ten shows that the timed frames carried a lighter load
    // than intended.
    state.counters["sprites"] = static_cast<double>(manager.GetCurrencyObjects().size());
}
// The fixed count bounds the simulated time: 3 + 10 + 400 steps of 0.001 s come to about 0.41 s.
BENCHMARK(BM_CoinSceneFrameTenSprites)->Iterations(400);

} // namespace
