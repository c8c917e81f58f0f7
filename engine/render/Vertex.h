#pragma once
// The one vertex layout of every mesh and batch: position, two texture coordinates and a
// float colour. Attribute locations are fixed (0 position, 1 uv0, 2 uv1, 3 colour).

#include <glm/glm.hpp>

namespace engine {

struct Vertex {
    glm::vec3 m_position{0.0f};
    glm::vec2 m_uv0{0.0f};
    glm::vec2 m_uv1{0.0f};
    glm::vec4 m_colour{1.0f};
};

// Binds the layout to the array buffer currently bound.
void BindVertexLayout();

} // namespace engine
