/*
 * Holds two independent ways of putting hair on a tracked face. FilterHair poses itself from the
 * face, then passes the frame to a hair controller and a shader controller, which it creates in
 * Initialize and forwards activation, rendering and Kill to. FaceHair works without them: it
 * scales its transform to the face and spreads its hair roots along a cubic curve computed from
 * five mesh vertices.
 */
#include "camera/filters/FilterHair.h"

#include "camera/filters/FaceInfo.h"
#include "camera/filters/FacePose.h"
#include "camera/filters/FilterAttachment.h"
#include "camera/mesh/FaceMesh.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/serial/Fields.h"
#include "hair/head/HairHead.h"
#include "hair/head/HairRoot.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace game {

FilterHair::FilterHair() = default;
FilterHair::~FilterHair() = default;

void FilterHair::DescribeFields(engine::FieldList<FilterHair>& out_fields) {
    out_fields.Add("m_analyticsTypeName", &FilterHair::m_analyticsTypeName)
        .Add("m_archiveIndex", &FilterHair::m_archiveIndex)
        .Add("m_hairHead", &FilterHair::m_hairHead)
        .Add("m_hairAttachment", &FilterHair::m_hairAttachment)
        .Add("m_faceWidthReference", &FilterHair::m_faceWidthReference)
        .Add("m_faceHeightReference", &FilterHair::m_faceHeightReference)
        .Add("m_eyeLeft", &FilterHair::m_eyeLeft)
        .Add("m_eyeRight", &FilterHair::m_eyeRight);
}

void FilterHair::Initialize() {
    // Building the controller loads the character and leaves its accessories visible; the
    // Deactivate at the end of this method hides them until the filter is chosen.
    m_hairController = std::make_unique<FilterHairController>(m_archiveIndex, m_hairHead.Get(), m_hairAttachment.Get());
    m_shaderController = std::make_unique<FilterShaderController>(GetWorld(), true, true, std::nullopt);
    Deactivate();
}

void FilterHair::Activate() {
    GetObject().SetActive(true);
    // The controllers exist only after Initialize, hence the null checks here and in the methods
    // below.
    if (m_hairController != nullptr) m_hairController->Activate();
    if (m_shaderController != nullptr) m_shaderController->Activate();
}

void FilterHair::Deactivate() {
    if (m_hairController != nullptr) m_hairController->Deactivate();
    if (m_shaderController != nullptr) m_shaderController->Deactivate();
    GetObject().SetActive(false);
}

void FilterHair::Render(const FaceMesh& in_faceMesh, const glm::mat4& in_matrix) {
    const FaceInfo info = FaceInfo::FromMesh(in_faceMesh);
    const FacePose pose = FacePose::Measure(info, in_matrix, m_faceWidthReference, m_faceHeightReference);
    GetTransform().SetRotation(pose.rotation);
    // One factor for both axes keeps the hair's proportions, where FilterGlasses stretches width
    // and height separately.
    GetTransform().SetLocalScale({pose.uniformScale, pose.uniformScale, 1.0f});
    // The eyes and hair are placed after the filter's own rotation and scale, which would
    // otherwise move children already put in position.
    FilterAttachment::PlaceOnEyes(m_eyeLeft.Get(), m_eyeRight.Get(), info, in_matrix);
    if (m_hairController != nullptr) m_hairController->Render(info, in_matrix);
    if (m_shaderController != nullptr) m_shaderController->Render(in_faceMesh);
}

// Passes the release on but keeps both controllers, so their pointers stay valid afterwards.
void FilterHair::Kill() {
    if (m_hairController != nullptr) m_hairController->Kill();
    if (m_shaderController != nullptr) m_shaderController->Kill();
}

void FaceHair::DescribeFields(engine::FieldList<FaceHair>& out_fields) {
    out_fields.Add("m_faceSizeGuess", &FaceHair::m_faceSizeGuess)
        .Add("m_faceHeightReference", &FaceHair::m_faceHeightReference)
        .Add("m_faceWidthReference", &FaceHair::m_faceWidthReference)
        .Add("m_offset", &FaceHair::m_offset)
        .Add("m_roots", &FaceHair::m_roots);
}

