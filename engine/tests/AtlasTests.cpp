/*
 * Checks the text format of atlases and the sprites built from it. The first two tests work on
 * strings alone: ParseAtlas gives pages and regions or an error text, and WriteAtlas turns the
 * data back into text. The third loads an atlas and its page images from a test world's data and
 * checks how regions measured from the top of a page become sprite rectangles measured from the
 * bottom. The last follows a dense sprite through Image into the vertices of a sliced mesh.
 */
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Resources.h"
#include "engine/render/AtlasFormat.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIMesh.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Two pages separated by a blank line. The first has a size line, a plain region and a rotated one
// with split and pad; the second leaves out the size and sets a scale of 2. One text thus covers
// optional lines both present and absent.
constexpr const char* k_atlas = R"(icons.png
size: 64, 32
format: RGBA8888
filter: Nearest, Nearest
repeat: none
star
  rotate: false
  xy: 2, 4
  size: 10, 6
  orig: 10, 6
  offset: 0, 0
  index: -1
panel
  rotate: true
  xy: 20, 0
  size: 8, 4
  split: 1, 2, 3, 4
  pad: 0, 0, 0, 0
  orig: 8, 4
  offset: 0, 0
  index: -1

more.png
format: RGBA8888
filter: MipMapLinearLinear, Linear
repeat: xy
scale: 2
dot
  rotate: false
  xy: 0, 0
  size: 1, 1
  orig: 1, 1
  offset: 0, 0
  index: 3
)";

TEST(AtlasTests, ParsesPagesRegionsAndOptionalLines) {
    std::string error;
    std::optional<AtlasData> atlas = ParseAtlas(k_atlas, error);
    ASSERT_TRUE(atlas) << error;
    ASSERT_EQ(atlas->m_pages.size(), 2u);
    const AtlasPage& first = atlas->m_pages[0];
    EXPECT_EQ(first.m_file, "icons.png");
    EXPECT_EQ(first.m_width, 64);
    EXPECT_EQ(first.m_magFilter, "Nearest");
    ASSERT_EQ(first.m_regions.size(), 2u);
    EXPECT_EQ(first.m_regions[1].m_name, "panel");
    EXPECT_TRUE(first.m_regions[1].m_rotate);
    ASSERT_TRUE(first.m_regions[1].m_split);
    EXPECT_EQ((*first.m_regions[1].m_split)[3], 4);
    // A page without a size line.
    EXPECT_EQ(atlas->m_pages[1].m_width, 0);
    EXPECT_EQ(atlas->m_pages[1].m_regions[0].m_index, 3);
    // Written and read back, the same data.
    std::optional<AtlasData> again = ParseAtlas(WriteAtlas(*atlas), error);
    ASSERT_TRUE(again) << error;
    // Comparing the written texts covers whatever WriteAtlas puts out without comparing the
    // structures field by field.
    EXPECT_EQ(WriteAtlas(*again), WriteAtlas(*atlas));
}

TEST(AtlasTests, MalformedLinesAreNamed) {
    struct Case { const char* m_text; const char* m_error; };
    const Case k_cases[] = {
        {"a.png\nformat: RGBA8888\nfilter: Linear\nrepeat: none\nr\n  rotate maybe\n", "line 6: invalid line"},
        {"a.png\nformat: RGBA8888\nfilter: Linear\nrepeat: none\nr\n  rotate: maybe\n", "line 6: rotate must be"},
        {"a.png\nformat: RGBA8888\nfilter: Linear\nrepeat: none\nr\n  rotate: false\n  xy: 1, x\n", "line 7:"},
        {"a.png\nformat: RGBA8888\n", "ends where 'filter:'"},
        // Coordinates whose sums would overflow.
        {"a.png\nformat: RGBA8888\nfilter: Linear\nrepeat: none\nr\n  rotate: false\n  xy: 2147483647, -2147483648\n",
         "line 7: '2147483647' in 'xy:' is outside 0..16384"},
        {"a.png\nsize: 99999, 64\nformat: RGBA8888\n", "line 2: '99999' in 'size:' is outside"},
        {"a.png\nformat: RGBA8888\nfilter: Linear\nrepeat: none\nr\n  rotate: false\n  xy: 0, 0\n  size: -1, 4\n",
         "line 8: '-1' in 'size:' is outside"},
        {"a.png\nformat: RGBA8888\nfilter: Linear\nrepeat: none\nscale: 0\n", "line 5: 'scale:' must be from 1 to 8"},
        {"a.png\nformat: RGBA8888\nfilter: Linear\nrepeat: none\nscale: 9\n", "line 5: 'scale:' must be from 1 to 8"},
    };
    for (const Case& c : k_cases) {
        std::string error;
        EXPECT_FALSE(ParseAtlas(c.m_text, error));
        EXPECT_NE(error.find(c.m_error), std::string::npos) << error;
    }
}

