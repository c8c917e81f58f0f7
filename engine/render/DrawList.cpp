/*
 * Collects the draw items of a pass and puts them in drawing order. Batched geometry is copied
 * into shared arrays and its item holds an index range, while meshes and retained buffers are
 * referred to by pointer. Callers fill in order, depth and material through the returned
 * reference, so Sort must come after the last item is added and filled. The sorted list points
 * into the item array, and a later Add can move that array.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

void DrawList::Clear() {
    m_items.clear();
    // Goes with the items, since it points at them.
    m_sorted.clear();
    m_vertices.clear();
    m_indices.clear();
}

DrawItem& DrawList::NewItem() {
    DrawItem& item = m_items.emplace_back();
    item.m_sequence = static_cast<uint32_t>(m_items.size() - 1);
    return item;
}

DrawItem& DrawList::AddGeometry(std::span<const Vertex> in_vertices, std::span<const uint32_t> in_indices) {
    const auto base = static_cast<uint32_t>(m_vertices.size());
    m_vertices.insert(m_vertices.end(), in_vertices.begin(), in_vertices.end());
    DrawItem& item = NewItem();
    item.m_indexStart = static_cast<uint32_t>(m_indices.size());
    item.m_indexCount = static_cast<uint32_t>(in_indices.size());
    m_indices.resize(m_indices.size() + in_indices.size());
    uint32_t* out = m_indices.data() + item.m_indexStart;
    // Shifts the caller's indices to the shared array: with 8 vertices already stored, index 2
    // becomes 10.
    for (std::size_t i = 0; i < in_indices.size(); ++i) out[i] = base + in_indices[i];
    return item;
}

DrawItem& DrawList::AddQuads(int in_quads, Vertex*& out_vertices) {
    const auto base = static_cast<uint32_t>(m_vertices.size());
    m_vertices.resize(m_vertices.size() + static_cast<std::size_t>(in_quads) * 4);
    // Taken after the resize, which may move the array; the pointer lasts only until vertices are
    // added again.
    out_vertices = m_vertices.data() + base;
    DrawItem& item = NewItem();
    item.m_indexStart = static_cast<uint32_t>(m_indices.size());
    item.m_indexCount = static_cast<uint32_t>(in_quads) * 6;
    for (int q = 0; q < in_quads; ++q) {
        const uint32_t v = base + static_cast<uint32_t>(q) * 4;
        // Two triangles sharing the 0-2 diagonal: for v = 12 the indices are 12, 13, 14 and 12,
        // 14, 15.
        for (uint32_t offset : {0u, 1u, 2u, 0u, 2u, 3u}) m_indices.push_back(v + offset);
    }
    return item;
}

DrawItem& DrawList::AddMesh(Mesh& in_mesh, int in_subMesh, const glm::mat4& in_model) {
    DrawItem& item = NewItem();
    item.m_mesh = &in_mesh;
    item.m_subMesh = in_subMesh;
    item.m_model = in_model;
    return item;
}

DrawItem& DrawList::AddBuffer(GeometryBuffer& in_buffer, uint32_t in_first, uint32_t in_count) {
    DrawItem& item = NewItem();
    item.m_buffer = &in_buffer;
    item.m_indexStart = in_first;
    item.m_indexCount = in_count;
    return item;
}

void DrawList::Sort() {
    m_sorted.clear();
    for (const DrawItem& item : m_items) m_sorted.push_back(&item);
    std::sort(m_sorted.begin(), m_sorted.end(), [](const DrawItem* in_a, const DrawItem* in_b) {
        if (in_a->m_sortingOrder != in_b->m_sortingOrder) return in_a->m_sortingOrder < in_b->m_sortingOrder;
        if (in_a->m_depth != in_b->m_depth) return in_a->m_depth > in_b->m_depth;
        // std::sort is not stable, so the unique sequence is what keeps equal items in submission
        // order.
        return in_a->m_sequence < in_b->m_sequence;
    });
}

} // namespace engine
