#pragma once
// The one vertex layout of every mesh and batch: position, two texture coordinates and a
// float colour. Attribute locations are fixed (0 position, 1 uv0, 2 uv1, 3 colour).

#include <glm/glm.hpp>

#include <cstddef>

namespace engine {

struct Vertex {
    glm::vec3 m_position{0.0f};
    glm::vec2 m_uv0{0.0f};
    glm::vec2 m_uv1{0.0f};
    glm::vec4 m_colour{1.0f};
};

// Binds the layout to the array buffer currently bound.
void BindVertexLayout();

// Fills the buffer bound to in_target (GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER) with
// in_bytes bytes, growing its storage (tracked in io_capacity, bytes) only when they do not fit.
void FillGrowingBuffer(unsigned in_target, std::size_t& io_capacity, const void* in_data, std::size_t in_bytes);

} // namespace engine
