/*
 * Flattens a posed skeleton into vertex arrays, indices and page batches. Slots are visited in
 * draw order and appended in that order, so later triangles belong to later slots, and a batch
 * grows until the page changes. Positions, texture coordinates and colours stay parallel, one
 * entry per vertex.
 */
#include "engine/skeleton/SkeletonDrawData.h"

#include "engine/skeleton/Skeleton.h"

namespace engine {

void SkeletonDrawData::Clear() {
    m_positions.clear();
    m_uvs.clear();
    m_colours.clear();
    m_indices.clear();
    m_batches.clear();
}

void BuildSkeletonDrawData(const Skeleton& in_skeleton, const glm::vec4& in_tint, float in_scale,
                           SkeletonDrawData& out_data) {
    out_data.Clear();
    const std::span<const Bone> bones = in_skeleton.GetBones();  // weights name bones by index
    for (const Slot* slot : in_skeleton.GetDrawOrder()) {
        const Attachment* attachment = slot->GetAttachment();
        // A negative page means the attachment was never bound to an atlas.
        if (attachment == nullptr || attachment->m_page < 0) continue;
        const glm::vec4 colour = slot->m_color * attachment->m_color * in_tint;
        if (colour.a <= 0.0f) continue;
        // Attachment triangles count from 0, so they are shifted by the vertices already written.
        const auto base = static_cast<uint32_t>(out_data.m_positions.size());
        const int count = attachment->GetVertexCount();
        if (attachment->IsWeighted()) {
            for (int v = 0; v < count; ++v) {
                glm::vec2 position(0.0f);
                // Sums each bone's world position times its weight: (4, 0) at 0.75 and (8, 0) at
                // 0.25 give (5, 0). Reading v + 1 requires one more start than there are vertices.
                // The slot's own bone plays no part here.
                for (int w = attachment->m_weightStart[v]; w < attachment->m_weightStart[v + 1]; ++w) {
                    const VertexWeight& weight = attachment->m_weights[w];
                    position += bones[weight.m_bone].LocalToWorld(weight.m_position) * weight.m_weight;
                }
                out_data.m_positions.emplace_back(position * in_scale, 0.0f);
            }
        } else {
            const Bone& bone = slot->GetBone();
            for (int v = 0; v < count; ++v) {
                out_data.m_positions.emplace_back(bone.LocalToWorld(attachment->m_positions[v]) * in_scale, 0.0f);
            }
        }
        out_data.m_uvs.insert(out_data.m_uvs.end(), attachment->m_uvs.begin(), attachment->m_uvs.end());
        out_data.m_colours.insert(out_data.m_colours.end(), static_cast<std::size_t>(count), colour);
        // Only neighbours merge, which preserves draw order: pages 0, 0, 1, 0 give three batches,
        // not two.
        if (out_data.m_batches.empty() || out_data.m_batches.back().m_page != attachment->m_page) {
            out_data.m_batches.push_back({attachment->m_page, static_cast<uint32_t>(out_data.m_indices.size()), 0});
        }
        for (uint32_t index : attachment->m_triangles) out_data.m_indices.push_back(base + index);
        out_data.m_batches.back().m_indexCount += static_cast<uint32_t>(attachment->m_triangles.size());
    }
}

} // namespace engine
