/*
 * Checks how a region carries pixels between a texture and its work array of float colours, and
 * how its rectangle maps onto the texture. The array tests prepare a rectangle, change the array,
 * push it and then read the texture's own pixels back. Other tests write through the whole-region
 * blits, which take an image or one colour instead. Row direction matters throughout: texture row
 * 0 is the bottom, and work arrays count from there unless rig is set, whereas whole-region blits
 * measure y from the top.
 */
#include "character/tests/TextureFixtures.h"
#include "character/texture/CustomisableTexture.h"
#include "character/texture/TextureRegion.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using testing::PatternPixel;
using testing::PatternPixels;
using engine::ToColor32;

// Each test builds its own textures, so no paint carries over. They are locals of the test body
// and are therefore destroyed before m_world.
class TextureRegionTests : public ::testing::Test {
protected:
    // An 8x8 texture whose pixel (x, y) is PatternPixel(x, y).
    std::unique_ptr<CustomisableTexture> MakePatterned(int in_w = 8, int in_h = 8) {
        auto texture = std::make_unique<CustomisableTexture>("Patterned", in_w, in_h, "", std::nullopt);
        // Every pixel is written, so it doesn't matter that no fill colour was given. At 8 x 8 the
        // red and green channels reach 70 at most and blue stays 0, which keeps the pattern apart
        // from the bright colours painted over it.
        texture->WriteBlock32(0, 0, in_w, in_h, PatternPixels(in_w, in_h));
        return texture;
    }
    Colour32 PixelAt(const CustomisableTexture& in_texture, int in_x, int in_y) {
        return in_texture.texture()->GetPixel32(in_x, in_y);
    }

    engine::testing::TestWorld m_world;
};

// Prepares a second rectangle while a painted change is still pending. The same rectangle keeps
// the array, a different one pushes the change first if the texture is writable, and discard drops
// it in both situations. On a read-only texture the change is lost without discard too.
TEST_F(TextureRegionTests, PrepareKeepsPushesOrDropsByTheRules) {
    struct Case {
        const char* m_name;
        CustomisableTexture::AccessType m_access;
        bool m_sameRectangle;
        bool m_discard;
        bool m_changeReachesTexture;  // the painted pixel ends up in the texture
        bool m_changeStaysInArray;    // the work array still holds the painted pixel
    };
    const Case k_cases[] = {
        {"same rectangle keeps changes", CustomisableTexture::AccessType::READ_WRITE, true, false, false, true},
        {"same rectangle with discard reloads", CustomisableTexture::AccessType::READ_WRITE, true, true, false, false},
        {"other rectangle saves on writable", CustomisableTexture::AccessType::READ_WRITE, false, false, true, false},
        {"other rectangle with discard loses", CustomisableTexture::AccessType::READ_WRITE, false, true, false, false},
        {"other rectangle loses on read-only", CustomisableTexture::AccessType::READ_ONLY, false, false, false, false},
    };
    m_world.WriteData("Tex/Patterned.bytes", testing::EncodePattern(8, 8));
    for (const Case& c : k_cases) {
        CustomisableTexture texture("T", "Tex/Patterned.bytes", "", c.m_access);
        ASSERT_EQ(texture.GetInstantiation(), CustomisableTexture::InstantiationType::SOURCE) << c.m_name;
        TextureRegion* region = texture.CreateRegion(0, 0, 8, 8, "r", false);
        region->PrepareWorkRegion(0, 0, 2, 2, false);
        region->GetWorkArray()[0] = Colour(1.0f, 0.0f, 1.0f, 1.0f);
        region->MarkWorkArrayModified();
        // Column 4 starts a block that doesn't overlap the first one, so pulling it can't bring
        // painted pixel (0, 0) back into the array.
        region->PrepareWorkRegion(c.m_sameRectangle ? 0 : 4, 0, 2, 2, c.m_discard);
        EXPECT_EQ(PixelAt(texture, 0, 0) == (Colour32{255, 0, 255, 255}), c.m_changeReachesTexture) << c.m_name;
        // After a reload element 0 is pattern pixel (0, 0) or (4, 0), both with blue 0, so magenta
        // here can only be paint that was kept.
        EXPECT_EQ(region->GetWorkArray()[0] == Colour(1.0f, 0.0f, 1.0f, 1.0f), c.m_changeStaysInArray) << c.m_name;
        // The flag has to follow the paint: once the change was pushed or dropped, a set flag
        // would cause a needless write later.
        EXPECT_EQ(region->IsWorkArrayModified(), c.m_changeStaysInArray) << c.m_name;
    }
}

