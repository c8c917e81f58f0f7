/*
 * Exercises the area resampler by itself, then the textures that use it: where their pixels come
 * from, how they are written, resized, converted and saved. A texture looks for a saved file
 * first, then a packaged source, then falls back to a blank, and GetInstantiation tells which one
 * won. Patterns made with different last arguments mark the origin of the pixels, so a test can
 * tell a saved image from a packaged one. The recorded size, w() and h(), is checked apart from
 * the real pixel size, because some conversions change only the latter.
 */
#include "character/tests/TextureFixtures.h"
#include "character/texture/CustomisableTexture.h"
#include "character/texture/detail/Resample.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using Access = CustomisableTexture::AccessType;
using Instantiation = CustomisableTexture::InstantiationType;
using testing::PatternPixel;
using testing::PatternPixels;

bool SavedFileExists(const std::string& in_path) {
    return RuntimeFileUtils::DoesFileExist(in_path, RuntimeFileUtils::Location::PERSISTENT);
}

// Pins exact 8-bit results, including the downward bias: expected values sit at or just below the
// true mean. In "3x1 to 2x1" each output cell covers 1.5 pixels, so the first is (0 + 90 * 0.5) /
// 1.5 = 30, expected as 29, and the second is (90 * 0.5 + 180) / 1.5 = 150, expected as 149.
// Switching to rounding would break these cases.
TEST(ResampleTests, AreaBoxFilterCases) {
    struct Case {
        const char* m_name;
        int m_w, m_h, m_outW, m_outH;
        std::vector<uint8_t> m_in;   // red channel of each pixel, lowest row first
        std::vector<uint8_t> m_out;
    };
    const Case k_cases[] = {
        // Cell 1 overlaps pixel 1 by 0.0005: skipped without shifting the pixels read.
        {"4x1 to 2x1 pairs", 4, 1, 2, 1, {0, 100, 200, 255}, {49, 227}},
        {"same size reproduces", 3, 2, 3, 2, {0, 1, 127, 128, 254, 255}, {0, 1, 127, 128, 254, 255}},
        {"2x2 to 1x1 mean", 2, 2, 1, 1, {10, 20, 30, 40}, {24}},
        {"1x1 up to 2x2", 1, 1, 2, 2, {77}, {77, 77, 77, 77}},
        {"3x1 to 2x1", 3, 1, 2, 1, {0, 90, 180}, {29, 149}},
    };
    for (const Case& c : k_cases) {
        std::vector<Colour32> in;
        for (uint8_t r : c.m_in) in.push_back({r, 0, 0, 255});
        const std::vector<Colour32> out = detail::ResampleBox(in, c.m_w, c.m_h, c.m_outW, c.m_outH);
        ASSERT_EQ(out.size(), c.m_out.size()) << c.m_name;
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].r, c.m_out[i]) << c.m_name << " pixel " << i;
            // Opaque input must stay exactly opaque, even in the cases where red lands one below
            // its mean.
            EXPECT_EQ(out[i].a, 255) << c.m_name << " pixel " << i;
        }
    }
}

TEST(ResampleTests, SameSizeIsExactOnEveryValue) {
    std::vector<Colour32> in;
    // The casts wrap modulo 256, e.g. 37 * 7 = 259 becomes 3. As 7 and 13 are odd, each of the
    // four channels takes all 256 values once across the 16 x 16 image.
    for (int i = 0; i < 256; ++i) in.push_back({uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), uint8_t(i * 13)});
    EXPECT_EQ(detail::ResampleBox(in, 16, 16, 16, 16), in);
}

class CustomisableTextureTests : public ::testing::Test {
protected:
    engine::testing::TestWorld m_world;
};

