// Skeleton attachments sample a rotated atlas region exactly where the texture engine's
// whole-region blit put the image, so painted pages line up with the skeleton.

#include "character/tests/TextureFixtures.h"
#include "character/texture/CustomisableTexture.h"
#include "character/texture/TextureRegion.h"

#include "engine/render/AtlasFormat.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

TEST(SkeletonRegionTests, AttachmentUVsFindTheBlittedImageInRotatedAndUprightRegions) {
    engine::testing::TestWorld world;
    struct Case { bool m_rotate; int m_x, m_y, m_w, m_h; };
    // Both sizes differ in width and height, so swapped axes would show. The rotated 16 x 8 region
    // covers 8 columns and 16 rows, from column 16 and row 64 - 4 - 16 = 44; the upright one
    // starts at column 3, row 64 - 20 - 6 = 38.
    const Case k_cases[] = { {true, 16, 4, 16, 8}, {false, 3, 20, 10, 6} };
    for (const Case& c : k_cases) {
        // The fill is transparent while pattern pixels have alpha 255, so a sample that misses the
        // blitted block can't match by chance.
        CustomisableTexture texture("Page", 64, 64, "", Colour32{0, 0, 0, 0});
        TextureRegion* region = texture.CreateRegion(c.m_x, c.m_y, c.m_w, c.m_h, "part", c.m_rotate);
        region->BlitTextureToFullRegion(testing::PatternPixels(c.m_w, c.m_h));

        engine::AtlasData data;
        engine::AtlasPage& page = data.m_pages.emplace_back();
        page.m_file = "page.png";
        page.m_width = page.m_height = 64;
        engine::AtlasRegion& part = page.m_regions.emplace_back();
        part.m_name = "part";
        part.m_rotate = c.m_rotate;
        part.m_x = c.m_x;
        part.m_y = c.m_y;
        // Width and height stay those of the unturned image, as in CreateRegion; only m_rotate
        // says that the stored block is turned.
        part.m_width = c.m_w;
        part.m_height = c.m_h;
        const engine::SkeletonAtlas atlas(data, {});
        for (int row = 0; row < c.m_h; ++row) {
            for (int column = 0; column < c.m_w; ++column) {
                // The centre of image pixel (column, row), v up.
                const glm::vec2 uv = atlas.MapUV(0, atlas.GetData().m_pages[0].m_regions[0],
                                                 {(column + 0.5f) / c.m_w, (row + 0.5f) / c.m_h});
                // A pixel centre is half a pixel away from its edges, so floor finds the right
                // index despite small rounding errors. Image pixel (0, 0) of the rotated case must
                // come out at column 16 + 7 = 23, row 44.
                const int x = static_cast<int>(std::floor(uv.x * 64.0f)), y = static_cast<int>(std::floor(uv.y * 64.0f));
                EXPECT_EQ(texture.texture()->GetPixel32(x, y), testing::PatternPixel(column, row))
                    << (c.m_rotate ? "rotated " : "upright ") << column << "," << row;
            }
        }
    }
}

} // namespace
} // namespace game
