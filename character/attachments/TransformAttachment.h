#pragma once
// An attachment that follows another transform: the offsets live in that transform's space.

#include "character/attachments/Attachment.h"

namespace game {

class TransformAttachment final : public Attachment {
public:
    explicit TransformAttachment(engine::Transform& in_transform) : Attachment(in_transform) {}
    TransformAttachment(engine::Transform& in_transform, engine::Transform& in_other);

    // Captures the object's pose as offsets from in_other; ATTACHED.
    void AttachToTransform(engine::Transform& in_other);
    void UpdateAttachment() override;

private:
    engine::Ref<engine::SceneObject> m_other;
};

} // namespace game
