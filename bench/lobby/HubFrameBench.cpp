// One frame of the lobby's hub with the active customer's avatar and her simulated hair, without
// rendering: what our code costs per frame once she waits at the door with her request, and
// whether it allocates. The customer is chosen as the character select does (the age known, her
// activation), then "MainMenu" loads with the game's modules installed and plays her arrival.
// The data tree comes from MAKEOVER_DATA_DIR, or from data/ beside the benchmark's build folder.

#include "activities/ActivitiesInstall.h"
#include "bench/common/AllocationCounter.h"
#include "camera/CameraInstall.h"
#include "character/CharacterInstall.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/testing/TestWorld.h"
#include "flow/FlowInstall.h"
#include "flow/FlowService.h"
#include "flow/FlowState.h"
#include "framework/FrameworkInstall.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "hair/HairInstall.h"
#include "hair/head/HairService.h"
#include "lobby/LobbyInstall.h"
#include "progress/GameService.h"
#include "progress/ProgressInstall.h"
#include "progress/game/Game.h"
#include "publisher/PublisherInstall.h"
#include "publisher/VantixService.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

fs::path DataTree() {
    if (const char* data = std::getenv("MAKEOVER_DATA_DIR")) return data;
    return fs::read_symlink("/proc/self/exe").parent_path() / ".." / "data";
}

// The hub's customer screen is on the flow's stack, past its entrance.
bool HubIsActive() {
    game::LocalDirector* director = game::LocalDirector::GetInstance();
    auto* flow = director != nullptr ? director->GetService<game::FlowService>() : nullptr;
    if (flow == nullptr) return false;
    for (const std::shared_ptr<game::FlowState>& state : flow->GetStateStack()) {
        if (state->GetFlowStateType() == game::FlowStateType::LOBBY_CUSTOMER &&
            state->GetCurrentState() == game::FlowStateFSM::State::ACTIVE) {
            return true;
        }
    }
    return false;
}

void BM_HubFrame(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    engine::testing::TestWorld test{1.0 / 30.0};
    fs::copy(DataTree(), test.GetBase() / "data", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    engine::World& world = test.GetWorld();
    world.GetResources().Rescan();
    game::InstallFramework(world);
    game::InstallFlow(world);
    game::InstallProgress(world);
    game::InstallLobby(world);
    game::InstallPublisher(world);
    game::InstallCharacter(world);
    game::InstallActivities(world);
    game::InstallHair(world);
    game::InstallCamera(world);
    game::GlobalDirector::GetInstance();
    test.Step();
    auto* games = game::GlobalDirector::Service<game::GameService>();
    auto* publisher = game::GlobalDirector::Service<game::VantixService>();
    if (games == nullptr || games->GetGame() == nullptr || publisher == nullptr) {
        state.SkipWithError("the global director has no game or publisher service");
        return;
    }
    publisher->SetUserAge(8);
    games->GetGame()->ActivateCustomer(game::Characters::SEAMORA);
    games->SaveGame();
    // The splash scene sets up the run's curtain, which every later scene change draws.
    if (!test->LoadSceneNow("Main") || (test.Step(5), !test->LoadSceneNow("MainMenu"))) {
        state.SkipWithError("the MainMenu scene did not load (is the data tree built?)");
        return;
    }
    for (int i = 0; i < 900 && !HubIsActive(); ++i) test.Step();
    if (!HubIsActive()) {
        state.SkipWithError("the hub did not come up");
        return;
    }
    test.Step(120);  // her reactions settle, the hair comes to rest and moves on with her idle
    const auto* hair = game::LocalDirector::GetInstance()->GetService<game::HairService>();
    if (hair == nullptr || hair->GetRoots().empty()) {
        state.SkipWithError("the hub shows no customer with hair");
        return;
    }

    uint64_t allocations = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        test.Step();
        allocations += scope.Count();
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_HubFrame)->Unit(benchmark::kMicrosecond);

} // namespace