TEST_F(CustomisableTextureTests, ResampleAndHalveTheTexture) {
    CustomisableTexture texture("T", 5, 4, "", std::nullopt);
    texture.WriteBlock32(0, 0, 5, 4, PatternPixels(5, 4));
    // Halving rounds down: 5 x 4 becomes 2 x 2, so the fifth column feeds no output pixel. Output
    // (1, 1) averages columns 2 and 3, whose red values 20 and 30 give 25.
    ASSERT_TRUE(texture.ConvertToHalfSizeReadOnly());
    EXPECT_EQ(texture.GetPixelWidth(), 2);
    EXPECT_EQ(texture.GetPixelHeight(), 2);
    EXPECT_EQ(texture.w(), 5);  // the recorded size stays
    EXPECT_EQ(texture.GetAccess(), Access::DISPLAY_ONLY);
    // (2c .. 2c+1, 2r .. 2r+1) averaged; column 4 dropped.
    EXPECT_EQ(texture.texture()->GetPixel32(1, 1), (Colour32{25, 25, 0, 255}));

    CustomisableTexture scaled("S", 4, 2, "", std::nullopt);
    scaled.WriteBlock32(0, 0, 4, 2, PatternPixels(4, 2));
    // Unlike the halving above, this also changes the recorded size: 4 x 2 at 0.5 becomes 2 x 1.
    scaled.ResampleTextureWithScale(0.5f, 0.5f);
    EXPECT_EQ(scaled.w(), 2);
    EXPECT_EQ(scaled.h(), 1);
    EXPECT_EQ(scaled.texture()->GetPixel32(0, 0).r, 4);  // (0, 10, 0, 10) weighted toward the first row and column
    // A source array of the wrong size is refused.
    engine::ScopedLogCapture log;
    // Nine pixels fit neither the current 2 x 1 texture nor the requested 4 x 4. The call must
    // leave the texture as it was and log an error.
    scaled.ResampleTextureWithSize(4, 4, PatternPixels(3, 3));
    EXPECT_EQ(scaled.w(), 2);
    EXPECT_TRUE(log.Contains("not resampled", engine::LogLevel::ERROR));
}

TEST_F(CustomisableTextureTests, LoadPrecedencePersistentThenSourceThenBlank) {
    m_world.WriteData("Tex/Item.bytes", testing::EncodePattern(4, 4, 1));
    // No item.png has been saved yet, so the packaged source wins although a save path is given.
    CustomisableTexture fromSource("A", "Tex/Item.bytes", "item.png", Access::READ_WRITE);
    EXPECT_EQ(fromSource.GetInstantiation(), Instantiation::SOURCE);
    EXPECT_EQ(fromSource.texture()->GetPixel32(3, 2), PatternPixel(3, 2, 1));
    EXPECT_FALSE(fromSource.DoesPersistentTextureExist());

    testing::WriteSavedPattern("item.png", 4, 4, 2);
    CustomisableTexture fromSave("B", "Tex/Item.bytes", "item.png", Access::READ_WRITE);
    EXPECT_EQ(fromSave.GetInstantiation(), Instantiation::PERSISTENCE);
    EXPECT_EQ(fromSave.texture()->GetPixel32(3, 2), PatternPixel(3, 2, 2));
    // An explicit reload goes back to the packaged pixels even though the saved file still exists;
    // the saved-first order applies to construction only.
    EXPECT_TRUE(fromSave.ReloadSourceTexture());
    EXPECT_EQ(fromSave.GetInstantiation(), Instantiation::SOURCE);
    EXPECT_EQ(fromSave.texture()->GetPixel32(3, 2), PatternPixel(3, 2, 1));

    // The saved file also beats the fill colour, which is used only when nothing can be loaded.
    CustomisableTexture blank("C", 4, 4, "item.png", Colour32{9, 9, 9, 9});
    EXPECT_EQ(blank.GetInstantiation(), Instantiation::PERSISTENCE);
    EXPECT_EQ(blank.texture()->GetPixel32(0, 0), PatternPixel(0, 0, 2));

    engine::ScopedLogCapture log;
    // With neither a source file nor a save path the texture still gets made, as a blank. Callers
    // see the failed load through GetInstantiation, not through a missing texture.
    CustomisableTexture missing("D", "Tex/Missing.bytes", "", Access::READ_WRITE);
    EXPECT_EQ(missing.GetInstantiation(), Instantiation::BLANK);
    EXPECT_FALSE(missing.ReloadSourceTexture());
    CustomisableTexture noSource("E", 2, 2, "", std::nullopt);
    EXPECT_FALSE(noSource.ReloadSourceTexture());
}

