/*
 * Feeds the x range, easing and loop count to an inner float tween and turns the progress it
 * returns into a rotation.
 */
#include "framework/tween/QuaternionTween.h"

#include <algorithm>

namespace game {

void QuaternionTween::Initialise(float in_fromX, float in_toX, const glm::quat& in_fromY, const glm::quat& in_toY,
                                 EasingType in_curveType, EasingOption in_option, int in_numberLoops) {
    m_tween.Initialise(in_fromX, in_toX, 0.0f, 1.0f, in_curveType, in_option, in_numberLoops);
    m_from = in_fromY;
    m_to = in_toY;
    // Until the first update GetValue returns this identity, not in_fromY.
    m_current = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

glm::quat QuaternionTween::GetEndValue() const {
    switch (m_tween.GetEasingOption()) {
        case EasingOption::NORMAL: return m_to;
        case EasingOption::PINGPONG: return m_from;
        default: return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
}

glm::quat QuaternionTween::Apply(float in_progress) {
    // The clamp keeps slerp between the two rotations: a progress of 1.1 gives m_to.
    m_current = glm::slerp(m_from, m_to, std::clamp(in_progress, 0.0f, 1.0f));
    return m_current;
}

} // namespace game
