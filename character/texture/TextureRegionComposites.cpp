// Fills and composites of TextureRegion: every entry of the destination's work array, every
// source read at the same index.

#include "character/texture/TextureRegion.h"

#include "character/texture/detail/PaintKernels.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Standard RGB <-> HSV with hue, saturation and value in [0, 1].
glm::vec3 RgbToHsv(const glm::vec3& in_rgb) {
    // Hue is built as a position among six sectors and then divided by 6. For (0.2, 0.4, 0.6) the
    // maximum is blue and delta is 0.4, so hue is (4 - 0.5) / 6, about 0.583, with saturation
    // 0.667 and value 0.6.
    const float maxC = std::max({in_rgb.r, in_rgb.g, in_rgb.b});
    const float minC = std::min({in_rgb.r, in_rgb.g, in_rgb.b});
    const float delta = maxC - minC;
    float hue = 0.0f;
    // Greys have no delta to divide by, so they keep hue 0.
    if (delta > 0.0f) {
        if (maxC == in_rgb.r) hue = (in_rgb.g - in_rgb.b) / delta;
        else if (maxC == in_rgb.g) hue = 2.0f + (in_rgb.b - in_rgb.r) / delta;
        else hue = 4.0f + (in_rgb.r - in_rgb.g) / delta;
        hue /= 6.0f;
        // With red largest and blue above green the quotient is negative; (1, 0, 0.5) gives
        // -0.083, which wraps to 0.917.
        if (hue < 0.0f) hue += 1.0f;
    }
    // Black has a maximum of 0, so its saturation is set to 0 instead of dividing by it.
    return {hue, maxC > 0.0f ? delta / maxC : 0.0f, maxC};
}

glm::vec3 HsvToRgb(const glm::vec3& in_hsv) {
    // Subtracting the floor makes hue periodic, so -0.25 and 0.75 give the same colour.
    const float h = (in_hsv.x - std::floor(in_hsv.x)) * 6.0f;
    const float s = in_hsv.y;
    const float v = in_hsv.z;
    // A tiny negative hue can round up to a full turn and make h exactly 6. Held in sector 5 with
    // f = 1, q equals p, which is the same red that sector 0 starts with.
    const int sector = std::min(static_cast<int>(h), 5);
    const float f = h - static_cast<float>(sector);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

} // namespace

// ---- Fills ------------------------------------------------------------------------------------

bool TextureRegion::ColorGradientFill(const TextureRegion& in_luminance, std::span<const Colour> in_colors) {
    // Only the red channel of the luminance chooses the colour. Two colours are the minimum
    // because each sample blends an entry with the one after it.
    if (!CheckSources("TextureRegion::ColorGradientFill", {&in_luminance}) ||
        !detail::CheckColours("TextureRegion::ColorGradientFill", name, in_colors.size(), 2))
        return false;
    const Colour* lum = in_luminance.GetWorkArray().data();
    for (std::size_t i = 0; i < m_workArray.size(); ++i) {
        const float alpha = lum[i].a;  // read first: the destination may be its own source
        // With three colours and red 0.5 the position is 1.99999 * 0.5, just under 1, so the
        // result is practically the middle colour. The sampler clamps the index but not the
        // fraction, so red outside 0 to 1 extends the line through the end pair.
        m_workArray[i] = detail::SampleGradient(in_colors, lum[i].r);
        m_workArray[i].a = alpha;
    }
    // Set only after the checks have passed; on a refused call this function writes no entry and
    // leaves the flag alone.
    m_workModified = true;
    return true;
}

