#pragma once
// What a posed skeleton draws: vertices of every shown attachment in draw order, in skeleton
// space times a scale, and batches of consecutive triangles that share an atlas page. Both
// skeleton renderers only read it. Owned by its renderer and rebuilt every frame into the same
// storage (cleared, capacity kept), so a settled skeleton allocates nothing. Main thread.

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class Skeleton;

struct SkeletonDrawBatch {
    int m_page = 0;
    uint32_t m_indexStart = 0;
    uint32_t m_indexCount = 0;
};

struct SkeletonDrawData {
    std::vector<glm::vec3> m_positions;
    std::vector<glm::vec2> m_uvs;
    std::vector<glm::vec4> m_colours;
    std::vector<uint32_t> m_indices;
    std::vector<SkeletonDrawBatch> m_batches;

    void Clear();
};

// Fills out_data from the skeleton's world transforms; colours are slot x attachment x in_tint.
// Slots with nothing shown or fully transparent add nothing.
void BuildSkeletonDrawData(const Skeleton& in_skeleton, const glm::vec4& in_tint, float in_scale,
                           SkeletonDrawData& out_data);

} // namespace engine
