/*
 * Assigns rectangles by running two independent packers in step over the same region list, one for
 * each texture.
 */
#include "character/makeup/MakeUpRegionLayout.h"

#include <algorithm>

namespace game {

glm::ivec2 ColumnPacker::Place(int in_h) {
    // At height 100, a 60-high region followed by a 50-high one gives 110, so the second starts a
    // new column at y 0; a 40-high one gives exactly 100 and still fits.
    if (m_y + in_h > m_height) {
        m_x += m_columnWidth;
        m_y = 0;
    }
    const glm::ivec2 corner(m_x, m_y);
    m_y += in_h;
    return corner;
}

std::vector<MakeUpRegionPlaces> PackMakeUpRegions(std::span<const MakeUpRegionSize> in_regions, int in_textureSize) {
    int widest = 0;
    // Both packers step by this width, so it must be known before the first region is placed.
    for (const MakeUpRegionSize& region : in_regions) widest = std::max(widest, region.m_size.x);
    ColumnPacker working(in_textureSize, widest);
    ColumnPacker persistent(in_textureSize, widest);
    std::vector<MakeUpRegionPlaces> places;
    places.reserve(in_regions.size());
    for (const MakeUpRegionSize& region : in_regions) {
        const glm::ivec2 size = region.m_size;
        MakeUpRegionPlaces& place = places.emplace_back();
        place.m_read1 = glm::ivec4(working.Place(size.y), size);
        if (region.m_secondRead) place.m_read2 = glm::ivec4(working.Place(size.y), size);
        place.m_staging = glm::ivec4(persistent.Place(size.y), size);
    }
    return places;
}

} // namespace game
