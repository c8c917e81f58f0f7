// The hair texture layout, width curves, profiles in and out.

#include "hair/texture/HairTextureSet.h"

#include "character/texture/CustomisableTextureService.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace game {
namespace {

TEST(HairTextureSetTests, LayoutAtBothSizes) {
    struct Case { int m_size; int m_w; int m_h; int m_colourBrush; float m_scale; };
    const Case k_cases[] = {{2048, 64, 682, 128, 1.0f}, {1024, 32, 341, 64, 0.5f}};
    for (const Case& c : k_cases) {
        HairTextureSet set(c.m_size, c.m_size, c.m_scale);
        EXPECT_EQ(set.GetStrandCount(), 32);
        EXPECT_EQ(set.GetStrandRegionWidth(), c.m_w);
        EXPECT_EQ(set.GetStrandRegionHeight(), c.m_h);
        EXPECT_EQ(set.GetColourBrushSize(), c.m_colourBrush);
        EXPECT_EQ(set.GetPatternBrushSize(), c.m_colourBrush / 2);
        const HairRegionRect col3 = HairTextureSet::ColumnRegion(c.m_size, c.m_size, 3, 1);
        EXPECT_EQ(col3.m_x, 3 * c.m_w);
        EXPECT_EQ(col3.m_y, c.m_h);
        // 15 and 31 are double width over 14 and 30; 31 ends at the right edge.
        const HairRegionRect col15 = HairTextureSet::ColumnRegion(c.m_size, c.m_size, 15, 2);
        EXPECT_EQ(col15.m_x, 14 * c.m_w);
        EXPECT_EQ(col15.m_w, 2 * c.m_w);
        EXPECT_EQ(col15.m_y, 2 * c.m_h);
        const HairRegionRect col31 = HairTextureSet::ColumnRegion(c.m_size, c.m_size, 31, 0);
        EXPECT_EQ(col31.m_x + col31.m_w, c.m_size);
        EXPECT_EQ(set.FindStrand(7)->GetWidths().size(), static_cast<std::size_t>(c.m_h));
    }
}

TEST(HairTextureSetTests, WidthCurvesFollowTheirKeys) {
    struct Case { HairPatternType m_type; float m_t; float m_value; };
    const Case k_cases[] = {{HairPatternType::Straight, 0.0f, 0.9f}, {HairPatternType::Straight, 0.212f, 1.2f},
                            {HairPatternType::Straight, 1.0f, 0.6f}, {HairPatternType::Braid, 1.0f, 1.3f},
                            {HairPatternType::Ponytail_Wavy, 0.0f, 0.30040294f},  // before the first key
                            {HairPatternType::Curly, 0.5f, 1.5465194f}};
    for (const Case& c : k_cases) {
        EXPECT_NEAR(hair::EvaluateWidthCurve(c.m_type, c.m_t), c.m_value, 1e-5f) << static_cast<int>(c.m_type) << " " << c.m_t;
    }
    HairPatterns patterns(682);
    EXPECT_FLOAT_EQ(patterns.GetWidths(HairPatternType::Straight)[681], 0.6f);
}

TEST(HairTextureSetTests, WidthsRoundTripAndResample) {
    HairTextureSet big(2048, 2048, 1.0f);
    HairStrandColumn& column = *big.FindStrand(2);
    column.Init(0.5f, {}, HairPatternType::Wavy);
    column.Cut(0.25f, false);
    EXPECT_EQ(column.Length, 170);
    EXPECT_EQ(column.PatternOffset, 171);
    const HairStrandTexData data = column.CreateData();
    EXPECT_EQ(data.WidthsBase64.size(), (682u * 4u + 2u) / 3u * 4u);

    HairStrandColumn& same = *big.FindStrand(3);
    ASSERT_TRUE(same.ApplyData(data));
    EXPECT_EQ(std::vector<float>(same.GetWidths().begin(), same.GetWidths().end()),
              std::vector<float>(column.GetWidths().begin(), column.GetWidths().end()));

    // 682 rows onto 341: lengths and phase halve (rounded down).
    HairTextureSet small(1024, 1024, 0.5f);
    HairStrandColumn& half = *small.FindStrand(2);
    half.ApplyData(data);
    EXPECT_EQ(half.Length, 85);
    EXPECT_EQ(half.PatternOffset, 85);
    EXPECT_FLOAT_EQ(half.GetWidths()[10], column.GetWidths()[20]);
    // And back: doubled, the last entry repeated at the end.
    HairStrandColumn& again = *big.FindStrand(4);
    again.ApplyData(half.CreateData());
    EXPECT_EQ(again.Length, 170);
    EXPECT_FLOAT_EQ(again.GetWidths()[681], half.GetWidths()[340]);
}

TEST(HairTextureSetTests, DamagedProfilesFallBack) {
    engine::ScopedLogCapture capture;
    HairTextureSet set(1024, 1024, 0.5f);
    HairStrandColumn& column = *set.FindStrand(0);
    struct Case { const char* m_widths; int m_length; int m_style; };
    const Case k_cases[] = {{"", 100, 1}, {"not base64!", 100, 1}, {"AAA=", 5000, 2}, {"", -3, 99}};
    for (const Case& c : k_cases) {
        HairStrandTexData data;
        data.Length = c.m_length;
        data.EndStyle = c.m_style;
        data.WidthsBase64 = c.m_widths;
        EXPECT_TRUE(column.ApplyData(data));
        EXPECT_GE(column.Length, 0);
        EXPECT_LE(column.Length, 341);  // never beyond the column
    }
    EXPECT_TRUE(capture.Contains("HairStrandColumn::ApplyData"));
    // Index clamped at both ends.
    EXPECT_FLOAT_EQ(column.GetWidth(2.0f), column.GetWidths().back());
    EXPECT_FLOAT_EQ(column.GetWidth(-1.0f), column.GetWidths().front());
    EXPECT_EQ(set.FindStrand(32), nullptr);
}

TEST(HairTextureSetTests, Base64MatchesTheStandardAlphabet) {
    const float one = 1.0f;  // 00 00 80 3F
    EXPECT_EQ(hair::EncodeWidths({&one, 1}), "AACAPw==");
    const auto decoded = hair::DecodeWidths("AACAPw==");
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, std::vector<float>{1.0f});
    EXPECT_FALSE(hair::DecodeWidths("AA=A").has_value());
}

} // namespace
} // namespace game

