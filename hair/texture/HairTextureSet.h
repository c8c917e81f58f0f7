#pragma once
// A head's hair texture cut into 32 strand columns of three regions each (composite, colour,
// pattern), with the width profile of every strand and the twelve style patterns. Shared by the
// head and its strands (std::shared_ptr), so a strand never outlives the columns it reads.
// Main thread only.

#include "character/model/HairData.h"
#include "character/texture/TextureRegion.h"

#include "engine/render/Color.h"

#include <glm/vec4.hpp>

#include <algorithm>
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
// The texture service's id of a texture file: its name without the extension; none for a path
// without a name (".png", what a character without a save of her own is given).
std::string TextureCacheId(const std::string& in_path);
} // namespace hair

// The twelve styles: width profiles of H entries and the atlas pieces (root, repeat, end) each
// style paints with. Pieces are regions of the pattern atlas, their pixels held in their work
// arrays; a set without an atlas has no pieces (heights 0).
class HairPatterns {
public:
    static constexpr HairPatternType k_defaultPattern = HairPatternType::Straight;
    static constexpr const char* k_rootSuffix = "-Root";
    static constexpr const char* k_repeatSuffix = "";
    static constexpr const char* k_endSuffix = "-End";
    struct Pattern {
        HairPatternType type = HairPatternType::Straight;
        TextureRegion* root = nullptr;
        TextureRegion* repeat = nullptr;
        TextureRegion* end = nullptr;
    };
    // The pieces of every style from the atlas page (none: widths only).
    HairPatterns(CustomisableTexture* in_atlas, int in_strandHeight);
    explicit HairPatterns(int in_strandHeight) : HairPatterns(nullptr, in_strandHeight) {}
    const Pattern& operator[](HairPatternType in_type) const { return m_patterns[Slot(in_type)]; }
    std::span<const float> GetWidths(HairPatternType in_type) const;
    // Heights in rows of a style's root and end pieces (0 when the atlas has none).
    int GetRootHeight(HairPatternType in_type) const { return m_rootHeights[Slot(in_type)]; }
    int GetEndHeight(HairPatternType in_type) const { return m_endHeights[Slot(in_type)]; }
    int GetRepeatHeight(HairPatternType in_type) const { return m_repeatHeights[Slot(in_type)]; }
    void SetPieceHeights(HairPatternType in_type, int in_root, int in_end);
    int GetStrandHeight() const { return m_strandHeight; }

private:
    static std::size_t Slot(HairPatternType in_type);
    int m_strandHeight;
    std::array<Pattern, 12> m_patterns{};
    std::array<std::vector<float>, 12> m_widths;
    std::array<int, 12> m_rootHeights{};
    std::array<int, 12> m_endHeights{};
    std::array<int, 12> m_repeatHeights{};
};

// One strand column: its three regions (composite, colour, pattern), length and pattern phase
// in rows (row 0 is the tip), styles and width profile. Painting changes the colour or pattern
// rows of a range and re-composites exactly those rows. A column without regions (a layout)
// keeps rows and widths only.
class HairStrandColumn {
public:
    using Colours = std::array<glm::vec4, 8>;
    // Work array storage the columns of a set share (composite, colour, pattern): a column's
    // regions hold arrays only while it paints.
    using WorkBuffers = std::array<std::vector<game::Colour>, 3>;
    struct Regions {
        TextureRegion* m_composite = nullptr;
        TextureRegion* m_colour = nullptr;
        TextureRegion* m_pattern = nullptr;
        WorkBuffers* m_buffers = nullptr;
    };
    // The set's brushes this column paints with (single or double width).
    struct Brushes {
        const TextureRegion::Brush* m_colour = nullptr;
        const TextureRegion::Brush* m_stripe = nullptr;
        const TextureRegion::Brush* m_pattern = nullptr;
        const TextureRegion::Brush* m_rootMask = nullptr;
    };

    HairStrandColumn(HairRegionRect in_composite, HairRegionRect in_colour, HairRegionRect in_pattern,
                     const HairPatterns* in_patterns, int in_textureWidth, int in_textureHeight);
    void SetRegions(Regions in_regions, Brushes in_brushes);

