// One frame of the Selfie scene with Ravinia's filter on the face, without rendering: the
// headless camera plug-in plays the packaged still, the landmark worker tracks the face on its
// own thread, and the frames are paced at 30 per second outside the timed part so that the worker
// keeps up as it does in the game. The time is the main thread's CPU time; the allocations are
// the main thread's (the worker allocates on its own). The data tree comes from
// MAKEOVER_DATA_DIR, or from data/ beside the benchmark's build folder.
// A frame on which the filter starts one of its sounds allocates in the audio service (its
// playing-sound record); main_allocs/frame shows those as a fraction.

#include "activities/ActivitiesInstall.h"
#include "bench/common/AllocationCounter.h"
#include "camera/CameraInstall.h"
#include "camera/service/FaceRecognitionService.h"
#include "character/CharacterInstall.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/testing/TestWorld.h"
#include "flow/FlowInstall.h"
#include "framework/FrameworkInstall.h"
#include "framework/core/LocalDirector.h"
#include "hair/HairInstall.h"
#include "lobby/LobbyInstall.h"
#include "platform/PlatformInstall.h"
#include "platform/camera/LinuxCameraPlugin.h"
#include "progress/ProgressInstall.h"
#include "publisher/PublisherInstall.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;

fs::path DataTree() {
    if (const char* data = std::getenv("MAKEOVER_DATA_DIR")) return data;
    return fs::read_symlink("/proc/self/exe").parent_path() / ".." / "data";
}

constexpr auto k_framePeriod = std::chrono::microseconds(33333);

void BM_SelfieSceneFrameWithFilter(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    engine::testing::TestWorld test{1.0 / 30.0};
    fs::copy(DataTree(), test.GetBase() / "data", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    engine::World& world = test.GetWorld();
    world.GetResources().Rescan();
    platform::InstallPlatform(world);
    platform::CameraSettings camera;
    camera.m_headless = true;
    platform::InstallCameraPlugin(world, camera);
    game::InstallFramework(world);
    game::InstallFlow(world);
    game::InstallProgress(world);
    game::InstallLobby(world);
    game::InstallPublisher(world);
    game::InstallCharacter(world);
    game::InstallActivities(world);
    game::InstallHair(world);
    game::InstallCamera(world);
    test.Step();
    if (!test->LoadSceneNow("Selfie")) return state.SkipWithError("the Selfie scene did not load (is the data tree built?)");

    game::FaceRecognitionService* service = nullptr;
    const auto paced = [&] {
        const auto start = std::chrono::steady_clock::now();
        test.Step();
        std::this_thread::sleep_until(start + k_framePeriod);
    };
    for (int i = 0; i < 60 && service == nullptr; ++i) {
        paced();
        if (game::LocalDirector* director = game::LocalDirector::GetInstance()) service = director->GetService<game::FaceRecognitionService>();
    }
    if (service == nullptr) return state.SkipWithError("the scene has no face recognition service");
    for (int i = 0; i < 60; ++i) paced();  // the session starts, the filter list comes in
    service->SetFilter(std::string("Filters/Character-Ravinia"));
    for (int i = 0; i < 300 && !service->IsFilterActive(); ++i) paced();  // the model loads, the face is found
    for (int i = 0; i < 60; ++i) paced();  // the filter's entrance settles, the caches fill
    if (!service->IsFilterActive()) return state.SkipWithError("the filter never came onto the face (no test still or model?)");

    uint64_t allocations = 0;
    int active = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bench::ThreadAllocationScope scope;
        test.Step();
        allocations += scope.Count();
        active += service->IsFilterActive() ? 1 : 0;
        state.PauseTiming();
        std::this_thread::sleep_until(start + k_framePeriod);
        state.ResumeTiming();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["main_allocs/frame"] = static_cast<double>(allocations) / frames;
    state.counters["filter_on"] = static_cast<double>(active) / frames;
}
BENCHMARK(BM_SelfieSceneFrameWithFilter)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace
