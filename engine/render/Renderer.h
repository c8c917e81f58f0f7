#pragma once
// Base of the components that draw in camera passes (sprites, meshes, world-space canvases):
// a shared material, an optional private copy, per-renderer property overrides and a sorting
// order. Each frame the RenderPipeline asks every live renderer whose layer the camera sees
// to add its draws to the camera's DrawList. Main thread.

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/serial/FieldsFwd.h"

#include <memory>

namespace engine {

class Camera;
class DrawList;

class Renderer : public Component {
public:
    int m_sortingOrder = 0;

    static void DescribeFields(FieldList<Renderer>& out_fields);

    // The material shared with other renderers (may be null: the renderer's default).
    const std::shared_ptr<Material>& GetSharedMaterial() const { return m_material; }
    void SetSharedMaterial(std::shared_ptr<Material> in_material) { m_material = std::move(in_material); }
    // This renderer's own copy, made on first use, so changes affect it alone.
    Material& GetMaterial();
    // Overrides for this renderer only (empty: none).
    MaterialPropertyBlock& GetPropertyBlock() { return m_block; }
    const MaterialPropertyBlock* GetPropertyBlockOrNull() const { return m_block.IsEmpty() ? nullptr : &m_block; }

    // Adds this renderer's draws for a camera pass.
    virtual void Collect(DrawList& io_list, const Camera& in_camera) = 0;
    // Drawn over every camera, in screen pixels (overlay canvases), not in camera passes.
    virtual bool IsScreenOverlay() const { return false; }
    // Adds the overlay draws (screen pixels, origin bottom left) of an overlay renderer.
    virtual void CollectOverlay(DrawList& /*io_list*/) {}

protected:
    // The built-in shader of materials this kind of renderer makes for itself.
    virtual const char* GetDefaultShader() const { return "Sprite"; }
    // The material to draw with: the shared one, or the default of the renderer's kind.
    const Material& GetDrawMaterial() const;

private:
    std::shared_ptr<Material> m_material;
    bool m_ownsMaterial = false;
    MaterialPropertyBlock m_block;
};

// A material by built-in shader name, shared by every renderer that has no material.
const std::shared_ptr<Material>& GetDefaultMaterial(const char* in_shaderName);

} // namespace engine
