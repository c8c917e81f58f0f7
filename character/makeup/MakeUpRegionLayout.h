#pragma once
// Where the make-up layer keeps its copies of the face regions: in the working texture, one or
// two read regions per face region (the pattern a painting activity reads), and in the
// persistent texture one staging region (the painted result). Regions go down a column in face
// order and a region that would pass the bottom edge starts a new column one widest-region to
// the right; the two textures are packed apart. Pure computation; any thread.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <optional>
#include <span>
#include <vector>

namespace game {

// Places rectangles top-down in columns of a fixed width on a texture of a fixed height.
class ColumnPacker {
public:
    ColumnPacker(int in_height, int in_columnWidth) : m_height(in_height), m_columnWidth(in_columnWidth) {}
    // The corner (x, y from the top edge) of the next w x h rectangle.
    glm::ivec2 Place(int in_h);

private:
    int m_height;
    int m_columnWidth;
    int m_x = 0;
    int m_y = 0;
};

struct MakeUpRegionPlaces {
    glm::ivec4 m_read1{0};                 // x, y (from the top), w, h in the working texture
    std::optional<glm::ivec4> m_read2;     // only for the regions that need two reads
    glm::ivec4 m_staging{0};               // x, y (from the bottom), w, h in the persistent texture
};

struct MakeUpRegionSize {
    glm::ivec2 m_size{0};  // the display region's image size
    bool m_secondRead = false;
};

// The places of every region, in order, on square textures of in_textureSize a side. Regions of
// size 0 (a face slot the rig lacks) take no room.
std::vector<MakeUpRegionPlaces> PackMakeUpRegions(std::span<const MakeUpRegionSize> in_regions, int in_textureSize);

} // namespace game
