#pragma once
// The two colour forms of the texture engine: float colours of work arrays (r, g, b, a,
// nominally in [0, 1], unclamped while painting; engine::ToColor32 clamps and rounds them to
// the nearest level when they reach a texture) and the 8-bit pixels of textures.

#include "engine/render/Color.h"

#include <glm/glm.hpp>

namespace game {

using Colour = glm::vec4;
using Colour32 = engine::Color32;

// p + (q - p) * t with t unclamped, on all four channels.
inline Colour LerpUnclamped(const Colour& in_p, const Colour& in_q, float in_t) { return in_p + (in_q - in_p) * in_t; }
inline float LerpUnclamped(float in_p, float in_q, float in_t) { return in_p + (in_q - in_p) * in_t; }
// The same with t clamped to [0, 1].
inline float Lerp(float in_p, float in_q, float in_t) {
    return LerpUnclamped(in_p, in_q, in_t < 0.0f ? 0.0f : (in_t > 1.0f ? 1.0f : in_t));
}

} // namespace game
