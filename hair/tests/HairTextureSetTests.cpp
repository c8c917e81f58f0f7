// The hair texture layout, width curves, profiles in and out.

#include "hair/texture/HairTextureSet.h"

#include "character/texture/CustomisableTexture.h"
#include "character/texture/CustomisableTextureService.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/render/Png.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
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
    auto first = std::make_unique<HairTextureSet>(service, "Characters/none_hair.bytes", "none_hair.png", "Hair/none.atlas", 0, false);
    ASSERT_TRUE(first->IsBlank());
    EXPECT_EQ(first->GetTextureWidth(), 1024);
    EXPECT_EQ(first->GetStrandRegionHeight(), 341);
    HairTextureSet second(service, "Characters/none_hair.bytes", "none_hair.png", "Hair/none.atlas", 0, false);
    const std::set<std::string>* owners = service.GetOwners("none_hair");
    ASSERT_NE(owners, nullptr);
    EXPECT_EQ(owners->size(), 2u);
    first.reset();  // unloads its label
    ASSERT_NE(service.TryGetTexture("none_hair"), nullptr);
    // The second still paints into the live texture.
    HairStrandColumn& column = *second.FindStrand(1);
    HairStrandColumn::Colours colours;
    colours.fill(glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    column.Colour(colours, 0.0f, 0.5f, 0.0f, 0.0f, false);
    EXPECT_GT(second.GetTexture()->GetPixel32(32 + 16, 341 + 100).a, 0);  // the colour rows
    second.UnloadTextures();
    EXPECT_EQ(service.TryGetTexture("none_hair"), nullptr);
}

} // namespace
} // namespace game

