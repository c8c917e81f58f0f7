#pragma once
// The draws of one camera pass (or of the screen overlay): geometry that batches (sprites)
// appended into shared vertex and index arrays, and meshes and retained geometry buffers (UI
// canvases) drawn on their own. Sorted by
// sorting order, then depth back to front, then submission order; consecutive batched items
// with the same material, texture and clip rect are drawn in one call. Owned by the
// RenderPipeline and reused every frame (cleared, capacity kept). Main thread.

#include "engine/render/Material.h"
#include "engine/render/Vertex.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class GeometryBuffer;
class Mesh;
class Texture;

struct DrawItem {
    int m_sortingOrder = 0;
    float m_depth = 0.0f;                // distance from the camera; larger draws first
    uint32_t m_sequence = 0;             // submission order, the last tie-break
    const Material* m_material = nullptr;
    Texture* m_texture = nullptr;        // batched items: the texture in unit 0 (null: material's)
    unsigned m_glTexture = 0;            // or a raw GL texture (render textures)
    const MaterialPropertyBlock* m_block = nullptr;
    Mesh* m_mesh = nullptr;              // null for batched geometry
    int m_subMesh = 0;
    glm::mat4 m_model{1.0f};
    GeometryBuffer* m_buffer = nullptr;  // retained geometry: the index range is the buffer's
    uint32_t m_indexStart = 0;
    uint32_t m_indexCount = 0;
    glm::vec4 m_clipRect{0.0f};
    bool m_clipped = false;
};

class DrawList {
public:
    void Clear();
    // The view of the pass (world to view), for depths; identity for the screen overlay.
    void SetView(const glm::mat4& in_view) { m_view = in_view; }
    // Distance of a world point in front of the pass's camera.
    float DepthOf(const glm::vec3& in_world) const {
        return -(m_view[0][2] * in_world.x + m_view[1][2] * in_world.y + m_view[2][2] * in_world.z + m_view[3][2]);
    }

    // Appends vertices; indices are relative to the first of them. Answers the item to fill
    // in (material, texture, order, depth); valid until the next Add.
    DrawItem& AddGeometry(std::span<const Vertex> in_vertices, std::span<const uint32_t> in_indices);
    // Reserves room for a quad-based geometry written in place: in_quads quads of 4 vertices.
    DrawItem& AddQuads(int in_quads, Vertex*& out_vertices);
    DrawItem& AddMesh(Mesh& in_mesh, int in_subMesh, const glm::mat4& in_model);
    // Indices in_first .. in_first + in_count of a retained buffer (texture, material and clip
    // as for batched items); the buffer must outlive the list's draw.
    DrawItem& AddBuffer(GeometryBuffer& in_buffer, uint32_t in_first, uint32_t in_count);

    void Sort();
    std::span<const DrawItem* const> GetSorted() const { return m_sorted; }
    std::span<const Vertex> GetVertices() const { return m_vertices; }
    std::span<const uint32_t> GetIndices() const { return m_indices; }
    bool IsEmpty() const { return m_items.empty(); }

private:
    DrawItem& NewItem();

    std::vector<DrawItem> m_items;
    std::vector<const DrawItem*> m_sorted;
    std::vector<Vertex> m_vertices;
    std::vector<uint32_t> m_indices;
    glm::mat4 m_view{1.0f};
};

} // namespace engine