bool TextureRegion::ColorIndexedFill(const TextureRegion& in_luminance, std::span<const Colour> in_colors) {
    // One colour is enough here, since entries are picked whole and never blended.
    if (!CheckSources("TextureRegion::ColorIndexedFill", {&in_luminance}) ||
        !detail::CheckColours("TextureRegion::ColorIndexedFill", name, in_colors.size(), 1))
        return false;
    const Colour* lum = in_luminance.GetWorkArray().data();
    for (std::size_t i = 0; i < m_workArray.size(); ++i) {
        // Saved before the write for the same reason as in ColorGradientFill; the alpha of the
        // chosen colour is discarded.
        const float alpha = lum[i].a;
        // The index truncates: with four colours, red 0.5 gives 1.5 and picks entry 1, and the
        // last colour is reached only from red 1 upward.
        m_workArray[i] = detail::IndexedColour(in_colors, lum[i].r);
        m_workArray[i].a = alpha;
    }
    m_workModified = true;
    return true;
}

// Merges each pair of neighbouring bands into one band of their means, every mean written twice in
// a row. Averaging adjacent entries afterwards then gives back the merged band unchanged.
bool TextureRegion::StretchColorBandsBeforeResize(int in_gradientSize) {
    PrepareWorkRegion(0, 0, w, h, false);
    const std::size_t g = static_cast<std::size_t>(std::max(in_gradientSize, 0));
    // The means of a block are gathered first: writing them in place would overwrite entries
    // of the block that later means still read. Runs once before a halving, so it may allocate.
    std::vector<Colour> means(g);
    // The g > 0 test also keeps the loop finite, as a step of 0 would never advance. Blocks are
    // counted along the whole array, not per row, so they line up with rows only when the width is
    // a multiple of 2 * g. A tail shorter than a block stays as it was.
    for (std::size_t block = 0; g > 0 && block + 2 * g <= m_workArray.size(); block += 2 * g) {
        Colour* a = m_workArray.data() + block;
        for (std::size_t i = 0; i < g; ++i) means[i] = LerpUnclamped(a[i], a[g + i], 0.5f);
        // For g = 2 a block A B C D becomes AC AC BD BD, where AC is the mean of A and C.
        for (std::size_t i = 0; i < g; ++i) a[2 * i] = a[2 * i + 1] = means[i];
    }
    // Marking and pushing happen even when the size is 0 or negative and no block was changed.
    MarkWorkArrayModified();
    PushWorkArray(true);
    return true;
}

// ---- Composites -------------------------------------------------------------------------------

bool TextureRegion::CompositeForegroundBackgroundShape(const TextureRegion& in_foreground,
                                                       const TextureRegion& in_background,
                                                       const TextureRegion& in_shape) {
    if (!CheckSources("TextureRegion::CompositeForegroundBackgroundShape", {&in_foreground, &in_background, &in_shape}))
        return false;
    const Colour* fg = in_foreground.GetWorkArray().data();
    const Colour* bg = in_background.GetWorkArray().data();
    const Colour* shape = in_shape.GetWorkArray().data();
    for (std::size_t i = 0; i < m_workArray.size(); ++i) {
        // The foreground is laid over the background by its own alpha first; the shape then shades
        // the combined colour in HSV, so hue is kept.
        const glm::vec3 hsv = RgbToHsv(glm::vec3(LerpUnclamped(bg[i], fg[i], fg[i].a)));
        const float s = shape[i].r;
        glm::vec3 shaded = hsv;
        // Shape red 0.5 is neutral. Above it the colour moves toward white: 0.75 gives t = 0.5,
        // which halves the saturation and takes value halfway to 1.
        if (s >= 0.5f) {
            const float t = (s - 0.5f) * 2.0f;
            shaded.y = Lerp(hsv.y, 0.0f, t);
            shaded.z = Lerp(hsv.z, 1.0f, t);
        } else {
            // Below 0.5 the colour moves toward a saturated black: 0.25 gives t = 0.5, which
            // halves the value and takes saturation halfway to 1. At 0 the value is 0, so the
            // result is black.
            const float t = s * 2.0f;
            shaded.y = Lerp(1.0f, hsv.y, t);
            shaded.z = Lerp(0.0f, hsv.z, t);
        }
        m_workArray[i] = Colour(HsvToRgb(shaded), shape[i].a);
    }
    m_workModified = true;
    return true;
}

