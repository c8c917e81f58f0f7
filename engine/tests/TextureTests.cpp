/*
 * Checks the CPU side of Texture against a small gradient whose pixel values encode their own
 * coordinates, so a swapped axis or row changes the result. Pixel blocks run row by row from the
 * bottom up while PNG stores the top row first, so encoding and decoding must each turn the rows
 * over. Pixel access needs a CPU copy: Apply(true) or Destroy takes it away, and EnsureReadable
 * brings it in for a texture loaded through Resources. Refused calls answer through their return
 * value, and mostly through the log as well.
 */
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/Png.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <libdeflate.h>
#include <png.h>

namespace engine {
namespace {

// A 3x2 texture whose pixel (x, y) is (10x, 10y, x + y, 255).
std::unique_ptr<Texture> MakeGradient(TextureFormat in_format = TextureFormat::RGBA8) {
    auto texture = std::make_unique<Texture>(3, 2, in_format);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            texture->SetPixel32(x, y, {uint8_t(10 * x), uint8_t(10 * y), uint8_t(x + y), 255});
        }
    }
    return texture;
}

TEST(TextureTests, BlocksAreBottomRowFirstInBytesAndFloats) {
    auto texture = MakeGradient();
    std::vector<Color32> bytes;
    // The arguments are x, y, width, height: columns 1 and 2 of rows 0 and 1. Index 2 therefore
    // starts the second row, one up.
    ASSERT_TRUE(texture->GetPixels32(1, 0, 2, 2, bytes));
    ASSERT_EQ(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], (Color32{10, 0, 1, 255}));   // (1, 0)
    EXPECT_EQ(bytes[1], (Color32{20, 0, 2, 255}));   // (2, 0)
    EXPECT_EQ(bytes[2], (Color32{10, 10, 2, 255}));  // (1, 1)

    std::vector<glm::vec4> floats(4, glm::vec4(0.5f, 1.5f, -1.0f, 1.0f));  // out of range: clamped on write
    // The block is 2 wide and 1 high, so just the first two colours are handed over.
    ASSERT_TRUE(texture->SetPixels(0, 1, 2, 2 - 1, std::span(floats).first(2)));
    // 0.5 * 255 = 127.5 is rounded to 128 and not cut to 127; 1.5 is held to 1 and -1 to 0.
    EXPECT_EQ(texture->GetPixel32(0, 1), (Color32{128, 255, 0, 255}));
    std::vector<glm::vec4> back;
    ASSERT_TRUE(texture->GetPixels(0, 1, 1, 1, back));
    EXPECT_NEAR(back[0].r, 128.0f / 255.0f, 1e-6f);
}

TEST(TextureTests, BlocksLeavingTheTextureAreClippedAndLogged) {
    struct Case { int m_x, m_y, m_w, m_h; bool m_logged; };
    // In turn: an exact fit, one column off the left edge, a block with only its corner (2, 1)
    // inside, and one wholly outside.
    const Case k_cases[] = {{0, 0, 3, 2, false}, {-1, 0, 2, 1, true}, {2, 1, 2, 2, true}, {5, 5, 1, 1, true}};
    for (const Case& c : k_cases) {
        auto texture = MakeGradient();
        ScopedLogCapture log;
        std::vector<Color32> block(static_cast<std::size_t>(c.m_w * c.m_h), Color32{1, 2, 3, 4});
        // A write answers false when nothing of it lands inside.
        EXPECT_EQ(texture->SetPixels32(c.m_x, c.m_y, c.m_w, c.m_h, block), c.m_x < 3 && c.m_y < 2);
        std::vector<Color32> read;
        // Unlike the write, a read succeeds even when the block lies wholly outside. It keeps the
        // full size asked for, with Color32{} wherever there is no texture.
        EXPECT_TRUE(texture->GetPixels32(c.m_x, c.m_y, c.m_w, c.m_h, read));
        ASSERT_EQ(read.size(), block.size());
        for (int y = 0; y < c.m_h; ++y) {
            for (int x = 0; x < c.m_w; ++x) {
                const bool inside = c.m_x + x >= 0 && c.m_x + x < 3 && c.m_y + y >= 0 && c.m_y + y < 2;
                EXPECT_EQ(read[y * c.m_w + x], inside ? (Color32{1, 2, 3, 4}) : Color32{}) << c.m_x << "," << c.m_y;
            }
        }
        EXPECT_EQ(log.Contains("clipped", LogLevel::WARNING), c.m_logged) << c.m_x << "," << c.m_y;
    }
    auto texture = MakeGradient();
    ScopedLogCapture log;
    // Three colours for a block of four: the write is refused whole instead of filling part of it.
    std::vector<Color32> tooFew(3);
    EXPECT_FALSE(texture->SetPixels32(0, 0, 2, 2, tooFew));
    EXPECT_TRUE(log.Contains("nothing written", LogLevel::ERROR));
}

