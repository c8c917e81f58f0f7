// Brush generators and the stamp, band and source brushes of TextureRegion.

#include "character/texture/TextureRegion.h"

#include "character/texture/detail/PaintKernels.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/render/Png.h"

#include <cmath>
#include <filesystem>

namespace game {

using detail::ForEachSourced;
using detail::ForEachStamped;

namespace {

// Full strength up to in_hard, then a linear ramp down to 0 at in_soft: with 2 and 6, a distance
// of 3 gives 0.75. If in_soft is not above in_hard the edge is a plain step, and the division is
// not reached, so equal radii do not divide by zero.
float SoftEdge(float in_d, float in_hard, float in_soft) {
    if (in_d <= in_hard) return 1.0f;
    if (in_d > in_soft) return 0.0f;
    return 1.0f - (in_d - in_hard) / (in_soft - in_hard);
}

// 1 at the middle row falling linearly to 0 at the top and bottom rows.
float StripeProfile(int in_row, int in_h) {
    // With 8 rows m is 4, so row 0 gives 0, row 4 gives 1 and row 7 gives 0.25. An odd height such
    // as 7 reaches 0 at both ends.
    const int m = in_h / 2;
    // A single row has no slope, and dividing by m would be a division by zero.
    if (m == 0) return 1.0f;
    return 1.0f - static_cast<float>(std::abs(m - in_row)) / static_cast<float>(m);
}

} // namespace

bool TextureRegion::Brush::SaveBrushToImage(const std::string& in_imagePath) const {
    if (!std::filesystem::path(in_imagePath).is_absolute()) {
        engine::Log::Error("TextureRegion::Brush::SaveBrushToImage", "'{}' is not an absolute path; not saved", in_imagePath);
        return false;
    }
    std::vector<uint8_t> pixels;
    pixels.reserve(BrushArray.size() * 4);
    for (float b : BrushArray) {
        const uint8_t v = engine::ToByte(b);
        // The same byte in all four channels makes the mask readable as grey and as alpha. Rows
        // are passed in brush order, row 0 first.
        pixels.insert(pixels.end(), {v, v, v, v});
    }
    const std::vector<uint8_t> png = engine::EncodePng(w, h, 4, pixels);
    // An empty encoding counts as failure, and then no file is written.
    return !png.empty() && engine::Files::WriteAtomic(in_imagePath, png);
}

// ---- Generators -------------------------------------------------------------------------------

TextureRegion::Brush TextureRegion::GenerateRoundBrush(int in_w, int in_h, float in_hardRadius, float in_softRadius,
                                                       float in_widthFactor, float in_heightFactor, bool in_invert) {
    // Fractions of 0.5 put the centre at half the width and half the height.
    return GenerateRoundBrush(in_w, in_h, 0.5f, 0.5f, in_hardRadius, in_softRadius, in_widthFactor, in_heightFactor,
                              in_invert);
}

TextureRegion::Brush TextureRegion::GenerateRoundBrush(int in_w, int in_h, float in_originX, float in_originY,
                                                       float in_hardRadius, float in_softRadius, float in_widthFactor,
                                                       float in_heightFactor, bool in_invert) {
    Brush brush(in_w, in_h);
    // The origin is a fraction of the brush size, while distances are measured from whole column
    // and row numbers. With width 8 and origin 0.5 the centre is 4, so column 0 is 4 away and
    // column 7 is 3 away.
    const float cx = static_cast<float>(in_w) * in_originX;
    const float cy = static_cast<float>(in_h) * in_originY;
    for (int r = 0; r < in_h; ++r) {
        for (int c = 0; c < in_w; ++c) {
            // The factors scale the distance before the radii apply, so a width factor of 2 halves
            // the horizontal reach and turns the circle into an upright ellipse.
            const float d = glm::length(glm::vec2((static_cast<float>(c) - cx) * in_widthFactor,
                                                  (static_cast<float>(r) - cy) * in_heightFactor));
            const float v = SoftEdge(d, in_hardRadius, in_softRadius);
            brush.BrushArray[static_cast<std::size_t>(r) * in_w + c] = in_invert ? 1.0f - v : v;
        }
    }
    return brush;
}

TextureRegion::Brush TextureRegion::GenerateSingleStripeBrush(int in_w, int in_h, int in_offset, int in_stripeWidth) {
    Brush brush(in_w, in_h);
    for (int r = 0; r < in_h; ++r) {
        // Clips the stripe to the brush: offset -2 with width 5 fills columns 0 to 2. The other
        // columns keep the 0 the brush starts with.
        for (int c = std::max(in_offset, 0); c < std::min(in_offset + in_stripeWidth, in_w); ++c) {
            brush.BrushArray[static_cast<std::size_t>(r) * in_w + c] = StripeProfile(r, in_h);
        }
    }
    return brush;
}

TextureRegion::Brush TextureRegion::GenerateDoubleStripeBrush(int in_w, int in_h, int in_spacing, int in_stripeWidth) {
    Brush brush(in_w, in_h);
    // With in_w 16, spacing 4 and stripes 3 wide, left is 6 and right is 10. The stripes fill
    // columns 3 to 5 and 11 to 13, mirrored about column 8, and the gap between them is 5 columns,
    // one more than the spacing.
    const int left = in_w / 2 - in_spacing / 2;
    const int right = in_w / 2 + in_spacing / 2;
    for (int r = 0; r < in_h; ++r) {
        for (int c = 0; c < in_w; ++c) {
            const bool inLeft = c >= left - in_stripeWidth && c < left;
            const bool inRight = c > right && c <= right + in_stripeWidth;
            if (inLeft || inRight) brush.BrushArray[static_cast<std::size_t>(r) * in_w + c] = StripeProfile(r, in_h);
        }
    }
    return brush;
}

TextureRegion::Brush TextureRegion::GenerateRoundStripeBrush(int in_w, int in_h, int in_spacing, float in_hardRadius,
                                                             float in_softRadius) {
    Brush brush(in_w, in_h);
    const glm::vec2 left(static_cast<float>(in_w) * 0.5f - static_cast<float>(in_spacing) * 0.5f, static_cast<float>(in_h) * 0.5f);
    const glm::vec2 right(static_cast<float>(in_w) * 0.5f + static_cast<float>(in_spacing) * 0.5f, static_cast<float>(in_h) * 0.5f);
    for (int r = 0; r < in_h; ++r) {
        for (int c = 0; c < in_w; ++c) {
            const glm::vec2 p(static_cast<float>(c), static_cast<float>(r));
            // The nearer centre decides, so two overlapping dots merge without adding up. With
            // in_w 20 and spacing 8 the centres lie at columns 6 and 14, both at half height.
            const float d = std::min(glm::distance(p, left), glm::distance(p, right));
            brush.BrushArray[static_cast<std::size_t>(r) * in_w + c] = SoftEdge(d, in_hardRadius, in_softRadius);
        }
    }
    return brush;
}

TextureRegion::Brush TextureRegion::GenerateYGradientBrush(int in_w, int in_h, std::span<const float> in_ys,
                                                           std::span<const float> in_vals) {
    Brush brush(in_w, in_h);
    // Positions and values are paired by index; surplus entries of the longer list are ignored.
    const std::size_t points = std::min(in_ys.size(), in_vals.size());
    for (std::size_t k = 1; k < points; ++k) {
        // Each pair of neighbouring points fills rows a up to but not including e. With 10 rows,
        // points 0, 0.5, 1 and values 0, 1, 0, rows 0 to 4 rise from 0 to 0.8 and rows 5 to 9 fall
        // from 1 to 0.2.
        const int a = static_cast<int>(in_ys[k - 1] * static_cast<float>(in_h));
        const int e = static_cast<int>(in_ys[k] * static_cast<float>(in_h));
        // Points that land on the same row, or run backwards, add nothing; this also keeps e - a
        // from being zero in the division.
        if (e <= a) continue;
        // Only the rows are clipped. The value still counts from the unclipped a, so a segment
        // starting below the brush keeps its slope.
        for (int row = std::max(a, 0); row < std::min(e, in_h); ++row) {
            const float v = in_vals[k - 1] + static_cast<float>(row - a) * (in_vals[k] - in_vals[k - 1]) / static_cast<float>(e - a);
            std::fill_n(brush.BrushArray.begin() + static_cast<std::ptrdiff_t>(row) * in_w, in_w, v);
        }
    }
    return brush;
}

TextureRegion::Brush TextureRegion::GenerateYFeatherBrush(int in_w, int in_h, float in_topFeather, float in_bottomFeather) {
    // The bottom feather comes first because row 0 is the lowest row. With 8 rows and both
    // feathers 0.25, row 0 is 0, row 1 is 0.5, rows 2 to 6 are 1 and row 7 is 0.5. A bottom
    // feather of 0 makes the first segment empty, so row 0 starts at 1.
    const float ys[] = {0.0f, in_bottomFeather, 1.0f - in_topFeather, 1.0f};
    const float vals[] = {0.0f, 1.0f, 1.0f, 0.0f};
    return GenerateYGradientBrush(in_w, in_h, ys, vals);
}

// ---- Stamps -----------------------------------------------------------------------------------

bool TextureRegion::CheckSources(const char* in_where, std::initializer_list<const TextureRegion*> in_sources) const {
    if (!m_hasWorkArray) {
        engine::Log::Error(in_where, "region '{}' has no work array; nothing painted", name);
        return false;
    }
    for (const TextureRegion* source : in_sources) {
        // Some brushes index a source with the destination's own index, so a shorter one would be
        // read past its end. Only the number of entries is compared; the sources must also have
        // been prepared with the same width for their rows to line up.
        if (source->GetWorkArray().size() < m_workArray.size()) {
            engine::Log::Error(in_where, "source '{}' holds {} entries, '{}' needs {}; nothing painted", source->name,
                               source->GetWorkArray().size(), name, m_workArray.size());
            return false;
        }
    }
    return true;
}

bool TextureRegion::ColorBrush(const Colour& in_color, const Brush& in_brush, int in_toX, int in_toY) {
    if (!CheckSources("TextureRegion::ColorBrush", {})) return false;
    const bool painted = ForEachStamped(m_workArray, m_subW, m_subH, in_brush, in_toX, in_toY,
                                        [&](Colour& d, float b, std::ptrdiff_t) {
        // Taken before the blend, which overwrites d.a along with the colour.
        const float alpha = std::min(b + d.a, 1.0f);
        // The blend weight runs from 1 on a transparent pixel to b on an opaque one, so colour
        // hidden under zero alpha does not tint the stroke. With b 0.5 and d.a 0.5 the weight is
        // 0.75.
        d = LerpUnclamped(d, in_color, LerpUnclamped(1.0f, b, d.a));
        d.a = alpha;
    });
    if (painted) m_workModified = true;
    return painted;
}

bool TextureRegion::EraserBrush(const Brush& in_brush, int in_toX, int in_toY) {
    if (!CheckSources("TextureRegion::EraserBrush", {})) return false;
    const bool painted = ForEachStamped(m_workArray, m_subW, m_subH, in_brush, in_toX, in_toY,
                                        [](Colour& d, float b, std::ptrdiff_t) { d.a = std::max(d.a - b, 0.0f); });
    if (painted) m_workModified = true;
    return painted;
}

bool TextureRegion::ColorRGBBrush(const Colour& in_color, const Brush& in_brush, int in_toX, int in_toY) {
    if (!CheckSources("TextureRegion::ColorRGBBrush", {})) return false;
    const bool painted = ForEachStamped(m_workArray, m_subW, m_subH, in_brush, in_toX, in_toY,
                                        [&](Colour& d, float b, std::ptrdiff_t) {
        const float alpha = d.a;
        d = d * (1.0f - b) + in_color * b;
        // Restores the alpha the blend has just mixed, so the stamp recolours a pixel without
        // making it more or less visible.
        d.a = alpha;
    });
    if (painted) m_workModified = true;
    return painted;
}

bool TextureRegion::AlphaBrush(float in_alpha, const Brush& in_brush, int in_toX, int in_toY) {
    if (!CheckSources("TextureRegion::AlphaBrush", {})) return false;
    const bool painted = ForEachStamped(m_workArray, m_subW, m_subH, in_brush, in_toX, in_toY,
                                        [&](Colour& d, float b, std::ptrdiff_t) { d.a = std::min(1.0f, b * in_alpha + d.a); });
    if (painted) m_workModified = true;
    return painted;
}

bool TextureRegion::AlphaMaskedBrush(const TextureRegion& in_mask, float in_alpha, const Brush& in_brush, int in_toX,
                                     int in_toY) {
    if (!CheckSources("TextureRegion::AlphaMaskedBrush", {&in_mask})) return false;
    const Colour* mask = in_mask.GetWorkArray().data();
    const bool painted = ForEachStamped(m_workArray, m_subW, m_subH, in_brush, in_toX, in_toY,
                                        [&](Colour& d, float b, std::ptrdiff_t i) {
        const float m = mask[i].a;
        // The mask's alpha scales the step and caps the result. With m 0.8, b 1 and in_alpha 0.5,
        // alpha goes from 0 to 0.4 to 0.8 and stays there. A pixel that was above m comes down to
        // it.
        d.a = std::min(m, b * in_alpha * m + d.a);
    });
    if (painted) m_workModified = true;
    return painted;
}

// ---- Band brush -------------------------------------------------------------------------------

bool TextureRegion::ColorGradientBandBrush(std::span<const Colour> in_colors, const Brush& in_brush, int in_toX,
                                           int in_toY, int in_extendH) {
    if (!CheckSources("TextureRegion::ColorGradientBandBrush", {})) return false;
    const int n = static_cast<int>(in_colors.size());
    // Has to stay ahead of the lines below that divide by n.
    if (!detail::CheckColours("TextureRegion::ColorGradientBandBrush", name, in_colors.size(), 1)) return false;
    if (in_brush.w <= 0 || in_brush.h <= 0) return false;
    const int extend = std::max(in_extendH, 0);
    // Columns: groups of n starting at a multiple of n.
    const int sx = static_cast<int>(std::floor(static_cast<float>(in_toX) / static_cast<float>(n))) * n;
    const int firstColumn = std::max(sx, 0);
    // Only whole groups of the brush count, less what lies left of column 0. With n 4, a brush 10
    // wide and sx -4, that is 8 - 4 = 4 columns.
    const int columns = std::min((in_brush.w / n) * n + std::min(sx, 0), m_subW - firstColumn);
    // Each group reads one brush value, at its middle column, so its n colours fade together. With
    // sx -4 and n 4 the first visible group reads column 4 + 2 = 6.
    const int firstBrushColumn = std::max(-sx, 0) + n / 2;
    // Rows: the brush with its middle row repeated `extend` more times.
    const int middle = in_brush.h / 2;
    const detail::ClippedAxis rows = detail::ClipAxis(in_toY, in_brush.h + extend, m_subH);
    if (columns <= 0 || rows.m_count <= 0) return false;
    for (int r = 0; r < rows.m_count; ++r) {
        const int stampRow = rows.m_brushFirst + r;
        // With a brush 5 high and extend 3, stamp rows 0 and 1 read brush rows 0 and 1, rows 2 to
        // 5 read the middle row 2, and rows 6 and 7 read rows 3 and 4.
        const int brushRow = stampRow < middle ? stampRow : (stampRow <= middle + extend ? middle : stampRow - extend);
        const float* brushRowValues = in_brush.BrushArray.data() + static_cast<std::ptrdiff_t>(brushRow) * in_brush.w;
        Colour* d = m_workArray.data() + static_cast<std::ptrdiff_t>(rows.m_first + r) * m_subW + firstColumn;
        for (int g = 0; g * n < columns; ++g) {
            const int brushColumn = firstBrushColumn + g * n;
            const float b = brushColumn < in_brush.w ? brushRowValues[brushColumn] : 0.0f;
            // The region's right edge may cut the last group short.
            const int groupEnd = std::min(n, columns - g * n);
            for (int k = 0; k < groupEnd; ++k) {
                Colour& pixel = d[g * n + k];
                pixel = pixel * (1.0f - b) + in_colors[k] * b;
                // The whole covered box turns opaque, even where b is 0 and the colour stays as it
                // was.
                pixel.a = 1.0f;
            }
        }
    }
    m_workModified = true;
    return true;
}

// ---- Source brushes ---------------------------------------------------------------------------

bool TextureRegion::GradientBrush(const char* in_where, const TextureRegion& in_luminance,
                                  std::span<const Colour> in_colors, const Brush& in_brush, int in_toX, int in_toY,
                                  int in_sourceYOffset, bool in_1DBrush, bool in_alphaFromLuminance) {
    if (!CheckSources(in_where, {&in_luminance}) || !detail::CheckColours(in_where, name, in_colors.size(), 2)) return false;
    const std::span<const Colour> lum = in_luminance.GetWorkArray();
    // The source's own width and size go along because it may be shaped differently from this
    // array; s is the entry to read there.
    const bool painted = ForEachSourced(m_workArray, m_subW, m_subH, in_brush, in_toX, in_toY, in_luminance.m_subW,
                                        lum.size(), in_sourceYOffset, in_1DBrush, [&](Colour& d, float b, std::size_t s) {
        const float alpha = in_alphaFromLuminance ? lum[s].a : std::min(b + d.a, 1.0f);
        // The luminance entry's red channel picks the gradient colour, weighted as in ColorBrush:
        // a transparent pixel under b 0.25 takes the full gradient colour and, without the
        // luminance alpha, ends at alpha 0.25.
        d = LerpUnclamped(d, detail::SampleGradient(in_colors, lum[s].r), LerpUnclamped(1.0f, b, d.a));
        d.a = alpha;
    });
    if (painted) m_workModified = true;
    return painted;
}

bool TextureRegion::ColorGradientBrush(const TextureRegion& in_luminance, std::span<const Colour> in_colors,
                                       const Brush& in_brush, int in_toX, int in_toY, int in_sourceYOffset,
                                       bool in_1DBrush) {
    // The final false lets the brush raise the alpha, so strokes build up.
    return GradientBrush("TextureRegion::ColorGradientBrush", in_luminance, in_colors, in_brush, in_toX, in_toY,
                         in_sourceYOffset, in_1DBrush, false);
}

bool TextureRegion::ColorGradientBrushMasked(const TextureRegion& in_luminance, std::span<const Colour> in_colors,
                                             const Brush& in_brush, int in_toX, int in_toY, int in_sourceYOffset,
                                             bool in_1DBrush) {
    // The final true copies the luminance entry's alpha over the pixel's own, whatever the brush
    // value is.
    return GradientBrush("TextureRegion::ColorGradientBrushMasked", in_luminance, in_colors, in_brush, in_toX, in_toY,
                         in_sourceYOffset, in_1DBrush, true);
}

bool TextureRegion::ColorIndexPersistantAlphaBrush(const TextureRegion& in_luminance, std::span<const Colour> in_colors,
                                                   const Brush& in_brush, int in_toX, int in_toY, int in_sourceYOffset,
                                                   bool in_1DBrush) {
    if (!CheckSources("TextureRegion::ColorIndexPersistantAlphaBrush", {&in_luminance}) ||
        !detail::CheckColours("TextureRegion::ColorIndexPersistantAlphaBrush", name, in_colors.size(), 1))
        return false;
    const std::span<const Colour> lum = in_luminance.GetWorkArray();
    // The result is not used, so unlike the stamps above this marks the array modified and returns
    // true even if the brush misses it.
    ForEachSourced(m_workArray, m_subW, m_subH, in_brush, in_toX, in_toY, in_luminance.m_subW, lum.size(),
                   in_sourceYOffset, in_1DBrush, [&](Colour& d, float b, std::size_t s) {
        const float alpha = d.a;
        // Blends by b alone, since the pixel keeps its alpha and a transparent one stays
        // transparent.
        d = d * (1.0f - b) + detail::IndexedColour(in_colors, lum[s].r) * b;
        d.a = alpha;
    });
    m_workModified = true;
    return true;
}

bool TextureRegion::ArrayBrush(const TextureRegion& in_region, const Brush& in_brush, int in_toX, int in_toY,
                               int in_sourceYOffset, bool in_1DBrush) {
    if (!CheckSources("TextureRegion::ArrayBrush", {&in_region})) return false;
    const std::span<const Colour> source = in_region.GetWorkArray();
    ForEachSourced(m_workArray, m_subW, m_subH, in_brush, in_toX, in_toY, in_region.m_subW, source.size(),
                   in_sourceYOffset, in_1DBrush, [&](Colour& d, float b, std::size_t s) {
        const Colour& src = source[s];
        // The side with zero alpha has no say in the colour: a transparent pixel takes the
        // source's colour whole, and a transparent source leaves the pixel's colour alone. With
        // d.a 1, src.a 0 and b 0.25 only alpha changes, to 0.75.
        const float t = d.a == 0.0f ? 1.0f : (src.a == 0.0f ? 0.0f : b);
        const float alpha = LerpUnclamped(d.a, src.a, b);
        d = LerpUnclamped(d, src, t);
        d.a = alpha;
    });
    m_workModified = true;
    return true;
}

bool TextureRegion::PatternBrush(const TextureRegion& in_luminance, const TextureRegion& in_pattern,
                                 const Brush& in_brush, int in_toX, int in_toY, int in_sourceYOffset, bool in_1DBrush) {
    if (!CheckSources("TextureRegion::PatternBrush", {&in_luminance, &in_pattern})) return false;
    const Colour* lum = in_luminance.GetWorkArray().data();
    const Colour* pattern = in_pattern.GetWorkArray().data();
    const Colour white(1.0f);
    // One index s serves both the luminance and the pattern, so this region's width and size are
    // passed and both sources must be laid out like it.
    ForEachSourced(m_workArray, m_subW, m_subH, in_brush, in_toX, in_toY, m_subW, m_workArray.size(), in_sourceYOffset,
                   in_1DBrush, [&](Colour& d, float b, std::size_t s) {
        const float g = lum[s].r;
        // The cube keeps the pattern through the mid tones and lets it fade to white near full
        // luminance: g 0.5 goes 0.125 of the way, g 0.9 about 0.73. The ceil is 1 for g above 0 up
        // to 1, and 0 at g 0, which makes q black.
        const Colour q = LerpUnclamped(pattern[s], white, g * g * g) * std::ceil(g);
        d = d * (1.0f - b) + q * b;
        // Alpha is copied from the luminance entry and not blended by b.
        d.a = lum[s].a;
    });
    m_workModified = true;
    return true;
}

} // namespace game
