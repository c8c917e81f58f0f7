// One frame of each carousel's update, the views included (100 age labels placed and coloured;
// eight characters placed, scaled and sorted), kept in motion: a spin restarts whenever the
// carousel comes to rest. Reports the allocations per frame once settled (expected: 0).

#include "bench/common/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestWorld.h"
#include "lobby/menu/UILobbyAge.h"
#include "lobby/select/CharacterSelect.h"

#include <benchmark/benchmark.h>

namespace {

template <class View> void RunFrames(benchmark::State& io_state, View& io_view) {
    for (int i = 0; i < 200; ++i) io_view.UpdateUniversal();  // warm-up
    bench::AllocationScope allocations;
    int64_t frames = 0;
    for (auto _ : io_state) {
        if (io_view.GetState() == View::State::IDLE) io_view.SpinCarouselFull();
        io_view.UpdateUniversal();
        ++frames;
    }
    io_state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations.Count()) / static_cast<double>(frames) : 0.0;
}

// A view with the age gate's own spin as its "full turn".
class AgeView {
public:
    using State = game::UILobbyAge::State;
    explicit AgeView(game::UILobbyAge& in_ui) : m_ui(in_ui) {}
    State GetState() const { return m_ui.GetState(); }
    void SpinCarouselFull() { m_ui.SpinCarousel(); }
    void UpdateUniversal() { m_ui.UpdateUniversal(); }

private:
    game::UILobbyAge& m_ui;
};

void BM_AgeGateCarouselFrame(benchmark::State& io_state) {
    engine::ScopedLogCapture log;
    engine::testing::TestWorld test(1.0 / 60.0);
    test.WriteData("Prefabs/UI/AgeNumber.json",
                   R"({"name": "AgeNumber", "rect": true, "sizeDelta": [180, 180], "components": [{"type": "Text", "m_text": "-"}]})");
    engine::SceneObject& canvas = test->CreateObject("Canvas", nullptr, true);
    engine::SceneObject& gate = test->CreateObject("UILobbyAge", &canvas, true);
    engine::SceneObject& viewport = test->CreateObject("Viewport", &gate, true);
    auto* ui = gate.AddComponent<game::UILobbyAge>();
    ui->m_UIContainer = &gate;
    ui->m_viewport = &viewport;
    ui->Initialize(nullptr);
    AgeView view(*ui);
    RunFrames(io_state, view);
}
BENCHMARK(BM_AgeGateCarouselFrame);

void BM_CharacterSelectCarouselFrame(benchmark::State& io_state) {
    engine::ScopedLogCapture log;
    engine::testing::TestWorld test(1.0 / 60.0);
    test.WriteData("Prefabs/Bench/Character.json", R"({"name": "Character"})");
    engine::SceneObject& holder = test->CreateObject("UICharacterSelect", nullptr, true);
    auto* ui = holder.AddComponent<game::UICharacterSelect>();
    ui->m_characterPrefabs.assign(8, "Prefabs/Bench/Character");
    ui->Setup(game::Characters::SEAMORA);
    RunFrames(io_state, *ui);
}
BENCHMARK(BM_CharacterSelectCarouselFrame);

} // namespace
