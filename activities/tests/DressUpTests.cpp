/*
 * Drives ApplyClothing and ReapplySelectedClothing on a real CharacterBody, then compares the
 * returned FlowActionResult, the ordered list of worn ids and what the scene was told. The fixture
 * writes the outfit data first, then builds skeleton, texture set and body on top of one another.
 * RecordingScene stands in for the scene and accumulates, so its counts are totals since it was
 * last replaced. The table test replaces body and scene for each row, while the other two tests
 * carry both on from tap to tap.
 */
#include "activities/dressup/CharacterBody.h"
#include "activities/dressup/DressUpClothing.h"
#include "character/tests/TextureFixtures.h"
#include "character/texture/CharacterTextureSet.h"

#include "engine/core/SceneObject.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tests/SkeletonTestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace game::testing {
namespace {

using Ids = std::vector<std::string>;

// Records what the scene is told.
class RecordingScene final : public IDressUpScene {
public:
    void OnClothingPutOn(const OutfitData&, std::string_view in_subTask) override { m_scores.emplace_back(in_subTask); }
    void OnWornClothingChanged(const std::vector<std::string>& in_worn) override { m_selected.push_back(in_worn); }
    void SaveBody() override { ++m_saves; }
    void RevertMenuSelection() override { ++m_reverts; }

    Ids m_scores;
    std::vector<Ids> m_selected;
    int m_saves = 0;
    int m_reverts = 0;
};

// A wardrobe of one garment per category (two socks) on the test rig.
class DressUpTest : public ::testing::Test {
protected:
    DressUpTest() {
        engine::testing::TestWorld& world = m_world.World();
        world.WriteData("CharacterMasterRig/Med/character_master_rig.atlas.txt", engine::testing::k_testAtlas);
        world.WriteData("Items/skin.bytes", EncodePattern(4, 4));
        // Slots show which garments compete: trousers, skirt and shorts share Bottom, dress takes
        // Top and Bottom, shoes and boots share Feet, both socks share Legs. Category spelling
        // varies in case, as in trousers and SKIRT, so the lookup has to cope with that.
        world.WriteData("Outfits/OutfitBank.json", R"({
          "top": {"Category": "Top", "Slots": {"Top": {"Attachment": "back", "Image": ""}}},
          "trousers": {"Category": "trousers", "Slots": {"Bottom": {"Attachment": "face", "Image": ""}}},
          "skirt": {"Category": "SKIRT", "Slots": {"Bottom": {"Attachment": "face", "Image": ""}}},
          "shorts": {"Category": "Shorts", "Slots": {"Bottom": {"Attachment": "face", "Image": ""}}},
          "dress": {"Category": "Dress_Long", "Slots": {"Top": {"Attachment": "back", "Image": ""}, "Bottom": {"Attachment": "face", "Image": ""}}},
          "shoes": {"Category": "Shoes", "Slots": {"Feet": {"Attachment": "none", "Image": ""}}},
          "boots": {"Category": "Boots", "Slots": {"Feet": {"Attachment": "none", "Image": ""}}},
          "socks_a": {"Category": "Socks", "Slots": {"Legs": {"Attachment": "none", "Image": ""}}},
          "socks_b": {"Category": "Socks", "Slots": {"Legs": {"Attachment": "none", "Image": ""}}},
          "necklace": {"Category": "Necklaces", "Slots": {"Neck": {"Attachment": "none", "Image": ""}}}
        })");
        world.WriteData("Outfits/BodyPartBank.json",
                        R"({"morvella": {"Category": "Body", "Slots": {"Skin": {"Attachment": "body", "Image": "Items/skin"}}}})");
        m_animation = world->CreateObject("Avatar").AddComponent<engine::SkeletonAnimation>();
        m_animation->m_skeletonDataAsset = engine::testing::MakeTestSkeletonAsset();
        EXPECT_TRUE(m_animation->Initialize(false));
        m_textureSet = std::make_unique<CharacterTextureSet>("morvella", *m_animation, 0, false);
        m_body = std::make_unique<CharacterBody>("morvella", *m_animation, *m_textureSet, false, CharacterBody::ClothingMode::NORMAL);
        m_body->ApplyData(nullptr);
    }
    // The true lets a tap toggle: a garment already worn comes off. With false, as in a re-apply,
    // it stays on.
    FlowActionResult Tap(const char* in_id) { return ApplyClothing(*m_body, in_id, true, m_scene); }
    Ids Worn() const { return m_body->CreateData().Clothing; }

    // Members are destroyed in reverse order, so the body goes before the texture set it was built
    // on, and both go before the world that holds the skeleton. Keep the world above them.
    TextureServiceWorld m_world;
    engine::SkeletonAnimation* m_animation = nullptr;
    std::unique_ptr<CharacterTextureSet> m_textureSet;
    std::unique_ptr<CharacterBody> m_body;
    RecordingScene m_scene;
};

