#pragma once
// Geometry built at run time: positions, two texture-coordinate sets, colours and sub-meshes
// of triangles or lines (32-bit indices). Setters copy into storage that keeps its capacity,
// and the GPU buffers are refilled in place (they only grow), so a mesh rebuilt every frame
// allocates nothing once it has reached its size. Shared through std::shared_ptr (mesh
// renderers, the code that builds it). Main thread.

#include "engine/render/Vertex.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class MeshTopology { TRIANGLES, LINES };

class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string in_name) { m_name = std::move(in_name); }
    // A hint only: every mesh is updated in place.
    void MarkDynamic() { m_dynamic = true; }

    // Vertex streams. Missing uv or colour entries read as 0 and white.
    void SetVertices(std::span<const glm::vec3> in_positions);
    void SetUVs(int in_channel, std::span<const glm::vec2> in_uvs);
    void SetColors(std::span<const glm::vec4> in_colours);
    std::span<const glm::vec3> GetVertices() const { return m_positions; }
    std::span<const glm::vec2> GetUVs(int in_channel) const { return in_channel == 0 ? m_uv0 : m_uv1; }
    std::span<const glm::vec4> GetColors() const { return m_colours; }
    int GetVertexCount() const { return static_cast<int>(m_positions.size()); }

    // Sub-meshes; SetSubMeshCount keeps existing ones.
    void SetSubMeshCount(int in_count);
    int GetSubMeshCount() const { return static_cast<int>(m_subMeshes.size()); }
    // Indices of one sub-mesh; indices past the vertex count are dropped at upload (logged).
    void SetIndices(std::span<const uint32_t> in_indices, MeshTopology in_topology, int in_subMesh = 0);
    void SetTriangles(std::span<const uint32_t> in_indices, int in_subMesh = 0) {
        SetIndices(in_indices, MeshTopology::TRIANGLES, in_subMesh);
    }
    std::span<const uint32_t> GetIndices(int in_subMesh) const;
    MeshTopology GetTopology(int in_subMesh) const;
    void Clear();

    // Bounds of the positions (min, max); zero for an empty mesh.
    glm::vec3 GetBoundsMin() const { return m_boundsMin; }
    glm::vec3 GetBoundsMax() const { return m_boundsMax; }

    // Draws one sub-mesh with the program bound (uploads what changed first). Renderers only.
    void Draw(int in_subMesh);

private:
    struct SubMesh {
        MeshTopology m_topology = MeshTopology::TRIANGLES;
        std::vector<uint32_t> m_indices;
        uint32_t m_offset = 0;  // in the shared index buffer
    };
    void Upload();

    std::string m_name;
    std::vector<glm::vec3> m_positions;
    std::vector<glm::vec2> m_uv0;
    std::vector<glm::vec2> m_uv1;
    std::vector<glm::vec4> m_colours;
    std::vector<SubMesh> m_subMeshes;
    std::vector<Vertex> m_interleaved;
    std::vector<uint32_t> m_allIndices;
    glm::vec3 m_boundsMin{0.0f};
    glm::vec3 m_boundsMax{0.0f};
    unsigned m_vao = 0;
    unsigned m_vertexBuffer = 0;
    unsigned m_indexBuffer = 0;
    std::size_t m_vertexCapacity = 0;  // of the GL buffers, in bytes
    std::size_t m_indexCapacity = 0;
    bool m_dirty = true;
    bool m_dynamic = false;
};

} // namespace engine
