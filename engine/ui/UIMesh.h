#pragma once
// Vertices and triangles a UI graphic produces in its own local space; the canvas moves them
// to its space, applies group alpha and adds them to the draw list. One per canvas, reused for
// every graphic every frame.

#include "engine/render/Vertex.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class UIMesh {
public:
    void Clear() {
        m_vertices.clear();
        m_indices.clear();
    }
    bool IsEmpty() const { return m_indices.empty(); }
    // Corners bottom-left, bottom-right, top-right, top-left.
    void AddQuad(const glm::vec2 (&in_positions)[4], const glm::vec2 (&in_uvs)[4], const glm::vec4& in_colour) {
        const auto base = static_cast<uint32_t>(m_vertices.size());
        for (int i = 0; i < 4; ++i) m_vertices.push_back({glm::vec3(in_positions[i], 0.0f), in_uvs[i], {}, in_colour});
        for (uint32_t offset : {0u, 1u, 2u, 0u, 2u, 3u}) m_indices.push_back(base + offset);
    }
    uint32_t AddVertex(glm::vec2 in_position, glm::vec2 in_uv, const glm::vec4& in_colour) {
        m_vertices.push_back({glm::vec3(in_position, 0.0f), in_uv, {}, in_colour});
        return static_cast<uint32_t>(m_vertices.size() - 1);
    }
    void AddTriangle(uint32_t in_a, uint32_t in_b, uint32_t in_c) {
        m_indices.push_back(in_a);
        m_indices.push_back(in_b);
        m_indices.push_back(in_c);
    }

    std::vector<Vertex> m_vertices;
    std::vector<uint32_t> m_indices;
};

} // namespace engine
