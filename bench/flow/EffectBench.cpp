// Per-frame cost of a screen of small effects: bobs, rotators, pendulums, spotlights, prize
// shakes, sparkles and colour cycles in equal shares, all in motion (Arg: how many; 0 gives the
// cost of the frame without them).

#include "bench/common/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/TestWorld.h"
#include "flow/effects/AutoFades.h"
#include "flow/effects/AutoMotions.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Fills a world with moving effects and times its steps. AddEffect turns an index into one of
// seven kinds by its remainder, and the benchmark calls it with rising indexes, so the kinds are
// interleaved under one parent: 100 effects give 15 each of the first two kinds and 14 of the
// others. Some components are added and then configured; others are configured first and handed
// over complete, so their settings are already in place when they join the object.
void AddEffect(engine::SceneObject& io_object, int in_kind) {
    switch (in_kind % 7) {
    case 0: {
        auto* bob = io_object.AddComponent<game::AutoBob>();
        bob->m_bobDistance = 0.2f;
        break;
    }
    case 1: io_object.AddComponent<game::AutoRotator>()->m_degreesPerSecond = 45.0f; break;
    case 2: {
        auto pendulum = std::make_unique<game::AutoPendulum>();
        pendulum->m_degreesPerSecond = 30.0f;
        pendulum->m_minDegrees = -20.0f;
        pendulum->m_maxDegrees = 20.0f;
        pendulum->m_minTurnDelay = 0.1f;
        pendulum->m_maxTurnDelay = 0.3f;
        io_object.AddComponent(std::move(pendulum));
        break;
    }
    case 3: io_object.AddComponent<game::SpotlightController>()->rotationTo = {0.0f, 0.0f, 30.0f}; break;
    case 4: {
        auto* prize = io_object.AddComponent<game::AutoPrizeShake>();
        prize->m_idleDuration = 0.2f;
        prize->m_jumpDistance = 0.5f;
        break;
    }
    case 5: {
        auto sparkle = std::make_unique<game::AutoSparkle>();
        sparkle->m_duration = 0.4f;
        sparkle->m_delayMax = 0.2f;
        sparkle->m_maxRadius = 1.0f;
        // The renderer is added to the same object first, because the sparkle needs the pointer
        // before it is handed over.
        sparkle->m_spriteToFade = io_object.AddComponent<engine::SpriteRenderer>();
        io_object.AddComponent(std::move(sparkle));
        break;
    }
    default: {
        // The renderer is on the object before the colour cycle joins it.
        io_object.AddComponent<engine::SpriteRenderer>();
        auto cycle = std::make_unique<game::AutoSpriteColourChange>();
        cycle->m_colours = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        cycle->m_period = 0.1f;
        io_object.AddComponent(std::move(cycle));
        break;
    }
    }
}

void BM_EffectScreenFrame(benchmark::State& state) {
    // Declared before the world, so it is destroyed after it and also covers the messages of the
    // world's teardown.
    engine::ScopedLogCapture quiet;
    engine::testing::TestWorld test{1.0 / 60.0};
    // As in the game, a global director (with its time-scale service) answers the frame time.
    game::RegisterFrameworkComponents(test->GetComponentRegistry());
    test.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
    // Comes after the component types are registered and the JSON that names "GlobalDirector" is
    // written. The result is dropped: the call is here for its effect.
    game::GlobalDirector::GetInstance();
    engine::SceneObject& screen = test->CreateObject("Screen");
    for (int i = 0; i < state.range(0); ++i) AddEffect(test->CreateObject("Effect", &screen), i);
    bench::RunFrames(state, [&] { test.Step(); }, 120);
}
// The difference between the two runs, divided by 100, is the average cost of one effect.
BENCHMARK(BM_EffectScreenFrame)->Arg(0)->Arg(100);

} // namespace
