/*
 * Encodes one small four-channel image at several compression levels and checks that each decodes
 * to the same pixels.
 */
#include "engine/render/Png.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(PngLevelTests, EveryLevelRoundTripsBottomRowFirst) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) pixels.insert(pixels.end(), {uint8_t(x * 10), uint8_t(y * 15), uint8_t(x ^ y), 200});
    }
    std::size_t fastest = 0;
    // Level 0 has to come first, because its size is the bound that the later levels are compared
    // with.
    for (const int level : {0, 1, k_fastPngLevel, k_defaultPngLevel, 9}) {
        const std::vector<uint8_t> png = EncodePng(24, 16, 4, pixels, level);
        ASSERT_FALSE(png.empty()) << level;
        const std::optional<PngImage> image = DecodePng(png, 4);
        ASSERT_TRUE(image.has_value()) << level;
        EXPECT_EQ(image->m_pixels, pixels) << level;
        if (level == 0) fastest = png.size();
        else EXPECT_LT(png.size(), fastest) << level;  // stored (level 0) is the largest
    }
    // Ten bytes cannot fill 24 * 16 * 4 = 1536, and the encoder answers with an empty result.
    EXPECT_TRUE(EncodePng(24, 16, 4, std::span(pixels).first(10), 1).empty());
}

} // namespace
} // namespace engine
