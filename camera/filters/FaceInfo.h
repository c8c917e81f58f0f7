#pragma once
// The face measures every filter derives from the landmarks: size, roll and turn, directions,
// centre, head top, eyes and whether the mouth is open. Built from a face mesh (its vertices;
// width and mouth opening then taken in three dimensions) or from 68 points in any units with
// y upward (the mesh's texture coordinates, measured points). A value; main thread.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <span>

namespace game {

class FaceMesh;

struct FaceInfo {
    static constexpr float k_faceSizeGuess = 0.66f;     // nose top to chin, as a share of the face height
    static constexpr float k_mouthSizeThreshold = 0.04f;

    float width = 0.0f;
    float height = 0.0f;
    float rollAngle = 0.0f;  // degrees
    float yawAngle = 0.0f;   // degrees
    glm::vec2 eyeDirection{0.0f};
    glm::vec2 faceDirection{0.0f};
    glm::vec2 noseDirection{0.0f};
    glm::vec2 centre{0.0f};
    glm::vec2 headTop{0.0f};
    glm::vec2 leftEye{0.0f};
    glm::vec2 rightEye{0.0f};
    bool isMouthOpen = false;

    static FaceInfo FromMesh(const FaceMesh& in_mesh);
    // From the first 68 points (fewer: a zero record).
    static FaceInfo FromPoints(std::span<const glm::vec2> in_points);
};

} // namespace game
