/*
 * Computes angles, a line intersection, a Bézier point and a weighted pick, each from its
 * arguments alone, so calls can come in any order. The angles come from atan2 and leave in
 * degrees. An empty control point list is logged, while parallel lines and a failed pick show only
 * in the result.
 */
#include "framework/core/MathUtils.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace game {

// Subtracting from 90 turns atan2's angle from +x into one from +z: (1, 0, 0) gives 90 and (-1, 0,
// 0) gives -90. Results span -90 to 270, and a zero vector gives 90.
float MathUtils::AngleToWorldForwardXZPlane(const glm::vec3& in_direction) {
    return 90.0f - glm::degrees(std::atan2(in_direction.z, in_direction.x));
}

float MathUtils::AngleToWorldForward(const glm::vec2& in_direction) {
    return 90.0f - glm::degrees(std::atan2(in_direction.y, in_direction.x));
}

bool MathUtils::LineLineIntersection2D(const glm::vec2& in_startLine1, const glm::vec2& in_endLine1,
                                       const glm::vec2& in_startLine2, const glm::vec2& in_endLine2,
                                       glm::vec2& out_intersection) {
    // Each line becomes a*x + b*y = c, and Cramer's rule solves the pair: (0, 0)-(2, 2) with (0,
    // 2)-(2, 0) gives d = -8 and the point (1, 1).
    const float a1 = in_endLine1.y - in_startLine1.y;
    const float b1 = in_startLine1.x - in_endLine1.x;
    const float c1 = a1 * in_startLine1.x + b1 * in_startLine1.y;
    const float a2 = in_endLine2.y - in_startLine2.y;
    const float b2 = in_startLine2.x - in_endLine2.x;
    const float c2 = a2 * in_startLine2.x + b2 * in_startLine2.y;
    const float d = a1 * b2 - b1 * a2;
    // Also zero when the two points of either line coincide.
    if (d == 0.0f) {
        out_intersection = glm::vec2(0.0f);
        return false;
    }
    out_intersection = glm::vec2((b2 * c1 - b1 * c2) / d, (a1 * c2 - a2 * c1) / d);
    return true;
}

glm::vec2 MathUtils::GetPitchRollFromAcceleration(const glm::vec3& in_acceleration) {
    const glm::vec3& a = in_acceleration;
    return glm::degrees(glm::vec2(std::atan2(-a.y, -a.z), std::atan2(a.x, std::sqrt(a.y * a.y + a.z * a.z))));
}

glm::vec3 MathUtils::BezierInterpolation(float in_t, std::span<const glm::vec3> in_vectors) {
    ENGINE_CHECK_OR_RETURN(!in_vectors.empty(), "MathUtils::BezierInterpolation", glm::vec3(0.0f));
    const float t = std::clamp(in_t, 0.0f, 1.0f);
    std::vector<glm::vec3> points(in_vectors.begin(), in_vectors.end());
    for (std::size_t count = points.size(); count > 1; --count) {
        // Works in place: points[i + 1] still holds the previous round's value when points[i] is
        // overwritten.
        for (std::size_t i = 0; i + 1 < count; ++i) points[i] = glm::mix(points[i], points[i + 1], t);
    }
    return points[0];
}

int32_t MathUtils::GetIndexPercentageChance(int32_t in_randomValue, std::span<const int32_t> in_chances) {
    int64_t sum = 0;
    for (std::size_t i = 0; i < in_chances.size(); ++i) {
        // Weights {20, 30, 50} give index 0 for values 0 to 19, 1 for 20 to 49 and 2 for 50 to 99;
        // 100 finds none. The 64-bit sum keeps large weights from overflowing.
        sum += in_chances[i];
        if (sum > in_randomValue) return static_cast<int32_t>(i);
    }
    return std::numeric_limits<int32_t>::min();
}

} // namespace game
