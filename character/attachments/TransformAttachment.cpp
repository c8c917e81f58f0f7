/*
 * Keeps one object at a fixed pose relative to another transform. AttachToTransform stores the
 * pose as offsets, and each UpdateAttachment rebuilds the world pose from them, so the object
 * follows the target's movement, rotation and scale.
 */
#include "character/attachments/TransformAttachment.h"

#include "engine/core/Transform.h"

namespace game {

TransformAttachment::TransformAttachment(engine::Transform& in_transform, engine::Transform& in_other) : Attachment(in_transform) {
    AttachToTransform(in_other);
}

void TransformAttachment::AttachToTransform(engine::Transform& in_other) {
    SetState(AttachmentState::ATTACHED);
    m_other = &in_other.GetObject();
    engine::Transform* object = GetTransform();
    // The state is already ATTACHED here; the next UpdateAttachment finds no object and sets it to
    // FREE.
    if (object == nullptr) return;
    PositionOffset = in_other.InverseTransformPoint(object->GetPosition());
    RotationOffset = glm::inverse(in_other.GetRotation()) * object->GetRotation();
    // A local scale of 2 on a target scaled 4 stores 0.5; if the target grows to 6, the update
    // sets 3.
    ScaleOffset = object->GetLocalScale() / in_other.GetLossyScale();
}

void TransformAttachment::UpdateAttachment() {
    engine::SceneObject* other = m_other.Get();
    engine::Transform* object = GetTransform();
    if (other == nullptr || object == nullptr) {
        SetState(AttachmentState::FREE);
        return;
    }
    const engine::Transform& target = other->GetTransform();
    object->SetPosition(target.TransformPoint(PositionOffset));
    object->SetRotation(target.GetRotation() * RotationOffset);
    object->SetLocalScale(target.GetLossyScale() * ScaleOffset);
}

} // namespace game
