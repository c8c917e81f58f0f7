/*
 * Maps a screen point to a texture coordinate on a bone's region by passing it through world,
 * skeleton and bone space in turn.
 */
#include "character/attachments/RigUtils.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/Skeleton.h"

namespace game {

bool RigUtils::TryConvertScreenToUVSpace(const engine::Bone& in_bone, glm::vec2 in_screenPos, const engine::Transform& in_skeletonTrans,
                                         float in_texWidth, float in_texHeight, float in_assetDataScale, glm::vec2& out_uvs) {
    const engine::Camera* camera = engine::Camera::GetMain();
    if (camera == nullptr) return false;
    const glm::vec3 world = camera->ScreenToWorldPoint(glm::vec3(in_screenPos, 0.0f));
    const glm::vec3 skeletonLocal = in_skeletonTrans.InverseTransformPoint(world);
    const glm::vec2 boneLocal = in_bone.WorldToLocal(glm::vec2(skeletonLocal));
    // The bone's origin is the middle of the region. With width 512 and scale 0.01 the region is
    // 5.12 wide, so x = 1.28 gives u = 0.75.
    out_uvs = {boneLocal.x / (in_texWidth * in_assetDataScale) + 0.5f, boneLocal.y / (in_texHeight * in_assetDataScale) + 0.5f};
    return out_uvs.x >= 0.0f && out_uvs.x <= 1.0f && out_uvs.y >= 0.0f && out_uvs.y <= 1.0f;
}

} // namespace game
