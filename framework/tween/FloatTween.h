#pragma once
// The tween that carries the logic: a float from m_fromY to m_toY over the X span, once, a
// number of times, forever, or back and forth. The composite tweens run one per component.

#include "framework/tween/Tween.h"

#include <glm/glm.hpp>

namespace game {

class FloatTween final : public Tween<float> {
public:
    FloatTween() = default;
    FloatTween(float in_fromX, float in_toX, float in_fromY, float in_toY, EasingType in_curveType, EasingOption in_option,
               int in_numberLoops) {
        Initialise(in_fromX, in_toX, in_fromY, in_toY, in_curveType, in_option, in_numberLoops);
    }

    void Initialise(float in_fromX, float in_toX, const float& in_fromY, const float& in_toY, EasingType in_curveType,
                    EasingOption in_option, int in_numberLoops) override;
    float UpdateWithAbsX(float in_absX) override;
    float UpdateWithDeltaX(float in_deltaX) override { return UpdateWithAbsX(m_currentX + in_deltaX); }
    // Recomputes the value at the current X (and with it the completed loops).
    float GetValue() override;
    float GetEndValue() const override;
    bool IsFinished() override;
    bool IsInitialised() const override { return m_curveType != EasingType::COUNT; }

    // The position within the span before easing, normally in [0, 1]; updates the loop count.
    float GetNormalisedX(float in_currentX);
    EasingOption GetEasingOption() const { return m_easingOption; }
    int GetCurrentLoops() const { return m_currentLoops; }
    float GetCurrentX() const { return m_currentX; }

private:
    float m_fromX = 0.0f;
    float m_toX = 0.0f;
    float m_currentX = 0.0f;
    float m_fromY = 0.0f;
    float m_toY = 0.0f;
    int m_currentLoops = 0;
    int m_desiredLoops = 1;
    glm::vec2 m_extends{0.0f};
    EasingType m_curveType = EasingType::COUNT;
    EasingOption m_easingOption = EasingOption::COUNT;
};

} // namespace game