bool TextureRegion::CompositePostGradientForegroundBackgroundShape(const TextureRegion& in_foreground,
                                                                   const TextureRegion& in_background,
                                                                   const TextureRegion& in_shape) {
    if (!CheckSources("TextureRegion::CompositePostGradientForegroundBackgroundShape",
                      {&in_foreground, &in_background, &in_shape}))
        return false;
    const Colour* fg = in_foreground.GetWorkArray().data();
    const Colour* bg = in_background.GetWorkArray().data();
    const Colour* shape = in_shape.GetWorkArray().data();
    for (std::size_t i = 0; i < m_workArray.size(); ++i) {
        // The shape supplies nothing but alpha here. It is read before the blend is stored,
        // because the next line would overwrite it if the shape were the destination.
        const float alpha = shape[i].a;
        m_workArray[i] = LerpUnclamped(bg[i], fg[i], fg[i].a);
        m_workArray[i].a = alpha;
    }
    m_workModified = true;
    return true;
}

bool TextureRegion::CompositeLuminanceAndHue(const TextureRegion& in_luminance, const TextureRegion& in_hue) {
    if (!CheckSources("TextureRegion::CompositeLuminanceAndHue", {&in_luminance, &in_hue})) return false;
    const Colour* lum = in_luminance.GetWorkArray().data();
    const Colour* hue = in_hue.GetWorkArray().data();
    for (std::size_t i = 0; i < m_workArray.size(); ++i) {
        // The value of an RGB colour is its largest channel, so a tinted luminance entry counts by
        // its brightest channel.
        const float vl = RgbToHsv(glm::vec3(lum[i])).z;
        const glm::vec3 hsv = RgbToHsv(glm::vec3(hue[i]));
        // The 1.25 gain makes luminance 0.8 reproduce the hue source at its own brightness;
        // anything brighter is capped at 1.
        glm::vec3 rgb = HsvToRgb({hsv.x, hsv.y, std::clamp(vl * hsv.z * 1.25f, 0.0f, 1.0f)});
        // Luminance above 0.8 becomes a highlight added equally to all channels: 0.9 adds about
        // 0.5 and 1.0 about 1. The sum is not clamped here, so channels can exceed 1.
        if (vl > 0.8f) rgb += glm::vec3((vl - 0.8f) * 5.0000005f);
        m_workArray[i] = Colour(rgb, lum[i].a);
    }
    m_workModified = true;
    return true;
}

bool TextureRegion::CompositeLuminanceAndHueSimple(const TextureRegion& in_luminance, const TextureRegion& in_hue) {
    if (!CheckSources("TextureRegion::CompositeLuminanceAndHueSimple", {&in_luminance, &in_hue})) return false;
    const Colour* lum = in_luminance.GetWorkArray().data();
    const Colour* hue = in_hue.GetWorkArray().data();
    for (std::size_t i = 0; i < m_workArray.size(); ++i) {
        const float vl = RgbToHsv(glm::vec3(lum[i])).z;
        const glm::vec3 hsv = RgbToHsv(glm::vec3(hue[i]));
        // Plain product of the two values, without the gain or highlight of
        // CompositeLuminanceAndHue. Alpha is a product too, so either source can make the entry
        // transparent.
        m_workArray[i] = Colour(HsvToRgb({hsv.x, hsv.y, vl * hsv.z}), lum[i].a * hue[i].a);
    }
    m_workModified = true;
    return true;
}

namespace {

// Both hair-shading composites: the luminance entry picks a colour inside the current band of
// the hue row; the band base moves on by whole bands as an accumulator crosses 1. With
// in_blendBands, the colour is also blended toward the next band by the accumulator.
struct BandShading {
    // Written front to back, so it must hold m_subW * m_subH entries.
    std::span<Colour> m_work;
    int m_subW;
    int m_subH;
    std::span<const Colour> m_lum;
    std::span<const Colour> m_hue;
    // Colours per band. It is used as a divisor, so it must be at least 1; both callers refuse
    // less.
    int m_gs;
    // A reference, like the borrowed spans: the struct must not outlive the call that builds it.
    const TextureRegion::IndexConversion& m_index;
    // One brightness factor per row; empty means no scaling.
    std::span<const float> m_rowFactors;
    int m_rowFactorOffset;