TEST_F(TextureRegionTests, PushWritesOnlyChangesAndDisposesWhenAsked) {
    auto texture = MakePatterned();
    TextureRegion* region = texture->CreateRegion(2, 3, 4, 2, "r", false);
    EXPECT_FALSE(region->PushWorkArray(false));  // none yet
    region->PrepareDefaultWorkRegion();
    // The array is row by row in region coordinates, 4 x 2 = 8 colours. Element 5 is 1 * 4 + 1, so
    // region pixel (1, 1), which is texture pixel (2 + 1, 3 + 1).
    ASSERT_EQ(region->GetWorkArray().size(), 8u);
    EXPECT_EQ(ToColor32(region->GetWorkArray()[0]), PatternPixel(2, 3));
    EXPECT_EQ(ToColor32(region->GetWorkArray()[5]), PatternPixel(3, 4));  // second row, second column
    // Uploads what MakePatterned wrote, so that the IsModified check below can only be answered by
    // the push.
    texture->ApplyModifications();
    EXPECT_FALSE(region->PushWorkArray(true));  // unchanged: nothing written, but dropped
    EXPECT_FALSE(region->HasWorkArray());
    EXPECT_FALSE(texture->IsModified());

    region->PrepareDefaultWorkRegion();
    region->Clear(Colour(0.5f, 1.5f, -1.0f, 1.0f));  // clamped and rounded on the way out
    EXPECT_TRUE(region->PushWorkArray(false));
    EXPECT_TRUE(texture->IsModified());
    EXPECT_TRUE(region->HasWorkArray());
    // 0.5 * 255 = 127.5 rounds up to 128, 1.5 is held at 255 and -1 at 0. Column 1 is just left of
    // the region and must keep its pattern.
    EXPECT_EQ(PixelAt(*texture, 2, 3), (Colour32{128, 255, 0, 255}));
    EXPECT_EQ(PixelAt(*texture, 1, 3), PatternPixel(1, 3));
    // The answer tells whether there was an array to drop, hence false the second time.
    EXPECT_TRUE(region->DiscardWorkArray());
    EXPECT_FALSE(region->DiscardWorkArray());
}

