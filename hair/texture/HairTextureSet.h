#pragma once
// A head's hair texture cut into 32 strand columns of three regions each (composite, colour,
// pattern), with the width profile of every strand and the twelve style patterns. Shared by the
// head and its strands (std::shared_ptr), so a strand never outlives the columns it reads.
// Main thread only.

#include "character/model/HairData.h"

#include "engine/render/Color.h"

#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine { class Texture; }

namespace game {

class CustomisableTexture;
class CustomisableTextureService;

enum class HairPatternType : int {
    Straight = 0, Toasted = 1, Curly = 2, Voltified = 3, Braid = 4, Wavy = 5,
    Ponytail_Straight = 6, Ponytail_Toasted = 7, Ponytail_Curly = 8, Ponytail_Voltified = 9,
    Ponytail_Braid = 10, Ponytail_Wavy = 11, COUNT = 12
};

// A pixel rectangle of the hair texture, rows counted from the bottom.
struct HairRegionRect {
    int m_x = 0;
    int m_y = 0;
    int m_w = 0;
    int m_h = 0;
};

namespace hair {
// Width factor of a style at t in [0, 1] from the root (cubic Hermite through the style's keys).
float EvaluateWidthCurve(HairPatternType in_type, float in_t);
// Standard Base64 ("=" padded) of the floats' little-endian bytes, and back (none when the
// text is not Base64).
std::string EncodeWidths(std::span<const float> in_widths);
std::optional<std::vector<float>> DecodeWidths(const std::string& in_text);
const char* PatternTypeName(HairPatternType in_type);
} // namespace hair

// The twelve styles: width profiles of H entries and the piece heights of the atlas.
class HairPatterns {
public:
    static constexpr HairPatternType k_defaultPattern = HairPatternType::Straight;
    explicit HairPatterns(int in_strandHeight);
    std::span<const float> GetWidths(HairPatternType in_type) const;
    // Heights in rows of a style's root and end pieces (0 when the atlas has none).
    int GetRootHeight(HairPatternType in_type) const { return m_rootHeights[Slot(in_type)]; }
    int GetEndHeight(HairPatternType in_type) const { return m_endHeights[Slot(in_type)]; }
    void SetPieceHeights(HairPatternType in_type, int in_root, int in_end);
    int GetStrandHeight() const { return m_strandHeight; }

private:
    static std::size_t Slot(HairPatternType in_type);
    int m_strandHeight;
    std::array<std::vector<float>, 12> m_widths;
    std::array<int, 12> m_rootHeights{};
    std::array<int, 12> m_endHeights{};
};

// One strand column: its regions, length and pattern phase in rows (row 0 is the tip), styles
// and width profile.
class HairStrandColumn {
public:
    using Colours = std::array<glm::vec4, 8>;

    HairStrandColumn(HairRegionRect in_composite, HairRegionRect in_colour, HairRegionRect in_pattern,
                     const HairPatterns* in_patterns, int in_textureWidth, int in_textureHeight);
    // The texture the column paints into (none: rows and widths only), and what to call when
    // rows changed (none: the column uploads them itself).
    void SetTexture(engine::Texture* in_texture, std::function<void()> in_modified);

    void InitTextureMode(HairTextureMode in_mode) { m_mode = in_mode; }
    HairTextureMode GetTextureMode() const { return m_mode; }
    void Init(float in_length, const Colours& in_colours, HairPatternType in_pattern);
    // Drops the rows past a = floor(H * in_newLength) and moves the pattern phase by them.
    void Cut(float in_newLength, bool in_feather);
    void Grow(float in_newLength);
    // Width factor at p = distance from the root / greatest length; the index is clamped.
    float GetWidth(float in_p) const;

    HairStrandTexData CreateData() const;
    // Styles, rows and widths from a record; a profile of another size is resampled.
    bool ApplyData(const HairStrandTexData& in_data);

    int GetHeight() const { return m_composite.m_h; }
    int Length = 0;
    int PatternOffset = 0;
    HairPatternType RootStyle = HairPatternType::Straight;
    HairPatternType EndStyle = HairPatternType::Straight;
    const HairRegionRect& GetCompositeRegion() const { return m_composite; }
    const HairRegionRect& GetColourRegion() const { return m_colour; }
    const HairRegionRect& GetPatternRegion() const { return m_pattern; }
    // UV rectangle (x, y, w, h) of the composite region.
    glm::vec4 GetCompositeUVRect() const;
    glm::vec2 GetOnePixel() const;
    // Root piece height of the root style over the composite height (the mesh's pre-root part).
    float GetRootPieceFraction() const;
    std::span<const float> GetWidths() const { return m_widths; }
    const Colours& GetColours() const { return m_colours; }

private:
    // Paints the composite rows [in_from, in_to): the colours picked by a built-in strand
    // shading (the pattern's luminance) across the column, transparent past Length.
    void PaintComposite(int in_from, int in_to);
    // Copies the composite row in_from onto in_to (rows of the column); clears it for -1.
    void CopyRow(int in_from, int in_to);
    void RowsChanged();

