#include "framework/tween/FloatTween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {
namespace {

// The spans the engine's own tools treat as equal: relative 1e-6, or eight smallest floats.
bool Approximately(float in_a, float in_b) {
    const float tolerance = std::max(1e-6f * std::max(std::fabs(in_a), std::fabs(in_b)),
                                     std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::fabs(in_b - in_a) < tolerance;
}

} // namespace

void FloatTween::Initialise(float in_fromX, float in_toX, const float& in_fromY, const float& in_toY,
                            EasingType in_curveType, EasingOption in_option, int in_numberLoops) {
    m_fromX = in_fromX;
    m_toX = in_toX;
    m_currentX = in_fromX;
    m_fromY = in_fromY;
    m_toY = in_toY;
    m_currentLoops = 0;
    m_desiredLoops = in_numberLoops;
    m_extends = glm::vec2(in_toX - in_fromX, in_toY - in_fromY);
    m_curveType = in_curveType;
    m_easingOption = in_option;
}

float FloatTween::GetNormalisedX(float in_currentX) {
    if (Approximately(m_fromX, m_toX)) return 1.0f;
    const float span = m_toX - m_fromX;
    const float distance = in_currentX - m_fromX;
    const int spans = static_cast<int>(std::floor(distance / span));
    const float remainder = std::fmod(distance, span);  // the sign of the distance
    switch (m_easingOption) {
        case EasingOption::NORMAL:
            m_currentLoops = spans;
            if (m_desiredLoops >= 1 && spans >= m_desiredLoops) return 1.0f;  // resting at the end
            return remainder / span;
        case EasingOption::PINGPONG: {
            m_currentLoops = spans / 2;
            float position = (spans % 2 != 0) ? span - remainder : remainder;  // odd spans come back
            if (m_desiredLoops >= 1 && spans >= 2 * m_desiredLoops) position = 0.0f;  // resting at the start
            return position / span;
        }
        default:
            return 0.0f;
    }
}

float FloatTween::GetValue() {
    return m_fromY + EasingCurves::GetValue(m_curveType, GetNormalisedX(m_currentX)) * (m_toY - m_fromY);
}

float FloatTween::UpdateWithAbsX(float in_absX) {
    m_currentX = in_absX;
    return GetValue();
}

float FloatTween::GetEndValue() const {
    switch (m_easingOption) {
        case EasingOption::NORMAL: return m_toY;
        case EasingOption::PINGPONG: return m_fromY;
        default: return 0.0f;
    }
}

bool FloatTween::IsFinished() {
    if (m_desiredLoops <= 0) return false;  // endless
    if (m_currentLoops >= m_desiredLoops) return true;
    // A ping-pong tween at its turning point is half way through its loop, not finished.
    const bool atEnd = GetNormalisedX(m_currentX) >= 1.0f;
    return atEnd && (m_easingOption != EasingOption::PINGPONG || Approximately(m_fromX, m_toX));
}

} // namespace game
