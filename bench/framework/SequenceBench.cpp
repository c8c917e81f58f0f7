// A frame of a sequence of eight transform steps running together and of a UI ceremony with
// eight running animations: both allocation-free once started.

#include "bench/common/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestWorld.h"
#include "framework/tween/Sequence.h"
#include "framework/tween/TransformStep.h"
#include "framework/tween/UICeremony.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Both benchmarks start eight animations, advance them once outside the measurement and then time
// Update alone. The world is stepped only during set-up, so the figures leave out the cost of a
// world frame. This shared constant keeps the two loads the same size, which lets their results be
// compared. The animations must not finish during the run, or later iterations would time an idle
// sequence or ceremony.
constexpr int k_steps = 8;

void BM_SequenceFrameEightSteps(benchmark::State& state) {
    engine::testing::TestWorld test(0.016);
    engine::ScopedLogCapture log;  // no global director in this world
    engine::SceneObject& root = test->CreateObject("Root");
    game::Sequence sequence;
    for (int i = 0; i < k_steps; ++i) {
        engine::SceneObject& child = test->CreateObject("Child" + std::to_string(i), &root);
        game::TransformStepData data;
        data.SetTransform(&child.GetTransform(), &root.GetTransform());
        // Starting with the previous step makes the eight overlap; run one after another, they
        // would not all be at work in each Update.
        data.m_startMode = game::SequenceStepData::StepStartMode::WITH_PREVIOUS;
        // Even steps move their child and odd ones rotate it, which gives four of each.
        data.m_transformTarget = i % 2 == 0 ? game::TransformStepData::Target::POSITION_LOCAL
                                            : game::TransformStepData::Target::ROTATION_LOCAL;
        data.m_endVectorValue = glm::vec3(10.0f);
        data.m_easingType = game::EasingType::QUAD_EASE_INOUT;
        data.m_easingOption = game::EasingOption::PINGPONG;
        data.m_duration = 1.0f;
        data.m_iterationsCount = 0;  // endless
        sequence.AddStep(std::make_shared<game::TransformStep>(data, &root.GetTransform()));
    }
    sequence.Start();
    // One world step and one Update come before counting, so that allocations made on starting are
    // not charged to the frames.
    test.Step();
    sequence.Update();
    uint64_t allocations = 0;
    for (auto _ : state) {
        // A new scope for each iteration limits the count to Update and leaves out the loop's own
        // bookkeeping.
        const bench::AllocationScope scope;
        sequence.Update();
        allocations += scope.Count();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SequenceFrameEightSteps)->Unit(benchmark::kMicrosecond);

void BM_UICeremonyFrameEightAnimations(benchmark::State& state) {
    engine::testing::TestWorld test(0.016);
    engine::ScopedLogCapture log;
    game::UICeremony ceremony(game::TimeChannel::APP, "Bench");
    // All eight get the same zero start value, so they run together. At 0.016 per update, a length
    // of 1.0e6 would last 62.5 million updates.
    for (int i = 0; i < k_steps; ++i) {
        engine::SceneObject& badge = test->CreateObject("Badge" + std::to_string(i));
        // Long enough that every animation runs for the whole measurement.
        ceremony.AddTransformCeremony(&badge, 0.0f, glm::vec3(0.0f), glm::vec3(1.0f), 1.0e6f, game::EasingType::LINEAR,
                                      game::UICeremonyUpdateType::SCALE);
    }
    // Play comes after all the animations have been added and before the first Update, so the
    // whole set is in place when counting begins.
    ceremony.Play();
    test.Step();
    ceremony.Update();
    uint64_t allocations = 0;
    for (auto _ : state) {
        const bench::AllocationScope scope;
        ceremony.Update();
        allocations += scope.Count();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UICeremonyFrameEightAnimations)->Unit(benchmark::kMicrosecond);

} // namespace
