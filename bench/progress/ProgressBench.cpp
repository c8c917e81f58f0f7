// The progress paths that run while the player paints or taps: scoring a reward sub-task and
// offering a message to every tutorial; and saving the whole progress (four enciphered files).
// The packaged banks come from MAKEOVER_DATA_DIR, or from content/ under the working folder.

#include "bench/common/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/testing/TestWorld.h"
#include "framework/data/RuntimeFileUtils.h"
#include "progress/banks/LockBank.h"
#include "progress/banks/RewardBank.h"
#include "progress/game/Game.h"
#include "progress/tutorial/TutorialBank.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// A world holding the packaged banks, with fresh banks.
struct BankWorld {
    // The files are stored before the banks are reset, so a bank first asked for after this
    // constructor reads the packaged data and not the state left by an earlier benchmark.
    BankWorld() {
        engine::Log::SetMinimumLevel(engine::LogLevel::ERROR);
        // getenv gives null when the variable is not set, and the relative folder then depends on
        // where the benchmark is started.
        const char* data = std::getenv("MAKEOVER_DATA_DIR");
        const std::string root = data != nullptr ? data : "content";
        for (const char* bank : {"Metadata/Locks", "Metadata/Rewards", "Metadata/Customers", "Metadata/EventRewards",
                                 "Tutorial/Tutorials"}) {
            // A file that cannot be opened yields an empty string, which is stored under the
            // bank's name without an error.
            std::ifstream file(root + "/" + bank + ".json");
            m_test.WriteData(std::string(bank) + ".json", std::string(std::istreambuf_iterator<char>(file), {}));
        }
        game::LockBank::ResetInstance();
        game::RewardBank::ResetInstance();
        game::TutorialBank::ResetInstance();
    }
    engine::testing::TestWorld m_test{0.0};
};

void BM_AddScoreToSubTask(benchmark::State& state) {
    BankWorld world;
    game::RewardBank& rewards = game::RewardBank::GetInstance();
    // One call ahead of the scope keeps what the first use creates out of the count.
    rewards.AddScore("Nails_Colour_thumb", 0.01f, false);
    bench::AllocationScope allocations;
    for (auto _ : state) benchmark::DoNotOptimize(rewards.AddScore("Nails_Colour_thumb", 0.01f, false));
    // An average: 500 allocations over 1000 iterations read 0.5. The count is taken after the
    // loop, so it covers the whole run.
    state.counters["allocs/call"] = benchmark::Counter(static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AddScoreToSubTask);

void BM_TutorialProcessMessage(benchmark::State& state) {
    BankWorld world;
    game::TutorialBank& tutorials = game::TutorialBank::GetInstance();
    bench::AllocationScope allocations;
    // No call is made ahead of the scope here, so allocations of the first message are part of the
    // average.
    for (auto _ : state) tutorials.ProcessMessage("ToolInput_SHOWER");
    state.counters["allocs/call"] = benchmark::Counter(static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TutorialProcessMessage);

void BM_SaveAllProgress(benchmark::State& state) {
    BankWorld world;
    game::Game game;
    // The game is loaded and given a customer before timing starts, so the loop measures the saves
    // alone.
    game.OnLoaded();
    game.ActivateNextCustomer();
    for (auto _ : state) {
        // One iteration is a full round of four saves, game, locks, rewards and tutorials, and the
        // reported time is their sum. Building the data with ToData is included.
        benchmark::DoNotOptimize(game::RuntimeFileUtils::SaveDataToJsonFile("Game", game::FileLocation::PERSISTENT, game.ToData(),
                                                                            false, false, {}, true));
        game::LockBank::GetInstance().SavePersistentLocks();
        game::RewardBank::GetInstance().SavePersistentRewards();
        game::TutorialBank::GetInstance().SavePersistentTutorials();
    }
}
BENCHMARK(BM_SaveAllProgress)->Unit(benchmark::kMillisecond);

} // namespace
