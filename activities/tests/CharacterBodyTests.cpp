/*
 * Dresses and undresses a CharacterBody on a small test rig and checks the outcome in three
 * places: the clothing list it would record, the attachments its slots show and the pixels in the
 * texture pages. The body works on an animation and a texture set that the fixture builds first
 * and keeps for the whole test. In the AddClothing calls here, true as the second argument lets
 * modesty add a missing top or bottom, and false leaves the body with just what was put on.
 * Adding, removing and excluding garments all feed the same recorded list, so most tests compare
 * that list after each step.
 */
#include "activities/dressup/CharacterBody.h"
#include "character/tests/TextureFixtures.h"
#include "character/texture/CharacterTextureSet.h"
#include "character/texture/CustomisableTexture.h"
#include "character/texture/TextureRegion.h"

#include "engine/core/SceneObject.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tests/SkeletonTestData.h"

#include <gtest/gtest.h>

#include <memory>

namespace game::testing {
namespace {

using Ids = std::vector<std::string>;

// The test rig (slots back, body, face) with outfits painted into those slots.
class CharacterBodyTest : public ::testing::Test {
protected:
    // The order matters: the atlas, images and banks are written first, then the skeleton is
    // initialised, and the texture set is built last from the initialised animation.
    CharacterBodyTest() {
        engine::testing::TestWorld& world = m_world.World();
        world.WriteData("CharacterMasterRig/Med/character_master_rig.atlas.txt", engine::testing::k_testAtlas);
        for (const char* item : {"Items/skin", "Items/top", "Items/bottom", "Items/dress", "Items/robe"}) {
            world.WriteData(std::string(item) + ".bytes", EncodePattern(4, 4));
        }
        // Tops paint the back slot and bottoms the face slot; the dress paints both and also hides
        // body. Within a category the order counts: top_a and shorts_a come first, so they are
        // what modesty picks.
        world.WriteData("Outfits/OutfitBank.json", R"({
          "top_a": {"Category": "Top", "Slots": {"Top": {"Attachment": "back", "Image": "Items/top"}}},
          "top_b": {"Category": "Top", "Slots": {"Top": {"Attachment": "back", "Image": "Items/top"}}},
          "trousers": {"Category": "Trousers", "Slots": {"Bottom": {"Attachment": "face", "Image": "Items/bottom"}}},
          "shorts_a": {"Category": "Shorts", "Slots": {"Bottom": {"Attachment": "face", "Image": "Items/bottom"}}},
          "dress": {"Category": "Dress_Long", "DisableSlots": "body", "Slots": {
              "Top": {"Attachment": "back", "Image": "Items/dress"}, "Bottom": {"Attachment": "face", "Image": "Items/dress"}}},
          "shoes": {"Category": "Shoes", "Slots": {"Feet": {"Attachment": "none", "Image": ""}}},
          "boots": {"Category": "Boots", "Slots": {"Feet": {"Attachment": "none", "Image": ""}}},
          "MakeupRobe": {"Category": "Dress_Long", "Slots": {"Robe": {"Attachment": "back", "Image": "Items/robe"}}},
          "socks": {"Category": "Socks", "Slots": {"Socks": {"Attachment": "face", "Image": "Items/socks"}}}
        })");
        // The extra argument gives the socks a pattern unlike the trousers' one, so that a pixel
        // can tell which of the two is on top.
        world.WriteData("Items/socks.bytes", EncodePattern(4, 4, 7));
        world.WriteData("Outfits/BodyPartBank.json",
                        R"({"morvella": {"Category": "Body", "Slots": {"Skin": {"Attachment": "body", "Image": "Items/skin"}}}})");
        m_animation = world->CreateObject("Avatar").AddComponent<engine::SkeletonAnimation>();
        m_animation->m_skeletonDataAsset = engine::testing::MakeTestSkeletonAsset();
        // EXPECT and not ASSERT, because ASSERT returns from the function and can't be used in a
        // constructor.
        EXPECT_TRUE(m_animation->Initialize(false));
        m_textureSet = std::make_unique<CharacterTextureSet>("morvella", *m_animation, 0, false);
    }
    std::unique_ptr<CharacterBody> Body(CharacterBody::ClothingMode in_mode = CharacterBody::ClothingMode::NORMAL) {
        return std::make_unique<CharacterBody>("morvella", *m_animation, *m_textureSet, false, in_mode);
    }
    // The top-left pixel of the slot's region in its page.
    Colour32 RegionPixel(const char* in_slot) {
        // in_slot must name a slot that has a region, as the result is used without a null check.
        const TextureRegion& region = *m_textureSet->FindRegion(in_slot);
        const CustomisableTexture& page = *region.GetCustomisableTexture();
        // Pixel rows count from the bottom of the page. A rig region's y counts from the top, so y
        // 10 on a page 64 high gives row 53. Other regions have y at their bottom edge, so y 10
        // with height 16 gives row 25, again the region's top row.
        const int row = region.rig ? page.h() - region.y - 1 : region.y + region.h - 1;
        return page.GetPixels32()[static_cast<std::size_t>(row * page.w() + region.x)];
    }
    // A hidden slot is one without an attachment; the slot itself stays in the skeleton.
    bool SlotShows(const char* in_slot) { return m_animation->GetSkeleton()->FindSlot(in_slot)->GetAttachment() != nullptr; }

