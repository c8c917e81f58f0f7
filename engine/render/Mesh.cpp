/*
 * Keeps geometry on the CPU as separate vertex streams plus one index list per sub-mesh, and packs
 * them into one interleaved vertex buffer and one index buffer for OpenGL ES. The setters touch
 * only CPU data and raise m_dirty; Draw calls Upload when it finds the flag set, so several edits
 * between two draws cost one upload. The GL objects are created by the first Upload, so a mesh can
 * be filled before a context exists, while drawing needs one.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

#include <GLES3/gl3.h>
#include <SDL_video.h>

#include <algorithm>

namespace engine {

Mesh::~Mesh() {
    // GL names can only be deleted with a context current, so without one the deletes are skipped.
    if (SDL_GL_GetCurrentContext() == nullptr) return;
    if (m_vao != 0) glDeleteVertexArrays(1, &m_vao);
    if (m_vertexBuffer != 0) glDeleteBuffers(1, &m_vertexBuffer);
    if (m_indexBuffer != 0) glDeleteBuffers(1, &m_indexBuffer);
}

void Mesh::SetVertices(std::span<const glm::vec3> in_positions) {
    m_positions.assign(in_positions.begin(), in_positions.end());
    m_boundsMin = m_boundsMax = glm::vec3(0.0f);
    // The bounds start from the first position, not from zero: points with x from 5 to 8 would
    // otherwise report a minimum of 0.
    if (!m_positions.empty()) {
        m_boundsMin = m_boundsMax = m_positions[0];
        for (const glm::vec3& p : m_positions) {
            m_boundsMin = glm::min(m_boundsMin, p);
            m_boundsMax = glm::max(m_boundsMax, p);
        }
    }
    m_dirty = true;
}

void Mesh::SetUVs(int in_channel, std::span<const glm::vec2> in_uvs) {
    std::vector<glm::vec2>& target = in_channel == 0 ? m_uv0 : m_uv1;
    // The reference above already points at m_uv1 for a bad channel, so this must return before
    // anything is written.
    if (in_channel != 0 && in_channel != 1) {
        Log::Error("Mesh::SetUVs", "mesh '{}' has uv channels 0 and 1, not {}; ignored", m_name, in_channel);
        return;
    }
    target.assign(in_uvs.begin(), in_uvs.end());
    m_dirty = true;
}

void Mesh::SetColors(std::span<const glm::vec4> in_colours) {
    m_colours.assign(in_colours.begin(), in_colours.end());
    m_dirty = true;
}

// Negative counts become 0. Shrinking discards the index lists past the new count; added
// sub-meshes start as empty triangle lists.
void Mesh::SetSubMeshCount(int in_count) {
    m_subMeshes.resize(static_cast<std::size_t>(std::max(in_count, 0)));
    m_dirty = true;
}

void Mesh::SetIndices(std::span<const uint32_t> in_indices, MeshTopology in_topology, int in_subMesh) {
    if (in_subMesh < 0) {
        Log::Error("Mesh::SetIndices", "sub-mesh {} of mesh '{}' does not exist; ignored", in_subMesh, m_name);
        return;
    }
    // Grows on demand: index 3 on a mesh with one sub-mesh makes four, with 1 and 2 left empty.
    if (in_subMesh >= GetSubMeshCount()) SetSubMeshCount(in_subMesh + 1);
    SubMesh& subMesh = m_subMeshes[in_subMesh];
    subMesh.m_topology = in_topology;
    subMesh.m_indices.assign(in_indices.begin(), in_indices.end());
    m_dirty = true;
}

std::span<const uint32_t> Mesh::GetIndices(int in_subMesh) const {
    if (in_subMesh < 0 || in_subMesh >= GetSubMeshCount()) return {};
    return m_subMeshes[in_subMesh].m_indices;
}

MeshTopology Mesh::GetTopology(int in_subMesh) const {
    if (in_subMesh < 0 || in_subMesh >= GetSubMeshCount()) return MeshTopology::TRIANGLES;
    return m_subMeshes[in_subMesh].m_topology;
}

// Sub-meshes keep their number and topology; only their indices go.
void Mesh::Clear() {
    m_positions.clear();
    m_uv0.clear();
    m_uv1.clear();
    m_colours.clear();
    for (SubMesh& subMesh : m_subMeshes) subMesh.m_indices.clear();
    m_boundsMin = m_boundsMax = glm::vec3(0.0f);
    m_dirty = true;
}

void Mesh::Upload() {
    const std::size_t count = m_positions.size();
    // The position count sets the vertex count: shorter streams are padded with defaults and
    // surplus entries are ignored.
    m_interleaved.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        Vertex& v = m_interleaved[i];
        v.m_position = m_positions[i];
        v.m_uv0 = i < m_uv0.size() ? m_uv0[i] : glm::vec2(0.0f);
        v.m_uv1 = i < m_uv1.size() ? m_uv1[i] : glm::vec2(0.0f);
        v.m_colour = i < m_colours.size() ? m_colours[i] : glm::vec4(1.0f);
    }
    m_allIndices.clear();
    bool dropped = false;
    for (SubMesh& subMesh : m_subMeshes) {
        // Counted in indices, not bytes: sub-meshes of 6 and 3 indices get offsets 0 and 6.
        subMesh.m_offset = static_cast<uint32_t>(m_allIndices.size());
        for (uint32_t index : subMesh.m_indices) {
            if (index < count) {
                m_allIndices.push_back(index);
            } else {
                dropped = true;
                m_allIndices.push_back(0);  // keeps primitives aligned; draws a degenerate one
            }
        }
    }
    if (dropped) Log::Warning("Mesh::Upload", "mesh '{}' has indices past its {} vertices; they draw nothing", m_name, count);

    if (m_vao == 0) {
        glGenVertexArrays(1, &m_vao);
        glGenBuffers(1, &m_vertexBuffer);
        glGenBuffers(1, &m_indexBuffer);
        // The vertex array records the layout and the index buffer while bound. The vertex buffer
        // must be bound before BindVertexLayout, because attribute pointers refer to the buffer
        // bound at that moment.
        glBindVertexArray(m_vao);
        glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
        BindVertexLayout();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    }
    glBindVertexArray(m_vao);
    // The array buffer binding is not part of the vertex array, so it is set on each upload; the
    // index buffer binding comes back with m_vao.
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    FillGrowingBuffer(GL_ARRAY_BUFFER, m_vertexCapacity, m_interleaved.data(), count * sizeof(Vertex));
    FillGrowingBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexCapacity, m_allIndices.data(), m_allIndices.size() * sizeof(uint32_t));
    m_dirty = false;
}

void Mesh::Draw(int in_subMesh) {
    if (in_subMesh < 0 || in_subMesh >= GetSubMeshCount() || m_positions.empty()) return;
    if (m_dirty || m_vao == 0) Upload();
    const SubMesh& subMesh = m_subMeshes[in_subMesh];
    if (subMesh.m_indices.empty()) return;
    glBindVertexArray(m_vao);
    glDrawElements(subMesh.m_topology == MeshTopology::LINES ? GL_LINES : GL_TRIANGLES,
                   static_cast<GLsizei>(subMesh.m_indices.size()), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(subMesh.m_offset) * sizeof(uint32_t)));
    glBindVertexArray(0);
}

} // namespace engine