TEST(TextureTests, Rgb24ReadsOpaqueAndDropsAlpha) {
    auto texture = MakeGradient(TextureFormat::RGB24);
    // Rows are packed: 9 bytes each and 18 in all. Padding rows to four bytes would give 24.
    EXPECT_EQ(texture->GetRawData().size(), 3u * 2u * 3u);
    texture->SetPixel32(0, 0, {9, 8, 7, 0});
    EXPECT_EQ(texture->GetPixel32(0, 0), (Color32{9, 8, 7, 255}));
}

TEST(TextureTests, ReadsAfterTheCpuCopyIsFreedAnswerEmpty) {
    for (const bool destroy : {false, true}) {
        auto texture = MakeGradient();
        // Two ways to lose the pixels. The calls below answer alike for both, and only the logged
        // reason differs.
        if (destroy) texture->Destroy(); else texture->Apply(true);
        ScopedLogCapture log;
        EXPECT_FALSE(texture->IsReadable());
        EXPECT_TRUE(texture->GetPixels32().empty());
        EXPECT_TRUE(texture->EncodeToPNG().empty());
        EXPECT_FALSE(texture->SetPixel32(0, 0, {}));
        EXPECT_TRUE(log.Contains(destroy ? "destroyed" : "no longer readable", LogLevel::ERROR));
    }
}

TEST(TextureTests, ResizeClearsAndRejectsBadSizes) {
    auto texture = MakeGradient();
    ASSERT_TRUE(texture->Resize(5, 7));
    EXPECT_EQ(texture->GetWidth(), 5);
    EXPECT_EQ(texture->GetHeight(), 7);
    // (4, 6) lies outside the old 3x2 area, so it shows that the new storage was cleared.
    EXPECT_EQ(texture->GetPixel32(4, 6), Color32{});
    ScopedLogCapture log;
    EXPECT_FALSE(texture->Resize(0, 3));
    // The refused size must not have been stored, not even its valid height.
    EXPECT_EQ(texture->GetWidth(), 5);
}

TEST(TextureTests, PngRoundTripKeepsBottomRowFirst) {
    for (const TextureFormat format : {TextureFormat::RGBA8, TextureFormat::RGB24}) {
        auto texture = MakeGradient(format);
        // Marks the bottom-left corner with a colour of its own, and with a partial alpha where
        // the format can hold one, to show that transparency survives the round trip.
        texture->SetPixel32(0, 0, {200, 100, 50, format == TextureFormat::RGBA8 ? uint8_t(60) : uint8_t(255)});
        const std::vector<uint8_t> png = texture->EncodeToPNG();
        ASSERT_FALSE(png.empty());

        // The file itself stores the top row first: its first pixel is texture pixel (0, 1).
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_NE(png_image_begin_read_from_memory(&image, png.data(), png.size()), 0);
        // Must be set between the two libpng calls, since PNG_IMAGE_SIZE depends on it. Asking for
        // RGBA gives four bytes a pixel for both texture formats, so byte 1 is green either way.
        image.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> fileOrder(PNG_IMAGE_SIZE(image));
        ASSERT_NE(png_image_finish_read(&image, nullptr, fileOrder.data(), 0, nullptr), 0);
        EXPECT_EQ(fileOrder[1], 10);  // green of (0, 1)
        // Starts at 1x1, so the 3x2 checked below can only come from the file.
        Texture top(1, 1);
        ASSERT_TRUE(top.LoadImage(png));
        EXPECT_EQ(top.GetWidth(), 3);
        EXPECT_EQ(top.GetHeight(), 2);
        EXPECT_EQ(top.GetPixel32(0, 0), texture->GetPixel32(0, 0));
        EXPECT_EQ(top.GetPixel32(2, 1), (Color32{20, 10, 3, 255}));
    }
}

