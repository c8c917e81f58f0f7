/*
 * Keeps an object on a skeleton bone by converting its pose into the bone's space once, then
 * converting it back on each update. AttachToBone captures the offsets and UpdateAttachment
 * applies the same steps in reverse, so the two must change together. SetBone alone suits offsets
 * that come from a saved record. The bone is looked up afresh through the animator each time, and
 * when that fails the object is set falling.
 */
#include "character/attachments/BoneAttachment.h"

#include "character/model/CharacterRecords.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

namespace {

// The bone's angle is in degrees and turns about z, the axis that faces out of the 2D plane.
glm::quat BoneRotation(const engine::Bone& in_bone) {
    return glm::angleAxis(glm::radians(in_bone.GetWorldRotationX()), glm::vec3(0.0f, 0.0f, 1.0f));
}

} // namespace

BoneAttachment::BoneAttachment(engine::Transform& in_transform, engine::SkeletonAnimation& in_animator, std::string_view in_boneName)
    : Attachment(in_transform) {
    AttachToBone(in_animator, in_boneName);
}

bool BoneAttachment::AttachToBone(engine::SkeletonAnimation& in_animator, std::string_view in_boneName) {
    engine::Skeleton* skeleton = in_animator.GetSkeleton();
    // A component without a skeleton is handled like an unknown bone name: logged, with the
    // attachment left as it was.
    const engine::Bone* bone = skeleton != nullptr ? skeleton->FindBone(in_boneName) : nullptr;
    if (bone == nullptr) {
        engine::Log::Error("BoneAttachment::AttachToBone", "no bone '{}' on '{}'; the object is not attached", in_boneName,
                           in_animator.GetObject().GetName());
        return false;
    }
    AttachToBone(in_animator, *bone);
    return true;
}

void BoneAttachment::SetBone(engine::SkeletonAnimation& in_animator, const engine::Bone& in_bone) {
    m_animator = &in_animator;
    m_boneIndex = in_bone.GetData().m_index;
}

void BoneAttachment::AttachToBone(engine::SkeletonAnimation& in_animator, const engine::Bone& in_bone) {
    SetBone(in_animator, in_bone);
    // Set even if the object is already gone; the next update then turns it FREE and the one after
    // that NONE, so the owner still drops it.
    SetState(AttachmentState::ATTACHED);
    engine::Transform* object = GetTransform();
    if (object == nullptr) return;
    const engine::Transform& skeleton = in_animator.GetObject().GetTransform();
    const glm::quat inverseBone = glm::inverse(BoneRotation(in_bone));
    const glm::vec3 local = skeleton.InverseTransformPoint(object->GetPosition());
    // With the bone at (1, 0) turned 90 degrees and the object at local (1, 2), the difference (0,
    // 2) is turned back to (2, 0). UpdateAttachment turns (2, 0) into (0, 2) and adds the bone,
    // giving (1, 2) again.
    PositionOffset = inverseBone * glm::vec3(local.x - in_bone.GetWorldX(), local.y - in_bone.GetWorldY(), local.z);
    RotationOffset = inverseBone * (glm::inverse(skeleton.GetRotation()) * object->GetRotation());
    const glm::vec3 lossy = skeleton.GetLossyScale();
    // With a skeleton scale of 2, a bone scale of 0.5 and an object scale of 3, the offset is 3 /
    // (2 × 0.5) = 3; if the bone later grows to 1, the object gets 2 × 1 × 3 = 6. Neither the
    // skeleton's nor the bone's scale may be zero here.
    ScaleOffset = object->GetLocalScale() / glm::vec3(lossy.x * in_bone.GetWorldScaleX(), lossy.y * in_bone.GetWorldScaleY(), lossy.z);
}

const engine::Bone* BoneAttachment::GetBone() const {
    engine::SkeletonAnimation* animator = m_animator.Get();
    engine::Skeleton* skeleton = animator != nullptr ? animator->GetSkeleton() : nullptr;
    // Covers an unbound attachment (index -1) as well as a skeleton that now has fewer bones than
    // the stored index needs.
    if (skeleton == nullptr || m_boneIndex < 0 || m_boneIndex >= static_cast<int>(skeleton->GetBones().size())) return nullptr;
    return &skeleton->GetBones()[static_cast<std::size_t>(m_boneIndex)];
}

void BoneAttachment::UpdateAttachment() {
    const engine::Bone* bone = GetBone();
    engine::Transform* object = GetTransform();
    if (bone == nullptr || object == nullptr) {
        SetState(AttachmentState::FREE);
        return;
    }
    // The animator needs no check of its own, because GetBone returned a bone through it.
    const engine::Transform& skeleton = m_animator->GetObject().GetTransform();
    const glm::quat boneRotation = BoneRotation(*bone);
    object->SetPosition(skeleton.TransformPoint(glm::vec3(bone->GetWorldX(), bone->GetWorldY(), 0.0f) + boneRotation * PositionOffset));
    object->SetRotation(skeleton.GetRotation() * boneRotation * RotationOffset);
    const glm::vec3 lossy = skeleton.GetLossyScale();
    object->SetLocalScale(glm::vec3(lossy.x * bone->GetWorldScaleX(), lossy.y * bone->GetWorldScaleY(), lossy.z) * ScaleOffset);
}

void BoneAttachment::WriteTarget(CharacterAttachmentData& io_entry) const {
    io_entry.attachmentType = CharacterAttachmentData::AttachmentType::BONE;
    const engine::Bone* bone = GetBone();
    // Without a bone the name is left empty, and such an entry cannot be put back on a skeleton.
    io_entry.boneName = bone != nullptr ? std::optional<std::string>(bone->GetData().m_name) : std::nullopt;
}

} // namespace game
