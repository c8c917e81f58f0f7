#pragma once
// Skeleton helpers for the character's layers and the painting activities. Static; main thread.

#include <glm/vec2.hpp>

namespace engine { class Bone; class Transform; }

namespace game {

class RigUtils {
public:
    // The screen point as a texture coordinate of the bone's region: through the main camera to
    // the world, into the skeleton object's space, into the bone's space, then
    // u = x / (width × scale) + 0.5 and v = y / (height × scale) + 0.5. Written even when outside;
    // true when both lie in [0, 1]. False (nothing written) without a main camera.
    static bool TryConvertScreenToUVSpace(const engine::Bone& in_bone, glm::vec2 in_screenPos, const engine::Transform& in_skeletonTrans,
                                          float in_texWidth, float in_texHeight, float in_assetDataScale, glm::vec2& out_uvs);
};

} // namespace game
