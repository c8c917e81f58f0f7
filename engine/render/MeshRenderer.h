#pragma once
// MeshFilter holds the mesh of its object; MeshRenderer draws it at the object's transform,
// one material per sub-mesh (the last material serves the sub-meshes beyond the list). The
// default material is "Unlit/VertexColour". Scene components. Main thread.

#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

namespace engine {

class Mesh;

class MeshFilter : public Component {
public:
    const std::shared_ptr<Mesh>& GetMesh() const { return m_mesh; }
    void SetMesh(std::shared_ptr<Mesh> in_mesh) { m_mesh = std::move(in_mesh); }

private:
    std::shared_ptr<Mesh> m_mesh;
};

class MeshRenderer : public Renderer {
public:
    static void DescribeFields(FieldList<MeshRenderer>& out_fields);

    // Materials by sub-mesh; the first is also the renderer's shared material.
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> in_materials);
    const std::vector<std::shared_ptr<Material>>& GetSharedMaterials() const { return m_materials; }

    void Collect(DrawList& io_list, const Camera& in_camera) override;

protected:
    const char* GetDefaultShader() const override { return "Unlit/VertexColour"; }

private:
    std::vector<std::shared_ptr<Material>> m_materials;
};

} // namespace engine
