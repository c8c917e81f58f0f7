#pragma once
// How a filter part follows the head: the rotation (the image's facing, then the face's turn
// and roll) and the face size in world units over the reference size at which parts have
// scale 1. Shared by the character, glasses, beautify and hair filters.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

namespace game {

struct FaceInfo;

struct FacePose {
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec2 scale{1.0f};  // per axis
    float uniformScale = 1.0f;  // the smaller of the two

    static FacePose Measure(const FaceInfo& in_info, const glm::mat4& in_matrix, float in_widthReference,
                            float in_heightReference);
};

} // namespace game
