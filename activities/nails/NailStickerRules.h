#pragma once
// The rules of stickers on the enlarged nail: how many fit, how far a pinch may scale one, and
// where a dropped sticker stays. Plain functions, shared by the sticker activity and its tests.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>

namespace game::NailStickerRules {

inline constexpr std::size_t k_maxStickersPerNail = 10;
inline constexpr float k_initialScale = 1.875f;
inline constexpr float k_minWorldScale = 1.25f;
inline constexpr float k_maxWorldScale = 4.0f;
inline constexpr float k_pinchFactor = 0.1f;
inline constexpr float k_fingerOffset = 0.5f;

// Whether a nail holding in_stickerCount stickers takes another.
inline bool CanAddSticker(std::size_t in_stickerCount) { return in_stickerCount < k_maxStickersPerNail; }

// The sticker's scale offset after a pinch that moved the fingers in_distanceChange world units
// apart, kept so that its world scale (offset x in_viewWorldScale) stays in [1.25, 4.0].
float PinchScale(float in_currentScale, float in_distanceChange, float in_viewWorldScale);

// The nail quad in world space, bounds included.
struct NailQuad {
    glm::vec3 m_position{0.0f};  // the view's world position
    float m_worldScale = 1.0f;   // the view's world scale in x
    float m_width = 0.0f;
    float m_height = 0.0f;
    glm::vec2 m_origin{0.5f};    // pivot as a fraction of the quad
};
// Whether a sticker dropped at in_worldPos stays on the nail.
bool IsOnNail(const NailQuad& in_quad, glm::vec2 in_worldPos);

} // namespace game::NailStickerRules
