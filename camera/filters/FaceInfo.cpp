/*
 * Derives the face measures from numbered landmark points. FromMesh and FromPoints differ in how
 * they take the width and the mouth opening; both pass these with the 2-D points to Measure, which
 * computes the rest. Lengths and positions stay in the units of the input, while the directions
 * are unit vectors.
 */
#include "camera/filters/FaceInfo.h"

#include "camera/mesh/FaceMesh.h"

#include <glm/geometric.hpp>

#include <array>
#include <cmath>

namespace game {

namespace {

constexpr float k_degrees = 57.29578f;

glm::vec2 Unit(glm::vec2 in_vector) {
    const float length = glm::length(in_vector);
    // A zero vector stays zero instead of being divided by zero.
    return length > 0.0f ? in_vector / length : glm::vec2(0.0f);
}

float Angle(glm::vec2 in_vector) { return std::atan2(in_vector.y, in_vector.x) * k_degrees; }

// The shared measures; in_width and in_mouthSquared come from the caller (2-D or 3-D).
FaceInfo Measure(std::span<const glm::vec2> in_p, float in_width, float in_mouthSquared) {
    FaceInfo info;
    info.width = in_width;
    info.height = glm::distance(in_p[27], in_p[8]) / FaceInfo::k_faceSizeGuess;
    info.eyeDirection = Unit(in_p[45] - in_p[36]);
    info.faceDirection = Unit(in_p[27] - in_p[8]);
    info.noseDirection = Unit(in_p[27] - in_p[30]);
    info.rollAngle = Angle(in_p[45] - in_p[36]);
    // Zero when the nose line is square to the eye line: a roll of 10 and a nose angle of 100 give
    // 100 - (10 + 90) = 0.
    info.yawAngle = Angle(in_p[27] - in_p[30]) - (info.rollAngle + 90.0f);
    const glm::vec2 jawMiddle = (in_p[0] + in_p[16]) * 0.5f;
    // Dividing by the 0.66 share extends the chin-to-nose line to the full face height; half of
    // that is added to the chin.
    const glm::vec2 halfHeightAboveChin = in_p[8] + (in_p[27] - in_p[8]) * 0.5f / FaceInfo::k_faceSizeGuess;
    info.centre = (jawMiddle + halfHeightAboveChin) * 0.5f;
    info.headTop = info.centre + info.faceDirection * info.height / 2.0f;
    info.leftEye = (in_p[36] + in_p[39]) * 0.5f;
    info.rightEye = (in_p[42] + in_p[45]) * 0.5f;
    const float threshold = FaceInfo::k_mouthSizeThreshold * info.height;
    // Squares are compared, which needs no root: at height 100 the threshold is 4, so the squared
    // opening must exceed 16.
    info.isMouthOpen = in_mouthSquared > threshold * threshold;
    return info;
}

} // namespace

FaceInfo FaceInfo::FromMesh(const FaceMesh& in_mesh) {
    const auto& vertices = in_mesh.Vertices();
    std::array<glm::vec2, FaceMesh::k_facePoints> points;
    for (int i = 0; i < FaceMesh::k_facePoints; ++i) points[i] = glm::vec2(vertices[i]);
    const glm::vec3 mouth = vertices[62] - vertices[66];
    return Measure(points, glm::distance(vertices[0], vertices[16]), glm::dot(mouth, mouth));
}

FaceInfo FaceInfo::FromPoints(std::span<const glm::vec2> in_points) {
    if (in_points.size() < 68) return {};
    const glm::vec2 mouth = in_points[62] - in_points[66];
    return Measure(in_points, glm::distance(in_points[0], in_points[16]), glm::dot(mouth, mouth));
}

} // namespace game
