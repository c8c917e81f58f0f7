/*
 * Checks easing curves and the tweens built on them, by comparing values at chosen positions with
 * results worked out by hand. A tween maps X onto its span, folds it by loop count and option,
 * passes the progress through a curve and blends between two end values. X is given either as an
 * absolute position or as a delta added to the last one, and the value and the finished state
 * follow from it. The composite tweens apply the same run to vectors, colours and rotations.
 */
#include "framework/tween/EasingCurves.h"
#include "framework/tween/FloatTween.h"
#include "framework/tween/QuaternionTween.h"
#include "framework/tween/VectorTween.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

using E = EasingType;

// The quadratic curves follow from squares: in gives 0.5 x 0.5 = 0.25, out mirrors it to 0.75, and
// in-out at 0.25 gives 2 x 0.0625 = 0.125. Input outside 0..1 is clamped, as the linear cases at
// -2 and 7 show. COUNT is no curve and gives 0.
TEST(EasingCurveTests, ValuesAtTheCurveConstants) {
    struct Case { E m_curve; float m_t; float m_value; };
    const Case k_cases[] = {
        {E::LINEAR, 0.3f, 0.3f},          {E::LINEAR, -2.0f, 0.0f},         {E::LINEAR, 7.0f, 1.0f},
        {E::QUAD_EASE_IN, 0.5f, 0.25f},   {E::QUAD_EASE_OUT, 0.5f, 0.75f},  {E::QUAD_EASE_INOUT, 0.25f, 0.125f},
        {E::QUAD_EASE_INOUT, 0.5f, 0.5f}, {E::QUAD_EASE_INOUT, 0.75f, 0.875f},
        {E::BACK_EASE_IN, 0.0f, 0.0f},    {E::BACK_EASE_IN, 1.0f, 1.0f},
        {E::BACK_EASE_OUT, 0.0f, 0.0f},   {E::BACK_EASE_OUT, 1.0f, 1.0f},
        {E::BACK_EASE_INOUT, 0.5f, 0.5f}, {E::BACK_EASE_INOUT, 1.0f, 1.0f},
        {E::ELASTIC_EASE_OUT, 1.0f, 1.0f + std::exp2(-10.0f) * std::sin(0.925f * 6.2831855f / 0.3f)},
        {E::COUNT, 0.5f, 0.0f},
    };
    for (const Case& c : k_cases) {
        EXPECT_NEAR(EasingCurves::GetValue(c.m_curve, c.m_t), c.m_value, 1e-5f)
            << engine::EnumToName(c.m_curve) << " at " << c.m_t;
    }
    // The elastic curve does not land exactly on 1. Its sine has turned 0.925 / 0.3 = 3.083 times,
    // which leaves 30 degrees and a sine of 0.5; times 2^-10 that is about 0.00049. The plain
    // number checks the formula used in the table.
    EXPECT_NEAR(EasingCurves::GetValue(E::ELASTIC_EASE_OUT, 1.0f), 1.00049f, 1e-5f);
}

TEST(EasingCurveTests, BackCurvesOvershootByTenPercent) {
    float highest = 0.0f, lowest = 0.0f;
    // The curves are sampled in steps of 0.001, since the place of the peak is not given. Out
    // rises above its end and in dips below its start by the same amount.
    for (int i = 0; i <= 1000; ++i) {
        highest = std::max(highest, EasingCurves::GetValue(E::BACK_EASE_OUT, i / 1000.0f));
        lowest = std::min(lowest, EasingCurves::GetValue(E::BACK_EASE_IN, i / 1000.0f));
    }
    EXPECT_NEAR(highest, 1.1f, 1e-3f);
    EXPECT_NEAR(lowest, -0.1f, 1e-3f);
}

