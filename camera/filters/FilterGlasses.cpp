/*
 * Poses the filter's own transform from the measured face, pins the glasses to a mesh vertex, then
 * eases the logo opacity towards a value read from a curve by head turn. Render does this afresh
 * from the mesh it is given; the state carried between calls is the logos' current alpha.
 */
#include "camera/filters/FilterGlasses.h"

#include "camera/filters/FaceInfo.h"
#include "camera/filters/FacePose.h"
#include "camera/filters/FilterAttachment.h"
#include "camera/filters/KeyCurve.h"
#include "camera/mesh/FaceMesh.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/serial/Fields.h"
#include "framework/core/Time.h"

#include <algorithm>

namespace game {

void FilterGlasses::DescribeFields(engine::FieldList<FilterGlasses>& out_fields) {
    out_fields.Add("m_analyticsTypeName", &FilterGlasses::m_analyticsTypeName)
        .Add("m_glasses", &FilterGlasses::m_glasses)
        .Add("m_logos", &FilterGlasses::m_logos)
        .Add("m_alphaAngleCurve", &FilterGlasses::m_alphaAngleCurve)
        .Add("m_faceWidthReference", &FilterGlasses::m_faceWidthReference)
        .Add("m_faceHeightReference", &FilterGlasses::m_faceHeightReference);
}

void FilterGlasses::Activate() { GetObject().SetActive(true); }
void FilterGlasses::Deactivate() { GetObject().SetActive(false); }

void FilterGlasses::Render(const FaceMesh& in_faceMesh, const glm::mat4& in_matrix) {
    const FaceInfo info = FaceInfo::FromMesh(in_faceMesh);
    const FacePose pose = FacePose::Measure(info, in_matrix, m_faceWidthReference, m_faceHeightReference);
    // Set before the glasses are placed, since a later change to this transform would shift a
    // child that already had its position.
    GetTransform().SetRotation(pose.rotation);
    GetTransform().SetLocalScale({pose.scale.x, pose.scale.y, 1.0f});
    if (FilterAttachment* glasses = m_glasses.Get()) {
        // Always at the landmark, whatever the attachment's location says.
        const int point = std::clamp(glasses->point, 0, FaceMesh::k_vertexCount - 1);
        // The offset is in face sizes: 0.1 in y on a face 200 high moves the glasses by 20. The
        // vertex's depth is dropped.
        const glm::vec2 at = glm::vec2(in_faceMesh.Vertices()[point]) + glasses->offset * glm::vec2(info.width, info.height);
        glasses->GetTransform().SetPosition(glm::vec3(in_matrix * glm::vec4(at, 0.0f, 1.0f)));
    }
    // Yaw is counted from the middle of the curve: with a last key at 100, a yaw of 0 reads 50 and
    // a yaw of -20 reads 30.
    const float target = EvaluateKeyCurve(m_alphaAngleCurve, KeyCurveEndTime(m_alphaAngleCurve) * 0.5f + info.yawAngle);
    // The share of the remaining gap closed this frame: 0.016 s gives 0.16, so alpha 1 heading for
    // 0 becomes 0.84. The clamp makes frames of 0.1 s or longer land on the target instead of
    // passing it.
    const float k = std::clamp(Time::GetDeltaTime(TimeChannel::GAME) * 10.0f, 0.0f, 1.0f);
    for (const engine::Ref<engine::SpriteRenderer>& ref : m_logos) {
        engine::SpriteRenderer* logo = ref.Get();
        if (logo == nullptr) continue;
        glm::vec4 colour = logo->GetColor();
        colour.a += (target - colour.a) * k;
        logo->SetColor(colour);
    }
}

} // namespace game
