/*
 * Holds the pose of one skeleton and turns local bone transforms into skeleton-space matrices.
 * Setup values come from the shared data; each bone then combines its local transform with its
 * parent's finished matrix, so the bone array must list parents first. Slots keep an attachment
 * name id beside the resolved pointer, and a skin change resolves the ids again. World getters and
 * conversions read the last computed matrices, so they lag behind local edits until
 * UpdateWorldTransform runs.
 */
#include "engine/skeleton/Skeleton.h"

#include <cmath>

namespace engine {
namespace {

// Multiply radians by this to get degrees; divide degrees by it to get radians.
constexpr float k_degrees = 57.29577951308232f;

} // namespace

// ---------------------------------------------------------------------------------------------
// Bone

void Bone::SetToSetupPose() {
    m_x = m_data->m_x;
    m_y = m_data->m_y;
    m_rotation = m_data->m_rotation;
    m_scaleX = m_data->m_scaleX;
    m_scaleY = m_data->m_scaleY;
}

// Direction of the bone's x axis, from -180 to 180 degrees. Turns beyond that range are lost: a
// root bone at 270 reads as -90.
float Bone::GetWorldRotationX() const { return std::atan2(m_c, m_a) * k_degrees; }
// Axis lengths are never negative, so a mirrored bone reports a positive scale.
float Bone::GetWorldScaleX() const { return std::sqrt(m_a * m_a + m_c * m_c); }
float Bone::GetWorldScaleY() const { return std::sqrt(m_b * m_b + m_d * m_d); }

glm::vec2 Bone::WorldToLocal(glm::vec2 in_world) const {
    const float det = m_a * m_d - m_b * m_c;
    // A matrix with almost no area, such as one with a zero scale, has no inverse; the origin is
    // returned instead of dividing by nearly zero.
    if (std::abs(det) < 1e-12f) return glm::vec2(0.0f);
    const float x = in_world.x - m_worldX, y = in_world.y - m_worldY;
    // Inverse matrix times the offset from the bone. For a bone at (10, 0) turned 90 degrees (a 0,
    // b -1, c 1, d 0), world (10, 5) gives local (5, 0).
    return {(m_d * x - m_b * y) / det, (m_a * y - m_c * x) / det};
}

glm::vec2 Bone::LocalToWorld(glm::vec2 in_local) const {
    return {m_a * in_local.x + m_b * in_local.y + m_worldX, m_c * in_local.x + m_d * in_local.y + m_worldY};
}

float Bone::WorldToLocalRotation(float in_worldDegrees) const {
    const float s = std::sin(in_worldDegrees / k_degrees), c = std::cos(in_worldDegrees / k_degrees);
    const float det = m_a * m_d - m_b * m_c;
    // Dividing by the determinant would not change the angle except through its sign, so only the
    // sign is applied. A mirrored bone would otherwise be off by 180 degrees.
    const float sign = det < 0.0f ? -1.0f : 1.0f;
    return std::atan2(sign * (m_a * s - m_c * c), sign * (m_d * c - m_b * s)) * k_degrees;
}

float Bone::LocalToWorldRotation(float in_localDegrees) const {
    const float s = std::sin(in_localDegrees / k_degrees), c = std::cos(in_localDegrees / k_degrees);
    // Transforms the direction, not just the angle, so uneven scale bends it: with x scale 2, y
    // scale 1 and no rotation, 45 degrees becomes about 26.6.
    return std::atan2(m_c * c + m_d * s, m_a * c + m_b * s) * k_degrees;
}

void Bone::UpdateWorldTransform() {
    const float radians = m_rotation / k_degrees;
    const float cosine = std::cos(radians), sine = std::sin(radians);
    const float la = cosine * m_scaleX, lb = -sine * m_scaleY, lc = sine * m_scaleX, ld = cosine * m_scaleY;
    if (m_parent == nullptr) {
        m_a = la, m_b = lb, m_c = lc, m_d = ld;
        m_worldX = m_x;
        m_worldY = m_y;
        return;
    }
    const Bone& p = *m_parent;
    // The position takes the parent's full matrix whatever the inherit flags say; they affect only
    // this bone's own axes.
    m_worldX = p.m_a * m_x + p.m_b * m_y + p.m_worldX;
    m_worldY = p.m_c * m_x + p.m_d * m_y + p.m_worldY;
    // The parent's part this bone takes: all of it, its rotation alone, its scale alone, or none.
    float pa = p.m_a, pb = p.m_b, pc = p.m_c, pd = p.m_d;
    if (!m_data->m_inheritRotation || !m_data->m_inheritScale) {
        const float scaleX = p.GetWorldScaleX(), scaleY = p.GetWorldScaleY();
        if (m_data->m_inheritRotation) {
            // Rotation only: the parent's axes made unit length.
            pa = scaleX > 1e-6f ? pa / scaleX : 1.0f;
            pc = scaleX > 1e-6f ? pc / scaleX : 0.0f;
            pb = scaleY > 1e-6f ? pb / scaleY : 0.0f;
            pd = scaleY > 1e-6f ? pd / scaleY : 1.0f;
        } else if (m_data->m_inheritScale) {
            // Axis lengths carry no direction, so a parent's mirroring is dropped here, while the
            // rotation-only case keeps it.
            pa = scaleX, pb = 0.0f, pc = 0.0f, pd = scaleY;
        } else {
            pa = 1.0f, pb = 0.0f, pc = 0.0f, pd = 1.0f;
        }
    }
    m_a = pa * la + pb * lc;
    m_b = pa * lb + pb * ld;
    m_c = pc * la + pd * lc;
    m_d = pc * lb + pd * ld;
}

// ---------------------------------------------------------------------------------------------
// Slot

void Slot::SetToSetupPose() {
    m_color = m_data->m_color;
    m_skeleton->SetAttachment(*this, m_data->m_attachment);
}

// ---------------------------------------------------------------------------------------------
// Skeleton

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> in_data) : m_data(std::move(in_data)) {
    // Sized once before any address is taken: parents, slots and the draw order point into these
    // arrays, and growing them later would leave those pointers dangling.
    m_bones.resize(m_data->m_bones.size());
    for (std::size_t i = 0; i < m_bones.size(); ++i) {
        const BoneData& data = m_data->m_bones[i];
        m_bones[i].m_data = &data;
        m_bones[i].m_parent = data.m_parent >= 0 ? &m_bones[data.m_parent] : nullptr;
    }
    m_slots.resize(m_data->m_slots.size());
    m_drawOrder.reserve(m_slots.size());
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const SlotData& data = m_data->m_slots[i];
        m_slots[i].m_data = &data;
        m_slots[i].m_bone = &m_bones[data.m_bone];
        m_slots[i].m_skeleton = this;
        m_drawOrder.push_back(&m_slots[i]);
    }
    // Needs the slots' back pointers set above, because each slot resolves its attachment through
    // the skeleton. The skin is still empty, so the default skin supplies them.
    SetToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view in_name) {
    const int index = m_data->FindBone(in_name);
    return index >= 0 ? &m_bones[index] : nullptr;
}

