#pragma once
// Binds a scene object to something that moves (a bone, a transform, a hair strand): the
// object's pose is kept as offsets in the target's space and put back every frame. A released
// attachment, or one whose target is gone, falls under gravity until it is 25 units from the
// world origin, then reads NONE and its owner removes it. Owned by the component that placed the
// object (accessories, stickers, rings). Update allocates nothing. Main thread only.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/serial/EnumNames.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine { class Transform; }

namespace game {

struct CharacterAttachmentData;

class Attachment {
public:
    enum class AttachmentState { NONE = 0, ATTACHED = 1, FREE = 2, STATIC = 3 };

    // A correction of the stored offsets.
    struct Adjustment {
        glm::vec3 PositionOffset{0.0f};
        glm::quat RotationOffset{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 ScaleOffset{1.0f};
        // Negated position, inverse rotation, reciprocal scale.
        Adjustment GetInverse() const;
    };

    static constexpr glm::vec2 k_gravity{0.0f, -9.81f};  // the 2D world's gravity, units per second²
    static constexpr float k_fallLimitSquared = 625.0f;  // 25 units from the world origin

    explicit Attachment(engine::Transform& in_transform);
    virtual ~Attachment() = default;

    AttachmentState GetState() const { return m_state; }
    void SetState(AttachmentState in_state) { m_state = in_state; }
    // The bound object's transform; null once the object is destroyed.
    engine::Transform* GetTransform() const;
    glm::vec2 Velocity{0.0f};
    glm::vec3 PositionOffset{0.0f};
    glm::quat RotationOffset{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 ScaleOffset{1.0f};

    // The frame's step over the game channel's delta.
    void Update();
    // The step with a given delta: FREE falls, ATTACHED follows its target, NONE and STATIC rest.
    void Update(float in_dt);
    // Puts the object at its offsets relative to the target (FREE when the target is gone).
    virtual void UpdateAttachment() = 0;
    // True for an attachment that rides a hair strand (drawn above the head's accessories).
    virtual bool FollowsHair() const { return false; }
    // What a save records of the target: attachmentType and its fields (OTHER here).
    virtual void WriteTarget(CharacterAttachmentData& io_entry) const;
    // Position := (position + a.position) × a.scale; rotation := rotation × a.rotation;
    // scale := scale × a.scale (component-wise).
    void Adjust(const Adjustment& in_adjustment);
    static glm::vec3 InverseVector(const glm::vec3& in_vector);

private:
    AttachmentState m_state = AttachmentState::NONE;
    engine::Ref<engine::SceneObject> m_object;
};

} // namespace game

ENGINE_ENUM_NAMES(game::Attachment::AttachmentState, NONE, ATTACHED, FREE, STATIC);