// Comparing texture pointers shows who shares: the two read-only textures hold the same asset,
// while the read-write one has its own copy from the start.
TEST_F(CustomisableTextureTests, PackagedPngSourcesAreSharedUntilWritten) {
    m_world.WriteData("Tex/Page.png", testing::EncodePattern(4, 4));
    CustomisableTexture readOnly("R", "Tex/Page.png", "", Access::READ_ONLY);
    CustomisableTexture other("O", "Tex/Page.png", "", Access::READ_ONLY);
    CustomisableTexture writable("W", "Tex/Page.png", "", Access::READ_WRITE);
    ASSERT_EQ(readOnly.GetInstantiation(), Instantiation::SOURCE);
    ASSERT_EQ(writable.GetInstantiation(), Instantiation::SOURCE);
    EXPECT_EQ(other.texture(), readOnly.texture());  // read-only: the packaged asset itself
    EXPECT_NE(writable.texture(), readOnly.texture());
    // Writing into a read-only texture copies the packaged asset first: others keep its pixels.
    readOnly.WriteBlock32(0, 0, 1, 1, std::vector<Colour32>{{1, 1, 1, 1}});
    // The writer moved to a new texture and the other still holds the packaged one. Without that
    // copy, one write would change every texture that shows the page.
    EXPECT_NE(other.texture(), readOnly.texture());
    EXPECT_EQ(other.texture()->GetPixel32(0, 0), PatternPixel(0, 0));
    EXPECT_EQ(readOnly.texture()->GetPixel32(0, 0), (Colour32{1, 1, 1, 1}));
}

// A saved file that cannot be decoded is renamed with ".bad" instead of being deleted or left in
// place, and loading goes on to the source or the blank. Leaving it would make the next load fail
// on it again, and a later save would overwrite it.
TEST_F(CustomisableTextureTests, UndecodableSavedFilesAreKeptAside) {
    struct Case { const char* m_name; std::string m_bytes; };
    // Forty bytes of a PNG hold the 8-byte signature and the 25-byte header chunk, but not the
    // pixel data. The size can therefore be read while the image cannot. The 6 x 4 case makes sure
    // that a readable but different size does not send a damaged file down the fitting path.
    const Case k_cases[] = {
        {"not a png", "garbage"},
        {"cut short", testing::EncodePattern(4, 4).substr(0, 40)},
        {"cut short, another size", testing::EncodePattern(6, 4).substr(0, 40)},
    };
    m_world.WriteData("Tex/Item.bytes", testing::EncodePattern(4, 4, 1));
    for (const Case& c : k_cases) {
        for (const bool blank : {true, false}) {
            // Written afresh on each of the six passes, because the pass before moved it aside.
            // From the second pass on, a paint.png.bad already exists, and the move has to cope
            // with that.
            RuntimeFileUtils::SaveToFile(c.m_bytes, "paint.png", RuntimeFileUtils::Location::PERSISTENT);
            engine::ScopedLogCapture log;
            std::unique_ptr<CustomisableTexture> texture =
                blank ? std::make_unique<CustomisableTexture>("T", 4, 4, "paint.png", Colour32{5, 5, 5, 5})
                      : std::make_unique<CustomisableTexture>("T", "Tex/Item.bytes", "paint.png", Access::READ_WRITE);
            EXPECT_EQ(texture->GetInstantiation(), blank ? Instantiation::BLANK : Instantiation::SOURCE) << c.m_name;
            EXPECT_EQ(texture->GetPixelWidth(), 4) << c.m_name;
            EXPECT_EQ(texture->texture()->GetPixel32(0, 0), (blank ? Colour32{5, 5, 5, 5} : PatternPixel(0, 0, 1))) << c.m_name;
            EXPECT_TRUE(log.Contains("cannot be decoded", engine::LogLevel::WARNING)) << c.m_name << "\n" << log.GetText();
            EXPECT_FALSE(SavedFileExists("paint.png")) << c.m_name;
            EXPECT_TRUE(SavedFileExists("paint.png.bad")) << c.m_name;
        }
    }
}

