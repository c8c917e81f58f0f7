/*
 * Switches shader keywords on one material and feeds their values from a face's texture
 * coordinates. The constructor looks the material up and shares ownership of it; Activate and
 * Deactivate change only the keywords, while Render changes only the values. Deactivate has to
 * come before Kill, because Kill drops the pointer through which the keywords are cleared.
 */
#include "camera/filters/FilterShaderController.h"

#include "camera/filters/FaceInfo.h"
#include "camera/mesh/FaceMesh.h"
#include "camera/mesh/FaceRecognitionImage.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"

#include <glm/geometric.hpp>

#include <string>

namespace game {

namespace {
// The material's property names, made once: a name built per call would allocate every frame.
const std::string k_deformPoints = "_Deform_Points";
const std::string k_deformRadiusAmount = "_Deform_Radius_Amount";
const std::string k_tintColor = "_Tint_Color";
const std::string k_tintLuminanceAverage = "_Tint_Luminance_Average";
const std::string k_tintLuminanceMax = "_Tint_Luminance_Max";
const std::string k_tintLuminanceMin = "_Tint_Luminance_Min";
const std::string k_tintPositionRadius = "_Tint_Position_Radius";
const std::string k_tintRotation = "_Tint_Rotation";
} // namespace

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
    // All three are cleared, whatever this filter was built with, so keywords set by another
    // controller on the same material go too. When filters change, the old one must be deactivated
    // before the new one is activated.
    m_material->DisableKeyword(k_keywordBeautify);
    m_material->DisableKeyword(k_keywordDeform);
    m_material->DisableKeyword(k_keywordTint);
}

void FilterShaderController::Render(const FaceMesh& in_mesh) {
    // Beautify alone takes no values per frame, so the face is not measured for it.
    if (m_material == nullptr || (!m_deform && !m_tintColor)) return;
    const auto& uvs = in_mesh.UVS();
    const FaceInfo info = FaceInfo::FromPoints({uvs.data(), static_cast<std::size_t>(FaceMesh::k_facePoints)});
    if (m_deform) {
        m_material->SetVector(k_deformPoints, {info.leftEye.x, info.leftEye.y, info.rightEye.x, info.rightEye.y});
        // Points 36 and 39, and 42 and 45, lie opposite each other on the two eye outlines. An eye
        // 0.08 wide in texture space gets a radius of 0.08 * 1.5 = 0.12.
        m_material->SetVector(k_deformRadiusAmount, {glm::distance(uvs[36], uvs[39]) * k_deformRadius.x,
                                                        glm::distance(uvs[42], uvs[45]) * k_deformRadius.y,
                                                        k_deformAmount.x, k_deformAmount.y});
    }
    if (m_tintColor) {
        m_material->SetColor(k_tintColor, *m_tintColor);
        m_material->SetFloat(k_tintLuminanceAverage, in_mesh.averageLuminace);
        m_material->SetFloat(k_tintLuminanceMax, in_mesh.maxLuminance);
        m_material->SetFloat(k_tintLuminanceMin, in_mesh.minLuminance);
        // The half turns full extents into radii: a face 0.4 wide gives 0.4 * 1.2 * 0.5 = 0.24.
        m_material->SetVector(k_tintPositionRadius, {info.centre.x, info.centre.y, info.width * k_tintRadius.x * 0.5f,
                                                        info.height * k_tintRadius.y * 0.5f});
        // Degrees to radians.
        m_material->SetFloat(k_tintRotation, info.rollAngle * 0.017453292f);
    }
}

} // namespace game
