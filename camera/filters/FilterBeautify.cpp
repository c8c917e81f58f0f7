/*
 * Runs a shader effect on the camera image and keeps two optional eye sprites on the face.
 * Initialize creates the shader controller and leaves the filter switched off; Activate and
 * Deactivate switch the object and the controller together. Render measures the face afresh on
 * each call, poses the filter's own object, places the eyes and hands the mesh to the controller.
 */
#include "camera/filters/FilterBeautify.h"

#include "camera/filters/FaceInfo.h"
#include "camera/filters/FacePose.h"
#include "camera/filters/FilterAttachment.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/Fields.h"

namespace game {

void FilterBeautify::DescribeFields(engine::FieldList<FilterBeautify>& out_fields) {
    out_fields.Add("m_analyticsTypeName", &FilterBeautify::m_analyticsTypeName)
        .Add("m_faceWidthReference", &FilterBeautify::m_faceWidthReference)
        .Add("m_faceHeightReference", &FilterBeautify::m_faceHeightReference)
        .Add("m_eyeLeft", &FilterBeautify::m_eyeLeft)
        .Add("m_eyeRight", &FilterBeautify::m_eyeRight)
        .Add("m_beautify", &FilterBeautify::m_beautify)
        .Add("m_deform", &FilterBeautify::m_deform)
        .Add("m_tint", &FilterBeautify::m_tint)
        .Add("m_tintColor", &FilterBeautify::m_tintColor);
}

void FilterBeautify::Initialize() {
    // The tint colour is passed only when m_tint is set; otherwise the controller gets no colour
    // at all, whatever m_tintColor holds.
    m_shaderController = std::make_unique<FilterShaderController>(
        GetWorld(), m_beautify, m_deform, m_tint ? std::optional<glm::vec4>(m_tintColor) : std::nullopt);
    Deactivate();
}

void FilterBeautify::Activate() {
    GetObject().SetActive(true);
    if (m_shaderController != nullptr) m_shaderController->Activate();
}

// Reverses the order of Activate: the shader goes off first, then the object. The null check lets
// it run before Initialize.
void FilterBeautify::Deactivate() {
    if (m_shaderController != nullptr) m_shaderController->Deactivate();
    GetObject().SetActive(false);
}

void FilterBeautify::Render(const FaceMesh& in_faceMesh, const glm::mat4& in_matrix) {
    const FaceInfo info = FaceInfo::FromMesh(in_faceMesh);
    const FacePose pose = FacePose::Measure(info, in_matrix, m_faceWidthReference, m_faceHeightReference);
    GetTransform().SetRotation(pose.rotation);
    // The face's width and height are scaled separately, and depth stays at 1.
    GetTransform().SetLocalScale({pose.scale.x, pose.scale.y, 1.0f});
    const glm::vec2 size(info.width, info.height);
    // Each eye is placed on its own, so a template with a single eye sprite works, unlike with
    // FilterAttachment::PlaceOnEyes. The positions are set after the object's rotation and scale,
    // which would otherwise shift sprites sitting beneath it.
    if (FilterAttachment* left = m_eyeLeft.Get()) {
        left->GetTransform().SetPosition(glm::vec3(in_matrix * glm::vec4(info.leftEye + left->offset * size, 0.0f, 1.0f)));
    }
    if (FilterAttachment* right = m_eyeRight.Get()) {
        right->GetTransform().SetPosition(glm::vec3(in_matrix * glm::vec4(info.rightEye + right->offset * size, 0.0f, 1.0f)));
    }
    if (m_shaderController != nullptr) m_shaderController->Render(in_faceMesh);
}

void FilterBeautify::Kill() {
    if (m_shaderController != nullptr) m_shaderController->Kill();
}

} // namespace game