TEST(AtlasTests, SpritesMeasureFromTheBottomAndKeepRotation) {
    testing::TestWorld test;
    // One image serves as both pages, since the test looks at rectangles, sizes and filters and
    // not at pixels.
    Texture page(64, 32);
    const std::vector<uint8_t> png = page.EncodeToPNG();
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    test.WriteData("UIAtlas/icons.png", bytes);
    test.WriteData("UIAtlas/more.png", bytes);
    test.WriteData("UIAtlas/Icons.atlas", k_atlas);
    std::shared_ptr<SpriteAtlas> atlas = test->GetResources().Load<SpriteAtlas>("UIAtlas/Icons");
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->GetSprites().size(), 3u);
    std::shared_ptr<Sprite> star = atlas->GetSprite("star");
    ASSERT_NE(star, nullptr);
    // The atlas gives y = 4 from the top of a 32-pixel page, so the bottom edge is at 32 - 4 - 6 =
    // 22.
    EXPECT_EQ(star->m_rect, glm::ivec4(2, 32 - 4 - 6, 10, 6));
    EXPECT_EQ(star->m_texture->GetFilterMode(), FilterMode::POINT);
    // Rotated: covers 4 columns and 8 rows; the upright image is 8 x 4, its bottom-left at the
    // block's bottom-right.
    std::shared_ptr<Sprite> panel = atlas->GetSprite("panel");
    EXPECT_EQ(panel->m_rect, glm::ivec4(20, 32 - 0 - 8, 4, 8));
    EXPECT_EQ(panel->GetSize(), glm::vec2(8, 4));
    // The block's right edge is at 20 + 4 = 24 and its bottom at 32 - 8 = 24, divided by the
    // page's width and height.
    EXPECT_EQ(panel->GetUVs()[0], glm::vec2(24.0f / 64.0f, 24.0f / 32.0f));
    EXPECT_EQ(atlas->GetSprite("missing"), nullptr);
    // Compares pointers: the reference has to lead to the very sprite that the loaded atlas holds.
    EXPECT_EQ(LoadSpriteReference("UIAtlas/Icons:dot"), atlas->GetSprite("dot"));
    // A page of art at twice its size: mipmapped, and its sprites measure half in UI units.
    std::shared_ptr<Sprite> dot = atlas->GetSprite("dot");
    EXPECT_EQ(dot->m_texture->GetFilterMode(), FilterMode::TRILINEAR);
    EXPECT_FLOAT_EQ(dot->GetDensity(), 2.0f);
    EXPECT_EQ(dot->GetUISize(), glm::vec2(0.5f));
    EXPECT_FLOAT_EQ(star->GetDensity(), 1.0f);
    ScopedLogCapture log;
    EXPECT_EQ(LoadSpriteReference("UIAtlas/Icons:nothing"), nullptr);
    EXPECT_TRUE(log.Contains("no sprite", LogLevel::WARNING));
}

TEST(AtlasTests, SlicedDenseArtKeepsItsAuthoredBorders) {
    // A 96-pixel panel rasterised at twice its 48-pixel art, with 16-pixel borders of the art
    // (32 of the texture): sliced over a 200-unit rect, its columns fall at 16 units in from
    // each edge, and its native size is the art's.
    testing::TestWorld test;
    auto page = std::make_shared<Texture>(128, 128);
    // Twice the reference pixels per unit is what gives the sprite its density of 2.
    std::shared_ptr<Sprite> sprite = Sprite::Create(page, {0, 0, 96, 96}, glm::vec2(0.5f), 2.0f * Sprite::k_referencePixelsPerUnit);
    // Borders are in texture pixels: 32 of them at density 2 make 16 units.
    sprite->m_border = glm::vec4(32.0f);
    SceneObject& object = test->CreateObject("Panel", nullptr, true);
    auto& rect = static_cast<RectTransform&>(object.GetTransform());
    Image* image = object.AddComponent<Image>();
    image->SetSprite(sprite);
    image->m_type = ImageType::SLICED;
    // 96 pixels at density 2 give 48 units. This is checked before the rect is stretched, which
    // replaces the size.
    image->SetNativeSize();
    EXPECT_EQ(rect.GetSizeDelta(), glm::vec2(48.0f));
    rect.SetSizeDelta({200.0f, 200.0f});
    UIMesh mesh;
    image->PopulateMesh(mesh);
    // Nine slices with four vertices each. The 200-unit rect is centred, so its left edge is at
    // -100 and the border ends at -100 + 16 = -84.
    ASSERT_EQ(mesh.m_vertices.size(), 36u);
    EXPECT_FLOAT_EQ(mesh.m_vertices[0].m_position.x, -100.0f);
    EXPECT_FLOAT_EQ(mesh.m_vertices[1].m_position.x, -84.0f);     // the left border's right edge
    EXPECT_FLOAT_EQ(mesh.m_vertices[1].m_uv0.x, 32.0f / 128.0f);  // at the border's texel
}

} // namespace
} // namespace engine
