#pragma once
// A live skeleton made from shared SkeletonData: bones with local and world transforms (in
// skeleton space, y up, degrees), slots with their attachment and colour, the draw order and
// the skin. World transforms are computed in one pass over the flat bone array (parents come
// first). Owned by its component (SkeletonAnimation, SkeletonGraphic) or a test; it keeps its
// data alive. Not copyable: bones and slots point at each other. Main thread.

#include "engine/skeleton/SkeletonData.h"

#include <glm/glm.hpp>

#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

class Bone {
public:
    const BoneData& GetData() const { return *m_data; }
    Bone* GetParent() const { return m_parent; }

    // Local transform, relative to the parent (animations and game code set these).
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_rotation = 0.0f;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;

    void SetLocalPosition(glm::vec2 in_position) { m_x = in_position.x; m_y = in_position.y; }
    void SetLocalRotation(float in_degrees) { m_rotation = in_degrees; }
    void SetToSetupPose();

    // World transform in skeleton space, as of the last UpdateWorldTransform.
    float GetWorldX() const { return m_worldX; }
    float GetWorldY() const { return m_worldY; }
    glm::vec2 GetWorldPosition() const { return {m_worldX, m_worldY}; }
    // The 2x2 matrix: columns are the bone's x and y axes.
    float GetA() const { return m_a; }
    float GetB() const { return m_b; }
    float GetC() const { return m_c; }
    float GetD() const { return m_d; }
    float GetWorldRotationX() const;   // degrees
    float GetWorldScaleX() const;
    float GetWorldScaleY() const;

    // Skeleton-space point to this bone's own space, and back.
    glm::vec2 WorldToLocal(glm::vec2 in_world) const;
    glm::vec2 LocalToWorld(glm::vec2 in_local) const;
    // Skeleton-space rotation (degrees) to a rotation in this bone's space, and back.
    float WorldToLocalRotation(float in_worldDegrees) const;
    float LocalToWorldRotation(float in_localDegrees) const;

    // From the local transform and the parent's world transform.
    void UpdateWorldTransform();

private:
    friend class Skeleton;
    const BoneData* m_data = nullptr;
    Bone* m_parent = nullptr;
    float m_a = 1.0f, m_b = 0.0f, m_c = 0.0f, m_d = 1.0f;
    float m_worldX = 0.0f, m_worldY = 0.0f;
};

class Slot {
public:
    const SlotData& GetData() const { return *m_data; }
    Bone& GetBone() const { return *m_bone; }

    glm::vec4 m_color{1.0f};

    // The shown attachment (null: the slot draws nothing) and its name id (-1 for none).
    const Attachment* GetAttachment() const { return m_attachment; }
    int GetAttachmentName() const { return m_attachmentName; }
    void SetToSetupPose();

private:
    friend class Skeleton;
    const SlotData* m_data = nullptr;
    Bone* m_bone = nullptr;
    Skeleton* m_skeleton = nullptr;
    const Attachment* m_attachment = nullptr;
    int m_attachmentName = -1;
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> in_data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& GetData() const { return *m_data; }
    const std::shared_ptr<const SkeletonData>& GetDataPtr() const { return m_data; }
    std::span<Bone> GetBones() { return m_bones; }
    std::span<const Bone> GetBones() const { return m_bones; }
    std::span<Slot> GetSlots() { return m_slots; }
    // Slots from back to front. Valid while the skeleton lives; changed by draw-order keys.
    std::span<Slot* const> GetDrawOrder() const { return m_drawOrder; }
    std::vector<Slot*>& GetDrawOrderForEdit() { return m_drawOrder; }

    // By name (hashed); null when absent.
    Bone* FindBone(std::string_view in_name);
    Slot* FindSlot(std::string_view in_name);
    Bone* GetRootBone() { return m_bones.empty() ? nullptr : &m_bones.front(); }

    void UpdateWorldTransform();
    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();

    // Shows the named attachment of the skin (then the default skin) in a slot; an empty name
    // hides the slot. False, changing nothing, when the slot or the attachment is unknown.
    bool SetAttachment(std::string_view in_slot, std::string_view in_attachment);
    // The same by slot index and name id (-1 hides); animations use it.
    void SetAttachment(Slot& io_slot, int in_nameId);
    // The attachment under a name id for a slot: the skin's, else the default skin's.
    const Attachment* GetAttachment(int in_slot, int in_nameId) const;

    // Skins: SetSkin replaces the current skin (a slot keeps its attachment name, looked up
    // again); CombineSkin adds another skin's entries. False for an unknown name.
    bool SetSkin(std::string_view in_name);
    bool CombineSkin(std::string_view in_name);
    const Skin& GetSkin() const { return m_skin; }

private:
    void RefreshAttachments();

    std::shared_ptr<const SkeletonData> m_data;
    std::vector<Bone> m_bones;
    std::vector<Slot> m_slots;
    std::vector<Slot*> m_drawOrder;
    Skin m_skin;
};

} // namespace engine
