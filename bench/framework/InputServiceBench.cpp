// Per-frame cost of input dispatch: a press on a UI button (withheld after the hit test), then a
// press in the game area dragged and released, with five subscribers at one level and one at a
// weaker level. Reports allocations per gesture, which must stay at zero.

#include "bench/common/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/media/InputService.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The benchmark plays a scripted pair of gestures through the engine's input and steps the world
// after each event, so the cost covers the hit test as well as the calls to subscribers. A canvas
// with ten buttons provides something to hit, and six subscriptions at two levels receive what
// gets through. The director and the event system are set up and stepped before the service is
// fetched. One gesture is run before counting starts, and the final figures have to allow for it.
void BM_InputGestures(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::ERROR);
    engine::Screen::SetSize(1080, 1920);
    engine::testing::TestWorld test(0.02);
    // Declared after the test world, so it is destroyed first and does not outlive the world it
    // was given.
    engine::Input input(test.GetWorld());
    game::RegisterFrameworkComponents(test->GetComponentRegistry());
    test.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
    test->CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    engine::SceneObject& canvas = test->CreateObject("Canvas", nullptr, true);
    canvas.AddComponent<engine::Canvas>();
    for (int i = 0; i < 10; ++i) {
        engine::SceneObject& button = test->CreateObject("Button" + std::to_string(i), &canvas, true);
        // The cast is not checked, so the object must really have a RectTransform; anything else
        // here would be undefined behaviour.
        auto& rect = static_cast<engine::RectTransform&>(button.GetTransform());
        rect.SetAnchorMin({0.0f, 0.0f});
        rect.SetAnchorMax({0.0f, 0.0f});
        rect.SetSizeDelta({100.0f, 100.0f});
        // The buttons are 100 wide but only 10 apart, so each overlaps the next by 90 and a press
        // in that area can fall on several at once.
        rect.SetAnchoredPosition({100.0f + 10.0f * static_cast<float>(i), 100.0f});
        button.AddComponent<engine::Image>();
    }
    game::GlobalDirector::GetInstance();
    test.Step(2);
    game::InputService* service = game::GlobalDirector::Service<game::InputService>();
    if (service == nullptr) {
        state.SkipWithError("no input service");
        return;
    }
    int calls = 0;
    // The same function is passed for all three callbacks, so the total does not tell one kind of
    // event from another.
    const auto count = [&calls](glm::vec2) { ++calls; };
    for (int i = 0; i < 5; ++i) service->Subscribe({1, "Level1"}, count, count, count);
    service->Subscribe({2, "Level2"}, count, count, count);

    // Each event gets a step of its own, so one gesture is five frames. The first press and
    // release stay at one point over the buttons; the second press moves 40 to the right, from 600
    // to 640, before its release.
    const auto gesture = [&] {
        input.PressPointer({120.0f, 100.0f});
        test.Step();
        input.ReleasePointer({120.0f, 100.0f});
        test.Step();
        input.PressPointer({600.0f, 900.0f});
        test.Step();
        input.MovePointer({640.0f, 900.0f});
        test.Step();
        input.ReleasePointer({640.0f, 900.0f});
        test.Step();
    };
    gesture();  // warm-up
    // Opened after the warm-up, so first-time allocations are left out.
    bench::AllocationScope allocations;
    for (auto _ : state) gesture();
    state.counters["allocs_per_iter"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    // The warm-up gesture also raised the call count, so it is added to the divisor: 999 timed
    // gestures are divided by 1,000. A result of zero would show that no input reached the
    // subscribers.
    state.counters["calls_per_iter"] = static_cast<double>(calls) / static_cast<double>(state.iterations() + 1);
    engine::Log::SetMinimumLevel(engine::LogLevel::INFO);
}
BENCHMARK(BM_InputGestures)->Unit(benchmark::kMicrosecond);

} // namespace
