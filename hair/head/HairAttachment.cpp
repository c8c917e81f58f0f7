/*
 * Keeps an object fixed to a point on a hair strand while the strand moves. Attaching stores the
 * root, its strand generation and a length, then records the object's rotation and scale relative
 * to the strand. UpdateAttachment finds the segment at that length again and rebuilds the
 * transform from the curve and those offsets. Both set the state to FREE when no segment is found.
 */
#include "hair/head/HairAttachment.h"

#include "hair/head/HairRoot.h"
#include "hair/sim/HairAngles.h"

#include "character/model/CharacterRecords.h"

#include "engine/core/Transform.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace game {

namespace {
glm::quat AboutViewAxis(float in_degrees) {
    return glm::angleAxis(in_degrees * hair::k_degToRad, glm::vec3(0.0f, 0.0f, 1.0f));
}
float TangentDegrees(glm::vec2 in_tangent) { return std::atan2(in_tangent.y, in_tangent.x) * hair::k_radToDeg; }
} // namespace

HairAttachment::HairAttachment(engine::Transform& in_transform, HairRoot& in_root, float in_length) : Attachment(in_transform) {
    AttachToStrand(in_root, in_length);
}

void HairAttachment::SetStrand(HairRoot& in_root, float in_length) {
    m_root = &in_root;
    m_strandGeneration = in_root.GetStrandGeneration();
    Length = in_length;
}

void HairAttachment::WriteTarget(CharacterAttachmentData& io_entry) const {
    const HairRoot* root = m_root.Get();
    if (root == nullptr) {
        Attachment::WriteTarget(io_entry);
        return;
    }
    io_entry.attachmentType = CharacterAttachmentData::AttachmentType::HAIR;
    io_entry.strandIndex = root->HairIndex;
    io_entry.strandLength = Length;
}

HairStrand* HairAttachment::GetStrand() const {
    const HairRoot* root = m_root.Get();
    // The root can outlive its strand, so a changed generation counts as gone even if the root has
    // a new strand.
    if (root == nullptr || root->GetStrandGeneration() != m_strandGeneration) return nullptr;
    return root->GetStrand();
}

bool HairAttachment::FindSegment(int& out_segment, float& out_t) const {
    const HairStrand* strand = GetStrand();
    if (strand == nullptr) return false;
    out_segment = strand->GetSegmentAtLength(Length);
    // The last segment is refused: of 5 segments, 0 to 3 are accepted.
    if (out_segment < 0 || out_segment >= strand->GetSegmentCount() - 1) return false;
    const HairSegment& segment = strand->GetSegment(out_segment);
    // A Length of 2.5 in a segment that starts at 2.0 and is 1.0 long gives t = 0.5. A zero-length
    // segment uses its start.
    out_t = segment.Length > 0.0f ? (Length - segment.StrandLength) / segment.Length : 0.0f;
    return true;
}

void HairAttachment::AttachToStrand(HairRoot& in_root, float in_length) {
    SetStrand(in_root, in_length);
    int segment = 0;
    float t = 0.0f;
    engine::Transform* transform = GetTransform();
    if (transform == nullptr || !FindSegment(segment, t)) {
        SetState(AttachmentState::FREE);
        return;
    }
    SetState(AttachmentState::ATTACHED);
    const float angle = TangentDegrees(GetStrand()->CalculateBezierTangent(segment, t));
    // Takes the strand's present angle out of the rotation; UpdateAttachment puts the current
    // angle back in, so the object turns only by as much as the strand has turned.
    RotationOffset = glm::inverse(AboutViewAxis(angle)) * transform->GetRotation();
    const glm::vec3 rootScale = in_root.GetTransform().GetLossyScale();
    const glm::vec3 local = transform->GetLocalScale();
    // A root scale of 2 and a local scale of 1 store 0.5, so a root later scaled to 4 gives the
    // object 2. A zero root scale keeps the object's own value instead of dividing.
    auto ratio = [](float in_a, float in_b) { return in_b != 0.0f ? in_a / in_b : in_a; };
    ScaleOffset = {ratio(local.x, rootScale.x), ratio(local.y, rootScale.y), ratio(local.z, rootScale.z)};
}

void HairAttachment::UpdateAttachment() {
    int segment = 0;
    float t = 0.0f;
    engine::Transform* transform = GetTransform();
    if (transform == nullptr || !FindSegment(segment, t)) {
        SetState(AttachmentState::FREE);
        return;
    }
    const HairStrand* strand = GetStrand();
    const HairRoot* root = m_root.Get();
    const glm::vec2 point = strand->CalculateBezierPoint(segment, t);
    const float angle = TangentDegrees(strand->CalculateBezierTangent(segment, t));
    const glm::vec3 rootPosition = root->GetTransform().GetPosition();
    const glm::vec3 scale = root->GetTransform().GetLossyScale();
    // The point is scaled about the root: with the root at x = 1, the point at x = 3 and a scale
    // of 2, the object lands at 1 + 2 * 2 = 5.
    transform->SetPosition(rootPosition + scale * (glm::vec3(point, 0.0f) - rootPosition));
    transform->SetRotation(AboutViewAxis(angle) * RotationOffset);
    transform->SetLocalScale(scale * ScaleOffset);
}

} // namespace game