Slot* Skeleton::FindSlot(std::string_view in_name) {
    const int index = m_data->FindSlot(in_name);
    return index >= 0 ? &m_slots[index] : nullptr;
}

void Skeleton::UpdateWorldTransform() {
    for (Bone& bone : m_bones) bone.UpdateWorldTransform();
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& bone : m_bones) bone.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    for (std::size_t i = 0; i < m_slots.size(); ++i) m_drawOrder[i] = &m_slots[i];
    for (Slot& slot : m_slots) slot.SetToSetupPose();
}

const Attachment* Skeleton::GetAttachment(int in_slot, int in_nameId) const {
    if (in_nameId < 0) return nullptr;
    if (const Attachment* own = m_skin.GetAttachment(in_slot, in_nameId)) return own;
    const Skin* fallback = m_data->GetDefaultSkin();
    return fallback != nullptr ? fallback->GetAttachment(in_slot, in_nameId) : nullptr;
}

// The id is kept even when nothing is found for it, so a later skin that has the name can show it.
void Skeleton::SetAttachment(Slot& io_slot, int in_nameId) {
    io_slot.m_attachmentName = in_nameId;
    io_slot.m_attachment = GetAttachment(io_slot.m_data->m_index, in_nameId);
}

bool Skeleton::SetAttachment(std::string_view in_slot, std::string_view in_attachment) {
    Slot* slot = FindSlot(in_slot);
    if (slot == nullptr) return false;
    if (in_attachment.empty()) {
        SetAttachment(*slot, -1);
        return true;
    }
    const int nameId = m_data->FindAttachmentName(in_attachment);
    // Checked before the slot is touched, so a failure leaves the old attachment showing. A
    // negative id also resolves to null.
    if (GetAttachment(slot->m_data->m_index, nameId) == nullptr) return false;
    SetAttachment(*slot, nameId);
    return true;
}

bool Skeleton::SetSkin(std::string_view in_name) {
    const Skin* skin = m_data->FindSkin(in_name);
    if (skin == nullptr) return false;
    // The skeleton holds its own Skin, so CombineSkin can add entries to it without altering the
    // shared data.
    m_skin = *skin;
    RefreshAttachments();
    return true;
}

bool Skeleton::CombineSkin(std::string_view in_name) {
    const Skin* skin = m_data->FindSkin(in_name);
    if (skin == nullptr) return false;
    m_skin.AddSkin(*skin);
    RefreshAttachments();
    return true;
}

// Must follow each skin change, since slots hold pointers found through the previous skin
// contents.
void Skeleton::RefreshAttachments() {
    for (Slot& slot : m_slots) SetAttachment(slot, slot.m_attachmentName);
}

} // namespace engine