    TextureServiceWorld m_world;
    // Owned by the scene object in m_world. The texture set is declared after the world, so it is
    // destroyed first, while the animation it was built on still exists.
    engine::SkeletonAnimation* m_animation = nullptr;
    std::unique_ptr<CharacterTextureSet> m_textureSet;
};

TEST_F(CharacterBodyTest, SavedClothingIsWornInOrderAndListedOnce) {
    auto body = Body();
    body->ApplyData(nullptr);
    EXPECT_TRUE(body->CreateData().Clothing.empty());  // the bare body records nothing
    // Trousers before top is the reverse of the bank's order, which shows that the record follows
    // the order of wearing.
    const CharacterBodyData saved{{"trousers", "top_b"}};
    body->ApplyData(&saved);
    EXPECT_EQ(body->CreateData().Clothing, (Ids{"trousers", "top_b"}));
    // AddClothing returns null when it puts nothing on, and RemoveClothing returns false when it
    // takes nothing off, whether the id is unknown or just not worn.
    EXPECT_EQ(body->AddClothing("top_b", true, true), nullptr);  // worn already
    EXPECT_EQ(body->AddClothing("cape", true, true), nullptr);   // not in the bank
    EXPECT_FALSE(body->RemoveClothing("cape"));
    EXPECT_FALSE(body->RemoveClothing("top_a"));

    // A dress fills two slots and is listed once.
    ASSERT_NE(body->AddClothing("dress", true, true), nullptr);
    // The dress has also pushed out the trousers and top_b put on from the saved data.
    EXPECT_EQ(body->CreateData().Clothing, (Ids{"dress"}));
}

TEST_F(CharacterBodyTest, ADressTakesOffTopAndTrousersAndHidesItsSlotsUntilItComesOff) {
    auto body = Body();
    body->AddClothing("top_b", true, true);
    body->AddClothing("trousers", true, true);
    ASSERT_TRUE(SlotShows("body"));
    ASSERT_NE(body->AddClothing("dress", true, true), nullptr);
    EXPECT_EQ(body->CreateData().Clothing, (Ids{"dress"}));  // modesty adds nothing
    EXPECT_FALSE(SlotShows("body"));

    EXPECT_TRUE(body->RemoveClothing("dress"));
    EXPECT_TRUE(SlotShows("body"));
    // The garments that the dress replaced don't come back: top_b and trousers were worn before,
    // but modesty picks from the bank again.
    EXPECT_EQ(body->CreateData().Clothing, (Ids{"top_a", "shorts_a"}));  // the first top and shorts of the bank
}

TEST_F(CharacterBodyTest, ModestyPutsTheFirstTopStraightBack) {
    auto body = Body();
    body->AddClothing("top_b", true, true);  // and, for modesty, the first shorts
    EXPECT_EQ(body->CreateData().Clothing, (Ids{"top_b", "shorts_a"}));
    EXPECT_TRUE(body->RemoveClothing("top_b"));
    // The replacement goes to the end of the list, so shorts_a now stands first. Removing top_a
    // itself also returns true, although the list looks the same afterwards.
    EXPECT_EQ(body->CreateData().Clothing, (Ids{"shorts_a", "top_a"}));
    EXPECT_TRUE(body->RemoveClothing("top_a"));
    EXPECT_EQ(body->CreateData().Clothing, (Ids{"shorts_a", "top_a"}));
}

TEST_F(CharacterBodyTest, ShoesAndBootsReplaceEachOther) {
    auto body = Body();
    // Modesty is off here, so the list holds footwear only.
    body->AddClothing("shoes", false, true);
    body->AddClothing("boots", false, true);
    EXPECT_EQ(body->CreateData().Clothing, (Ids{"boots"}));
    EXPECT_TRUE(body->RemoveClothingInCategory(OutfitCategory::BOOTS));
    // The shoes left when the boots went on, so there is nothing in that category to take off.
    EXPECT_FALSE(body->RemoveClothingInCategory(OutfitCategory::SHOES));
}

TEST_F(CharacterBodyTest, ARobedBodyIgnoresTheRecordAndRecordsNothing) {
    auto body = Body(CharacterBody::ClothingMode::ROBED);
    const CharacterBodyData saved{{"top_b", "trousers"}};
    // A robed body still reports success, even though it wears none of the saved garments.
    EXPECT_TRUE(body->ApplyData(&saved));
    EXPECT_TRUE(body->CreateData().Clothing.empty());
}

// Socks and trousers both paint the legs: the trousers show over the socks whichever went on
// first, and the socks show again once the trousers come off.
TEST_F(CharacterBodyTest, SocksShowUnderTrousersAndAgainOnceTheyComeOff) {
    auto body = Body();
    body->ApplyData(nullptr);
    ASSERT_NE(body->AddClothing("socks", false, true), nullptr);
    const Colour32 socks = RegionPixel("face");
    ASSERT_NE(body->AddClothing("trousers", false, true), nullptr);
    const Colour32 trousers = RegionPixel("face");
    // The later comparisons would prove nothing if both garments had the same pixel here.
    ASSERT_NE(socks, trousers);
    EXPECT_TRUE(body->RemoveClothingInCategory(OutfitCategory::TROUSERS));
    EXPECT_EQ(RegionPixel("face"), socks);
    // Taking the trousers off by category adds no modesty shorts, which would have covered the
    // socks.
    EXPECT_EQ(body->CreateData().Clothing, (Ids{"socks"}));

    // Trousers first: socks put on stay under them, and taking the socks off leaves the trousers.
    EXPECT_TRUE(body->RemoveClothingInCategory(OutfitCategory::SOCKS));
    ASSERT_NE(body->AddClothing("trousers", false, true), nullptr);
    ASSERT_NE(body->AddClothing("socks", false, true), nullptr);
    EXPECT_EQ(RegionPixel("face"), trousers);
    // The list keeps the order of wearing, while the painting has its own order: the socks went on
    // last but lie underneath.
    EXPECT_EQ(body->CreateData().Clothing, (Ids{"trousers", "socks"}));
    EXPECT_TRUE(body->RemoveClothingInCategory(OutfitCategory::SOCKS));
    EXPECT_EQ(RegionPixel("face"), trousers);
}

} // namespace
} // namespace game::testing
