/*
 * Builds character and hand texture sets on test skeletons and checks their atlas pages down to
 * single pixels. The fixture writes the atlas data into a test World first, since the sets load
 * their pages by path while being constructed. The tests then paint through a set or one of its
 * regions and read the page's pixels back, so sharing between sets, slot lookup, image painting,
 * work arrays and gradient colouring are judged by what lands in the page.
 */
#include "character/texture/CharacterTextureSet.h"
#include "character/texture/CustomisableTexture.h"
#include "character/texture/HandTextureSet.h"
#include "character/texture/TextureRegion.h"
#include "character/tests/TextureFixtures.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tests/SkeletonTestData.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

class TextureSetTest : public ::testing::Test {
protected:
    TextureSetTest() {
        // Both kinds of set use the same two-page atlas text. Only the hand pages get image files
        // here, because character pages start blank.
        m_world.World().WriteData("CharacterMasterRig/Med/character_master_rig.atlas.txt", engine::testing::k_testAtlas);
        m_world.World().WriteData("Nails/HandAvatar/skeleton.atlas.txt", engine::testing::k_testAtlas);
        m_world.World().WriteData("Nails/HandAvatar/tester.png", EncodePattern(64, 64));
        m_world.World().WriteData("Nails/HandAvatar/tester_2.png", EncodePattern(32, 32));
    }
    // Each call makes a new object, so two calls give two separate skeletons. The data asset has
    // to be set before Initialize, which builds the skeleton from it.
    engine::SkeletonAnimation& Avatar() {
        auto* anim = m_world.World()->CreateObject("Avatar").AddComponent<engine::SkeletonAnimation>();
        anim->m_skeletonDataAsset = engine::testing::MakeTestSkeletonAsset();
        EXPECT_TRUE(anim->Initialize(false));
        return *anim;
    }
    // The region's lowest-left pixel in its page (atlas regions measure y from the top).
    static Colour32 PixelOf(const TextureRegion& in_region) {
        const CustomisableTexture& page = *in_region.GetCustomisableTexture();
        // Pixel rows count from the bottom, so the region's y is flipped: in a page 64 high, a
        // region with y 8 and h 16 starts at row 64 - 8 - 16 = 40.
        const int row = page.h() - in_region.y - in_region.h;
        return page.GetPixels32()[static_cast<std::size_t>(row * page.w() + in_region.x)];
    }
    // As a fixture member it outlives the sets, which are locals of the test bodies.
    TextureServiceWorld m_world;
};

TEST_F(TextureSetTest, SetsOfOneCharacterShareTheirPagesAndDrawWithThem) {
    engine::SkeletonAnimation& first = Avatar();
    engine::SkeletonAnimation& second = Avatar();
    CharacterTextureSet a("morvella", first, 0, false);
    CharacterTextureSet b("morvella", second, 0, false);
    ASSERT_EQ(a.GetPages().size(), 2u);
    // Compares page pointers: the equal character name must give the very same pages, not equal
    // copies.
    EXPECT_EQ(a.GetPages(), b.GetPages());
    EXPECT_EQ(a.GetPages()[0]->GetName(), "morvellatester");
    EXPECT_NE(a.GetLabelForReference(), b.GetLabelForReference());

    // Each skeleton draws its pages in page order through copies of its own materials.
    ASSERT_EQ(first.GetMaterialOverrides().size(), 2u);
    for (const auto& [original, copy] : first.GetMaterialOverrides()) {
        // The page is chosen by the original material's name, so the check does not depend on the
        // order of the overrides.
        const std::size_t page = original->GetName() == "tester" ? 0 : 1;
        EXPECT_EQ(copy->GetMainTexture(), a.GetPages()[page]->texture()) << original->GetName();
    }

    const Colour32 k_red{255, 0, 0, 255};
    a.OverwriteRegion("face", k_red);
    // Painted through a and read through b, which works only if both look at one page.
    ASSERT_NE(b.FindRegion("face"), nullptr);
    EXPECT_EQ(PixelOf(*b.FindRegion("face")), k_red);
    EXPECT_EQ(a.FindRegion("tail"), nullptr);
    a.OverwriteRegion("tail", k_red);  // no such slot: nothing

    a.UnloadTextures();
    EXPECT_TRUE(a.GetPages().empty());
    EXPECT_NE(m_world.Service().TryGetTexture("morvellatester"), nullptr);  // b still holds them
}

