/*
 * Steps one attached object according to its state: it follows its target through the derived
 * class's UpdateAttachment, falls under gravity, or rests. A derived class sets FREE when its
 * target is lost, and the fall ends in NONE, which tells the owner to drop the entry.
 */
#include "character/attachments/Attachment.h"

#include "character/model/CharacterRecords.h"

#include "engine/core/Transform.h"
#include "framework/core/Time.h"

#include <glm/geometric.hpp>

namespace game {

Attachment::Adjustment Attachment::Adjustment::GetInverse() const {
    return {-PositionOffset, glm::inverse(RotationOffset), InverseVector(ScaleOffset)};
}

// The scene object is what is referenced, and its transform is looked up on each use, so a
// destroyed object reads as null.
Attachment::Attachment(engine::Transform& in_transform) : m_object(&in_transform.GetObject()) {}

engine::Transform* Attachment::GetTransform() const {
    engine::SceneObject* object = m_object.Get();
    return object != nullptr ? &object->GetTransform() : nullptr;
}

void Attachment::Update() { Update(Time::GetDeltaTime(TimeChannel::GAME)); }

void Attachment::Update(float in_dt) {
    switch (m_state) {
        case AttachmentState::FREE: {
            engine::Transform* transform = GetTransform();
            if (transform == nullptr) {
                // Nothing is left to move, so the owner may drop the entry at once.
                m_state = AttachmentState::NONE;
                return;
            }
            // Moved by the old velocity first, so a drop from rest holds still for one step.
            const glm::vec3 position = transform->GetPosition() + glm::vec3(Velocity * in_dt, 0.0f);
            transform->SetPosition(position);
            Velocity += k_gravity * in_dt;
            // Tested on the new position, z included: (15, -20, 0) gives 225 + 400 = 625 and still
            // falls; anything farther ends it.
            if (glm::dot(position, position) > k_fallLimitSquared) m_state = AttachmentState::NONE;
            return;
        }
        case AttachmentState::ATTACHED: UpdateAttachment(); return;
        case AttachmentState::NONE:
        case AttachmentState::STATIC: return;
    }
}

void Attachment::Adjust(const Adjustment& in_adjustment) {
    // The scale also multiplies the offset already stored: 1 adjusted by +2 and scale 2 becomes 6.
    PositionOffset = (PositionOffset + in_adjustment.PositionOffset) * in_adjustment.ScaleOffset;
    RotationOffset = RotationOffset * in_adjustment.RotationOffset;
    ScaleOffset *= in_adjustment.ScaleOffset;
}

// Each component must be non-zero, since a zero divides to infinity.
glm::vec3 Attachment::InverseVector(const glm::vec3& in_vector) { return 1.0f / in_vector; }

void Attachment::WriteTarget(CharacterAttachmentData& io_entry) const {
    io_entry.attachmentType = CharacterAttachmentData::AttachmentType::OTHER;
}

} // namespace game