TEST_F(DressUpTest, GarmentsThatCannotBeWornTogetherReplaceEachOther) {
    struct Case {
        Ids m_before;
        const char* m_tap;
        Ids m_after;
    };
    // Garments that stay keep their order and the new one goes behind them. With dress, socks_a
    // and necklace worn, tapping socks_b drops socks_a and gives dress, necklace, socks_b. In the
    // skirt-over-dress row a second garment is added, and it follows the tapped one.
    const Case k_cases[] = {
        {{"top", "trousers"}, "dress", {"dress"}},
        {{"dress"}, "skirt", {"skirt", "top"}},  // the body keeps a top on
        {{"top", "shorts"}, "skirt", {"top", "skirt"}},
        {{"top", "trousers", "shoes"}, "boots", {"top", "trousers", "boots"}},
        {{"top", "trousers", "boots"}, "shoes", {"top", "trousers", "shoes"}},
        {{"dress", "socks_a", "necklace"}, "socks_b", {"dress", "necklace", "socks_b"}},
        {{"dress", "boots"}, "necklace", {"dress", "boots", "necklace"}},
    };
    for (const Case& c : k_cases) {
        const CharacterBodyData before{c.m_before};
        // A new body for each row keeps one row's clothes out of the next. It is constructed
        // before the old one is destroyed, so for a moment two bodies share the skeleton and the
        // texture set.
        m_body = std::make_unique<CharacterBody>("morvella", *m_animation, *m_textureSet, false, CharacterBody::ClothingMode::NORMAL);
        m_body->ApplyData(&before);
        // Stops here if the starting outfit was not taken over unchanged, since the result after
        // the tap would then prove nothing.
        ASSERT_EQ(Worn(), c.m_before);
        m_scene = RecordingScene();
        EXPECT_EQ(Tap(c.m_tap), FlowActionResult::EXECUTED_EXCLUSIVE) << c.m_tap;
        EXPECT_EQ(Worn(), c.m_after) << c.m_tap;
        // One score for the garment put on, none for what it took off; the menus follow; saved once.
        ASSERT_EQ(m_scene.m_scores.size(), 1u) << c.m_tap;
        ASSERT_EQ(m_scene.m_selected.size(), 1u);
        EXPECT_EQ(m_scene.m_selected[0], c.m_after) << c.m_tap;
        EXPECT_EQ(m_scene.m_saves, 1);
    }
    // The scene still holds the last row, the necklace. Its category Necklaces appears in upper
    // case behind the DressUp_ prefix.
    EXPECT_EQ(m_scene.m_scores[0], "DressUp_NECKLACES");
}

TEST_F(DressUpTest, TakingOffSavesWithoutScoreAndUnknownIdsChangeNothing) {
    const CharacterBodyData before{{"top", "trousers"}};
    m_body->ApplyData(&before);
    EXPECT_EQ(Tap("skirt"), FlowActionResult::EXECUTED_EXCLUSIVE);
    EXPECT_EQ(Tap("boots"), FlowActionResult::EXECUTED_EXCLUSIVE);
    EXPECT_EQ(m_scene.m_scores, (Ids{"DressUp_SKIRT", "DressUp_BOOTS"}));
    EXPECT_EQ(Tap("boots"), FlowActionResult::EXECUTED_EXCLUSIVE);  // worn: taken off
    EXPECT_EQ(Worn(), (Ids{"top", "skirt"}));
    EXPECT_EQ(m_scene.m_scores.size(), 2u);
    // Three taps changed the outfit, two putting on and one taking off, so there are three saves
    // but two scores.
    EXPECT_EQ(m_scene.m_saves, 3);
    EXPECT_EQ(m_scene.m_selected.back(), (Ids{"top", "skirt"}));

    // Re-applying a worn garment (back from a lock dialog) keeps it on and changes nothing.
    EXPECT_EQ(ApplyClothing(*m_body, "skirt", false, m_scene), FlowActionResult::NOT_EXECUTED);
    EXPECT_EQ(Tap("cape"), FlowActionResult::NOT_EXECUTED);
    EXPECT_EQ(Worn(), (Ids{"top", "skirt"}));
    EXPECT_EQ(m_scene.m_saves, 3);
    EXPECT_EQ(m_scene.m_scores.size(), 2u);
}

TEST_F(DressUpTest, BackFromALockOfferAStillLockedChoiceRevertsAndAFreedOneIsWorn) {
    const std::string boots = "boots";
    // The third argument says the choice is still locked, so nothing is worn and the menu
    // selection is put back.
    EXPECT_EQ(ReapplySelectedClothing(*m_body, &boots, true, m_scene), FlowActionResult::NOT_EXECUTED);
    EXPECT_EQ(m_scene.m_reverts, 1);
    EXPECT_TRUE(m_scene.m_scores.empty());
    EXPECT_EQ(ReapplySelectedClothing(*m_body, &boots, false, m_scene), FlowActionResult::EXECUTED_EXCLUSIVE);
    EXPECT_EQ(m_scene.m_scores, (Ids{"DressUp_BOOTS"}));
    // Already worn: kept on, not taken off.
    EXPECT_EQ(ReapplySelectedClothing(*m_body, &boots, false, m_scene), FlowActionResult::NOT_EXECUTED);
    const Ids worn = Worn();
    EXPECT_NE(std::find(worn.begin(), worn.end(), "boots"), worn.end());
    // With no selection there is nothing to wear and nothing to put back, so the revert count
    // stays at one.
    EXPECT_EQ(ReapplySelectedClothing(*m_body, nullptr, false, m_scene), FlowActionResult::NOT_EXECUTED);
    EXPECT_EQ(m_scene.m_reverts, 1);
}

} // namespace
} // namespace game::testing