// A page saved at another resource level or scale keeps the player's paint: it is fitted to the
// laid-out size with the area filter, and the file stays where it is.
TEST_F(CustomisableTextureTests, SavedFilesOfAnotherSizeAreFittedToTheLayout) {
    struct Case { const char* m_name; int m_w, m_h; bool m_blank; Access m_access; };
    // The layout is 4 x 4 throughout. Saved sizes of 6 x 4 and 8 x 2 have another aspect ratio, so
    // each axis is scaled separately, with no cropping or padding.
    const Case k_cases[] = {
        {"blank, saved larger", 8, 8, true, Access::READ_WRITE},
        {"blank, saved smaller", 2, 2, true, Access::READ_WRITE},
        {"source, saved wider", 6, 4, false, Access::READ_WRITE},
        {"source, read-only", 8, 2, false, Access::READ_ONLY},
        {"source, display-only", 8, 8, false, Access::DISPLAY_ONLY},
    };
    m_world.WriteData("Tex/Item.bytes", testing::EncodePattern(4, 4, 1));
    for (const Case& c : k_cases) {
        testing::WriteSavedPattern("paint.png", c.m_w, c.m_h, 2);
        engine::ScopedLogCapture log;
        std::unique_ptr<CustomisableTexture> texture =
            c.m_blank ? std::make_unique<CustomisableTexture>("T", 4, 4, "paint.png", Colour32{5, 5, 5, 5})
                      : std::make_unique<CustomisableTexture>("T", "Tex/Item.bytes", "paint.png", c.m_access);
        EXPECT_EQ(texture->GetInstantiation(), Instantiation::PERSISTENCE) << c.m_name;
        EXPECT_EQ(glm::ivec2(texture->w(), texture->h()), glm::ivec2(4, 4)) << c.m_name;
        EXPECT_EQ(glm::ivec2(texture->GetPixelWidth(), texture->GetPixelHeight()), glm::ivec2(4, 4)) << c.m_name;
        EXPECT_TRUE(log.Contains("resampled to fit")) << c.m_name << "\n" << log.GetText();
        EXPECT_TRUE(SavedFileExists("paint.png")) << c.m_name;
        EXPECT_FALSE(SavedFileExists("paint.png.bad")) << c.m_name;
        // A display-only texture keeps no readable pixels, so the comparison below cannot be made
        // for it.
        if (c.m_access == Access::DISPLAY_ONLY) {
            EXPECT_FALSE(texture->texture()->IsReadable()) << c.m_name;
            continue;
        }
        // The expected pixels come from the saved pattern (2), not the packaged one (1), so
        // falling back to the source would fail here.
        EXPECT_EQ(texture->GetPixels32(), detail::ResampleBox(PatternPixels(c.m_w, c.m_h, 2), c.m_w, c.m_h, 4, 4)) << c.m_name;
    }
}

// Loading several saved images at once gives each texture what loading it alone would: its own
// pixels, the blank for a missing file, a damaged file kept aside, another size fitted.
TEST_F(CustomisableTextureTests, SavedImagesLoadedTogetherMatchLoadingOneByOne) {
    testing::WriteSavedPattern("p0.png", 4, 4, 10);
    RuntimeFileUtils::SaveToFile(std::string("garbage"), "p2.png", RuntimeFileUtils::Location::PERSISTENT);
    testing::WriteSavedPattern("p3.png", 8, 8, 30);
    testing::WriteSavedPattern("p4.png", 4, 4, 40);
    std::vector<std::unique_ptr<CustomisableTexture>> textures;
    for (int i = 0; i < 5; ++i) {
        const std::string path = "p" + std::to_string(i) + ".png";
        // The last argument puts off loading, so texture() stays null until the batch call fills
        // it in. Index 1 has no saved file on purpose.
        textures.push_back(std::make_unique<CustomisableTexture>("T" + std::to_string(i), 4, 4, path, Colour32{5, 5, 5, 5}, false));
        EXPECT_EQ(textures.back()->texture(), nullptr);  // nothing made yet
    }
    std::vector<CustomisableTexture*> batch;
    for (const auto& texture : textures) batch.push_back(texture.get());
    // Null entries are allowed in a batch and are skipped.
    batch.push_back(nullptr);

    engine::ScopedLogCapture log;
    // Counts only the textures filled from a saved file: 0, 3 and 4. Textures 1 (missing) and 2
    // (damaged) are not counted, yet they come back as usable blanks.
    EXPECT_EQ(CustomisableTexture::TryLoadPersistentTextures(batch), 3);
    EXPECT_EQ(textures[0]->GetPixels32(), PatternPixels(4, 4, 10));
    EXPECT_EQ(textures[1]->GetInstantiation(), Instantiation::BLANK);
    EXPECT_EQ(textures[1]->texture()->GetPixel32(0, 0), (Colour32{5, 5, 5, 5}));
    EXPECT_EQ(textures[2]->GetInstantiation(), Instantiation::BLANK);
    EXPECT_TRUE(SavedFileExists("p2.png.bad"));
    EXPECT_EQ(textures[3]->GetPixels32(), detail::ResampleBox(PatternPixels(8, 8, 30), 8, 8, 4, 4));
    EXPECT_EQ(textures[4]->GetInstantiation(), Instantiation::PERSISTENCE);
    EXPECT_EQ(textures[4]->GetPixels32(), PatternPixels(4, 4, 40));
    EXPECT_TRUE(log.Contains("cannot be decoded", engine::LogLevel::WARNING)) << log.GetText();
}

