// A settled frame with the SDK's services idle (SDK ready, no ad, no banner tween): the message
// queue drain, the stand-in's tick, the event system's checks, the scene timer and the
// services' frame hooks allocate nothing.

#include "bench/common/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/testing/TestWorld.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/ServiceProvider.h"
#include "platform/PlatformInstall.h"
#include "publisher/AdService.h"
#include "publisher/PublisherInstall.h"
#include "publisher/VantixService.h"

#include <benchmark/benchmark.h>

namespace {

class SdkBenchGlobalDirector final : public game::GlobalDirector {
protected:
    void OnStartAddServicesState() override {
        game::GlobalDirector::OnStartAddServicesState();
        m_serviceProvider->RegisterService<game::VantixService>();
        m_serviceProvider->RegisterService<game::AdService>();
    }
};

void BM_IdleSdkFrame(benchmark::State& io_state) {
    engine::ScopedLogCapture log;
    engine::testing::TestWorld world(1.0 / 60.0);
    world.WriteData("GlobalDirector.json", R"({"components": [{"type": "SdkBenchGlobalDirector"}]})");
    world.WriteData("StreamingAssets/vantix_google.json", R"({"locationMgr": {"locations": {"inScene": {}, "sceneTransitions": {}}}})");
    world.WriteData("EngineSettings.json", R"({"scenes": ["Bench"]})");
    world.WriteData("Scenes/Bench.json", R"({"objects": [{"name": "Root"}]})");
    platform::InstallPlatform(world.GetWorld());
    game::InstallPublisher(world.GetWorld());
    game::RegisterFrameworkComponents(world->GetComponentRegistry());
    world->GetComponentRegistry().Register<SdkBenchGlobalDirector>("SdkBenchGlobalDirector");
    world->LoadSceneNow("Bench");
    game::GlobalDirector::GetInstance();
    bench::RunFrames(io_state, [&world] { world.Step(); }, 120);
}
BENCHMARK(BM_IdleSdkFrame);

} // namespace