    // Colour f of the band at in_base, the band kept inside the hue array (in_lastBase).
    Colour BandColour(std::size_t in_base, float in_f, int in_lastJ, std::size_t in_lastBase) const {
        // Only the index is limited. The fraction below still uses the full in_f, so a value past
        // the last pair extends that pair's line.
        int j = static_cast<int>(in_f);
        j = j < 0 ? 0 : (j > in_lastJ ? in_lastJ : j);
        // A base past the end falls back to the last one that fits, so band[j + 1] stays inside
        // the hue array.
        const Colour* band = m_hue.data() + (in_base < in_lastBase ? in_base : in_lastBase);
        return LerpUnclamped(band[j], band[j + 1], in_f - static_cast<float>(j));
    }

    // The two index conversions the game uses run inline; any other function is called per pixel.
    void Run(bool in_blendBands) const {
        using Plain = int (*)(int, int, int, int);
        // The target is null unless the function object holds a plain function pointer, so a
        // lambda with the same formula takes the per-pixel path.
        const Plain* plain = m_index.target<Plain>();
        if (plain != nullptr && *plain == &TextureRegion::NormalIndex) {
            // Must stay the same formula as NormalIndex, and the one below the same as
            // MirroredIndex, or the inline path would give other results than a call.
            Shade(in_blendBands, [](int c, int r, int w, int) { return c + r * w; });
        } else if (plain != nullptr && *plain == &TextureRegion::MirroredIndex) {
            Shade(in_blendBands, [](int c, int r, int w, int) { return r * w + (w - 1 - c); });
        } else {
            Shade(in_blendBands, m_index);
        }
    }

    template <class Index> void Shade(bool in_blendBands, const Index& in_index) const {
        // The factor is just under a third, so white stays just below the last colour: with 8
        // colours, f is about 6.99998, giving j = 6 and a fraction near 1.
        const float baseK = static_cast<float>(m_gs - 1) * 0.33333221f;
        // Bands to advance per pixel, from the whole number of bands in a row. For width 256 and 8
        // colours there are 32 bands: unblended, the step is 0.125, a new band every 8 pixels.
        // Blended, it is 30.99999 / 255, so the last pixel ends just short of band 31 and its next
        // band is still in the row.
        const float step = in_blendBands
            ? (static_cast<float>(m_subW / m_gs) - 1.00001f) / static_cast<float>(std::max(m_subW - 1, 1))
            : static_cast<float>(m_subW / m_gs) / static_cast<float>(m_subW);
        const int factorCount = static_cast<int>(m_rowFactors.size());
        // An offset beyond the list starts on the last factor.
        int factor = std::min(m_rowFactorOffset, factorCount - 1);
        const std::size_t lumCount = m_lum.size();
        const int lastJ = std::max(m_gs - 2, 0);
        // The highest start that leaves room for lastJ + 2 colours: 256 hue entries and 8 colours
        // give 248. The inner min keeps the unsigned subtraction from wrapping.
        const std::size_t lastBase = m_hue.size() - std::min<std::size_t>(m_hue.size(), static_cast<std::size_t>(lastJ) + 2);
        Colour* out = m_work.data();
        for (int r = 0; r < m_subH; ++r) {
            float k = baseK;
            if (factorCount > 0) {
                // Rows past the end of the list repeat the last factor: offset 3 of five factors
                // uses 3, 4, 4 and so on. With a negative offset the first factor is used until
                // the counter has passed 0.
                k *= m_rowFactors[std::max(factor, 0)];
                factor = std::min(factor + 1, factorCount - 1);
            }
            // Each row starts again at the hue row of the same number, which assumes hue rows as
            // wide as the destination.
            std::size_t base = static_cast<std::size_t>(r) * m_subW;
            float accumulator = 0.0f;
            for (int c = 0; c < m_subW; ++c, ++out) {
                const std::size_t li = static_cast<std::size_t>(in_index(c, r, m_subW, m_subH));
                // A negative index becomes huge as an unsigned number, so this one comparison
                // sends both kinds of stray index to the last entry. The index affects only
                // luminance; hue bands run left to right even when it mirrors.
                const Colour& lum = m_lum[li < lumCount ? li : lumCount - 1];
                const float f = k * (lum.r + lum.g + lum.b);
                Colour colour = BandColour(base, f, lastJ, lastBase);
                if (in_blendBands) {
                    colour = LerpUnclamped(colour, BandColour(base + m_gs, f, lastJ, lastBase),
                                           accumulator - std::floor(accumulator));
                }
                colour.a = lum.a;
                *out = colour;
                accumulator += step;
                // Only whole bands move the base; the fraction left over stays as the blend weight
                // for the next pixel.
                if (accumulator >= 1.0f) {
                    const float whole = std::floor(accumulator);
                    base += static_cast<std::size_t>(whole) * m_gs;
                    accumulator -= whole;
                }
            }
        }
    }
};

} // namespace

