#pragma once
// A named rectangle of a CustomisableTexture, edited through a float work array: a region
// pulls a sub-rectangle of itself into the array, brushes, fills and composites change the
// array, and one push writes it back and marks the texture modified (uploaded once per frame
// by CustomisableTextureService). Also the direct whole-region blits with the atlas rules for
// rotated regions, region-to-region copies and the region's texture coordinates.
//
// Rows: texture rows count from the bottom edge and blocks are row-major, lowest row first.
// `y` is the region's bottom edge from the bottom, or, with `rig` set, its top edge from the
// top of the texture (skeleton atlas convention). The whole-region blits always use the atlas
// convention. Owned by its texture's region table and lives as long as the texture. Main thread.

#include "character/texture/Colour.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace game {

class CustomisableTexture;

class TextureRegion {
public:
    // A float mask, row-major, row 0 first; row 0 lines up with the lowest painted row.
    struct Brush {
        Brush() = default;
        Brush(int in_w, int in_h) : BrushArray(static_cast<std::size_t>(in_w) * in_h, 0.0f), w(in_w), h(in_h) {}
        // Writes the mask as a PNG at an absolute path, pixel k = (b, b, b, b). False on failure (logged).
        bool SaveBrushToImage(const std::string& in_imagePath) const;

        std::vector<float> BrushArray;
        int w = 0;
        int h = 0;
    };
    // (column, row, width, height) -> index into a luminance work array.
    using IndexConversion = std::function<int(int, int, int, int)>;
    // The two conversions of the hair atlas: column + row x width, and the same mirrored
    // horizontally. Passed as these functions, the composites run them inline.
    static int NormalIndex(int in_c, int in_r, int in_w, int in_h);
    static int MirroredIndex(int in_c, int in_r, int in_w, int in_h);

    // Made only by CustomisableTexture::CreateRegion. in_readOnly is not kept.
    TextureRegion(std::string in_name, CustomisableTexture* in_texture, int in_x, int in_y, int in_w, int in_h,
                  bool in_readOnly, bool in_rotated);

    std::string name;
    int x = 0;
    int y = 0;
    int w = 0;          // size of the region's image; a rotated region covers h columns and w rows
    int h = 0;
    bool rotated = false;
    bool rig = false;   // y from the top edge for pulls, pushes and UVs
    int TexWidth = 0;   // the texture's recorded size when the region was made
    int TexHeight = 0;

    // ---- Work array -----------------------------------------------------------------------
    // Normalised (x, y, width, height) of the region in its texture, times the texture's Scale.
    glm::vec4 UVs() const;
    CustomisableTexture* GetCustomisableTexture() const { return m_texture; }
    void SetSubRegion(int in_x, int in_y, int in_w, int in_h);
    void SetSubRegionNormalized(float in_x, float in_y, float in_w, float in_h);
    int NormalizedFloatToPixelX(float in_f) const;
    int NormalizedFloatToPixelY(float in_f) const;
    glm::ivec4 GetSubRegion() const { return {m_subX, m_subY, m_subW, m_subH}; }

    void PullWorkArray();
    // Writes a modified array back; true only if pixels were written. Drops it with in_dispose.
    bool PushWorkArray(bool in_dispose);
    bool DiscardWorkArray();
    bool HasWorkArray() const { return m_hasWorkArray; }
    bool IsWorkArrayModified() const { return m_workModified; }
    // The work array (m_subW x m_subH, lowest row first); empty without one. Valid until the
    // region moves to another sub-rectangle or drops its array; call MarkWorkArrayModified after writing.
    std::span<Colour> GetWorkArray();
    std::span<const Colour> GetWorkArray() const;
    void MarkWorkArrayModified();
    void PrepareWorkRegion(int in_x, int in_y, int in_w, int in_h, bool in_discard);
    void PrepareWorkRegionNormalized(float in_x, float in_y, float in_w, float in_h, bool in_discard);
    void PrepareDefaultWorkRegion();
    // PrepareWorkRegion for a caller that writes every entry before it reads any: the new
    // array is not pulled from the texture (its entries are transparent until written).
    void PrepareWorkRegionToOverwrite(int in_x, int in_y, int in_w, int in_h);
    // Hands the array's storage over, so that regions painted one at a time can share buffers:
    // Take pushes and drops the array and swaps its storage (capacity) into io_storage; Lend
    // swaps io_storage in as the storage of the next array, only while there is none.
    void TakeWorkStorage(std::vector<Colour>& io_storage);
    void LendWorkStorage(std::vector<Colour>& io_storage);

