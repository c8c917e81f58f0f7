#pragma once
// Colours: 8-bit channels (Color32) as stored in textures, and float colours (glm::vec4,
// nominally 0..1) as used by materials, vertices and painting. Conversions clamp and round.

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    bool operator==(const Color32&) const = default;
};

inline uint8_t ToByte(float in_value) {
    return static_cast<uint8_t>(std::lround(std::clamp(in_value, 0.0f, 1.0f) * 255.0f));
}
inline Color32 ToColor32(const glm::vec4& in_colour) {
    return {ToByte(in_colour.r), ToByte(in_colour.g), ToByte(in_colour.b), ToByte(in_colour.a)};
}
inline glm::vec4 ToColor(Color32 in_colour) {
    return glm::vec4(in_colour.r, in_colour.g, in_colour.b, in_colour.a) * (1.0f / 255.0f);
}

} // namespace engine