TEST_F(TextureSetTest, TheSlotMapIsTakenFromTheFirstSetOnly) {
    engine::SkeletonAnimation& first = Avatar();
    CharacterTextureSet a("zenobe", first, 0, false);
    engine::SkeletonAnimation& second = Avatar();
    // The second skeleton shows another attachment before its set is built. A map taken from it
    // would lead the slot to faceWink, so finding face proves that the first set's map was reused.
    second.GetSkeleton()->SetAttachment("face", "faceWink");
    CharacterTextureSet b("zenobe", second, 0, false);
    ASSERT_NE(b.FindRegion("face"), nullptr);
    EXPECT_EQ(b.FindRegion("face")->name, "face");
}

TEST_F(TextureSetTest, ItemImagesArePaintedAtTheRegionsSizeAndReleased) {
    CharacterTextureSet set("seamora", Avatar(), 0, false);
    m_world.World().WriteData("Items/top.bytes", EncodePattern(16, 8, 7));
    m_world.World().WriteData("Items/small.bytes", EncodePattern(4, 2, 9));
    struct Case { const char* m_item; };
    for (const Case& c : {Case{"Items/top"}, Case{"Items/small"}}) {
        EXPECT_TRUE(set.OverwriteRegion("back", std::string(c.m_item))) << c.m_item;
        EXPECT_EQ(m_world.Service().TryGetTexture(c.m_item), nullptr) << c.m_item;  // released again
    }
    // The small image was painted last, so the corner must hold the first pixel of its pattern,
    // seed 9, and not that of the larger image.
    EXPECT_EQ(PixelOf(*set.FindRegion("back")), PatternPixels(4, 2, 9)[0]);

    engine::ScopedLogCapture log;
    EXPECT_FALSE(set.OverwriteRegion("back", std::string("Items/missing")));
    EXPECT_FALSE(set.OverwriteRegion("tail", std::string("Items/top")));
    EXPECT_GT(log.Count(engine::LogLevel::WARNING) + log.Count(engine::LogLevel::ERROR), 0);

    set.ConvertToDisplayOnly();
    // The second call has to return early and leave the set as it is.
    set.ConvertToDisplayOnly();
    EXPECT_TRUE(set.IsDisplayOnly());
}

// Work arrays and whole-region blits reach the same pixels of a character page, whose regions
// measure y from the top: a stroke painted through the work array lands in its own region,
// and what a blit wrote reads back through it.
TEST_F(TextureSetTest, WorkArraysAndBlitsAgreeOnCharacterPages) {
    CharacterTextureSet set("seamora", Avatar(), 0, false);
    TextureRegion* back = set.FindRegion("back");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->rig);
    const Colour32 painted{10, 200, 30, 255};
    back->PrepareDefaultWorkRegion();
    back->Clear(engine::ToColor(painted));
    back->PushWorkArray(true);
    EXPECT_EQ(PixelOf(*back), painted);
    const Colour32 blitted{200, 10, 30, 255};
    back->BlitColourToFullRegion(blitted);
    // The work region is prepared again after the blit so that the average is taken from the
    // page's new pixels and not from the earlier stroke.
    back->PrepareDefaultWorkRegion();
    const Colour average = back->GetAverageColour();
    // The tolerance is finer than one 8-bit level, about 0.0039, so a channel that is off by one
    // fails.
    EXPECT_NEAR(average.r, 200.0f / 255.0f, 1e-3f);
    EXPECT_NEAR(average.g, 10.0f / 255.0f, 1e-3f);
}

TEST_F(TextureSetTest, HandRegionsAreColouredByTheirOwnRedChannel) {
    HandTextureSet hand("lupetta", Avatar(), 0.5f);
    ASSERT_EQ(hand.GetPages().size(), 2u);
    // The first page's image is 64 wide and the scale is 0.5, which gives 32.
    EXPECT_EQ(hand.GetPages()[0]->w(), 32);  // resampled by the scale
    TextureRegion* face = hand.FindRegionForSlot("face");
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->rig);
    EXPECT_EQ(hand.GetRegionWithName("faceWink"), hand.GetPages()[1]->GetRegion("faceWink"));
    // Green starts at 0 and alpha at 200, while the gradient's colours have alpha 1: a green of
    // 255 can only come from the gradient, and an alpha of 200 only from the pixel.
    hand.OverwriteRegion("face", Colour32{0, 0, 0, 200});
    const Colour k_gradient[] = {{0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}};
    hand.ColourizeRegion("face", k_gradient);
    const Colour32 pixel = PixelOf(*face);
    EXPECT_EQ(pixel.g, 255);  // red 0 takes the first colour
    EXPECT_EQ(pixel.a, 200);  // alpha kept
}

} // namespace
} // namespace game::testing
