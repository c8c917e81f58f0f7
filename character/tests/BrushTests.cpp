/*
 * Pixel-level tests for the painting, filling and compositing methods of TextureRegion, and for
 * the functions that generate brushes. The fixture makes small regions on a shared canvas, fills
 * their float work arrays with a known colour and resets the modified flag. A test then runs an
 * operation and compares the resulting pixels with values worked out by hand. Inputs are often a
 * single pixel, so one expected colour shows how the brush value, the old pixel and the source
 * pixel combine. Refused calls are checked through the return value, the modified flag or the
 * captured log.
 */
#include "character/texture/CustomisableTexture.h"
#include "character/texture/TextureRegion.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/render/Png.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>

namespace game {
namespace {

using Brush = TextureRegion::Brush;

void ExpectColour(const Colour& in_actual, const Colour& in_expected, const std::string& in_what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(in_actual[i], in_expected[i], 1e-5f) << in_what << " channel " << i;
}

// Work arrays of an 8x8 texture's regions, filled by hand.
class BrushTests : public ::testing::Test {
protected:
    // The order matters: the work array has to exist before Clear can fill it, and
    // PushWorkArray(false) comes last because it resets the modified flag that Clear would
    // otherwise leave set. The work array stays available after this push, so tests can paint and
    // read it directly.
    TextureRegion& Region(const std::string& in_name, int in_w, int in_h, const Colour& in_fill = Colour(0.0f)) {
        TextureRegion* region = m_texture.CreateRegion(0, 0, in_w, in_h, in_name, false);
        region->PrepareWorkRegion(0, 0, in_w, in_h, true);
        region->Clear(in_fill);
        region->PushWorkArray(false);
        return *region;
    }
    // Brush entry (c, r) = (c + 10 r) / 100: tells which brush cell painted a pixel.
    static Brush NumberedBrush(int in_w, int in_h) {
        Brush brush(in_w, in_h);
        for (int r = 0; r < in_h; ++r) {
            // Values are unique as long as the brush is at most 10 columns wide; at 11 columns,
            // cell (10, 0) and cell (0, 1) would both be 0.1.
            for (int c = 0; c < in_w; ++c) brush.BrushArray[r * in_w + c] = static_cast<float>(c + 10 * r) / 100.0f;
        }
        return brush;
    }

