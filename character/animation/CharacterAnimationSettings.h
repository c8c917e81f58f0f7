#pragma once
// One character's authored animation behaviour: weighted animation lists per game event, how
// many events of a kind pass before a reaction plays, and the quiet time before an attract
// animation. Read from a packaged JSON asset; the random draws take the caller's generator so
// a seeded service picks the same animations every run. Shared read-only by the animation
// service's entries. Main thread only.

#include "engine/serial/FieldsFwd.h"

#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct CharacterAnimationSettings {
    struct AnimationTolerance {
        int32_t Tolerance = 1;
        int32_t Variance = 0;
        int32_t Predictability = 1;
        static void DescribeFields(engine::FieldList<AnimationTolerance>& out_fields);
    };
    struct AnimationTimer {
        float Timer = 10.0f;
        float Variance = 0.0f;
        int32_t Predictability = 1;
        static void DescribeFields(engine::FieldList<AnimationTimer>& out_fields);
    };
    struct WeightedAnimation {
        std::string AnimationName;
        float Weight = 1.0f;
        std::string LinkedAnimation;
        static void DescribeFields(engine::FieldList<WeightedAnimation>& out_fields);
    };
    using Animations = std::vector<WeightedAnimation>;

    AnimationTolerance SelectionTolerance, ActivationTolerance, SuccessTolerance, FailTolerance, IntroTolerance,
        TransitionLeftTolerance, TransitionRightTolerance, PoseTolerance, WaitTolerance;
    AnimationTimer IdleTimer, AttractTimer;
    Animations SelectionAnimations, SuccessAnimations, FailAnimations, Head_IdleAnimations, Body_IdleAnimations,
        AttractAnimations, IntroAnimations, TransitionLeftAnimations, TransitionRightAnimations, PoseAnimations, WaitAnimations;

    static void DescribeFields(engine::FieldList<CharacterAnimationSettings>& out_fields);
    // The packaged asset at in_path; null (logged) when it is missing or does not read.
    static std::shared_ptr<const CharacterAnimationSettings> Load(std::string_view in_path);

    // r uniform in [0, sum of weights]; the first entry whose weight reaches r, r less each weight
    // passed. Null for an empty list. Valid while the list lives.
    static const std::string* GetRandomAnimation(std::span<const WeightedAnimation> in_animations, std::mt19937& io_random);
    // The mean of Predictability integer draws in [Tolerance - Variance/2, Tolerance + Variance/2);
    // 1 when Predictability is 0 or below.
    static int CalculateRandomTolerance(const AnimationTolerance& in_tolerance, std::mt19937& io_random);
    // The mean of Predictability draws in [Timer - Variance/2, Timer + Variance/2]; the plain
    // Timer when Predictability is 0 or below.
    static float CalculateRandomTimer(const AnimationTimer& in_timer, std::mt19937& io_random);
};

} // namespace game
