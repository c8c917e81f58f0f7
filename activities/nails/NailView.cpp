/*
 * Draws one region of a texture on a quad and maps touches on that quad back into the region.
 * InitComponents has to run first, since it fills the references that the other methods test
 * before use. SetNailTexture then stores the region and its UV rectangle and rebuilds the mesh,
 * and ConvertScreenPositionToUV relies on that same rectangle. Decorations take a separate path:
 * SetAttachments loads a copy, and the converted record is read back with the bone name set
 * beforehand.
 */
#include "activities/nails/NailView.h"

#include "character/texture/CustomisableTexture.h"
#include "character/texture/TextureRegion.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/serial/Fields.h"

namespace game {

NailView::Quad NailView::BuildQuad(float in_width, glm::vec2 in_origin, int in_regionW, int in_regionH, glm::vec4 in_uvRect, float in_depth) {
    Quad quad;
    const float w = in_width;
    // The height keeps the region's aspect: a width of 0.396 with a 100 by 150 region gives 0.594.
    // A region of no width gives height 0 instead of a division by zero.
    const float h = in_regionW > 0 ? w * static_cast<float>(in_regionH) / static_cast<float>(in_regionW) : 0.0f;
    const float ox = in_origin.x;
    const float oy = in_origin.y;
    quad.m_height = h;
    // Corners run lower left, lower right, upper left, upper right. The UVs below and
    // k_quadTriangles depend on this order, so change all three together.
    quad.m_positions = {glm::vec3(-w * ox, -h * oy, in_depth), glm::vec3(w * (1.0f - ox), -h * oy, in_depth),
                        glm::vec3(-w * ox, h * (1.0f - oy), in_depth), glm::vec3(w * (1.0f - ox), h * (1.0f - oy), in_depth)};
    const float u0 = in_uvRect.x;
    const float v0 = in_uvRect.y;
    // The rectangle's z and w are sizes, not corners: x 0.25 with z 0.5 ends at 0.75.
    const float u1 = in_uvRect.x + in_uvRect.z;
    const float v1 = in_uvRect.y + in_uvRect.w;
    quad.m_uvs = {glm::vec2(u0, v0), glm::vec2(u1, v0), glm::vec2(u0, v1), glm::vec2(u1, v1)};
    return quad;
}

glm::vec2 NailView::ToRegionUV(glm::vec2 in_textureCoord, glm::vec4 in_uvRect) {
    // An empty rectangle, such as the initial one, would divide by zero.
    if (in_uvRect.z <= 0.0f || in_uvRect.w <= 0.0f) return glm::vec2(0.0f);
    // Undoes the mapping of BuildQuad: for a rectangle starting at 0.25 and 0.5 wide, a coordinate
    // of 0.5 becomes 0.5, and 0.75 becomes 1.
    return {(in_textureCoord.x - in_uvRect.x) / in_uvRect.z, (in_textureCoord.y - in_uvRect.y) / in_uvRect.w};
}

CharacterAttachmentsData NailView::ConvertForBone(CharacterAttachmentsData in_data, const std::string& in_bone) {
    // The record came in by value, so rewriting its entries leaves the caller's record as it was.
    for (auto* list : {&in_data.accessories, &in_data.stickers}) {
        for (CharacterAttachmentData& entry : *list) {
            entry.attachmentType = CharacterAttachmentData::AttachmentType::BONE;
            entry.boneName = in_bone;
        }
    }
    return in_data;
}

void NailView::DescribeFields(engine::FieldList<NailView>& out_fields) {
    out_fields.Add("NailMeshWidth", &NailView::NailMeshWidth).Add("NailMeshOrigin", &NailView::NailMeshOrigin);
}

void NailView::InitComponents() {
    if (m_initialised) return;
    // Set before the lookups, so a camera that was not found the first time is not searched for
    // again.
    m_initialised = true;
    engine::SceneObject& object = GetObject();
    if (engine::SceneObject* cameraObject = GetWorld().FindObject(k_cameraObject)) m_camera = cameraObject->GetComponent<engine::Camera>();
    if (!m_camera) engine::Log::Warning("NailView::InitComponents", "no camera on '{}'; touches on the nail give no position", k_cameraObject);
    m_filter = object.GetComponent<engine::MeshFilter>();
    m_renderer = object.GetComponent<engine::MeshRenderer>();
    m_collider = object.GetComponent<engine::MeshCollider>();
    if (engine::MeshRenderer* renderer = m_renderer.Get()) renderer->m_sortingOrder = 0;
}

void NailView::SetNailTexture(TextureRegion* in_region) {
    m_nailRegion = in_region;
    if (in_region == nullptr) return;
    // Stored before CreateMesh, which reads it for the quad's UVs.
    m_regionUVs = in_region->UVs();
    if (engine::MeshRenderer* renderer = m_renderer.Get()) {
        if (CustomisableTexture* texture = in_region->GetCustomisableTexture()) renderer->GetMaterial().SetMainTexture(texture->texture());
    }
    CreateMesh();
}

void NailView::CreateMesh() {
    // Dereferences the region without a test; the only caller, SetNailTexture, has already
    // returned on null.
    const Quad quad = BuildQuad(NailMeshWidth, NailMeshOrigin, m_nailRegion->w, m_nailRegion->h, m_regionUVs, 0.0f);
    m_nailMeshHeight = quad.m_height;
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(quad.m_positions);
    mesh->SetUVs(0, quad.m_uvs);
    const std::array<glm::vec4, 4> white{glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f)};
    mesh->SetColors(white);
    mesh->SetTriangles(k_quadTriangles);
    // The filter and the collider get the same mesh, so the texture coordinate of a hit matches
    // what is drawn at that point.
    if (engine::MeshFilter* filter = m_filter.Get()) filter->SetMesh(mesh);
    if (engine::MeshCollider* collider = m_collider.Get()) collider->SetMesh(mesh);
}