void FaceHair::OnCreate() {
    for (const engine::Ref<HairRoot>& ref : m_roots) {
        // Prepares the roots before Show or Hide asks them for a renderer.
        if (HairRoot* root = ref.Get()) root->InitComponents();
    }
}

void FaceHair::Show() {
    for (const engine::Ref<HairRoot>& ref : m_roots) {
        HairRoot* root = ref.Get();
        if (root == nullptr) continue;
        root->GetObject().SetActive(true);
        if (engine::MeshRenderer* renderer = root->GetRenderer()) renderer->SetEnabled(true);
    }
}

// Switches off the renderer but leaves the root's object active, unlike a full deactivation. Roots
// that are already inactive in the hierarchy are not touched, and Show turns both object and
// renderer on again.
void FaceHair::Hide() {
    for (const engine::Ref<HairRoot>& ref : m_roots) {
        HairRoot* root = ref.Get();
        engine::MeshRenderer* renderer = root != nullptr ? root->GetRenderer() : nullptr;
        if (renderer != nullptr && root->GetObject().IsActiveInHierarchy() && renderer->IsEnabled()) renderer->SetEnabled(false);
    }
}

void FaceHair::UpdateHair(std::span<const glm::vec3> in_vertices, const glm::mat4& in_matrix) {
    // Vertex 28 is the highest one read below, so at least 29 are needed.
    if (in_vertices.size() <= 28 || m_roots.empty()) return;
    const glm::vec3 jawLeft = in_vertices[0];
    const glm::vec3 jawRight = in_vertices[16];
    const glm::vec3 chin = in_vertices[8];
    const glm::vec3 noseTop = in_vertices[27];
    const glm::vec3 noseNext = in_vertices[28];
    const float w = glm::distance(jawRight, jawLeft);
    const float h = glm::distance(noseTop, chin);
    // The fourth component is 0 because this is a size, not a point: the matrix's translation must
    // not be added.
    const glm::vec3 size = glm::vec3(in_matrix * glm::vec4(w, h, 0.0f, 0.0f));
    // With the default references of 6 and 8, a mapped size of 12 x 8 gives a scale of (2, 1).
    GetTransform().SetLocalScale({size.x / m_faceWidthReference, size.y / m_faceHeightReference, 1.0f});
    // The direction in which the curve rises. Its x is mirrored when the distances from the nose
    // top to the jaw ends differ by over a quarter of the face width: at a width of 100, distances
    // of 70 and 40 mirror it, 70 and 50 do not.
    glm::vec3 up = noseTop - noseNext;
    // A turned head: the nose leans the other way in the picture.
    if (std::abs(glm::distance(noseTop, jawLeft) - glm::distance(noseTop, jawRight)) > 0.25f * w) up.x = -up.x;
    // Normalising a zero vector would give NaN, so coinciding nose points fall back to straight
    // up.
    const glm::vec3 n = glm::length(up) > 0.0f ? glm::normalize(up) : glm::vec3(0.0f, 1.0f, 0.0f);
    // The default guess of 0.8 turns a nose-to-chin distance of 80 into a lift of 100.
    const float lift = m_faceSizeGuess > 0.0f ? h / m_faceSizeGuess : h;
    const glm::vec3 p0 = jawLeft;
    // The inner control points pull the curve up without lying on it: its middle rises by three
    // quarters of the lift, so 75 for a lift of 100.
    const glm::vec3 p1 = jawLeft + n * lift;
    const glm::vec3 p2 = jawRight + n * lift;
    const glm::vec3 p3 = jawRight;
    const std::size_t count = m_roots.size();
    for (std::size_t i = 0; i < count; ++i) {
        HairRoot* root = m_roots[i].Get();
        if (root == nullptr) continue;
        // Spreads the roots evenly in t: five get 0, 0.25, 0.5, 0.75 and 1, and a single one sits
        // at the left jaw end. A missing root keeps its slot, so the others do not shift.
        const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        const float s = 1.0f - t;
        const glm::vec3 b = s * s * s * p0 + 3.0f * s * s * t * p1 + 3.0f * s * t * t * p2 + t * t * t * p3;
        const float z = root->GetTransform().GetPosition().z;
        root->GetTransform().SetPosition(glm::vec3(in_matrix * glm::vec4(b.x + m_offset.x, b.y + m_offset.y, z + m_offset.z, 1.0f)));
    }
}

} // namespace game
