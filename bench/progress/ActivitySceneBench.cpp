// One frame of the activity test scene with the validate tutorial's bubble and pointer shown and
// progress sparkles in flight, without rendering: what our code costs per frame, and whether it
// allocates. Sparkles are launched (from the service's pool once it has warmed up) outside the
// timed frames; their flight, landing and return to the pool are timed. The data tree comes from
// MAKEOVER_DATA_DIR, or from data/ beside the benchmark's build folder.

#include "bench/common/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/testing/TestWorld.h"
#include "flow/FlowInstall.h"
#include "framework/FrameworkInstall.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "progress/GameService.h"
#include "progress/ProgressInstall.h"
#include "progress/activity/ActivityValidationService.h"
#include "progress/testscene/ActivityTestDirector.h"
#include "progress/testscene/ActivityTestSceneInstall.h"
#include "progress/tutorial/TutorialService.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

class BenchGlobalDirector final : public game::GlobalDirector {
protected:
    void OnStartAddServicesState() override {
        GlobalDirector::OnStartAddServicesState();
        m_serviceProvider->RegisterService<game::GameService>();
    }
};

fs::path DataTree() {
    if (const char* data = std::getenv("MAKEOVER_DATA_DIR")) return data;
    return fs::read_symlink("/proc/self/exe").parent_path() / ".." / "data";
}

constexpr int k_framesBetweenLaunches = 20;

void BM_ActivitySceneFrame(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    engine::testing::TestWorld test{1.0 / 30.0};
    fs::copy(DataTree(), test.GetBase() / "data", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    test.WriteData("GlobalDirector.json", R"({"components": [{"type": "BenchGlobalDirector"}]})");
    game::InstallFramework(test.GetWorld());
    game::InstallFlow(test.GetWorld());
    game::InstallProgress(test.GetWorld());
    game::InstallActivityTestScene(test.GetWorld());
    test->GetComponentRegistry().Register<BenchGlobalDirector>("BenchGlobalDirector");
    game::GlobalDirector::GetInstance();
    test.Step();
    if (!test->LoadSceneNow("ActivityTest")) {
        state.SkipWithError("the ActivityTest scene did not load (is the data tree built?)");
        return;
    }
    test.Step(30);
    game::LocalDirector* director = game::LocalDirector::GetInstance();
    auto* validation = director != nullptr ? director->GetService<game::ActivityValidationService>() : nullptr;
    auto* tutorials = director != nullptr ? director->GetService<game::TutorialService>() : nullptr;
    if (validation == nullptr || tutorials == nullptr) {
        state.SkipWithError("the scene has no validation or tutorial service");
        return;
    }
    const glm::vec3 star(-2.6f, 0.4f, 0.0f);
    for (int i = 0; i < 4; ++i) validation->AddProgress(game::ActivityTestDirector::k_tapScore, 1, star);
    test.Step(300);  // the button fills, the tutorial comes in
    if (tutorials->GetMessageState() != game::TutorialService::ElementState::Presented ||
        tutorials->GetPointerState() != game::TutorialService::ElementState::Presented) {
        state.SkipWithError("the validate tutorial is not on screen");
        return;
    }

    uint64_t allocations = 0;
    int frame = 0;
    for (auto _ : state) {
        if (state.range(0) > 0 && frame++ % k_framesBetweenLaunches == 0) {
            state.PauseTiming();
            validation->AddProgress(0.0f, static_cast<int>(state.range(0)), star);
            state.ResumeTiming();
        }
        bench::AllocationScope scope;
        test.Step();
        allocations += scope.Count();
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
// Arg: sparkles launched every k_framesBetweenLaunches frames (0: the bubble and pointer alone).
BENCHMARK(BM_ActivitySceneFrame)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

} // namespace