// One tween from X 0 to 1, values 10 to 20 (or 0 to 1 for ping-pong): X, value, finished.
TEST(FloatTweenTests, LoopsAndPingPongEnds) {
    // The steps of a case run in order on one tween.
    struct Step { float m_x; float m_value; bool m_finished; };
    struct Case { const char* m_name; EasingOption m_option; int m_loops; float m_toY; std::vector<Step> m_steps; };
    // Loop counts of 0 and -1 both mean endless. A finite run rests on its last value: three loops
    // at X 3 give 20, while the endless run at X 100 is back at 10. A ping-pong loop is there and
    // back, so it takes two spans: two loops end at X 4, and X 3.5 is halfway back on the second,
    // 0.5.
    const Case k_cases[] = {
        {"once", EasingOption::NORMAL, 1, 20.0f,
         {{0.25f, 12.5f, false}, {-1.0f, 10.0f, false}, {1.0f, 20.0f, true}, {5.0f, 20.0f, true}}},
        {"three loops", EasingOption::NORMAL, 3, 20.0f,
         {{1.5f, 15.0f, false}, {2.25f, 12.5f, false}, {3.0f, 20.0f, true}, {9.0f, 20.0f, true}}},
        {"endless", EasingOption::NORMAL, 0, 20.0f, {{7.5f, 15.0f, false}, {100.0f, 10.0f, false}}},
        {"ping-pong", EasingOption::PINGPONG, 1, 1.0f,
         {{0.5f, 0.5f, false}, {1.0f, 1.0f, false}, {1.5f, 0.5f, false}, {2.0f, 0.0f, true}, {3.7f, 0.0f, true}}},
        {"ping-pong twice", EasingOption::PINGPONG, 2, 1.0f, {{2.25f, 0.25f, false}, {3.5f, 0.5f, false}, {4.0f, 0.0f, true}}},
        {"ping-pong endless", EasingOption::PINGPONG, -1, 1.0f, {{1.5f, 0.5f, false}, {40.0f, 0.0f, false}}},
    };
    for (const Case& c : k_cases) {
        // Matches the start to the case's end value: normal runs go 10 to 20, ping-pong runs 0 to
        // 1.
        const float fromY = c.m_option == EasingOption::NORMAL ? 10.0f : 0.0f;
        FloatTween tween(0.0f, 1.0f, fromY, c.m_toY, E::LINEAR, c.m_option, c.m_loops);
        for (const Step& step : c.m_steps) {
            EXPECT_NEAR(tween.UpdateWithAbsX(step.m_x), step.m_value, 1e-5f) << c.m_name << " at " << step.m_x;
            EXPECT_EQ(tween.IsFinished(), step.m_finished) << c.m_name << " at " << step.m_x;
        }
    }
}

TEST(FloatTweenTests, DeltasMayRunItBackwards) {
    FloatTween tween;
    EXPECT_FALSE(tween.IsInitialised());
    // The second argument is the length of the span, not its end, so X runs from 2 to 4. A delta
    // of 1.5 is three quarters of the way, 6 of 8; going back by 1 leaves a quarter, 2.
    tween.InitialiseWithXExtend(2.0f, 2.0f, 0.0f, 8.0f, E::LINEAR, EasingOption::NORMAL, 1);
    EXPECT_TRUE(tween.IsInitialised());
    EXPECT_FLOAT_EQ(tween.UpdateWithDeltaX(1.5f), 6.0f);
    EXPECT_FLOAT_EQ(tween.UpdateWithDeltaX(-1.0f), 2.0f);
    EXPECT_FLOAT_EQ(tween.UpdateWithDeltaX(-4.0f), 0.0f);  // before the start: the curve's start
    EXPECT_FALSE(tween.IsFinished());
    // Being pushed before the start does not end the tween; it can still run forward, and finishes
    // once it passes the end.
    EXPECT_FLOAT_EQ(tween.UpdateWithDeltaX(10.0f), 8.0f);
    EXPECT_TRUE(tween.IsFinished());
}

// A span of length 0 has no progress to divide by, so a single run counts as finished with its end
// value before any update. An endless one is never finished, whatever its span.
TEST(FloatTweenTests, AZeroSpanIsAtItsEndAtOnce) {
    FloatTween tween(3.0f, 3.0f, 1.0f, 5.0f, E::QUAD_EASE_IN, EasingOption::NORMAL, 1);
    EXPECT_TRUE(tween.IsFinished());
    EXPECT_FLOAT_EQ(tween.GetValue(), 5.0f);
    FloatTween endless(3.0f, 3.0f, 1.0f, 5.0f, E::LINEAR, EasingOption::NORMAL, 0);
    EXPECT_FALSE(endless.IsFinished());
}