// Regions that take turns share one buffer: taking it pushes what was painted; a region that
// overwrites its rows skips the pull, and what it leaves unwritten never reaches the texture.
TEST_F(TextureRegionTests, SharedStorageAndOverwritePrepares) {
    auto texture = MakePatterned();
    TextureRegion* first = texture->CreateRegion(0, 0, 4, 4, "a", false);
    TextureRegion* second = texture->CreateRegion(4, 0, 4, 4, "b", false);
    std::vector<Colour> shared;
    // Room for 64 colours covers the 16 of a 4 x 4 region, so sizing the array never has to
    // reallocate and the data pointer can identify the buffer through every handover.
    shared.reserve(64);
    const Colour* storage = shared.data();
    first->LendWorkStorage(shared);
    first->PrepareDefaultWorkRegion();
    EXPECT_EQ(first->GetWorkArray().data(), storage);  // no new allocation
    first->GetWorkArray()[0] = Colour(1.0f, 0.0f, 0.0f, 1.0f);
    first->MarkWorkArrayModified();
    first->TakeWorkStorage(shared);
    EXPECT_FALSE(first->HasWorkArray());
    EXPECT_EQ(PixelAt(*texture, 0, 0), (Colour32{255, 0, 0, 255}));
    ASSERT_EQ(shared.data(), storage);

    second->LendWorkStorage(shared);
    // The rectangle is region-local: rows 1 and 2, 8 colours. The buffer still held the first
    // region's red, so a zero in element 0 shows that old contents don't leak in either.
    second->PrepareWorkRegionToOverwrite(0, 1, 4, 2);
    ASSERT_EQ(second->GetWorkArray().size(), 8u);
    EXPECT_EQ(second->GetWorkArray()[0], Colour(0.0f));  // not pulled
    second->TakeWorkStorage(shared);                     // nothing written: the texture keeps its pixels
    EXPECT_EQ(PixelAt(*texture, 4, 1), PatternPixel(4, 1));
    second->LendWorkStorage(shared);
    second->PrepareWorkRegionToOverwrite(0, 1, 4, 2);
    // Clear marks the array modified, and that is what makes TakeWorkStorage write this time.
    // Texture pixel (7, 2) is the last one of the prepared rows; row 3 lies just above them.
    second->Clear(Colour(0.0f, 0.0f, 1.0f, 1.0f));
    second->TakeWorkStorage(shared);
    EXPECT_EQ(PixelAt(*texture, 7, 2), (Colour32{0, 0, 255, 255}));
    EXPECT_EQ(PixelAt(*texture, 4, 3), PatternPixel(4, 3));
    EXPECT_EQ(shared.data(), storage);
}

TEST_F(TextureRegionTests, RigRegionsCountRowsFromTheTop) {
    auto texture = MakePatterned();
    TextureRegion* region = texture->CreateRegion(0, 0, 8, 2, "r", false);
    region->PrepareDefaultWorkRegion();
    EXPECT_EQ(ToColor32(region->GetWorkArray()[0]), PatternPixel(0, 0));
    region->rig = true;
    // The rectangle is in the same place by its numbers, and discard reloads only an array with
    // changes, so switching rig has no effect until an explicit pull.
    region->PrepareWorkRegion(0, 0, 8, 2, true);  // same rectangle, unmodified: kept as it was
    EXPECT_EQ(ToColor32(region->GetWorkArray()[0]), PatternPixel(0, 0));
    region->PullWorkArray();
    // Counted from the top, y 0 with height 2 means texture rows 8 - 0 - 2 = 6 and 7. Rows inside
    // the array still run upwards, so element 15 is the top right pixel (7, 7).
    EXPECT_EQ(ToColor32(region->GetWorkArray()[0]), PatternPixel(0, 6));
    EXPECT_EQ(ToColor32(region->GetWorkArray()[15]), PatternPixel(7, 7));
}

TEST_F(TextureRegionTests, UVsFollowRigAndScale) {
    auto texture = MakePatterned();
    const TextureRegion* bottom = texture->CreateRegion(2, 4, 4, 2, "bottom", false);
    TextureRegion* top = texture->CreateRegion(2, 0, 4, 2, "top", false);
    top->rig = true;
    // UVs are x, y, width, height over the texture size: 2/8, 4/8, 4/8, 2/8. With rig the y is
    // first turned over, 8 - 0 - 2 = 6, which gives 6/8 = 0.75.
    EXPECT_EQ(bottom->UVs(), glm::vec4(0.25f, 0.5f, 0.5f, 0.25f));
    EXPECT_EQ(top->UVs(), glm::vec4(0.25f, 0.75f, 0.5f, 0.25f));
    ASSERT_TRUE(texture->ConvertToHalfSizeReadOnly());
    EXPECT_EQ(texture->GetScale(), 0.5f);
    EXPECT_EQ(bottom->UVs(), glm::vec4(0.25f, 0.5f, 0.5f, 0.25f));  // 0.5 x full-size coordinates / half size
    // Without a texture there is no size to divide by, so the answer is all zeros.
    const TextureRegion orphan("orphan", nullptr, 1, 1, 1, 1, false, false);
    EXPECT_EQ(orphan.UVs(), glm::vec4(0.0f));
}

