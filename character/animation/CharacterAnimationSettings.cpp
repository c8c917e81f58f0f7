#include "character/animation/CharacterAnimationSettings.h"

#include "engine/core/Log.h"
#include "engine/serial/Fields.h"
#include "framework/data/JsonUtils.h"

namespace game {

void CharacterAnimationSettings::AnimationTolerance::DescribeFields(engine::FieldList<AnimationTolerance>& out_fields) {
    out_fields.Add("Tolerance", &AnimationTolerance::Tolerance)
        .Add("Variance", &AnimationTolerance::Variance)
        .Add("Predictability", &AnimationTolerance::Predictability);
}

void CharacterAnimationSettings::AnimationTimer::DescribeFields(engine::FieldList<AnimationTimer>& out_fields) {
    out_fields.Add("Timer", &AnimationTimer::Timer).Add("Variance", &AnimationTimer::Variance).Add("Predictability", &AnimationTimer::Predictability);
}

void CharacterAnimationSettings::WeightedAnimation::DescribeFields(engine::FieldList<WeightedAnimation>& out_fields) {
    out_fields.Add("AnimationName", &WeightedAnimation::AnimationName)
        .Add("Weight", &WeightedAnimation::Weight)
        .Add("LinkedAnimation", &WeightedAnimation::LinkedAnimation);
}

void CharacterAnimationSettings::DescribeFields(engine::FieldList<CharacterAnimationSettings>& out_fields) {
    using S = CharacterAnimationSettings;
    out_fields.Add("SelectionTolerance", &S::SelectionTolerance)
        .Add("ActivationTolerance", &S::ActivationTolerance)
        .Add("SuccessTolerance", &S::SuccessTolerance)
        .Add("FailTolerance", &S::FailTolerance)
        .Add("IntroTolerance", &S::IntroTolerance)
        .Add("TransitionLeftTolerance", &S::TransitionLeftTolerance)
        .Add("TransitionRightTolerance", &S::TransitionRightTolerance)
        .Add("PoseTolerance", &S::PoseTolerance)
        .Add("WaitTolerance", &S::WaitTolerance)
        .Add("IdleTimer", &S::IdleTimer)
        .Add("AttractTimer", &S::AttractTimer)
        .Add("SelectionAnimations", &S::SelectionAnimations)
        .Add("SuccessAnimations", &S::SuccessAnimations)
        .Add("FailAnimations", &S::FailAnimations)
        .Add("Head_IdleAnimations", &S::Head_IdleAnimations)
        .Add("Body_IdleAnimations", &S::Body_IdleAnimations)
        .Add("AttractAnimations", &S::AttractAnimations)
        .Add("IntroAnimations", &S::IntroAnimations)
        .Add("TransitionLeftAnimations", &S::TransitionLeftAnimations)
        .Add("TransitionRightAnimations", &S::TransitionRightAnimations)
        .Add("PoseAnimations", &S::PoseAnimations)
        .Add("WaitAnimations", &S::WaitAnimations);
}

std::shared_ptr<const CharacterAnimationSettings> CharacterAnimationSettings::Load(std::string_view in_path) {
    std::optional<CharacterAnimationSettings> settings = JsonUtils::ParseJsonFileFromAsset<CharacterAnimationSettings>(in_path);
    if (!settings) {
        engine::Log::Error("CharacterAnimationSettings::Load", "'{}' is missing or does not read; no settings from it", in_path);
        return nullptr;
    }
    return std::make_shared<const CharacterAnimationSettings>(std::move(*settings));
}

const std::string* CharacterAnimationSettings::GetRandomAnimation(std::span<const WeightedAnimation> in_animations, std::mt19937& io_random) {
    if (in_animations.empty()) return nullptr;
    float total = 0.0f;
    for (const WeightedAnimation& animation : in_animations) total += animation.Weight;
    float r = std::uniform_real_distribution<float>(0.0f, total)(io_random);
    for (const WeightedAnimation& animation : in_animations) {
        if (r <= animation.Weight) return &animation.AnimationName;
        r -= animation.Weight;
    }
    return &in_animations.back().AnimationName;  // rounding past the last weight
}

int CharacterAnimationSettings::CalculateRandomTolerance(const AnimationTolerance& in_tolerance, std::mt19937& io_random) {
    if (in_tolerance.Predictability <= 0) return 1;
    const int half = in_tolerance.Variance / 2;
    const int low = in_tolerance.Tolerance - half;
    const int high = in_tolerance.Tolerance + half;  // excluded
    int64_t sum = 0;
    for (int i = 0; i < in_tolerance.Predictability; ++i) {
        sum += high <= low ? low : std::uniform_int_distribution<int>(low, high - 1)(io_random);
    }
    return static_cast<int>(sum / in_tolerance.Predictability);
}

float CharacterAnimationSettings::CalculateRandomTimer(const AnimationTimer& in_timer, std::mt19937& io_random) {
    if (in_timer.Predictability <= 0) return in_timer.Timer;
    const float half = in_timer.Variance / 2.0f;
    std::uniform_real_distribution<float> draw(in_timer.Timer - half, in_timer.Timer + half);
    float sum = 0.0f;
    for (int i = 0; i < in_timer.Predictability; ++i) sum += half > 0.0f ? draw(io_random) : in_timer.Timer;
    return sum / static_cast<float>(in_timer.Predictability);
}

} // namespace game
