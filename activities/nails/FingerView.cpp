/*
 * Shows a finger in a character's skin colours by recolouring a texture and drawing it on a
 * four-cornered mesh. SetFingerTexture finds the gradient by the character's name, loads and fills
 * the texture, then lets CreateMesh build the quad from the region's size and UVs. The texture
 * service owns the texture, so each load is matched by RemoveTextureReference under the same
 * label. UpdateSortingOrder has no effect until InitComponents has found the renderer.
 */
#include "activities/nails/FingerView.h"

#include "activities/nails/NailView.h"
#include "character/hand/HandMetaData.h"
#include "character/model/Character.h"
#include "character/texture/ColourGradient.h"
#include "character/texture/ColourGradientBank.h"
#include "character/texture/CustomisableTexture.h"
#include "character/texture/CustomisableTextureService.h"
#include "character/texture/TextureRegion.h"
#include "framework/core/GlobalDirector.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/serial/Fields.h"

namespace game {

void FingerView::DescribeFields(engine::FieldList<FingerView>& out_fields) {
    out_fields.Add("FingerMeshWidth", &FingerView::FingerMeshWidth).Add("FingerMeshOrigin", &FingerView::FingerMeshOrigin);
}

void FingerView::InitComponents() {
    // The label doubles as the mark of being initialised. A second call must not take a new one,
    // or a texture held under the old label could no longer be given back.
    if (!m_label.empty()) return;
    m_label = CustomisableTextureService::NextOwnerLabel("FingerView");
    m_filter = GetObject().GetComponent<engine::MeshFilter>();
    m_renderer = GetObject().GetComponent<engine::MeshRenderer>();
}

void FingerView::SetFingerTexture(const Character& in_character) {
    if (m_label.empty()) InitComponents();
    std::string gradient;
    if (const auto* parts = HandMetaData::GetInstance().GetCharacterData(in_character.GetName())) {
        if (const auto found = parts->find(k_skinPart); found != parts->end()) gradient = found->second;
    }
    CustomisableTextureService* service = GlobalDirector::Service<CustomisableTextureService>();
    // A loaded texture with the same gradient is kept, and two characters without a gradient
    // compare equal too. For another gradient the old reference goes first, and the region pointer
    // with it, as it belongs to that texture.
    if (m_fingerTexture != nullptr) {
        if (gradient == m_fingerGradient) return;
        if (service != nullptr) service->RemoveTextureReference(m_fingerTexture, m_label);
        m_fingerTexture = nullptr;
        m_fingerRegion = nullptr;
    }
    // Noted before loading, yet a failed load is still tried again on the next call, because the
    // early return above also needs a loaded texture.
    m_fingerGradient = gradient;
    if (service == nullptr) return;
    m_fingerTexture = service->CreateOrLoadCustomisableTexture(m_label, k_fingerTexture, k_fingerTexture, "",
                                                               CustomisableTexture::AccessType::READ_WRITE);
    if (m_fingerTexture == nullptr) {
        engine::Log::Error("FingerView::SetFingerTexture", "cannot load '{}'; the finger is not drawn", k_fingerTexture);
        return;
    }
    m_fingerRegion = m_fingerTexture->CreateRegion(0, 0, m_fingerTexture->w(), m_fingerTexture->h(), k_regionName, false);
    if (!m_fingerGradient.empty() && m_fingerRegion != nullptr) {
        const ColourGradient* skin = ColourGradientBank::GetInstance().GetGradient(m_fingerGradient);
        if (skin != nullptr && !skin->Colors().empty()) {
            // The region is both source and target of the fill, so the new colours follow its own
            // shading. The work array has to be prepared before the fill and pushed after it for
            // the result to reach the texture.
            m_fingerRegion->PrepareDefaultWorkRegion();
            m_fingerRegion->ColorGradientFill(*m_fingerRegion, skin->Colors());
            m_fingerRegion->PushWorkArray(true);
        } else {
            engine::Log::Warning("FingerView::SetFingerTexture", "no skin gradient '{}'; the finger keeps its own colours", m_fingerGradient);
        }
    }
    if (engine::MeshRenderer* renderer = m_renderer.Get()) renderer->GetMaterial().SetMainTexture(m_fingerTexture->texture());
    CreateMesh();
}

// Needs m_fingerRegion, whose size and UVs shape the quad, so it runs after each successful load.
void FingerView::CreateMesh() {
    if (m_fingerRegion == nullptr) return;
    const NailView::Quad quad = NailView::BuildQuad(FingerMeshWidth, FingerMeshOrigin, m_fingerRegion->w, m_fingerRegion->h,
                                                    m_fingerRegion->UVs(), k_meshDepth);
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(quad.m_positions);
    mesh->SetUVs(0, quad.m_uvs);
    const std::array<glm::vec4, 4> white{glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f)};
    mesh->SetColors(white);
    mesh->SetTriangles(NailView::k_quadTriangles);
    if (engine::MeshFilter* filter = m_filter.Get()) filter->SetMesh(mesh);
}

// On an early return the pointers stay as they are, so a later call can still give the texture
// back. After a release all three fields are cleared together, and SetFingerTexture loads afresh
// even for the same character.
void FingerView::ReleaseFingerTexture() {
    if (m_fingerTexture == nullptr || !GlobalDirector::IsGlobalDirectorReady()) return;
    CustomisableTextureService* service = GlobalDirector::Service<CustomisableTextureService>();
    if (service == nullptr) return;
    service->RemoveTextureReference(m_fingerTexture, m_label);
    m_fingerTexture = nullptr;
    m_fingerRegion = nullptr;
    m_fingerGradient.clear();
}

void FingerView::Enable(bool in_enable) { GetObject().SetActive(in_enable); }

void FingerView::UpdateSortingOrder(int in_order) {
    if (engine::MeshRenderer* renderer = m_renderer.Get()) renderer->m_sortingOrder = in_order;
}

} // namespace game
