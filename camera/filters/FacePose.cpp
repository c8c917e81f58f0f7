/*
 * Combines the matrix's z axis, the measured face angles and the transformed face size into one
 * rotation and scale.
 */
#include "camera/filters/FacePose.h"

#include "camera/filters/FaceInfo.h"

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>

namespace game {

FacePose FacePose::Measure(const FaceInfo& in_info, const glm::mat4& in_matrix, float in_widthReference,
                           float in_heightReference) {
    FacePose pose;
    const glm::vec3 forward = glm::vec3(in_matrix * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f));
    // A zero-length axis cannot be normalised, so the identity rotation stands in.
    const glm::quat facing = glm::length(forward) > 0.0f ? glm::rotation(glm::vec3(0.0f, 0.0f, 1.0f), glm::normalize(forward))
                                                         : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // Euler (0, -yaw, roll) in the engine's order: roll about z first, then the turn about y.
    const glm::quat turn = glm::angleAxis(glm::radians(-in_info.yawAngle), glm::vec3(0.0f, 1.0f, 0.0f)) *
                           glm::angleAxis(glm::radians(in_info.rollAngle), glm::vec3(0.0f, 0.0f, 1.0f));
    // The right-hand factor applies first: the head's own turn, then the image's facing.
    pose.rotation = facing * turn;
    // With w at 0 the matrix's translation does not enter the size.
    const glm::vec3 size = glm::vec3(in_matrix * glm::vec4(in_info.width, in_info.height, 0.0f, 0.0f));
    // A size of 3 over a reference of 2 gives 1.5; a reference of zero or less leaves that axis at
    // 1.
    pose.scale = glm::vec2(in_widthReference > 0.0f ? size.x / in_widthReference : 1.0f,
                           in_heightReference > 0.0f ? size.y / in_heightReference : 1.0f);
    pose.uniformScale = std::min(pose.scale.x, pose.scale.y);
    return pose;
}

} // namespace game