TEST_F(TextureRegionTests, RotatedBlitTurnsTheImageIntoAColumnBlock) {
    // A region 4 wide and 2 high, stored rotated: it covers 2 columns and 4 rows, top edge at atlas y 1.
    auto texture = std::make_unique<CustomisableTexture>("T", 8, 8, "", Colour32{0, 0, 0, 0});
    TextureRegion* region = texture->CreateRegion(3, 1, 4, 2, "r", true);
    const std::vector<Colour32> image = PatternPixels(4, 2);
    region->BlitTextureToFullRegion(image);
    // Block columns 3..4, rows 3..6 (lower row 8 - 1 - 4). Image (c, r) lands at block (1 - r, c).
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_EQ(PixelAt(*texture, 3 + (1 - r), 3 + c), PatternPixel(c, r)) << c << "," << r;
    }
    // Column 5 is right of the block and row 7 above it. An unturned 4 x 2 block from column 3
    // would have reached column 5.
    EXPECT_EQ(PixelAt(*texture, 5, 3).a, 0);
    EXPECT_EQ(PixelAt(*texture, 3, 7).a, 0);
    EXPECT_TRUE(texture->IsModified());

    const std::vector<Colour32> turned = TextureRegion::CreateRotated90AntiClockwise(image, 4, 2);
    EXPECT_EQ(turned[1], image[0]);  // bottom-left goes to the bottom-right of the 2-wide result

    region->BlitColourToFullRegion({9, 9, 9, 9});
    // The colour fill uses the same turned footprint: (4, 6) is its top right corner, and column 5
    // stays clear.
    EXPECT_EQ(PixelAt(*texture, 4, 6), (Colour32{9, 9, 9, 9}));
    EXPECT_EQ(PixelAt(*texture, 5, 6).a, 0);

    // An unrotated region of the same rectangle measures y from the top as well.
    TextureRegion* flat = texture->CreateRegion(0, 0, 2, 1, "flat", false);
    // Height 1 at y 0 from the top is row 8 - 0 - 1 = 7, although rig is not set; a work array of
    // this region would start at row 0.
    flat->BlitColourToFullRegion({7, 7, 7, 7});
    EXPECT_EQ(PixelAt(*texture, 1, 7), (Colour32{7, 7, 7, 7}));
}

TEST_F(TextureRegionTests, CopiesInsideTheTexture) {
    auto texture = MakePatterned();
    TextureRegion* source = texture->CreateRegion(0, 0, 2, 2, "source", false);
    TextureRegion* target = texture->CreateRegion(4, 4, 2, 2, "target", false);
    // The pixels travel through the source's work array, which stays behind afterwards; the target
    // gets the texture pixels but no array.
    target->CopyFrom(*source);
    EXPECT_EQ(PixelAt(*texture, 5, 5), PatternPixel(1, 1));
    EXPECT_TRUE(source->HasWorkArray());
    EXPECT_FALSE(target->HasWorkArray());

    TextureRegion* strip = texture->CreateRegion(0, 6, 8, 2, "strip", false);
    strip->BlitInternal(0, 0, 3, 0, 2, 2);  // columns 0..1 of the strip onto columns 3..4
    EXPECT_EQ(PixelAt(*texture, 3, 6), PatternPixel(0, 6));
    EXPECT_EQ(PixelAt(*texture, 4, 7), PatternPixel(1, 7));
    // The array now describes the destination, so a later push would go to columns 3 and 4, not
    // back to where the pixels were read.
    EXPECT_EQ(strip->GetSubRegion(), glm::ivec4(3, 0, 2, 2));
    EXPECT_TRUE(strip->HasWorkArray());

    const std::vector<Colour> block(2, Colour(1.0f));
    // These coordinates are the texture's, not the strip's: y 0 writes texture row 0, while the
    // strip itself begins at row 6.
    strip->BlitArray(block, 6, 0, 2, 1);
    EXPECT_EQ(PixelAt(*texture, 7, 0), (Colour32{255, 255, 255, 255}));
}