    HairRegionRect m_composite;
    HairRegionRect m_colour;
    HairRegionRect m_pattern;
    const HairPatterns* m_patterns;
    int m_textureWidth;
    int m_textureHeight;
    HairTextureMode m_mode = HairTextureMode::NORMAL;
    std::vector<float> m_widths;
    Colours m_colours{};
    engine::Texture* m_texture = nullptr;  // owned by the set
    std::function<void()> m_modified;
    std::vector<engine::Color32> m_rowScratch;  // a row of pixels, reused
    std::vector<float> m_lightScratch;          // shading across the column, reused
    std::vector<float> m_edgeScratch;
};

class HairTextureSet {
public:
    using Strand = HairStrandColumn;
    static constexpr int k_standardHairTextureWidth = 2048;
    static constexpr int k_standardHairTextureHeight = 2048;
    static constexpr int k_strandRegionCount = 32;
    static constexpr int k_standardColourBrushSize = 128;
    static constexpr int k_standardPatternBrushSize = 64;
    static constexpr int k_standardHairstyleWidth = 64;
    static constexpr int k_colorGradientLength = 8;
    static constexpr int k_rootColourIndexInGradient = 2;

    // The layout of a texture of this size (the 96 regions) at a reference scale; with
    // in_paint, the texture itself, blank, for the columns to paint.
    HairTextureSet(int in_textureWidth, int in_textureHeight, float in_referenceScale, bool in_paint = false);
    // The head's hair texture held in the texture service: a cached one (under this set's own
    // label too), else the saved PNG, else the source, else blank at the level's size; the 96
    // regions are made on it. Level 1 (high) is 2048 square, 0 (medium) 1024.
    HairTextureSet(CustomisableTextureService& io_service, const std::string& in_sourcePath,
                   const std::string& in_persistencePath, int in_level, bool in_readOnly);
    ~HairTextureSet();
    // Neither a saved PNG nor a source was found (the columns start from their colours).
    bool IsBlank() const;
    // Writes the painted texture to its persistence file; false when there is none.
    bool Save();
    // Lets go of the service's texture (the service destroys it with its last owner).
    void UnloadTextures();
    const std::string& GetLabelForReference() const { return m_label; }
    HairTextureSet(const HairTextureSet&) = delete;
    HairTextureSet& operator=(const HairTextureSet&) = delete;

    // Region of a column (0..31) and kind (0 composite, 1 colour, 2 pattern).
    static HairRegionRect ColumnRegion(int in_textureWidth, int in_textureHeight, int in_column, int in_kind);

    int GetStrandCount() const { return static_cast<int>(m_strands.size()); }
    // The column, or null (and a log line) outside [0, count).
    HairStrandColumn* FindStrand(int in_index);
    HairPatterns& GetPatterns() { return *m_patterns; }
    int GetStrandRegionWidth() const { return m_strandRegionWidth; }
    int GetStrandRegionHeight() const { return m_strandRegionHeight; }
    int GetColourBrushSize() const { return m_colourBrushSize; }
    int GetPatternBrushSize() const { return m_patternBrushSize; }
    int GetTextureWidth() const { return m_hairTextureWidth; }
    int GetTextureHeight() const { return m_hairTextureHeight; }
    // The painted texture, or null for a layout-only set.
    const std::shared_ptr<engine::Texture>& GetTexture() const { return m_texture; }

private:
    int m_hairTextureWidth = 0;
    int m_hairTextureHeight = 0;
    int m_strandRegionWidth = 0;
    int m_strandRegionHeight = 0;
    int m_colourBrushSize = 0;
    int m_patternBrushSize = 0;
    void BuildStrands();

    std::optional<HairPatterns> m_patterns;
    CustomisableTextureService* m_service = nullptr;
    CustomisableTexture* m_customisable = nullptr;  // held in m_service under m_label
    std::string m_label;
    std::shared_ptr<engine::Texture> m_texture;
    std::vector<HairStrandColumn> m_strands;
};

} // namespace game