TEST(TextureTests, FailedDecodeLeavesTheTextureAsItWas) {
    auto texture = MakeGradient();
    const std::vector<Color32> before = texture->GetPixels32();
    std::vector<uint8_t> damaged = MakeGradient()->EncodeToPNG();
    // The remaining half still begins with the PNG signature, so it gets further into decoding
    // than the empty and three-byte inputs.
    damaged.resize(damaged.size() / 2);
    for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>{1, 2, 3}, damaged}) {
        ScopedLogCapture log;
        EXPECT_FALSE(texture->LoadImage(bytes));
        EXPECT_EQ(texture->GetPixels32(), before);
        EXPECT_TRUE(log.Contains("DecodePng", LogLevel::WARNING));
    }
}

TEST(TextureTests, OversizedPngHeadersAreRefusedBeforeDecoding) {
    const std::vector<uint8_t> small = EncodePng(2, 2, 4, std::vector<uint8_t>(16, 255));
    // 33 bytes are the signature (8) plus the whole header chunk (4 length, 4 type, 13 data, 4
    // CRC), which withSize patches in place.
    ASSERT_GT(small.size(), 33u);
    // The header chunk follows the 8-byte signature: length, "IHDR", width, height, ..., CRC.
    const auto withSize = [&small](uint32_t in_width, uint32_t in_height) {
        std::vector<uint8_t> bytes = small;
        const auto put = [&bytes](std::size_t in_at, uint32_t in_value) {
            // PNG numbers are big-endian, so the highest byte goes first: 9000 is 0x2328 and is
            // written 00 00 23 28.
            for (int i = 0; i < 4; ++i) bytes[in_at + i] = static_cast<uint8_t>(in_value >> (24 - 8 * i));
        };
        put(16, in_width);
        put(20, in_height);
        // The CRC covers the chunk type and its data, 4 + 13 = 17 bytes from offset 12. It must be
        // computed after both sizes are in place, or the header could be refused for its checksum
        // and not for its size.
        put(29, libdeflate_crc32(0, bytes.data() + 12, 17));
        return bytes;
    };
    struct Case { uint32_t m_width, m_height; };
    // 9000x8 is only 72,000 pixels but long on one side; 5000x5000 has shorter sides but 25
    // million pixels.
    const Case k_cases[] = {{16384, 16384}, {9000, 8}, {8, 9000}, {5000, 5000}};
    for (const Case& c : k_cases) {
        ScopedLogCapture log;
        EXPECT_FALSE(DecodePng(withSize(c.m_width, c.m_height))) << c.m_width << "x" << c.m_height;
        EXPECT_TRUE(log.Contains("pixels is outside", LogLevel::WARNING)) << log.GetText();
    }
    // The control case: patching in the true size still decodes, so the refusals above are not
    // caused by the patching itself.
    EXPECT_TRUE(DecodePng(withSize(2, 2)));
}

TEST(TextureTests, LoadsThroughResources) {
    testing::TestWorld test;
    const std::vector<uint8_t> png = MakeGradient()->EncodeToPNG();
    // The length is passed along because PNG data contains zero bytes, which would end a C string
    // early.
    test.WriteData("UIAtlas/Swatch.png", std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    test.WriteData("UIAtlas/Broken.png", "not a png");
    std::shared_ptr<Texture> texture = test->GetResources().Load<Texture>("UIAtlas/Swatch");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetName(), "Swatch");
    // Packaged textures are for drawing: their pixels are only there for a reader that asks.
    EXPECT_FALSE(texture->IsReadable());
    {
        ScopedLogCapture log;
        // In a debug build the read must die with a message naming EnsureReadable. With NDEBUG the
        // macro just runs the statement and expects no death.
        EXPECT_DEBUG_DEATH(texture->GetPixel32(2, 1), "EnsureReadable");
    }
    ASSERT_TRUE(texture->EnsureReadable());
    EXPECT_EQ(texture->GetPixel32(2, 1), (Color32{20, 10, 3, 255}));
    ScopedLogCapture log;
    // Broken exists but does not decode, while Missing does not exist; both answer null.
    EXPECT_EQ(test->GetResources().Load<Texture>("UIAtlas/Broken"), nullptr);
    EXPECT_EQ(test->GetResources().Load<Texture>("UIAtlas/Missing"), nullptr);
}

} // namespace
} // namespace engine
