/*
 * Works in the view's local scale for pinches and in world units for drops, so the same limits
 * hold however large the view is.
 */
#include "activities/nails/NailStickerRules.h"

#include <algorithm>

namespace game::NailStickerRules {

float PinchScale(float in_currentScale, float in_distanceChange, float in_viewWorldScale) {
    // A zero or negative view scale counts as 1, which avoids a division by zero and keeps clamp's
    // bounds in order.
    const float s = in_viewWorldScale > 0.0f ? in_viewWorldScale : 1.0f;
    // With a view scale of 2 the bounds are 0.625 and 2.0, so 1.875 plus a change of 3 gives
    // 2.175, cut to 2.0.
    return std::clamp(in_distanceChange * k_pinchFactor + in_currentScale, k_minWorldScale / s, k_maxWorldScale / s);
}

bool IsOnNail(const NailQuad& in_quad, glm::vec2 in_worldPos) {
    const float s = in_quad.m_worldScale;
    const float left = in_quad.m_position.x - in_quad.m_width * in_quad.m_origin.x * s;
    const float right = in_quad.m_position.x + in_quad.m_width * (1.0f - in_quad.m_origin.x) * s;
    const float bottom = in_quad.m_position.y - in_quad.m_height * in_quad.m_origin.y * s;
    const float top = in_quad.m_position.y + in_quad.m_height * (1.0f - in_quad.m_origin.y) * s;
    return in_worldPos.x >= left && in_worldPos.x <= right && in_worldPos.y >= bottom && in_worldPos.y <= top;
}

} // namespace game::NailStickerRules