void NailView::SetAttachments(const CharacterAttachmentsData* in_data) {
    AttachmentTarget target;
    target.m_kind = AttachmentTarget::Kind::NAIL_VIEW;
    target.m_nailView = &GetObject().GetTransform();
    target.m_parent = &GetObject();
    // The saved decorations follow the hand's nail bone; here they follow this view instead.
    m_attachments.ApplyData(std::make_shared<const CharacterAttachmentsData>(in_data != nullptr ? *in_data : CharacterAttachmentsData{}),
                            target);
    // While the view is inactive the attachments are left for Enable to switch on.
    if (GetObject().IsActiveInHierarchy()) m_attachments.EnableAttachments(true);
}

CharacterAttachmentsData NailView::GetAttachmentDataConvertedForHandAvatar() const {
    // Works on freshly created data, so the view's own attachments keep following the view.
    // SetBoneReplacement must have named the bone of the nail being edited.
    return ConvertForBone(m_attachments.CreateData(), m_boneReplacement);
}

bool NailView::ConvertScreenPositionToUV(glm::vec2 in_screen, glm::vec2& out_uv) const {
    out_uv = glm::vec2(0.0f);
    const engine::Camera* camera = m_camera.Get();
    const engine::MeshCollider* collider = m_collider.Get();
    if (m_nailRegion == nullptr || camera == nullptr || collider == nullptr) return false;
    glm::vec3 origin;
    glm::vec3 direction;
    camera->ScreenPointToRay(in_screen, origin, direction);
    engine::RaycastHit hit;
    // Casts against this nail's collider alone, so other objects in front of it do not block the
    // touch.
    if (!GetWorld().GetPhysics().RaycastOne(*collider, origin, direction, k_rayDistance, hit)) return false;
    out_uv = ToRegionUV(hit.m_textureCoord, m_regionUVs);
    return true;
}

void NailView::Enable(bool in_enable) {
    m_attachments.EnableAttachments(in_enable);
    GetObject().SetActive(in_enable);
}

void NailView::UpdateAttachments() { m_attachments.UpdateAttachments(); }

void NailView::UpdateSortingOrder(int in_order) {
    if (engine::MeshRenderer* renderer = m_renderer.Get()) renderer->m_sortingOrder = in_order;
}

} // namespace game
