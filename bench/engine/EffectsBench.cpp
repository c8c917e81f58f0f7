// Particles simulated and meshed, animators on a UI screen, and point queries against colliders.

#include "bench/common/FrameLoop.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Vertex.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float k_frame = 1.0f / 60.0f;

// About 2,000 live particles with colour and size over life: one step and its mesh per frame.
void BM_ParticlesSimulatedAndMeshed(benchmark::State& state) {
    engine::testing::TestWorld test;
    engine::Camera& camera = *test->CreateObject("Camera").AddComponent<engine::Camera>();
    auto* system = test->CreateObject("Foam").AddComponent<engine::ParticleSystem>();
    // At 2000 births a second and lifetimes up to 1.1 s, at most about 2200 particles are alive at
    // once, so the limit of 2500 leaves room and does not cut the emission short.
    system->m_maxParticles = 2500;
    system->m_rateOverTime = 2000.0f;
    system->m_startLifetime = {0.9f, 1.1f};
    system->m_startSpeed = {0.5f, 2.0f};
    system->m_gravityModifier = 0.2f;
    system->m_colorOverLifetime = {{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
    system->m_sizeOverLifetime = {{0.0f, 0.5f}, {1.0f, 1.5f}};
    engine::DrawList list;
    engine::Vertex* room = nullptr;
    list.AddQuads(system->m_maxParticles, room);  // the batch buffers at their peak, as after a while of play
    list.Clear();
    // The warm-up of 180 frames is 3 s of simulated time, well past the longest lifetime of 1.1 s,
    // so births and deaths balance before timing starts.
    bench::RunFrames(state, [&] {
        system->Simulate(k_frame);
        // Emptied before each Collect, or the quads of earlier frames would pile up in the list.
        list.Clear();
        system->Collect(list, camera);
        benchmark::DoNotOptimize(list.GetVertices().data());
    }, 180);
    // The count after the last frame, to check that the measured load really was near 2,000.
    state.counters["particles"] = system->GetParticleCount();
}
BENCHMARK(BM_ParticlesSimulatedAndMeshed)->Unit(benchmark::kMicrosecond);

// Fifty pulsing buttons (scale and colour curves, one in a press transition) on a canvas: the
// animate stage of one frame.
void BM_AnimatorsOnAScreenOfUI(benchmark::State& state) {
    engine::testing::TestWorld test(k_frame);
    // One controller is shared by all fifty animators. Pulse scales the button itself (empty path)
    // and tints its child; the press flag leads from any state to Pressed and, once cleared, back
    // to Pulse.
    auto controller = engine::AnimatorController::FromJson(engine::Json::parse(R"({
      "m_parameters": [{"m_name": "isPressed", "m_type": "BOOL"}],
      "m_clips": [{"m_name": "Pulse", "m_length": 1.2, "m_loop": true, "m_curves": [
          {"m_target": {"m_path": "", "m_component": "Transform", "m_property": "localScale"},
           "m_keys": [{"m_time": 0, "m_value": [1, 1, 1]}, {"m_time": 0.6, "m_value": [1.08, 1.08, 1]}, {"m_time": 1.2, "m_value": [1, 1, 1]}]},
          {"m_target": {"m_path": "Icon", "m_component": "Image", "m_property": "color"},
           "m_keys": [{"m_time": 0, "m_value": [1, 1, 1, 1]}, {"m_time": 1.2, "m_value": [1, 0.8, 0.9, 1]}]}]},
        {"m_name": "Pressed", "m_length": 0.1, "m_curves": [
          {"m_target": {"m_path": "", "m_component": "Transform", "m_property": "localScale"},
           "m_keys": [{"m_time": 0, "m_value": [1, 1, 1]}, {"m_time": 0.1, "m_value": [0.9, 0.9, 1]}]}]}],
      "m_layers": [{"m_name": "Base", "m_states": [{"m_name": "Pulse", "m_clip": "Pulse"}, {"m_name": "Pressed", "m_clip": "Pressed"}],
        "m_transitions": [{"m_from": "*", "m_to": "Pressed", "m_duration": 0.05, "m_conditions": [{"m_parameter": "isPressed", "m_mode": "IF"}]},
                          {"m_from": "Pressed", "m_to": "Pulse", "m_duration": 0.1, "m_conditions": [{"m_parameter": "isPressed", "m_mode": "IF_NOT"}]}]}]
    })"), "bench");
    engine::SceneObject& canvas = test->CreateObject("Canvas", nullptr, true);
    canvas.AddComponent<engine::Canvas>();
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < 50; ++i) {
        engine::SceneObject& button = test->CreateObject("Button", &canvas, true);
        button.AddComponent<engine::Image>();
        // The child's name must match the path "Icon" in the Pulse clip, and it needs an Image for
        // the colour curve to act on.
        test->CreateObject("Icon", &button, true).AddComponent<engine::Image>();
        engine::Animator* animator = button.AddComponent<engine::Animator>();
        animator->SetController(controller);
        // Start times run from 0 to 0.98 in steps of 0.02, so the buttons do not all sample the
        // same point of the curves.
        animator->Play(engine::Animator::StringToHash("Pulse"), 0, static_cast<float>(i) / 50.0f);
        animators.push_back(animator);
    }
    // Whole world frames run here; the measured loop below advances the animation stage alone.
    test.Step(3);
    int frame = 0;
    // The 120 warm-up frames exceed the 100-frame cycle of presses and releases, so each button
    // has been through both before allocations are counted.
    bench::RunFrames(state, [&] {
        // One button changes per frame: frames 0 to 49 press them in turn and frames 50 to 99
        // release them. Frame 60, for example, clears the flag of button 10, which was set in
        // frame 10.
        animators[static_cast<std::size_t>(frame % 50)]->SetBool("isPressed", (frame / 50) % 2 == 0);
        ++frame;
        test->GetAnimation().Advance();
    }, 120);
}
BENCHMARK(BM_AnimatorsOnAScreenOfUI)->Unit(benchmark::kMicrosecond);

// 500 point queries against 200 colliders of every shape spread over a 20 x 20 area.
void BM_PointQueries(benchmark::State& state) {
    engine::testing::TestWorld test;
    for (int i = 0; i < 200; ++i) {
        engine::SceneObject& object = test->CreateObject("Collider");
        // Integer division gives ten colliders to a row, and i % 20 puts even rows at x from -10
        // to -1 and odd rows at 0 to 9. Collider 37 lands at (7, -7).
        object.GetTransform().SetLocalPosition({static_cast<float>(i % 20) - 10.0f, static_cast<float>(i / 10) - 10.0f, 0.0f});
        object.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, static_cast<float>(i * 7)});
        // The same i % 4 picks layer and shape, so boxes, circles, capsules and polygons sit on
        // layers 0, 1, 2 and 3.
        object.SetLayer(i % 4);
        switch (i % 4) {
        case 0: object.AddComponent<engine::BoxCollider2D>()->m_size = {0.8f, 0.4f}; break;
        case 1: object.AddComponent<engine::CircleCollider2D>()->m_radius = 0.3f; break;
        case 2: object.AddComponent<engine::CapsuleCollider2D>(); break;
        // The fourth point dips to y = 0.2 between two corners at 0.5, which makes the outline
        // concave.
        default: object.AddComponent<engine::PolygonCollider2D>()->m_points = {{0, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0.25f, 0.2f}, {0, 0.5f}};
        }
    }
    engine::Physics& physics = test->GetPhysics();
    std::vector<glm::vec2> points;
    // Scattered without a random generator, so each run queries the same points. Coordinates go
    // from -10 to 9.9 in steps of 0.1: i = 7 gives 59 and 171, hence (-4.1, 7.1). The pattern
    // repeats after 200 points.
    for (int i = 0; i < 500; ++i) points.emplace_back(static_cast<float>((i * 37) % 200) * 0.1f - 10.0f, static_cast<float>((i * 53) % 200) * 0.1f - 10.0f);
    int found = 0;
    bench::RunFrames(state, [&] {
        // The mask sets bits 0 to 2 and leaves bit 3 clear.
        for (const glm::vec2& point : points) found += physics.OverlapPoint(point, 0b0111u) != nullptr ? 1 : 0;
    }, 3);
    // Using the total keeps the compiler from dropping the queries as dead code.
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_PointQueries)->Unit(benchmark::kMicrosecond);

} // namespace