TEST(FloatTweenTests, EndValuesByOption) {
    // The end value is the exact target. Taken from the elastic curve at 1 it would be about
    // 9.003.
    EXPECT_FLOAT_EQ(FloatTween(0, 1, 2, 9, E::ELASTIC_EASE_OUT, EasingOption::NORMAL, 1).GetEndValue(), 9.0f);
    // A ping-pong comes home, so its end value is the start; an option that is not a real one
    // gives 0.
    EXPECT_FLOAT_EQ(FloatTween(0, 1, 2, 9, E::LINEAR, EasingOption::PINGPONG, 1).GetEndValue(), 2.0f);
    EXPECT_FLOAT_EQ(FloatTween(0, 1, 2, 9, E::LINEAR, EasingOption::COUNT, 1).GetEndValue(), 0.0f);
}

TEST(CompositeTweenTests, ComponentsShareTheSpanAndRestBeforeTheFirstUpdate) {
    Vector3Tween move(0.0f, 2.0f, glm::vec3(0, 0, 0), glm::vec3(2, 4, -6), E::LINEAR, EasingOption::NORMAL, 1);
    EXPECT_EQ(move.GetValue(), glm::vec3(0.0f));
    // Each component is halfway at X 1 of 2. Halves are exact in binary, so plain equality works.
    EXPECT_EQ(move.UpdateWithAbsX(1.0f), glm::vec3(1, 2, -3));
    EXPECT_EQ(move.GetEndValue(), glm::vec3(2, 4, -6));  // in the middle of the run
    EXPECT_FALSE(move.IsFinished());
    // The delta adds to the absolute X set before: 1 + 1 reaches the end of the span.
    move.UpdateWithDeltaX(1.0f);
    EXPECT_TRUE(move.IsFinished());

    ColorTween fade(0.0f, 1.0f, glm::vec4(1, 1, 1, 0), glm::vec4(1, 1, 1, 1), E::LINEAR, EasingOption::NORMAL, 1);
    // A caller that wants the starting colour must update once before reading the value.
    EXPECT_EQ(fade.GetValue(), glm::vec4(0, 0, 0, 1));  // opaque black, not the start
    EXPECT_EQ(fade.UpdateWithAbsX(0.5f), glm::vec4(1, 1, 1, 0.5f));

    Vector2Tween none;
    // A default-made tween may be read without being initialised, and gives zero.
    EXPECT_FALSE(none.IsInitialised());
    EXPECT_EQ(none.GetValue(), glm::vec2(0.0f));
}

TEST(CompositeTweenTests, RotationsAreClampedSlerps) {
    // The constructor takes w first, so this is no rotation at all.
    const glm::quat from(1, 0, 0, 0);
    const glm::quat to = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    QuaternionTween turn(0.0f, 1.0f, from, to, E::BACK_EASE_OUT, EasingOption::NORMAL, 1);
    // Before the first update the rotation is the identity, which is also the start here.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(turn.GetValue(), from, 1e-6f)));
    // Back-out overshoots past 1 around the middle: the rotation stops at the target.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(turn.UpdateWithAbsX(0.58f), to, 1e-6f)));
    // Half of 90 degrees about Z. The angle comes back in radians, hence the conversion below.
    const glm::quat half = QuaternionTween(0, 1, from, to, E::LINEAR, EasingOption::NORMAL, 1).UpdateWithAbsX(0.5f);
    EXPECT_NEAR(glm::degrees(glm::angle(half)), 45.0f, 1e-3f);
    EXPECT_EQ(QuaternionTween(0, 1, from, to, E::LINEAR, EasingOption::PINGPONG, 1).GetEndValue(), from);
}

} // namespace
} // namespace game
