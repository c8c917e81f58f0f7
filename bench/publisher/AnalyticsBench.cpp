// The analytics call on the main thread: common parameters, two caller pairs, the line handed to
// the SDK's writer thread (the file write happens off the frame).

#include "bench/common/AllocationCounter.h"
#include "engine/testing/TestWorld.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "platform/PlatformInstall.h"
#include "platform/sdk/StandInSdk.h"
#include "publisher/AnalyticsService.h"
#include "publisher/PublisherInstall.h"
#include "publisher/sdk/VantixMgr.h"

#include <benchmark/benchmark.h>

namespace {

// The data files are written before the director is created, because its component list comes from
// GlobalDirector.json. The service pointer is fetched after a step, once the director has had a
// frame to start.
void BM_AnalyticsLogEvent(benchmark::State& io_state) {
    engine::testing::TestWorld world(0.03);
    world.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
    world.WriteData("StreamingAssets/vantix_google.json", R"({"locationMgr": {"locations": {"inScene": {}}}})");
    platform::InstallPlatform(world.GetWorld());
    game::InstallPublisher(world.GetWorld());
    game::RegisterFrameworkComponents(world->GetComponentRegistry());
    game::GlobalDirector::GetInstance();
    world.Step();
    game::AnalyticsService& analytics = *game::GlobalDirector::Service<game::AnalyticsService>();
    game::VantixMgr::Instance(world.GetWorld()).Setup("en", "");
    // Twenty more steps follow Setup, so start-up work is over before the first event.
    world.Step(20);

    const std::string_view category = "Hair_Colours";
    // A thousand events under another name let buffers grow before counting begins.
    for (int i = 0; i < 1000; ++i) analytics.LogEvent("Warm_up", {{"Item", category}, {"Level", i}});
    uint64_t allocations = 0;
    int64_t events = 0;
    for (auto _ : io_state) {
        // A new scope in each pass counts this one call and leaves out the loop's own bookkeeping.
        bench::AllocationScope scope;
        analytics.LogEvent("Salon_rv_item_completed", {{"Item", category}, {"Level", 3}});
        allocations += scope.Count();
        ++events;
    }
    // For example, 12 allocations over 4 events give 3.
    io_state.counters["allocs_per_event"] = static_cast<double>(allocations) / static_cast<double>(events);
    // Flushed after the loop, so the wait is not part of the measured time.
    platform::StandInSdk::Of(world.GetWorld()).FlushAnalytics();
}
BENCHMARK(BM_AnalyticsLogEvent);

} // namespace
