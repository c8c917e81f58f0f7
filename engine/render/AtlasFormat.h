#pragma once
// The atlas text format shared by UI sprite atlases and skeleton atlases. Pages are separated
// by an empty line; each page is its image file name, an optional "size: W, H", then
// "format:", "filter: min, mag", "repeat:" and an optional "scale:" (page pixels per pixel of
// the source art, for art rasterised at a higher density); then its regions, each a name line followed by
// "rotate:", "xy:" (y measured from the top edge), "size:", optional "split:" and "pad:"
// (four values each), "orig:", "offset:" and "index:". Field lines are "key: v1, v2, ..." and
// may be indented. Sizes and coordinates are refused beyond 16384 (offsets, splits and pads
// beyond -16384..16384). Parsing and writing only; SpriteAtlas turns the data into sprites.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AtlasRegion {
    std::string m_name;
    bool m_rotate = false;       // stored turned 90 degrees anticlockwise
    int m_x = 0;
    int m_y = 0;                 // from the top edge of the page
    int m_width = 0;             // before rotation
    int m_height = 0;
    std::optional<std::array<int, 4>> m_split;  // left, right, top, bottom
    std::optional<std::array<int, 4>> m_pad;
    int m_origWidth = 0;
    int m_origHeight = 0;
    int m_offsetX = 0;
    int m_offsetY = 0;
    int m_index = -1;
};

struct AtlasPage {
    std::string m_file;          // image file name beside the atlas text
    int m_width = 0;             // 0 when the page has no size line
    int m_height = 0;
    std::string m_format = "RGBA8888";
    std::string m_minFilter = "Linear";
    std::string m_magFilter = "Linear";
    std::string m_repeat = "none";
    static constexpr int k_maxScale = 8;
    int m_scale = 1;             // page pixels per source pixel; sizes and splits are in page pixels
    std::vector<AtlasRegion> m_regions;
};

struct AtlasData {
    std::vector<AtlasPage> m_pages;
};

// Parses atlas text. None with out_error ("line N: ...") for a malformed line.
std::optional<AtlasData> ParseAtlas(std::string_view in_text, std::string& out_error);
// Writes atlas text that ParseAtlas reads back.
std::string WriteAtlas(const AtlasData& in_atlas);

} // namespace engine
