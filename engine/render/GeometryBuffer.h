#pragma once
// Interleaved vertices and triangle indices kept on the GPU from frame to frame: written in
// place on the CPU side, uploaded at draw time only where they changed (the changed vertex
// range, or everything when the indices or the size changed). For geometry that settles, such
// as a UI canvas's retained batches; draw-list items refer to it (DrawList::AddBuffer). Owned
// by the code that builds it; it must outlive the draw list it was added to. Main thread.

#include "engine/render/Vertex.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class GeometryBuffer {
public:
    GeometryBuffer() = default;
    ~GeometryBuffer();
    GeometryBuffer(const GeometryBuffer&) = delete;
    GeometryBuffer& operator=(const GeometryBuffer&) = delete;

    // Empties both arrays (capacity kept); everything is uploaded again at the next draw.
    void Clear();
    // Appends; indices are relative to the whole vertex array.
    void Append(std::span<const Vertex> in_vertices, std::span<const uint32_t> in_indices, uint32_t in_indexBase);
    // Overwrites vertices from in_first on (the count stays); only that range is uploaded.
    void Overwrite(std::size_t in_first, std::span<const Vertex> in_vertices);

    std::size_t GetVertexCount() const { return m_vertices.size(); }
    std::size_t GetIndexCount() const { return m_indices.size(); }

    // Draws in_count indices from in_first as triangles with the program bound (uploading
    // what changed first). The pipeline only.
    void Draw(uint32_t in_first, uint32_t in_count);

private:
    void Upload();

    std::vector<Vertex> m_vertices;
    std::vector<uint32_t> m_indices;
    bool m_allDirty = true;
    std::size_t m_dirtyBegin = 0, m_dirtyEnd = 0;  // vertex range changed since the upload
    unsigned m_vao = 0;
    unsigned m_vertexBuffer = 0;
    unsigned m_indexBuffer = 0;
    std::size_t m_vertexCapacity = 0;  // of the GL buffers, in bytes
    std::size_t m_indexCapacity = 0;
};

} // namespace engine
