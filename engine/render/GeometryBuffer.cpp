/*
 * Keeps vertices and indices on the CPU and mirrors them into GL buffers when drawn. Clear, Append
 * and Overwrite touch only the CPU arrays and record what changed; Draw has Upload send that
 * before it draws. Changes of size or indices refill both buffers, while overwrites gather into
 * one vertex range.
 */
#include "engine/render/GeometryBuffer.h"

#include <GLES3/gl3.h>
#include <SDL_video.h>

#include <algorithm>

namespace engine {

GeometryBuffer::~GeometryBuffer() {
    // GL calls need a current context, so without one the deletes are skipped.
    if (SDL_GL_GetCurrentContext() == nullptr) return;
    if (m_vao != 0) glDeleteVertexArrays(1, &m_vao);
    if (m_vertexBuffer != 0) glDeleteBuffers(1, &m_vertexBuffer);
    if (m_indexBuffer != 0) glDeleteBuffers(1, &m_indexBuffer);
}

void GeometryBuffer::Clear() {
    m_vertices.clear();
    m_indices.clear();
    m_allDirty = true;
}

void GeometryBuffer::Append(std::span<const Vertex> in_vertices, std::span<const uint32_t> in_indices,
                            uint32_t in_indexBase) {
    m_vertices.insert(m_vertices.end(), in_vertices.begin(), in_vertices.end());
    const std::size_t first = m_indices.size();
    m_indices.resize(first + in_indices.size());
    // The caller's base is added to each index: base 4 turns index 2 into 6.
    for (std::size_t i = 0; i < in_indices.size(); ++i) m_indices[first + i] = in_indexBase + in_indices[i];
    m_allDirty = true;
}

void GeometryBuffer::Overwrite(std::size_t in_first, std::span<const Vertex> in_vertices) {
    // A range that does not fit is ignored whole, so the vertex count stays as it was.
    if (in_first + in_vertices.size() > m_vertices.size()) return;
    std::copy(in_vertices.begin(), in_vertices.end(), m_vertices.begin() + static_cast<std::ptrdiff_t>(in_first));
    // Equal ends mean that nothing is pending.
    if (m_dirtyBegin == m_dirtyEnd) {
        m_dirtyBegin = in_first;
        m_dirtyEnd = in_first + in_vertices.size();
    } else {
        // One range covers both writes and the gap between them: 0..4 and 10..14 become 0..14.
        m_dirtyBegin = std::min(m_dirtyBegin, in_first);
        m_dirtyEnd = std::max(m_dirtyEnd, in_first + in_vertices.size());
    }
}

void GeometryBuffer::Upload() {
    if (m_vao == 0) CreateVertexArray(m_vao, m_vertexBuffer, m_indexBuffer);
    // Bound before the fills because the element buffer binding belongs to the vertex array; the
    // GL_ARRAY_BUFFER binding does not and is set separately.
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    if (m_allDirty) {
        FillGrowingBuffer(GL_ARRAY_BUFFER, m_vertexCapacity, m_vertices.data(), m_vertices.size() * sizeof(Vertex));
        FillGrowingBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexCapacity, m_indices.data(), m_indices.size() * sizeof(uint32_t));
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(m_dirtyBegin * sizeof(Vertex)),
                        static_cast<GLsizeiptr>((m_dirtyEnd - m_dirtyBegin) * sizeof(Vertex)), m_vertices.data() + m_dirtyBegin);
    }
    m_allDirty = false;
    m_dirtyBegin = m_dirtyEnd = 0;
}

void GeometryBuffer::Draw(uint32_t in_first, uint32_t in_count) {
    if (in_count == 0 || in_first + in_count > m_indices.size()) return;
    if (m_allDirty || m_dirtyBegin != m_dirtyEnd || m_vao == 0) Upload();
    glBindVertexArray(m_vao);
    // With an element buffer bound, the last argument is a byte offset: first index 6 gives 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(in_count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(in_first) * sizeof(uint32_t)));
    glBindVertexArray(0);
}

} // namespace engine