// Run also compares against this function's address to choose its inline loop.
int TextureRegion::NormalIndex(int in_c, int in_r, int in_w, int) { return in_c + in_r * in_w; }
// Reverses the columns within a row: for width 4, column 0 of row 1 reads entry 7.
int TextureRegion::MirroredIndex(int in_c, int in_r, int in_w, int) { return in_r * in_w + (in_w - 1 - in_c); }

bool TextureRegion::CompositeWithColourLuminanceGradientPoint(const TextureRegion& in_luminance,
                                                              const TextureRegion& in_hue, int in_gradientSize,
                                                              const IndexConversion& in_indexConversion,
                                                              std::span<const float> in_rowLuminanceFactor,
                                                              int in_rowLuminanceFactorOffset) {
    // The hue source must hold one whole band of at least two colours.
    if (!CheckSources("TextureRegion::CompositeWithColourLuminanceGradientPoint", {&in_luminance, &in_hue}) ||
        in_gradientSize < 1 || !in_indexConversion ||
        !detail::CheckColours("TextureRegion::CompositeWithColourLuminanceGradientPoint", name, in_hue.GetWorkArray().size(),
                              static_cast<std::size_t>(std::max(in_gradientSize, 2))))
        return false;
    // Without blending, the colour jumps at each band edge. The temporary is used up within this
    // statement, so its references to the arguments stay valid.
    BandShading{m_workArray, m_subW, m_subH, in_luminance.GetWorkArray(), in_hue.GetWorkArray(), in_gradientSize,
                in_indexConversion, in_rowLuminanceFactor, in_rowLuminanceFactorOffset}
        .Run(false);
    m_workModified = true;
    return true;
}

bool TextureRegion::CompositeWithColourLuminanceGradient(const TextureRegion& in_luminance, const TextureRegion& in_hue,
                                                         int in_gradientSize, const IndexConversion& in_indexConversion,
                                                         std::span<const float> in_rowLuminanceFactor,
                                                         int in_rowLuminanceFactorOffset) {
    // The hue source must hold one whole band of at least two colours.
    if (!CheckSources("TextureRegion::CompositeWithColourLuminanceGradient", {&in_luminance, &in_hue}) ||
        in_gradientSize < 1 || !in_indexConversion ||
        !detail::CheckColours("TextureRegion::CompositeWithColourLuminanceGradient", name, in_hue.GetWorkArray().size(),
                              static_cast<std::size_t>(std::max(in_gradientSize, 2))))
        return false;
    // Same setup as the Point variant, but each pixel also blends toward the next band, so colour
    // changes gradually along the row.
    BandShading{m_workArray, m_subW, m_subH, in_luminance.GetWorkArray(), in_hue.GetWorkArray(), in_gradientSize,
                in_indexConversion, in_rowLuminanceFactor, in_rowLuminanceFactorOffset}
        .Run(true);
    m_workModified = true;
    return true;
}

} // namespace game