namespace game {
namespace {

TEST(HairTextureSetServiceTests, SecondSetHoldsTheSharedTextureToo) {
    engine::ScopedLogCapture capture;
    engine::testing::TestWorld world;
    CustomisableTextureService service;
    auto first = std::make_unique<HairTextureSet>(service, "Characters/none_hair.bytes", "none_hair.png", 0, false);
    ASSERT_TRUE(first->IsBlank());
    EXPECT_EQ(first->GetTextureWidth(), 1024);
    EXPECT_EQ(first->GetStrandRegionHeight(), 341);
    HairTextureSet second(service, "Characters/none_hair.bytes", "none_hair.png", 0, false);
    const std::set<std::string>* owners = service.GetOwners("none_hair");
    ASSERT_NE(owners, nullptr);
    EXPECT_EQ(owners->size(), 2u);
    first.reset();  // unloads its label
    ASSERT_NE(service.TryGetTexture("none_hair"), nullptr);
    // The second still paints into the live texture.
    HairStrandColumn& column = *second.FindStrand(1);
    HairStrandColumn::Colours colours;
    colours.fill(glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    column.Init(0.5f, colours, HairPatternType::Straight);
    EXPECT_GT(second.GetTexture()->GetPixel32(32 + 16, 100).a, 0);
    second.UnloadTextures();
    EXPECT_EQ(service.TryGetTexture("none_hair"), nullptr);
}

} // namespace
} // namespace game