    // Declared before the texture so that the world is constructed first and destroyed last.
    engine::testing::TestWorld m_world;
    CustomisableTexture m_texture{"Canvas", 32, 16, "", Colour32{0, 0, 0, 0}};
};

TEST_F(BrushTests, StampsClipToTheWorkArray) {
    TextureRegion& region = Region("r", 4, 4);
    const Colour red(1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(region.ColorBrush(red, NumberedBrush(5, 5), -3, -2));
    // Brush columns 3..4 and rows 2..4 land on work columns 0..1 and rows 0..2; on transparent
    // pixels the colour is laid fully with alpha b.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const Colour& d = region.GetWorkArray()[r * 4 + c];
            const bool painted = c < 2 && r < 3;
            // The stamp offset (-3, -2) is undone by adding (3, 2). Work pixel (1, 2), for
            // example, was painted by brush cell (4, 4), so its alpha is 44 / 100 = 0.44.
            const float b = painted ? static_cast<float>((c + 3) + 10 * (r + 2)) / 100.0f : 0.0f;
            EXPECT_NEAR(d.a, b, 1e-6f) << c << "," << r;
            EXPECT_EQ(d.r, painted ? 1.0f : 0.0f) << c << "," << r;
        }
    }
    // Resets the flag set by the stamp above, so that the checks in the loop see the effect of the
    // outside stamps alone.
    region.PushWorkArray(false);
    // These are the nearest positions without overlap on each side: a 5-wide brush at -5 ends at
    // column -1, and one at 4 starts just past the last column, 3.
    for (const glm::ivec2& outside : {glm::ivec2(-5, 0), glm::ivec2(4, 0), glm::ivec2(0, -5), glm::ivec2(0, 4)}) {
        EXPECT_FALSE(region.ColorBrush(red, NumberedBrush(5, 5), outside.x, outside.y));
        EXPECT_FALSE(region.EraserBrush(NumberedBrush(5, 5), outside.x, outside.y));
        EXPECT_FALSE(region.IsWorkArrayModified());
        // The source brushes that always answer true still count the array as changed.
        EXPECT_TRUE(region.ArrayBrush(region, NumberedBrush(5, 5), outside.x, outside.y, 0, false));
        EXPECT_TRUE(region.IsWorkArrayModified());
        // ArrayBrush has just set the flag; without this reset the next round's check for an
        // unmodified array would fail.
        region.PushWorkArray(false);
    }
}

// Paints one pixel d with one brush cell b for each method, so each expected colour is the
// method's blending rule worked out once. All the inputs are partly transparent, which separates
// rules that keep the alpha, add to it, cap it or blend it.
TEST_F(BrushTests, PerPixelRulesOfTheStampAndSourceBrushes) {
    const Colour c(0.2f, 0.4f, 0.6f, 0.8f);
    const Colour d(0.5f, 0.5f, 0.5f, 0.5f);
    const Colour src(1.0f, 0.0f, 0.0f, 0.25f);  // luminance, mask, source and pattern entry
    const float b = 0.5f;
    const Colour gradient[] = {Colour(0.0f, 0.0f, 0.0f, 1.0f), Colour(1.0f, 1.0f, 1.0f, 1.0f)};
    struct Case {
        const char* m_name;
        // Receives the target, the source and the brush in that order; methods that need no source
        // simply ignore the second argument.
        std::function<bool(TextureRegion&, const TextureRegion&, const Brush&)> m_paint;
        Colour m_expected;
    };
    // The sample position stops 0.00001 short of the last colour, so that a luminance of 1 still
    // has a following colour to blend with.
    const Colour g1 = LerpUnclamped(gradient[0], gradient[1], 1.0f * 0.99999f);  // G(1) with two colours
    // Half-transparent d and b = 0.5 give a colour weight of 0.75 in the stamp and gradient cases:
    // red goes from 0.5 to 0.5 + (0.2 - 0.5) x 0.75 = 0.275. The rgb, index, array and pattern
    // cases use 0.5 itself, as in 0.5 + (0.2 - 0.5) x 0.5 = 0.35. For alpha, the plain brush adds
    // 0.4 x 0.5 to reach 0.7, the masked one stops at the mask's 0.25, and the array brush goes
    // half way from 0.5 to 0.25, which is 0.375.
    const Case k_cases[] = {
        {"colour", [&](auto& t, auto&, auto& br) { return t.ColorBrush(c, br, 0, 0); }, Colour(0.275f, 0.425f, 0.575f, 1.0f)},
        {"eraser", [&](auto& t, auto&, auto& br) { return t.EraserBrush(br, 0, 0); }, Colour(0.5f, 0.5f, 0.5f, 0.0f)},
        {"rgb", [&](auto& t, auto&, auto& br) { return t.ColorRGBBrush(c, br, 0, 0); }, Colour(0.35f, 0.45f, 0.55f, 0.5f)},
        {"alpha", [&](auto& t, auto&, auto& br) { return t.AlphaBrush(0.4f, br, 0, 0); }, Colour(0.5f, 0.5f, 0.5f, 0.7f)},
        {"alpha masked never exceeds the mask", [&](auto& t, auto& s, auto& br) { return t.AlphaMaskedBrush(s, 1.0f, br, 0, 0); },
         Colour(0.5f, 0.5f, 0.5f, 0.25f)},
        {"gradient", [&](auto& t, auto& s, auto& br) { return t.ColorGradientBrush(s, gradient, br, 0, 0, 0, false); },
         Colour(glm::vec3(LerpUnclamped(d, g1, 0.75f)), 1.0f)},
        {"gradient masked", [&](auto& t, auto& s, auto& br) { return t.ColorGradientBrushMasked(s, gradient, br, 0, 0, 0, false); },
         Colour(glm::vec3(LerpUnclamped(d, g1, 0.75f)), 0.25f)},
        {"index, alpha kept", [&](auto& t, auto& s, auto& br) { return t.ColorIndexPersistantAlphaBrush(s, gradient, br, 0, 0, 0, false); },
         Colour(0.75f, 0.75f, 0.75f, 0.5f)},
        {"array", [&](auto& t, auto& s, auto& br) { return t.ArrayBrush(s, br, 0, 0, 0, false); },
         Colour(0.75f, 0.25f, 0.25f, 0.375f)},
        {"pattern at luminance 1 is white", [&](auto& t, auto& s, auto& br) { return t.PatternBrush(s, s, br, 0, 0, 0, false); },
         Colour(0.75f, 0.75f, 0.75f, 0.25f)},
    };
    Brush brush(1, 1);
    brush.BrushArray[0] = b;
    for (const Case& k : k_cases) {
        // Target and source are made anew for each case, so no case starts from a pixel that an
        // earlier one painted.
        TextureRegion& target = Region("target", 1, 1, d);
        TextureRegion& source = Region("source", 1, 1, src);
        EXPECT_TRUE(k.m_paint(target, source, brush)) << k.m_name;
        EXPECT_TRUE(target.IsWorkArrayModified()) << k.m_name;
        ExpectColour(target.GetWorkArray()[0], k.m_expected, k.m_name);
    }
}

TEST_F(BrushTests, ArrayAndPatternEdgeRules) {
    Brush brush(1, 1);
    brush.BrushArray[0] = 0.25f;
    // Onto a transparent pixel the source colour goes in whole, whatever the brush.
    TextureRegion& target = Region("target", 1, 1, Colour(0.0f));
    TextureRegion& source = Region("source", 1, 1, Colour(0.0f, 1.0f, 0.0f, 1.0f));
    target.ArrayBrush(source, brush, 0, 0, 0, false);
    ExpectColour(target.GetWorkArray()[0], Colour(0.0f, 1.0f, 0.0f, 0.25f), "onto transparent");
    // From a transparent source pixel the colour stays, the alpha still moves toward 0 by b.
    TextureRegion& opaque = Region("opaque", 1, 1, Colour(1.0f, 0.0f, 0.0f, 1.0f));
    // Blue, so that any weight given to the transparent source's colour would show up in a channel
    // that is 0 in the target.
    TextureRegion& clear = Region("clear", 1, 1, Colour(0.0f, 0.0f, 1.0f, 0.0f));
    opaque.ArrayBrush(clear, brush, 0, 0, 0, false);
    ExpectColour(opaque.GetWorkArray()[0], Colour(1.0f, 0.0f, 0.0f, 0.75f), "from transparent");
    // Luminance exactly 0 paints black through the pattern.
    brush.BrushArray[0] = 1.0f;
    TextureRegion& dark = Region("dark", 1, 1, Colour(0.0f, 0.0f, 0.0f, 1.0f));
    // The pattern has no black in it, so a black result can come only from the rule for luminance
    // 0 and not from the pattern entry.
    TextureRegion& pattern = Region("pattern", 1, 1, Colour(0.3f, 0.6f, 0.9f, 1.0f));
    TextureRegion& canvas = Region("canvas", 1, 1, Colour(1.0f));
    canvas.PatternBrush(dark, pattern, brush, 0, 0, 0, false);
    ExpectColour(canvas.GetWorkArray()[0], Colour(0.0f, 0.0f, 0.0f, 1.0f), "pattern at 0");
}

TEST_F(BrushTests, SourceRowsOffsetWrapAndOneDimensionalBrushes) {
    // Luminance rows 0.0, 0.5, 1.0 over an 8 x 3 array; a gradient from black to white reads them back.
    TextureRegion& luminance = Region("lum", 8, 3);
    // The integer division i / 8 is the row number, so all 8 pixels of a row share one luminance.
    for (int i = 0; i < 24; ++i) luminance.GetWorkArray()[i] = Colour(static_cast<float>(i / 8) * 0.5f, 0.0f, 0.0f, 1.0f);
    const Colour ramp[] = {Colour(0.0f, 0.0f, 0.0f, 1.0f), Colour(1.0f, 1.0f, 1.0f, 1.0f)};
    Brush column(1, 3);
    column.BrushArray = {1.0f, 1.0f, 1.0f};
    TextureRegion& target = Region("target", 8, 3);
    // Offset 1: painted row r reads luminance row r + 1, the last wrapping to row 0.
    EXPECT_TRUE(target.ColorGradientBrushMasked(luminance, ramp, column, 0, 0, 1, true));
    for (int i = 0; i < 24; ++i) {
        // Row 0 reads luminance row 1 (0.5), row 1 reads row 2 (1.0) and row 2 wraps to row 0
        // (0.0). The factor 0.99999 is the same shortening of the sample position as in the
        // two-colour gradient above.
        const float expected = std::array{0.5f, 1.0f, 0.0f}[i / 8] * 0.99999f;
        EXPECT_NEAR(target.GetWorkArray()[i].r, expected, 1e-5f) << i;
    }
    // One value a row: a 1 x 3 brush of 0, 0.5, 1 over a white array.
    column.BrushArray = {0.0f, 0.5f, 1.0f};
    TextureRegion& white = Region("white", 8, 3, Colour(1.0f));
    TextureRegion& black = Region("black", 8, 3, Colour(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(white.ArrayBrush(black, column, 5, 0, 0, true));  // in_toX is ignored
    // Both arrays are opaque, so the brush value is the whole blend weight: white turns to 1.0,
    // 0.5 and 0.0 in rows 0, 1 and 2.
    for (int i = 0; i < 24; ++i) EXPECT_NEAR(white.GetWorkArray()[i].r, 1.0f - column.BrushArray[i / 8], 1e-6f) << i;
}

TEST_F(BrushTests, GradientSampleStaysInsideTheList) {
    Colour colours[8];
    // Red rises by 1/7 per entry, so a painted pixel's red value tells which list position was
    // sampled.
    for (int i = 0; i < 8; ++i) colours[i] = Colour(static_cast<float>(i) / 7.0f, 0.0f, 0.0f, 1.0f);
    TextureRegion& luminance = Region("lum", 1, 1, Colour(1.0f));
    TextureRegion& target = Region("target", 1, 1, Colour(0.0f, 0.0f, 0.0f, 1.0f));
    Brush brush(1, 1);
    brush.BrushArray[0] = 1.0f;
    target.ColorGradientFill(luminance, colours);
    // f = 6.99999: colours 6 and 7 with weight 0.99999.
    EXPECT_NEAR(target.GetWorkArray()[0].r, (6.0f + 0.99999f) / 7.0f, 1e-5f);
    target.ColorIndexedFill(luminance, colours);
    // The indexed fill takes one entry without blending, so luminance 1 gives exactly the last
    // colour, where the gradient fill ended slightly below it.
    EXPECT_EQ(target.GetWorkArray()[0].r, 1.0f);
    // In place: the destination is its own luminance.
    TextureRegion& self = Region("self", 1, 1, Colour(0.5f, 0.0f, 0.0f, 0.4f));
    self.ColorIndexedFill(self, colours);
    // Luminance 0.5 selects entry 3 of the 8. The alpha stays at 0.4 although that entry has alpha
    // 1.
    ExpectColour(self.GetWorkArray()[0], Colour(3.0f / 7.0f, 0.0f, 0.0f, 0.4f), "in place");
    // A gradient needs two colours: one is refused and logged, the pixels stay.
    engine::ScopedLogCapture log;
    // The in-place fill changed the array, so the flag has to be reset before it can show that the
    // refused call wrote nothing.
    self.PushWorkArray(false);
    EXPECT_FALSE(self.ColorGradientFill(luminance, std::span(colours).first(1)));
    EXPECT_FALSE(self.IsWorkArrayModified());
    EXPECT_TRUE(log.Contains("at least 2 needed", engine::LogLevel::ERROR));
}

TEST_F(BrushTests, BandBrushPaintsWholeColourGroups) {
    Colour colours[8];
    for (int i = 0; i < 8; ++i) colours[i] = Colour(static_cast<float>(i) / 8.0f, 1.0f, 0.0f, 1.0f);
    // An 8-wide brush of all ones at x 13 snaps to column 8 and paints one group (columns 8..15).
    TextureRegion& strand = Region("strand", 24, 1, Colour(0.0f));
    Brush ones(8, 1);
    std::fill(ones.BrushArray.begin(), ones.BrushArray.end(), 1.0f);
    // Position 13 is rounded down to the multiple of 8 at or below it, which keeps colour i of the
    // group on the i-th column of a band.
    EXPECT_TRUE(strand.ColorGradientBandBrush(colours, ones, 13, 0, 0));
    for (int c = 0; c < 24; ++c) {
        // Columns 0..7 and 16..23 must stay transparent: the group is painted once, neither
        // repeated along the row nor split at column 13.
        const bool painted = c >= 8 && c < 16;
        EXPECT_EQ(strand.GetWorkArray()[c].a, painted ? 1.0f : 0.0f) << c;
        if (painted) {
            EXPECT_EQ(strand.GetWorkArray()[c].r, colours[c - 8].r) << c;
        }
    }
    // A 9-row brush with 4 extra rows paints 13 rows; stamp rows 4..8 all use brush row 4.
    Brush rows(8, 9);
    // Brush row r holds r / 10 in all 8 columns, so a painted value reveals the brush row it came
    // from.
    for (int r = 0; r < 9; ++r) std::fill_n(rows.BrushArray.begin() + r * 8, 8, static_cast<float>(r) / 10.0f);
    TextureRegion& column = Region("column", 8, 8);
    // Placed at row -5: stamp rows 5..12 are visible, i.e. brush rows 4, 4, 4, 4, 5, 6, 7, 8.
    EXPECT_TRUE(column.ColorGradientBandBrush(colours, rows, 0, -5, 4));
    const float expected[8] = {0.4f, 0.4f, 0.4f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
    // Here a partial brush value scales the colour even on a transparent pixel, unlike ColorBrush,
    // which lays it whole. Row 0, column 3 gives 3/8 x 0.4 = 0.15.
    for (int r = 0; r < 8; ++r) EXPECT_NEAR(column.GetWorkArray()[r * 8 + 3].r, colours[3].r * expected[r], 1e-6f) << r;
}

// A shape value of 0.5 leaves the foreground colour as it is, 1 turns it white and 0 turns it
// black. The resulting alpha is the shape's 0.5 and not the 1.0 of the other two inputs. The blue
// background would show in the result if the opaque foreground let any of it through.
TEST_F(BrushTests, NailCompositeShadesByTheShape) {
    const Colour colour(0.8f, 0.2f, 0.4f, 1.0f);
    struct Case { float m_shape; Colour m_expected; };
    const Case k_cases[] = {
        {1.0f, Colour(1.0f, 1.0f, 1.0f, 0.5f)},
        {0.0f, Colour(0.0f, 0.0f, 0.0f, 0.5f)},
        {0.5f, Colour(0.8f, 0.2f, 0.4f, 0.5f)},
    };
    for (const Case& k : k_cases) {
        TextureRegion& foreground = Region("fg", 1, 1, colour);
        TextureRegion& background = Region("bg", 1, 1, Colour(0.0f, 0.0f, 1.0f, 1.0f));
        TextureRegion& shape = Region("shape", 1, 1, Colour(k.m_shape, k.m_shape, k.m_shape, 0.5f));
        TextureRegion& nail = Region("nail", 1, 1);
        nail.CompositeForegroundBackgroundShape(foreground, background, shape);
        ExpectColour(nail.GetWorkArray()[0], k.m_expected, "shape " + std::to_string(k.m_shape));
        // Composites again into the same array. This variant takes no shading from the shape, so
        // the expected colour is the same in all three cases.
        nail.CompositePostGradientForegroundBackgroundShape(foreground, background, shape);
        ExpectColour(nail.GetWorkArray()[0], Colour(0.8f, 0.2f, 0.4f, 0.5f), "post gradient");
    }
}

// The simple composite multiplies channel by channel, alpha included: 0.5 x 0.5 = 0.25. The other
// one scales the value by 1.25, so 0.5 becomes 0.625, and its second pixel shows the alpha coming
// from the luminance, 1.0 against the hue's 0.5.
TEST_F(BrushTests, HueCompositesKeepHueAndScaleValue) {
    TextureRegion& luminance = Region("lum", 2, 1, Colour(0.5f, 0.5f, 0.5f, 0.5f));
    luminance.GetWorkArray()[1] = Colour(1.0f, 1.0f, 1.0f, 1.0f);
    TextureRegion& hue = Region("hue", 2, 1, Colour(1.0f, 0.0f, 0.0f, 0.5f));
    TextureRegion& target = Region("target", 2, 1);
    target.CompositeLuminanceAndHueSimple(luminance, hue);
    ExpectColour(target.GetWorkArray()[0], Colour(0.5f, 0.0f, 0.0f, 0.25f), "simple");
    target.CompositeLuminanceAndHue(luminance, hue);
    ExpectColour(target.GetWorkArray()[0], Colour(0.625f, 0.0f, 0.0f, 0.5f), "value x 1.25");
    // The highlight adds about 1 to all three colour channels, so red reaches 2: work array values
    // are not clamped to 1 here.
    ExpectColour(target.GetWorkArray()[1], Colour(2.0000002f, 1.0000002f, 1.0000002f, 1.0f), "highlight above 0.8");
}

TEST_F(BrushTests, HairPointCompositeWalksColourBands) {
    // Two bands of 4 colours in one row; luminance (r + g + b) = 3 picks the band's last colour.
    TextureRegion& hue = Region("hue", 8, 1);
    for (int i = 0; i < 8; ++i) hue.GetWorkArray()[i] = Colour(static_cast<float>(i) / 10.0f, 0.0f, 0.0f, 1.0f);
    TextureRegion& luminance = Region("lum", 8, 1, Colour(0.0f, 0.0f, 0.0f, 0.5f));
    luminance.GetWorkArray()[7] = Colour(1.0f, 1.0f, 1.0f, 1.0f);
    TextureRegion& target = Region("target", 8, 1);
    // Maps a target column and row to an entry of the luminance array; the parameters are column,
    // row, width and height.
    const auto normal = [](int c, int r, int w, int) { return c + r * w; };
    target.CompositeWithColourLuminanceGradientPoint(luminance, hue, 4, normal, {}, 0);
    // Black luminance picks the first colour of the band the pixel lies in, which is hue entry 0
    // for columns 0..3 and entry 4 for columns 4..6.
    for (int c = 0; c < 7; ++c) EXPECT_NEAR(target.GetWorkArray()[c].r, c < 4 ? 0.0f : 0.4f, 1e-6f) << c;
    // f = 3 x 0.33333221 x 3 = 2.99999: colours 6 and 7 of the second band.
    EXPECT_NEAR(target.GetWorkArray()[7].r, 0.6f + 0.1f * (3.0f * 0.33333221f * 3.0f - 2.0f), 1e-5f);
    EXPECT_EQ(target.GetWorkArray()[7].a, 1.0f);
    // Mirrored index and a row factor of 0 turn every pixel to its band's first colour.
    const auto mirrored = [](int c, int r, int w, int) { return r * w + (w - 1 - c); };
    const float factors[] = {0.0f};
    target.CompositeWithColourLuminanceGradientPoint(luminance, hue, 4, mirrored, factors, 3);
    // Mirroring makes this pixel read the one bright luminance entry, which alone would give
    // nearly 0.3, the end of the first band. The row factor 0 brings it back to the band's start,
    // while the alpha below is not scaled by it.
    EXPECT_NEAR(target.GetWorkArray()[0].r, 0.0f, 1e-6f);
    EXPECT_EQ(target.GetWorkArray()[0].a, 1.0f);  // mirrored: luminance entry 7

    // The named conversions (run inline) give what the same functions give when called.
    for (const bool mirror : {false, true}) {
        const TextureRegion::IndexConversion called = mirror ? TextureRegion::IndexConversion(mirrored)
                                                             : TextureRegion::IndexConversion(normal);
        target.CompositeWithColourLuminanceGradientPoint(luminance, hue, 4, called, {}, 0);
        // Copied because the next composite writes into the same target. The comparison afterwards
        // is exact, so both routes have to produce identical floats.
        const std::vector<Colour> expected(target.GetWorkArray().begin(), target.GetWorkArray().end());
        target.CompositeWithColourLuminanceGradientPoint(
            luminance, hue, 4, mirror ? &TextureRegion::MirroredIndex : &TextureRegion::NormalIndex, {}, 0);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), target.GetWorkArray().begin())) << mirror;
    }
}

TEST_F(BrushTests, BandShadingRefusesAHueShorterThanOneBand) {
    TextureRegion& luminance = Region("lum", 1, 1);
    TextureRegion& hue = Region("hue", 1, 1);
    TextureRegion& target = Region("target", 1, 1);
    target.GetWorkArray()[0] = Colour(0.5f, 0.5f, 0.5f, 0.5f);
    struct Case { int m_gradientSize; bool m_blend; };
    // The hue array has a single entry. A band of 8 does not fit into it in either variant, and a
    // band of 1 is refused as well even though it would fit.
    const Case k_cases[] = {{8, false}, {8, true}, {1, false}};
    for (const Case& c : k_cases) {
        // A new capture per case, so that a line logged by an earlier case cannot satisfy this
        // one.
        engine::ScopedLogCapture log;
        const bool painted =
            c.m_blend ? target.CompositeWithColourLuminanceGradient(luminance, hue, c.m_gradientSize, &TextureRegion::NormalIndex, {}, 0)
                      : target.CompositeWithColourLuminanceGradientPoint(luminance, hue, c.m_gradientSize,
                                                                         &TextureRegion::NormalIndex, {}, 0);
        EXPECT_FALSE(painted) << c.m_gradientSize;
        EXPECT_TRUE(log.Contains("nothing painted", engine::LogLevel::ERROR)) << log.GetText();
        EXPECT_EQ(target.GetWorkArray()[0], Colour(0.5f, 0.5f, 0.5f, 0.5f));
    }
}

// With bands of 2 colours, entries at the same place in both bands are averaged: M0 = (0.0 + 0.4)
// / 2 = 0.2 and M1 = (0.2 + 1.0) / 2 = 0.6. Each average then fills two neighbouring pixels, so
// the row keeps its width of 4.
TEST_F(BrushTests, StretchColorBandsAveragesHalves) {
    TextureRegion& row = Region("row", 4, 1);
    const float values[] = {0.0f, 0.2f, 0.4f, 1.0f};  // A0 A1 B0 B1
    for (int i = 0; i < 4; ++i) row.GetWorkArray()[i] = Colour(values[i], 0.0f, 0.0f, 1.0f);
    row.StretchColorBandsBeforeResize(2);
    EXPECT_FALSE(row.HasWorkArray());  // pushed and dropped
    // The result is now held by the texture, so a work array has to be prepared again to read it.
    // That round trip is why the tolerance is one 8-bit step.
    row.PrepareDefaultWorkRegion();
    const float expected[] = {0.2f, 0.2f, 0.6f, 0.6f};  // M0 M0 M1 M1
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(row.GetWorkArray()[i].r, expected[i], 1.0f / 255.0f) << i;
}

TEST_F(BrushTests, Generators) {
    const Brush round = TextureRegion::GenerateRoundBrush(8, 8, 1.0f, 3.0f, 1.0f, 1.0f, false);
    EXPECT_EQ(round.BrushArray[4 * 8 + 4], 1.0f);  // centre (4, 4)
    // Distance 2 lies between the hard radius 1 and the soft radius 3, so the value is (3 - 2) /
    // (3 - 1) = 0.5.
    EXPECT_NEAR(round.BrushArray[4 * 8 + 6], 0.5f, 1e-6f);  // d 2: half way from hard to soft
    EXPECT_EQ(round.BrushArray[0], 0.0f);
    // This overload also takes the centre, here the corner (0, 0). Inversion makes the centre 0
    // and everything beyond the soft radius 1.
    const Brush inverted = TextureRegion::GenerateRoundBrush(8, 8, 0.0f, 0.0f, 1.0f, 3.0f, 1.0f, 1.0f, true);
    EXPECT_EQ(inverted.BrushArray[0], 0.0f);
    EXPECT_EQ(inverted.BrushArray[7 * 8 + 7], 1.0f);
    // The stripe fills columns 1 and 2, peaks in the middle row and falls evenly to 0 at the first
    // and last rows.
    const Brush stripe = TextureRegion::GenerateSingleStripeBrush(4, 5, 1, 2);
    const float stripeColumn[] = {0.0f, 0.5f, 1.0f, 0.5f, 0.0f};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(stripe.BrushArray[r * 4 + 0], 0.0f);
        EXPECT_NEAR(stripe.BrushArray[r * 4 + 1], stripeColumn[r], 1e-6f);
        EXPECT_NEAR(stripe.BrushArray[r * 4 + 2], stripeColumn[r], 1e-6f);
        EXPECT_EQ(stripe.BrushArray[r * 4 + 3], 0.0f);
    }
    const Brush feather = TextureRegion::GenerateYFeatherBrush(1, 10, 0.2f, 0.3f);
    // The first 0.3 x 10 = 3 rows rise by r / 3, and the last 0.2 x 10 = 2 rows fall by (10 - r) /
    // 2, which gives 1 at row 8 and 0.5 at row 9.
    const float featherColumn[] = {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f};
    for (int r = 0; r < 10; ++r) EXPECT_NEAR(feather.BrushArray[r], featherColumn[r], 1e-5f) << r;
    // Saved as an image: pixel k is (b, b, b, b); only absolute paths are taken.
    const std::string file = (m_world.GetBase() / "brush.png").string();
    ASSERT_TRUE(stripe.SaveBrushToImage(file));
    const std::optional<std::vector<uint8_t>> png = engine::Files::ReadBytes(file);
    ASSERT_TRUE(png.has_value());
    const std::optional<engine::PngImage> image = engine::DecodePng(*png, 4);
    ASSERT_TRUE(image.has_value());
    // The byte index is (row x width + column) x 4 + channel, with the stripe's width of 4.
    EXPECT_EQ(image->m_pixels[(2 * 4 + 1) * 4 + 3], 255);  // (1, 2): value 1
    EXPECT_EQ(image->m_pixels[(1 * 4 + 1) * 4 + 0], 128);  // (1, 1): value 0.5
    engine::ScopedLogCapture log;
    EXPECT_FALSE(stripe.SaveBrushToImage("brush.png"));
    const float onePoint[] = {0.5f};
    // One point is not enough for a gradient: the brush still has its full 2 x 2 size, but all its
    // values are 0.
    const Brush empty = TextureRegion::GenerateYGradientBrush(2, 2, onePoint, onePoint);
    EXPECT_EQ(empty.BrushArray, std::vector<float>(4, 0.0f));
}

} // namespace
} // namespace game