    // ---- Copies and blits -----------------------------------------------------------------
    bool BlitInternal(int in_fromX, int in_fromY, int in_toX, int in_toY, int in_w, int in_h);
    // Straight into the texture at (in_toX, in_toY), bottom-based rows; the region's fields are unused.
    bool BlitArray(std::span<const Colour> in_array, int in_toX, int in_toY, int in_w, int in_h);
    // in_pixels is the region's image, w x h, lowest row first.
    bool BlitTextureToFullRegion(std::span<const Colour32> in_pixels);
    bool BlitColourToFullRegion(Colour32 in_fillColour);
    // Turned 90 degrees anticlockwise: w x h in, h x w out.
    static std::vector<Colour32> CreateRotated90AntiClockwise(std::span<const Colour32> in_pixels, int in_w, int in_h);
    bool CopyFrom(TextureRegion& in_region);

    // ---- Whole-array operations -----------------------------------------------------------
    // Clear, SpreadRow and GetAverageColour need a work array; without one they change nothing.
    bool Clear();
    bool Clear(const Colour& in_colour);
    bool SpreadRow(bool in_negative);
    Colour GetAverageColour() const;

    // ---- Brush generators (TextureRegionBrushes.cpp) --------------------------------------
    static Brush GenerateRoundBrush(int in_w, int in_h, float in_hardRadius, float in_softRadius,
                                    float in_widthFactor, float in_heightFactor, bool in_invert);
    static Brush GenerateRoundBrush(int in_w, int in_h, float in_originX, float in_originY, float in_hardRadius,
                                    float in_softRadius, float in_widthFactor, float in_heightFactor, bool in_invert);
    static Brush GenerateSingleStripeBrush(int in_w, int in_h, int in_offset, int in_stripeWidth);
    static Brush GenerateDoubleStripeBrush(int in_w, int in_h, int in_spacing, int in_stripeWidth);
    static Brush GenerateRoundStripeBrush(int in_w, int in_h, int in_spacing, float in_hardRadius, float in_softRadius);
    static Brush GenerateYGradientBrush(int in_w, int in_h, std::span<const float> in_ys, std::span<const float> in_vals);
    static Brush GenerateYFeatherBrush(int in_w, int in_h, float in_topFeather, float in_bottomFeather);

