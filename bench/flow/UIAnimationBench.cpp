// Per-frame cost of a screen of show/hide animations kept in motion: 40 fades and slides and a
// staggered list of 20 sliding items, shown and hidden in turn.

#include "bench/common/FrameLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/UIAnimations.h"
#include "flow/UIAppear.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_AnimatedScreenFrame(benchmark::State& state) {
    engine::testing::TestWorld test{0.016};
    // The global director every scene runs with: the animations read its time service.
    game::RegisterFrameworkComponents(test->GetComponentRegistry());
    test.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
    if (game::GlobalDirector::GetInstance() == nullptr) return state.SkipWithError("no global director");
    engine::SceneObject& screen = test->CreateObject("Screen", nullptr, true);
    std::vector<game::IMonoBasedUIAnimation*> animations;
    for (int i = 0; i < 20; ++i) {
        engine::SceneObject& panel = test->CreateObject("Panel", &screen, true);
        panel.AddComponent<engine::CanvasGroup>();
        animations.push_back(panel.AddComponent<game::UIAnimationFade>());
        auto* slide = panel.AddComponent<game::UIAnimationPosition>();
        slide->m_shownPosition = {0.0f, 100.0f};
        animations.push_back(slide);
    }
    engine::SceneObject& list = test->CreateObject("List", &screen, true);
    for (int i = 0; i < 20; ++i) {
        auto* item = test->CreateObject("Item", &list, true).AddComponent<game::UIAppear>();
        item->ShownPosition = {0.0f, 50.0f, 0.0f};
        item->AppearWithScaling = true;
    }
    auto* stagger = list.AddComponent<game::UIAppearStaggeredList>();
    stagger->animationDelay = 0.01f;
    animations.push_back(stagger);

    bool show = true;
    int frameInCycle = 0;
    auto frame = [&] {
        if (frameInCycle == 0) {
            for (game::IMonoBasedUIAnimation* animation : animations) animation->ShowUI(show);
            show = !show;
        }
        frameInCycle = (frameInCycle + 1) % 30;  // about half a second per show or hide
        test.Step();
    };
    bench::RunFrames(state, frame, 60);
}
BENCHMARK(BM_AnimatedScreenFrame);

} // namespace
