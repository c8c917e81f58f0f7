/*
 * Initialise must come before the updates. Each update advances the inner tween along x, passes
 * the eased result through Apply and caches the rotation there. Looping, easing and the finished
 * state stay with the inner tween, so this class holds only the two end rotations and the last
 * result.
 */
#pragma once
// A rotation tween: a FloatTween from 0 to 1 drives a spherical interpolation between two
// rotations, its parameter clamped to [0, 1] (back and elastic overshoot are cut off).

#include "framework/tween/FloatTween.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

class QuaternionTween final : public Tween<glm::quat> {
public:
    QuaternionTween() = default;
    QuaternionTween(float in_fromX, float in_toX, const glm::quat& in_fromY, const glm::quat& in_toY,
                    EasingType in_curveType, EasingOption in_option, int in_numberLoops) {
        Initialise(in_fromX, in_toX, in_fromY, in_toY, in_curveType, in_option, in_numberLoops);
    }

    void Initialise(float in_fromX, float in_toX, const glm::quat& in_fromY, const glm::quat& in_toY,
                    EasingType in_curveType, EasingOption in_option, int in_numberLoops) override;
    glm::quat UpdateWithAbsX(float in_absX) override { return Apply(m_tween.UpdateWithAbsX(in_absX)); }
    glm::quat UpdateWithDeltaX(float in_deltaX) override { return Apply(m_tween.UpdateWithDeltaX(in_deltaX)); }
    // Reads the cached rotation and advances nothing, so it can be called repeatedly between
    // updates.
    glm::quat GetValue() override { return m_current; }
    glm::quat GetEndValue() const override;
    bool IsFinished() override { return m_tween.IsFinished(); }
    bool IsInitialised() const override { return m_tween.IsInitialised(); }

private:
    glm::quat Apply(float in_progress);

    FloatTween m_tween;
    // glm takes w first, so these defaults are the identity rotation.
    glm::quat m_from{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat m_to{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat m_current{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace game