    // ---- Stamps and source brushes (TextureRegionBrushes.cpp) -----------------------------
    // The brush's (0, 0) lands at work-array (in_toX, in_toY); clipped to the work array.
    bool ColorBrush(const Colour& in_color, const Brush& in_brush, int in_toX, int in_toY);
    bool EraserBrush(const Brush& in_brush, int in_toX, int in_toY);
    bool ColorRGBBrush(const Colour& in_color, const Brush& in_brush, int in_toX, int in_toY);
    bool AlphaBrush(float in_alpha, const Brush& in_brush, int in_toX, int in_toY);
    bool AlphaMaskedBrush(const TextureRegion& in_mask, float in_alpha, const Brush& in_brush, int in_toX, int in_toY);
    bool ColorGradientBandBrush(std::span<const Colour> in_colors, const Brush& in_brush, int in_toX, int in_toY,
                                int in_extendH);
    bool ColorGradientBrush(const TextureRegion& in_luminance, std::span<const Colour> in_colors, const Brush& in_brush,
                            int in_toX, int in_toY, int in_sourceYOffset, bool in_1DBrush);
    bool ColorGradientBrushMasked(const TextureRegion& in_luminance, std::span<const Colour> in_colors,
                                  const Brush& in_brush, int in_toX, int in_toY, int in_sourceYOffset, bool in_1DBrush);
    bool ColorIndexPersistantAlphaBrush(const TextureRegion& in_luminance, std::span<const Colour> in_colors,
                                        const Brush& in_brush, int in_toX, int in_toY, int in_sourceYOffset,
                                        bool in_1DBrush);
    bool ArrayBrush(const TextureRegion& in_region, const Brush& in_brush, int in_toX, int in_toY,
                    int in_sourceYOffset, bool in_1DBrush);
    bool PatternBrush(const TextureRegion& in_luminance, const TextureRegion& in_pattern, const Brush& in_brush,
                      int in_toX, int in_toY, int in_sourceYOffset, bool in_1DBrush);

    // ---- Fills and composites (TextureRegionComposites.cpp) -------------------------------
    // Every source region has prepared a work array of the destination's size.
    bool ColorGradientFill(const TextureRegion& in_luminance, std::span<const Colour> in_colors);
    bool ColorIndexedFill(const TextureRegion& in_luminance, std::span<const Colour> in_colors);
    bool StretchColorBandsBeforeResize(int in_gradientSize);
    bool CompositeLuminanceAndHue(const TextureRegion& in_luminance, const TextureRegion& in_hue);
    bool CompositeLuminanceAndHueSimple(const TextureRegion& in_luminance, const TextureRegion& in_hue);
    bool CompositeWithColourLuminanceGradient(const TextureRegion& in_luminance, const TextureRegion& in_hue,
                                              int in_gradientSize, const IndexConversion& in_indexConversion,
                                              std::span<const float> in_rowLuminanceFactor,
                                              int in_rowLuminanceFactorOffset);
    bool CompositeWithColourLuminanceGradientPoint(const TextureRegion& in_luminance, const TextureRegion& in_hue,
                                                   int in_gradientSize, const IndexConversion& in_indexConversion,
                                                   std::span<const float> in_rowLuminanceFactor,
                                                   int in_rowLuminanceFactorOffset);
    bool CompositePostGradientForegroundBackgroundShape(const TextureRegion& in_foreground,
                                                        const TextureRegion& in_background,
                                                        const TextureRegion& in_shape);
    bool CompositeForegroundBackgroundShape(const TextureRegion& in_foreground, const TextureRegion& in_background,
                                            const TextureRegion& in_shape);

private:
    // Texture row of the region's lower edge for pulls and pushes.
    int LowerRow() const;
    // True when the array already covers the sub-rectangle; otherwise pushes (or with
    // in_discard, or when not writable, drops) the array it has.
    bool LeaveWorkRegion(int in_x, int in_y, int in_w, int in_h, bool in_discard);
    // False (logged) without a work array or with a source holding fewer entries than this one.
    bool CheckSources(const char* in_where, std::initializer_list<const TextureRegion*> in_sources) const;
    // Both gradient brushes; alpha from the luminance entry or raised by the brush.
    bool GradientBrush(const char* in_where, const TextureRegion& in_luminance, std::span<const Colour> in_colors,
                       const Brush& in_brush, int in_toX, int in_toY, int in_sourceYOffset, bool in_1DBrush,
                       bool in_alphaFromLuminance);

    CustomisableTexture* m_texture = nullptr;
    int m_subX = 0;
    int m_subY = 0;
    int m_subW = 0;
    int m_subH = 0;
    // Dropping keeps the capacity, so strokes that prepare a box each move do not allocate.
    std::vector<Colour> m_workArray;
    bool m_hasWorkArray = false;
    bool m_workModified = false;
};

} // namespace game
