#pragma once
// Geometry and weighted choice. Angles in degrees. Static; no state.

#include <glm/glm.hpp>

#include <cstdint>
#include <span>

namespace game {

struct MathUtils {
    // 0 along +z, 90 along +x.
    static float AngleToWorldForwardXZPlane(const glm::vec3& in_direction);
    // 0 along +y, 90 along +x.
    static float AngleToWorldForward(const glm::vec2& in_direction);
    // Intersection of the two infinite lines; false (and (0, 0)) when they are parallel.
    static bool LineLineIntersection2D(const glm::vec2& in_startLine1, const glm::vec2& in_endLine1,
                                       const glm::vec2& in_startLine2, const glm::vec2& in_endLine2,
                                       glm::vec2& out_intersection);
    // (pitch, roll) of the device from the measured acceleration.
    static glm::vec2 GetPitchRollFromAcceleration(const glm::vec3& in_acceleration);
    // The Bézier curve through the control points at t clamped to [0, 1] (de Casteljau).
    // Zero for an empty list (a caller error, logged).
    static glm::vec3 BezierInterpolation(float in_t, std::span<const glm::vec3> in_vectors);
    // The first index at which the running sum of weights exceeds the value; -2147483648
    // when the total does not.
    static int32_t GetIndexPercentageChance(int32_t in_randomValue, std::span<const int32_t> in_chances);
};

} // namespace game