TEST_F(CustomisableTextureTests, SaveWritesThePixelsAndAFailedDecodeChangesNothing) {
    CustomisableTexture texture("T", 4, 4, "saves/t.png", Colour32{0, 0, 0, 0});
    texture.WriteBlock32(0, 0, 4, 4, PatternPixels(4, 4, 3));  // not uploaded yet: saved all the same
    // A successful save also turns the texture's state from blank to PERSISTENCE, without a
    // reload.
    ASSERT_TRUE(texture.SavePersistentTexture());
    EXPECT_EQ(texture.GetInstantiation(), Instantiation::PERSISTENCE);
    // A second texture on the same path reads the file back, which proves that the pixels reached
    // storage and not just the first texture's memory.
    CustomisableTexture reloaded("U", 4, 4, "saves/t.png", std::nullopt);
    EXPECT_EQ(reloaded.texture()->GetPixel32(2, 3), PatternPixel(2, 3, 3));

    engine::ScopedLogCapture log;
    // A path that climbs out of the save folder is refused: the save returns false.
    CustomisableTexture unsafe("V", 4, 4, "../outside.png", std::nullopt);
    EXPECT_FALSE(unsafe.SavePersistentTexture());
    ASSERT_TRUE(texture.ConvertToDisplayOnly());
    EXPECT_FALSE(texture.SavePersistentTexture());  // display-only textures are not saved
}

TEST_F(CustomisableTextureTests, RegionsAndConversions) {
    CustomisableTexture texture("T", 4, 4, "", std::nullopt);
    TextureRegion* first = texture.CreateRegion(0, 0, 2, 2, "a", false);
    // When the name is taken, the existing region is returned and the new rectangle and flag are
    // ignored, so the width stays 2 rather than 3.
    EXPECT_EQ(texture.CreateOrGetRegion(1, 1, 3, 3, "a", true), first);
    EXPECT_EQ(first->w, 2);
    EXPECT_EQ(texture.GetRegion("b"), nullptr);
    texture.CreateRegion(0, 0, 1, 1, "b", false);
    EXPECT_EQ(texture.GetRegionNames(), (std::vector<std::string>{"a", "b"}));
    // Display-only pushes pending work first.
    first->PrepareDefaultWorkRegion();
    first->Clear(Colour(1.0f));
    // Converting has to apply the pending clear first, since the pixels cannot be written
    // afterwards. It then drops the work array and the modified mark; a second conversion has
    // nothing to do and returns false.
    ASSERT_TRUE(texture.ConvertToDisplayOnly());
    EXPECT_FALSE(first->HasWorkArray());
    EXPECT_FALSE(texture.IsModified());
    EXPECT_FALSE(texture.ConvertToDisplayOnly());
    // The blend truncates: 255 * 0.5 = 127.5 becomes 127.
    EXPECT_EQ(CustomisableTexture::Color32Lerp({0, 0, 0, 0}, {255, 255, 255, 255}, 0.5f), (Colour32{127, 127, 127, 127}));

    CustomisableTexture preview("P", 4, 2, "", std::nullopt);
    preview.WriteBlock32(0, 0, 4, 2, PatternPixels(4, 2));
    // The preview picks pixels instead of averaging them: at scale 0.5, output column 1 takes
    // source column 1 / 0.5 = 2 unchanged, where an area filter would mix columns 2 and 3. As with
    // halving, the recorded width stays at 4.
    ASSERT_TRUE(preview.CreatePreviewTexture(0.5f));
    EXPECT_EQ(preview.GetPixelWidth(), 2);
    EXPECT_EQ(preview.texture()->GetPixel32(1, 0), PatternPixel(2, 0));
    EXPECT_EQ(preview.w(), 4);
}

} // namespace
} // namespace game
