#include "camera/filters/FilterShaderController.h"

#include "camera/filters/FaceInfo.h"
#include "camera/mesh/FaceMesh.h"
#include "camera/mesh/FaceRecognitionImage.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"

#include <glm/geometric.hpp>

namespace game {

FilterShaderController::FilterShaderController(engine::World& in_world, bool in_beautify, bool in_deform,
                                               std::optional<glm::vec4> in_tint)
    : m_beautify(in_beautify), m_deform(in_deform), m_tintColor(in_tint) {
    if (const FaceRecognitionImage* image = in_world.FindComponent<FaceRecognitionImage>(true)) m_material = image->GetMaterial();
}

void FilterShaderController::Activate() {
    if (m_material == nullptr) return;
    if (m_beautify) m_material->EnableKeyword(k_keywordBeautify);
    if (m_deform) m_material->EnableKeyword(k_keywordDeform);
    if (m_tintColor) m_material->EnableKeyword(k_keywordTint);
}

void FilterShaderController::Deactivate() {
    if (m_material == nullptr) return;
    m_material->DisableKeyword(k_keywordBeautify);
    m_material->DisableKeyword(k_keywordDeform);
    m_material->DisableKeyword(k_keywordTint);
}

void FilterShaderController::Render(const FaceMesh& in_mesh) {
    if (m_material == nullptr || (!m_deform && !m_tintColor)) return;
    const auto& uvs = in_mesh.UVS();
    const FaceInfo info = FaceInfo::FromPoints({uvs.data(), static_cast<std::size_t>(FaceMesh::k_facePoints)});
    if (m_deform) {
        m_material->SetVector("_Deform_Points", {info.leftEye.x, info.leftEye.y, info.rightEye.x, info.rightEye.y});
        m_material->SetVector("_Deform_Radius_Amount", {glm::distance(uvs[36], uvs[39]) * k_deformRadius.x,
                                                        glm::distance(uvs[42], uvs[45]) * k_deformRadius.y,
                                                        k_deformAmount.x, k_deformAmount.y});
    }
    if (m_tintColor) {
        m_material->SetColor("_Tint_Color", *m_tintColor);
        m_material->SetFloat("_Tint_Luminance_Average", in_mesh.averageLuminace);
        m_material->SetFloat("_Tint_Luminance_Max", in_mesh.maxLuminance);
        m_material->SetFloat("_Tint_Luminance_Min", in_mesh.minLuminance);
        m_material->SetVector("_Tint_Position_Radius", {info.centre.x, info.centre.y, info.width * k_tintRadius.x * 0.5f,
                                                        info.height * k_tintRadius.y * 0.5f});
        m_material->SetFloat("_Tint_Rotation", info.rollAngle * 0.017453292f);
    }
}

} // namespace game