    void InitTextureMode(HairTextureMode in_mode);
    HairTextureMode GetTextureMode() const { return m_mode; }
    void Init(float in_length, const Colours& in_colours, HairPatternType in_pattern);
    // Positions are fractions of the column height, 0 at the tip.
    void Style(float in_min, float in_max, float in_topFeather, float in_bottomFeather, HairPatternType in_type);
    void Style(float in_pos, HairPatternType in_type);
    void Colour(const Colours& in_colours, float in_min, float in_max, float in_topFeather, float in_bottomFeather,
                bool in_composite);
    void Colour(const Colours& in_colours, bool in_stripe, float in_pos, float in_extend, bool in_composite);
    // Drops the rows past a = floor(H * in_newLength) and moves the pattern phase by them.
    void Cut(float in_newLength, bool in_feather);
    void Grow(float in_newLength);
    // Repaints the end piece of EndStyle at the tip.
    void Feather(bool in_composite);
    // Mean colour of the colour row at in_pos, alpha 1.
    glm::vec4 GetAverageColour(float in_pos);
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

private:
    // Lends the set's buffers to the regions for the outermost painting call and takes them back
    // (what was painted pushed to the texture) when it ends.
    class PaintScope {
    public:
        explicit PaintScope(HairStrandColumn& io_column);
        ~PaintScope();
        PaintScope(const PaintScope&) = delete;
        PaintScope& operator=(const PaintScope&) = delete;

    private:
        HairStrandColumn& m_column;
    };
    int ClampRow(int in_row) const { return std::clamp(in_row, 0, GetHeight()); }
    int Rows(float in_fraction) const;
    bool CanPaint() const { return m_regions.m_composite != nullptr; }
    // Work region rows [in_from, in_to) of a region over the column's full width.
    static void PrepareRows(TextureRegion& io_region, int in_from, int in_to);
    void StyleRows(int in_min, int in_max, float in_topFeather, float in_bottomFeather, HairPatternType in_type,
                   bool in_composite);
    // Steps 3 to 6 of styling: root and end pieces when reached, composite, widths.
    void FinishStyle(int in_y0, int in_y1, HairPatternType in_type, bool in_composite);
    void PaintRoot(HairPatternType in_type, bool in_composite);
    void PaintEnd(HairPatternType in_type, bool in_composite);
    void ApplyRootMask(bool in_composite);
    // Re-composites rows [in_from, in_to) from the pattern (luminance) and colour (bands) rows.
    void Composite(int in_from, int in_to);

    HairRegionRect m_composite;
    HairRegionRect m_colour;
    HairRegionRect m_pattern;
    const HairPatterns* m_patterns;
    int m_textureWidth;
    int m_textureHeight;
    HairTextureMode m_mode = HairTextureMode::NORMAL;
    TextureRegion::IndexConversion m_textureIndexer = &TextureRegion::NormalIndex;
    std::vector<float> m_widths;
    Regions m_regions;
    Brushes m_brushes;
    int m_paintDepth = 0;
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

    // The pattern atlas every head paints its styles from.
    static constexpr const char* k_defaultStyleAtlas = "HairPatterns";
    // The layout of a texture of this size (the 96 regions) at a reference scale; no pixels.
    HairTextureSet(int in_textureWidth, int in_textureHeight, float in_referenceScale);
    // The head's hair texture held in the texture service: a cached one (under this set's own
    // label too), else the saved PNG, else the source, else blank at the level's size; the 96
    // regions are made on it, and the styles' pieces come from the pattern atlas at
    // in_patternPath. Level 1 (high) is 2048 square, 0 (medium) 1024.
    HairTextureSet(CustomisableTextureService& io_service, const std::string& in_sourcePath,
                   const std::string& in_persistencePath, const std::string& in_patternPath, int in_level,
                   bool in_readOnly);
    // A blank texture of the level's size in a texture service of the set's own (a head with
    // no character or no scene service); UploadChanges shows what was painted.
    HairTextureSet(const std::string& in_patternPath, int in_level);
    ~HairTextureSet();
    // Uploads painted rows when the set keeps its own service (the scene's service uploads otherwise).
    void UploadChanges();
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
    CustomisableTexture* GetCustomisableTexture() const { return m_customisable; }  // null without a texture service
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
    void LoadTexture(const std::string& in_sourcePath, const std::string& in_persistencePath, int in_level, bool in_readOnly);
    void LoadPatterns(const std::string& in_patternPath, float in_scale);
    void BuildBrushes();

    std::optional<HairPatterns> m_patterns;
    HairStrandColumn::WorkBuffers m_workBuffers;
    std::unique_ptr<CustomisableTextureService> m_ownService;
    CustomisableTextureService* m_service = nullptr;
    CustomisableTexture* m_patternTexture = nullptr;  // held in m_service under m_label
    // Single and double width colour, stripe and root-mask brushes, and the pattern brush.
    std::array<TextureRegion::Brush, 7> m_brushes;
    CustomisableTexture* m_customisable = nullptr;  // held in m_service under m_label
    std::string m_label;
    std::shared_ptr<engine::Texture> m_texture;
    std::vector<HairStrandColumn> m_strands;
};

} // namespace game
