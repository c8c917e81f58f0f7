#pragma once
// Stand-in until the framework's tweens are built: the linear, once-through float tween the
// audio fades use. X runs from in_fromX to in_toX (the owner advances it), the value from
// in_fromY to in_toY. Plain value type; main thread only.

#include <algorithm>
#include <cmath>

namespace game {

enum class EasingType { LINEAR = 0, COUNT = 8 };
enum class EasingOption { NORMAL = 0, PINGPONG = 1, COUNT = 2 };

class FloatTween {
public:
    FloatTween() = default;
    FloatTween(float in_fromX, float in_toX, float in_fromY, float in_toY, EasingType /*in_curveType*/,
               EasingOption /*in_option*/, int /*in_numberLoops*/)
        : m_fromX(in_fromX), m_toX(in_toX), m_currentX(in_fromX), m_fromY(in_fromY), m_toY(in_toY) {}

    float UpdateWithDeltaX(float in_deltaX) {
        m_currentX += in_deltaX;
        return GetValue();
    }
    float GetValue() const { return m_fromY + GetNormalisedX() * (m_toY - m_fromY); }
    bool IsFinished() const { return GetNormalisedX() >= 1.0f; }

private:
    float GetNormalisedX() const {
        const float span = m_toX - m_fromX;
        if (std::abs(span) < 1e-6f * std::max(std::abs(m_fromX), std::abs(m_toX)) || std::abs(span) < 1e-30f) return 1.0f;
        return std::clamp((m_currentX - m_fromX) / span, 0.0f, 1.0f);
    }

    float m_fromX = 0.0f;
    float m_toX = 0.0f;
    float m_currentX = 0.0f;
    float m_fromY = 0.0f;
    float m_toY = 0.0f;
};

} // namespace game