namespace game {
namespace {

// A pattern atlas of the straight style only, drawn at twice its size (a medium level head loads
// it at half): 2-pixel-wide pieces, each row a pair of black (B) or white (W) pixels, listed from
// the top of the page; a piece's bottom row lies at the tip. Repeat rows BW, WW, BB, WB; root
// three rows of grey; end WW over BB.
constexpr const char* k_patternAtlas =
    "patterns.png\nsize: 16, 8\nformat: RGBA8888\nfilter: Nearest, Nearest\nrepeat: none\n"
    "Straight\n  rotate: false\n  xy: 0, 0\n  size: 4, 8\n  orig: 4, 8\n  offset: 0, 0\n  index: -1\n"
    "Straight-Root\n  rotate: false\n  xy: 4, 0\n  size: 4, 6\n  orig: 4, 6\n  offset: 0, 0\n  index: -1\n"
    "Straight-End\n  rotate: false\n  xy: 8, 0\n  size: 4, 4\n  orig: 4, 4\n  offset: 0, 0\n  index: -1\n";

void WritePatternAtlas(engine::testing::TestWorld& io_world) {
    const char* k_rows[4] = {"BWggWW..", "WWggBB..", "BBgg....", "WB......"};
    std::vector<uint8_t> pixels;
    for (int y = 7; y >= 0; --y) {  // images are encoded from their bottom row
        for (int x = 0; x < 16; ++x) {
            const char c = k_rows[y / 2][x / 2];
            const uint8_t v = c == 'W' ? 255 : (c == 'g' ? 128 : 0);
            pixels.insert(pixels.end(), {v, v, v, static_cast<uint8_t>(c == '.' ? 0 : 255)});
        }
    }
    const std::vector<uint8_t> png = engine::EncodePng(16, 8, 4, pixels);
    io_world.WriteData("Hair/patterns.atlas.txt", k_patternAtlas);
    io_world.WriteData("Hair/patterns.png", std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

struct PaintedColumn {
    engine::testing::TestWorld world;
    engine::ScopedLogCapture capture;  // the atlas has no other styles
    std::unique_ptr<HairTextureSet> set;
    HairStrandColumn::Colours colours;
    PaintedColumn() {
        WritePatternAtlas(world);
        set = std::make_unique<HairTextureSet>("Hair/patterns.atlas", 0);
        for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = glm::vec4(static_cast<float>(i) / 7.0f, 0.2f, 0.4f, 1.0f);
    }
    // Red of the composite at a column's pixel (row 0 is the tip); 0 = darkest colour, 255 = lightest.
    int Red(int in_column, int in_x, int in_row) const {
        const HairRegionRect rect = set->FindStrand(in_column)->GetCompositeRegion();
        return set->GetTexture()->GetPixel32(rect.m_x + in_x, rect.m_y + in_row).r;
    }
    int Alpha(int in_column, int in_x, int in_row) const {
        const HairRegionRect rect = set->FindStrand(in_column)->GetCompositeRegion();
        return set->GetTexture()->GetPixel32(rect.m_x + in_x, rect.m_y + in_row).a;
    }
};

TEST(HairTextureCompositeTests, PiecesShadeTheColoursAndKeepTheirPlace) {
    PaintedColumn painted;
    const HairPatterns& patterns = painted.set->GetPatterns();
    EXPECT_EQ(patterns.GetRootHeight(HairPatternType::Straight), 3);
    EXPECT_EQ(patterns.GetEndHeight(HairPatternType::Straight), 2);
    EXPECT_EQ(patterns.GetRepeatHeight(HairPatternType::Straight), 4);
    HairStrandColumn& column = *painted.set->FindStrand(3);
    column.Init(0.5f, painted.colours, HairPatternType::Straight);
    ASSERT_EQ(column.Length, 170);
    // The tip: the end piece's bottom row (black) first, white above it.
    EXPECT_LT(painted.Red(3, 5, 0), 10);
    EXPECT_GT(painted.Red(3, 5, 1), 245);
    // The repeat tiles from the tip upwards: piece rows from the bottom are WB, BB, WW, BW.
    const int k_left[4] = {255, 0, 255, 0};
    const int k_right[4] = {0, 0, 255, 255};
    for (int row = 8; row < 16; ++row) {
        EXPECT_NEAR(painted.Red(3, 2, row), k_left[row % 4], 10) << row;
        EXPECT_NEAR(painted.Red(3, 29, row), k_right[row % 4], 10) << row;
    }
    EXPECT_GT(painted.Alpha(3, 16, 100), 250);
    EXPECT_EQ(painted.Alpha(3, 16, 170), 0);  // past the strand
    EXPECT_EQ(painted.Alpha(4, 16, 100), 0);  // the next column is untouched

    // A cut by 50 rows moves the rest down; styled again, the pattern continues where it was.
    column.Cut(120.5f / 341.0f, false);
    EXPECT_EQ(column.PatternOffset, 50);
    column.Style(0.0f, 1.0f, 0.0f, 0.0f, HairPatternType::Straight);
    for (int row = 8; row < 16; ++row) EXPECT_NEAR(painted.Red(3, 2, row), k_left[(row + 50) % 4], 10) << row;
    EXPECT_EQ(painted.Alpha(3, 16, 125), 0);
    // Growing adds rows that carry on the pattern and puts the root piece at the new end.
    column.Grow(150.5f / 341.0f);
    EXPECT_EQ(column.Length, 150);
    EXPECT_NEAR(painted.Red(3, 2, 140), k_left[(140 + 50) % 4], 10);
    EXPECT_NEAR(painted.Red(3, 2, 148), 128, 12);  // grey root piece
    EXPECT_GT(painted.Alpha(3, 16, 149), 250);

    // So short that the tip reaches the root piece: the root end's corners are erased.
    HairStrandColumn& stub = *painted.set->FindStrand(9);
    stub.Init(3.5f / 341.0f, painted.colours, HairPatternType::Straight);
    ASSERT_EQ(stub.Length, 3);
    EXPECT_EQ(painted.Alpha(9, 0, 2), 0);
    EXPECT_GT(painted.Alpha(9, 16, 2), 250);
}

// Columns paint one at a time through the set's shared buffers: between calls no region holds a
// work array, and all three regions' rows are in the texture (a save or the next column sees them).
TEST(HairTextureCompositeTests, ColumnsKeepNoWorkArraysBetweenCalls) {
    PaintedColumn painted;
    CustomisableTexture& texture = *painted.set->GetCustomisableTexture();
    const auto holdsNone = [&](int in_column) {
        for (const char* prefix : {"Comp", "Col", "Patt"}) {
            if (texture.GetRegion(prefix + std::to_string(in_column))->HasWorkArray()) return false;
        }
        return true;
    };
    HairStrandColumn& first = *painted.set->FindStrand(3);
    HairStrandColumn& second = *painted.set->FindStrand(15);
    first.Init(0.5f, painted.colours, HairPatternType::Straight);
    second.Init(0.5f, painted.colours, HairPatternType::Straight);
    first.Colour(painted.colours, true, 0.25f, 0.1f, true);
    second.Cut(0.3f, true);
    first.Grow(0.6f);
    second.Style(0.1f, HairPatternType::Straight);
    EXPECT_GT(first.GetAverageColour(0.25f).r, 0.0f);
    EXPECT_TRUE(holdsNone(3));
    EXPECT_TRUE(holdsNone(15));
    // The pattern rows reached the texture: the repeat's white pixel of row 8 in column 3.
    const HairRegionRect pattern = first.GetPatternRegion();
    EXPECT_GT(painted.set->GetTexture()->GetPixel32(pattern.m_x + 2, pattern.m_y + 8).r, 245);
    EXPECT_GT(painted.Alpha(3, 16, 200), 250);  // grown past 170 rows
}

TEST(HairTextureCompositeTests, ColoursAverageMirrorAndShareTheOverlap) {
    PaintedColumn painted;
    HairStrandColumn& column = *painted.set->FindStrand(14);
    HairStrandColumn::Colours green;
    green.fill(glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    column.Init(0.5f, green, HairPatternType::Straight);
    const glm::vec4 average = column.GetAverageColour(0.25f);
    EXPECT_NEAR(average.g, 1.0f, 1e-3f);
    EXPECT_NEAR(average.r, 0.0f, 1e-3f);
    EXPECT_EQ(average.a, 1.0f);
    // A dab of another gradient in the middle of the strand.
    HairStrandColumn::Colours red;
    red.fill(glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    column.Colour(red, false, 0.25f, 0.0f, true);
    EXPECT_GT(column.GetAverageColour(0.25f).r, 0.5f);
    EXPECT_NEAR(column.GetAverageColour(0.05f).g, 1.0f, 1e-3f);  // outside the dab
    EXPECT_GT(painted.Red(14, 16, 85), 200);

    // Column 15 is double width over 14: painting it repaints what 14 shows there.
    EXPECT_LT(painted.Red(14, 2, 8), 10);
    HairStrandColumn& wide = *painted.set->FindStrand(15);
    wide.Init(0.5f, painted.colours, HairPatternType::Straight);
    EXPECT_GT(painted.Red(14, 2, 8), 245);  // column 15's colours and pattern

    // Mirrored: the pattern flips left to right, the colours stay.
    HairStrandColumn& mirrored = *painted.set->FindStrand(6);
    mirrored.InitTextureMode(HairTextureMode::H_MIRRORED);
    mirrored.Init(0.5f, painted.colours, HairPatternType::Straight);
    EXPECT_NEAR(painted.Red(6, 2, 8), 0, 10);     // the right piece pixel of row 8 (B)
    EXPECT_NEAR(painted.Red(6, 29, 8), 255, 10);  // the left one (W)
}

} // namespace
} // namespace game

namespace game {
namespace {

// Every customer's packaged hair texture, at both levels: the level's size, and each root of her
// layout painted at its column's tip (row 0 of its composite region) in her colours.
TEST(HairTextureContent, EveryCustomerHasHerPaintedTextureAtBothLevels) {
    const char* data = std::getenv("MAKEOVER_DATA_DIR");
    ASSERT_NE(data, nullptr) << "MAKEOVER_DATA_DIR names the built data tree (ctest sets it)";
    const std::filesystem::path root(data);
    int customers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root / "Prefabs" / "Hair")) {
        const std::string file = entry.path().stem().string();
        const std::size_t suffix = file.rfind("_HairHead");
        if (suffix == std::string::npos) continue;
        ++customers;
        const std::string name = file.substr(0, suffix);
        std::ifstream prefabFile(entry.path());
        const nlohmann::json prefab = nlohmann::json::parse(prefabFile, nullptr, false);
        ASSERT_TRUE(prefab.is_object()) << name;
        struct Level { const char* m_tag; int m_size; };
        for (const Level& level : {Level{"Med", 1024}, Level{"High", 2048}}) {
            const std::optional<std::vector<uint8_t>> bytes =
                engine::Files::ReadBytes(root / "Characters" / level.m_tag / (name + "_default_hair.bytes"));
            ASSERT_TRUE(bytes.has_value()) << name << " " << level.m_tag;
            engine::Texture image(1, 1, engine::TextureFormat::RGBA8);
            ASSERT_TRUE(image.LoadImage(*bytes)) << name;
            ASSERT_EQ(image.GetWidth(), level.m_size) << name;
            ASSERT_EQ(image.GetHeight(), level.m_size) << name;
            for (const nlohmann::json& child : prefab["children"]) {
                const int column = child["components"][0].value("HairIndex", 0);
                const HairRegionRect tip = HairTextureSet::ColumnRegion(level.m_size, level.m_size, column, 0);
                EXPECT_GT(image.GetPixel32(tip.m_x + tip.m_w / 2, tip.m_y).a, 0) << name << " column " << column;
            }
        }
    }
    EXPECT_EQ(customers, 8);
}

} // namespace
} // namespace game
