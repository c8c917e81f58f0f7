// JPEG pictures: the same orientation as PNG (bottom row first), through textures and
// resources, and the size limits checked before decoding.

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/Jpeg.h"
#include "engine/render/Png.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdlib>

namespace engine {
namespace {

constexpr int k_width = 64;
constexpr int k_height = 32;

// Red above blue, with a green block in the top-left corner; bottom row first.
std::vector<uint8_t> Picture() {
    // The pixels are packed three bytes each with no padding between rows, so pixel (x, y) starts
    // at (y * 64 + x) * 3. EncodeJpeg passes a pitch of k_width * 3 and relies on this.
    std::vector<uint8_t> rgb(static_cast<std::size_t>(k_width) * k_height * 3);
    for (int y = 0; y < k_height; ++y) {
        for (int x = 0; x < k_width; ++x) {
            uint8_t* p = &rgb[(static_cast<std::size_t>(y) * k_width + x) * 3];
            const bool top = y >= k_height / 2;
            // The green block covers x 0 to 15 and y 24 to 31. All colour edges fall on multiples
            // of 8, the block size JPEG codes in, which limits how far they blur into their
            // neighbours.
            const bool corner = top && x < 16 && y >= k_height - 8;
            p[0] = top && !corner ? 230 : 10;
            p[1] = corner ? 220 : 10;
            p[2] = top ? 10 : 230;
        }
    }
    return rgb;
}

std::vector<uint8_t> EncodeJpeg(const std::vector<uint8_t>& in_bottomFirst) {
    tjhandle handle = tjInitCompress();
    unsigned char* data = nullptr;
    unsigned long size = 0;
    // With a null data pointer TurboJPEG allocates the output itself. Full chroma resolution
    // (4:4:4) and quality 95 keep the flat colours within the tolerance of Near.
    const int result = tjCompress2(handle, in_bottomFirst.data(), k_width, k_width * 3, k_height, TJPF_RGB, &data, &size,
                                   TJSAMP_444, 95, TJFLAG_BOTTOMUP);
    std::vector<uint8_t> bytes;
    if (result == 0) bytes.assign(data, data + size);
    // The buffer belongs to TurboJPEG and must go back through tjFree, after the copy above. A
    // failed compression returns an empty vector.
    tjFree(data);
    tjDestroy(handle);
    return bytes;
}

// Alpha is not compared, so a test that cares about it must check it separately. The bound is
// strict: 10 against 33 passes, 10 against 34 does not.
bool Near(Color32 in_a, Color32 in_b) {
    return std::abs(in_a.r - in_b.r) < 24 && std::abs(in_a.g - in_b.g) < 24 && std::abs(in_a.b - in_b.b) < 24;
}

TEST(JpegTests, DecodesBottomRowFirstLikePng) {
    const std::vector<uint8_t> picture = Picture();
    const std::vector<uint8_t> jpeg = EncodeJpeg(picture);
    const std::vector<uint8_t> png = EncodePng(k_width, k_height, 3, picture);
    ASSERT_TRUE(IsJpeg(jpeg));
    ASSERT_FALSE(IsJpeg(png));
    // Each texture starts as 1 x 1, so the size checks prove that loading resized it.
    for (const TextureFormat format : {TextureFormat::RGBA8, TextureFormat::RGB24}) {
        Texture fromJpeg(1, 1, format);
        Texture fromPng(1, 1, format);
        ASSERT_TRUE(fromJpeg.LoadImage(jpeg));
        ASSERT_TRUE(fromPng.LoadImage(png));
        ASSERT_EQ(fromJpeg.GetWidth(), k_width);
        ASSERT_EQ(fromJpeg.GetHeight(), k_height);
        // Away from the colour edges, where the lossy coding blurs.
        for (const auto& [x, y] : {std::pair{4, 4}, std::pair{4, 28}, std::pair{40, 28}, std::pair{60, 20}, std::pair{30, 2}}) {
            EXPECT_TRUE(Near(fromJpeg.GetPixel32(x, y), fromPng.GetPixel32(x, y))) << x << "," << y;
        }
        // The green corner is the top left: the last rows.
        EXPECT_TRUE(Near(fromJpeg.GetPixel32(4, 28), {10, 220, 10, 255}));
        EXPECT_TRUE(Near(fromJpeg.GetPixel32(30, 2), {10, 10, 230, 255}));
        EXPECT_EQ(fromJpeg.GetPixel32(4, 28).a, 255);
    }
}

TEST(JpegTests, RefusesDamagedAndOversizedPictures) {
    std::vector<uint8_t> huge = EncodeJpeg(Picture());
    // The frame header (SOF0) names the size: claim 30000 x 30000.
    for (std::size_t i = 0; i + 8 < huge.size(); ++i) {
        // After the two marker bytes come two of length and one of precision, then height at i + 5
        // and width at i + 7, high byte first: 0x7530 is 30000. The loop bound keeps i + 8 inside
        // the data.
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            huge[i + 5] = huge[i + 7] = 0x75;
            huge[i + 6] = huge[i + 8] = 0x30;
            break;
        }
    }
    // This opens with the JPEG start marker but has no frame header, so the refusal has to come
    // from the decoder.
    const std::vector<uint8_t> garbage{0xFF, 0xD8, 0xFF, 0x01, 0x02, 0x03};
    for (const std::vector<uint8_t>& bytes : {huge, garbage}) {
        ScopedLogCapture log;
        Texture texture(2, 2);
        EXPECT_FALSE(texture.LoadImage(bytes));
        // A refused picture must leave the texture at its former size.
        EXPECT_EQ(texture.GetWidth(), 2);
        EXPECT_TRUE(log.Contains("DecodeJpeg", LogLevel::WARNING));
    }
}

TEST(JpegTests, LoadsThroughResourcesFromJpgFiles) {
    testing::TestWorld test;
    const std::vector<uint8_t> jpeg = EncodeJpeg(Picture());
    // The file has its extension, while the load below names it without one.
    test.WriteData("Pictures/Photo.jpg", std::string_view(reinterpret_cast<const char*>(jpeg.data()), jpeg.size()));
    const std::shared_ptr<Texture> texture = test->GetResources().Load<Texture>("Pictures/Photo");
    ASSERT_NE(texture, nullptr);
    ASSERT_TRUE(texture->EnsureReadable());
    EXPECT_TRUE(Near(texture->GetPixel32(4, 28), {10, 220, 10, 255}));
}

} // namespace
} // namespace engine
