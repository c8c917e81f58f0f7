#pragma once
// Hair angles: degrees in [0, 360) with 0 pointing straight down, so the end of a length L at
// angle a from p is p + (sin a, -cos a) * L. Small inline helpers shared by the hair code.

#include <glm/vec2.hpp>

#include <cmath>

namespace game::hair {

inline constexpr float k_degToRad = 3.14159265358979f / 180.0f;
inline constexpr float k_radToDeg = 180.0f / 3.14159265358979f;

// Brings an angle into [0, 360) by the floating remainder.
inline float WrapAngle(float in_angle) {
    const float wrapped = in_angle - std::floor(in_angle / 360.0f) * 360.0f;
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

// Unit vector of a hair angle.
inline glm::vec2 AngleDirection(float in_angle) {
    const float radians = in_angle * k_degToRad;
    return {std::sin(radians), -std::cos(radians)};
}

// Hair angle of a direction vector; 0 for the zero vector.
inline float DirectionAngle(glm::vec2 in_direction) {
    if (in_direction.x == 0.0f && in_direction.y == 0.0f) return 0.0f;
    return WrapAngle(std::atan2(in_direction.y, in_direction.x) * k_radToDeg + 90.0f);
}

// Shortest signed difference from in_from to in_to, in (-180, 180].
inline float DeltaAngle(float in_from, float in_to) {
    float delta = WrapAngle(in_to - in_from);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

} // namespace game::hair
