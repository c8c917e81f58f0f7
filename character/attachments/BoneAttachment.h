#pragma once
// An attachment that follows a bone of a skeleton animation: the offsets live in the bone's
// space (its rotation, not its scale, turns the position offset). The bone is kept by index and
// found again through the component each frame, so a destroyed skeleton only makes it fall.

#include "character/attachments/Attachment.h"

#include <string_view>

namespace engine { class Bone; class SkeletonAnimation; }

namespace game {

class BoneAttachment final : public Attachment {
public:
    explicit BoneAttachment(engine::Transform& in_transform) : Attachment(in_transform) {}
    BoneAttachment(engine::Transform& in_transform, engine::SkeletonAnimation& in_animator, std::string_view in_boneName);

    // Captures the object's pose as offsets from the bone; ATTACHED. False (logged) when the
    // skeleton has no such bone.
    bool AttachToBone(engine::SkeletonAnimation& in_animator, std::string_view in_boneName);
    void AttachToBone(engine::SkeletonAnimation& in_animator, const engine::Bone& in_bone);
    // Binds the bone without capturing offsets (the caller sets them).
    void SetBone(engine::SkeletonAnimation& in_animator, const engine::Bone& in_bone);

    engine::SkeletonAnimation* GetAnimator() const { return m_animator.Get(); }
    // The followed bone; null once the skeleton is gone.
    const engine::Bone* GetBone() const;
    void UpdateAttachment() override;
    // BONE and the bone's name.
    void WriteTarget(CharacterAttachmentData& io_entry) const override;

private:
    engine::Ref<engine::SkeletonAnimation> m_animator;
    int m_boneIndex = -1;
};

} // namespace game