TEST_F(TextureRegionTests, WholeArrayOperations) {
    auto texture = MakePatterned();
    TextureRegion* region = texture->CreateRegion(0, 0, 3, 3, "r", false);
    region->PrepareDefaultWorkRegion();
    region->SpreadRow(true);
    EXPECT_TRUE(region->IsWorkArrayModified());
    // True spreads the top row, so row 0 now shows row 2's pixels. Spreading the bottom row back
    // up then finds those same pixels, which is why the next check expects the same colour.
    EXPECT_EQ(ToColor32(region->GetWorkArray()[1]), PatternPixel(1, 2));
    region->SpreadRow(false);
    EXPECT_EQ(ToColor32(region->GetWorkArray()[7]), PatternPixel(1, 2));
    region->Clear();
    region->GetWorkArray()[0] = Colour(0.9f, 0.0f, 0.0f, 0.9f);
    const Colour average = region->GetAverageColour();
    // One pixel of 0.9 among nine gives 0.1 in red and in alpha alike. An average weighted by
    // alpha would have kept red at 0.9.
    EXPECT_NEAR(average.r, 0.1f, 1e-6f);
    EXPECT_NEAR(average.a, 0.1f, 1e-6f);

    // A one-row array: nothing moves, but the array counts as changed.
    region->PrepareWorkRegion(0, 0, 3, 1, false);
    // Passing false keeps the array, and a push leaves no pending change, so the flag checked
    // below comes from SpreadRow.
    region->PushWorkArray(false);
    region->SpreadRow(true);
    EXPECT_TRUE(region->IsWorkArrayModified());
}

TEST_F(TextureRegionTests, BlocksOutsideTheTextureAreClippedAndLogged) {
    auto texture = MakePatterned();
    TextureRegion* region = texture->CreateRegion(6, 6, 4, 4, "overhang", false);
    engine::ScopedLogCapture log;
    region->PrepareDefaultWorkRegion();
    // The array keeps the full 4 x 4 size although only texture pixels 6 and 7 exist on each axis.
    // Element 2 would be column 8, the first one outside.
    ASSERT_EQ(region->GetWorkArray().size(), 16u);
    EXPECT_EQ(ToColor32(region->GetWorkArray()[0]), PatternPixel(6, 6));
    EXPECT_EQ(region->GetWorkArray()[2].a, 0.0f);  // outside: transparent
    region->Clear(Colour(1.0f));
    // A push that is partly clipped still answers true, because the part inside was written.
    EXPECT_TRUE(region->PushWorkArray(true));
    EXPECT_EQ(PixelAt(*texture, 7, 7), (Colour32{255, 255, 255, 255}));
    EXPECT_TRUE(log.Contains("clipped", engine::LogLevel::WARNING));

    // A whole-region blit given an image of the wrong size writes nothing.
    const std::vector<Colour32> wrong(3);
    region->BlitTextureToFullRegion(wrong);
    EXPECT_TRUE(log.Contains("region left unchanged", engine::LogLevel::ERROR));
}

TEST_F(TextureRegionTests, UnreadableTexturesAnswerEmpty) {
    auto texture = MakePatterned();
    TextureRegion* region = texture->CreateRegion(0, 0, 2, 2, "r", false);
    // Conversion gives up the readable pixels for good, so a second call has nothing to do and
    // answers false. The region made beforehand stays usable, but each call on it must cope with
    // having no array.
    ASSERT_TRUE(texture->ConvertToDisplayOnly());
    EXPECT_FALSE(texture->ConvertToDisplayOnly());
    engine::ScopedLogCapture log;
    region->PrepareDefaultWorkRegion();
    EXPECT_FALSE(region->HasWorkArray());
    EXPECT_TRUE(region->GetWorkArray().empty());
    EXPECT_TRUE(texture->GetPixels32().empty());
    EXPECT_FALSE(region->Clear());  // nothing to clear, nothing marked
    EXPECT_FALSE(region->ColorBrush(Colour(1.0f), TextureRegion::Brush(1, 1), 0, 0));
}

} // namespace
} // namespace game
