/*
 * Turns the object's mesh into one draw item per sub-mesh, choosing the material for each and
 * sharing one depth, taken at the object's position. Nothing is drawn here: the items go into the
 * DrawList, and an item refers to the mesh and material without owning them.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/serial/Fields.h"

namespace engine {

void MeshRenderer::DescribeFields(FieldList<MeshRenderer>& out_fields) { out_fields.Inherit<Renderer>(); }

// The first entry also goes to the base renderer, because Collect takes sub-mesh 0 from
// GetDrawMaterial and not from m_materials. An empty list sets the shared material to null.
void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> in_materials) {
    m_materials = std::move(in_materials);
    SetSharedMaterial(m_materials.empty() ? nullptr : m_materials.front());
}

void MeshRenderer::Collect(DrawList& io_list, const Camera& /*in_camera*/) {
    MeshFilter* filter = GetComponent<MeshFilter>();
    Mesh* mesh = filter != nullptr ? filter->GetMesh().get() : nullptr;
    if (mesh == nullptr || mesh->GetVertexCount() == 0) return;
    const glm::mat4& model = GetTransform().GetLocalToWorldMatrix();
    const float depth = io_list.DepthOf(GetTransform().GetPosition());
    for (int subMesh = 0; subMesh < mesh->GetSubMeshCount(); ++subMesh) {
        const Material* material = &GetDrawMaterial();
        // The first material is the shared one (GetMaterial may have made a private copy of it).
        if (subMesh > 0 && !m_materials.empty()) {
            // With two materials and four sub-meshes, sub-meshes 1, 2 and 3 all use entry 1. A
            // null entry leaves its sub-mesh undrawn.
            material = m_materials[std::min<std::size_t>(subMesh, m_materials.size() - 1)].get();
        }
        if (material == nullptr) continue;
        DrawItem& item = io_list.AddMesh(*mesh, subMesh, model);
        item.m_material = material;
        item.m_block = GetPropertyBlockOrNull();
        item.m_sortingOrder = m_sortingOrder;
        item.m_depth = depth;
    }
}

} // namespace engine
