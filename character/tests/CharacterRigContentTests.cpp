// The packaged customer rig as the game ships it: it loads from the built data tree and names
// every bone, slot and animation the avatar, its make-up and clothing layers, the hair and the
// animation behaviour look up, and every region its attachments draw is in the packed atlas;
// every customer has a template and a look of the rig.

#include "character/model/Character.h"
#include "character/model/CharacterUtils.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonDataAsset.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace game {
namespace {

namespace fs = std::filesystem;

// The rig and the object templates the avatar service instantiates per resource level.
constexpr const char* k_rigFolders[] = {"Skeletons/Character", "CharacterMasterRig", "Skeletons/Hand", "Nails",
                                        "Characters"};

class CharacterRigContentTest : public ::testing::Test {
protected:
    CharacterRigContentTest() {
        const char* data = std::getenv("MAKEOVER_DATA_DIR");
        EXPECT_NE(data, nullptr) << "MAKEOVER_DATA_DIR names the built data tree (ctest sets it)";
        for (const char* rigFolder : k_rigFolders) {
            const fs::path folder = fs::path(data != nullptr ? data : ".") / rigFolder;
            std::error_code error;
            for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
                if (!entry.is_regular_file()) continue;  // the SVG sources copied beside the rig
                std::ifstream file(entry.path(), std::ios::binary);
                m_world.WriteData(std::string(rigFolder) + "/" + entry.path().filename().string(),
                                  std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
            }
            EXPECT_FALSE(error) << folder << ": " << error.message();
        }
    }
    engine::testing::TestWorld m_world;
    engine::ScopedLogCapture m_log;
};

TEST_F(CharacterRigContentTest, TheRigNamesEveryBoneSlotAndAnimationLookedUp) {
    const std::shared_ptr<engine::SkeletonDataAsset> asset = engine::LoadSkeletonDataAsset("Skeletons/Character/Character");
    ASSERT_TRUE(asset && asset->m_data) << m_log.GetText();
    EXPECT_EQ(m_log.Count(engine::LogLevel::WARNING) + m_log.Count(engine::LogLevel::ERROR), 0) << m_log.GetText();
    const engine::SkeletonData& data = *asset->m_data;

    // Eye tracking, the hair head's roots and the outfits' neck and arms.
    for (const char* bone : {"root", "head", "neck", "eye_left", "eye_right", "iris_left", "iris_right", "hair_root_back",
                             "hair_root_front", "arm_left", "arm_right", "hand_left", "hand_right", "torso", "hip",
                             "lid_left", "lid_right"}) {
        EXPECT_GE(data.FindBone(bone), 0) << "bone " << bone;
    }
    // The make-up layer's fourteen regions, then the body and clothing the outfits paint.
    for (const char* slot : {"lip_top", "lip_bottom", "eyebrow_left", "eyebrow_right", "makeup/eyelid_left",
                             "makeup/eyelid_right", "makeup/eyeshadow_left", "makeup/eyeshadow_right", "eyelash_left",
                             "eyelash_right", "makeup/eyeliner_left", "makeup/eyeliner_right", "eyeliner_left_base",
                             "eyeliner_right_base", "head", "body", "neck", "top", "bottom", "sleeve_left", "sleeve_right",
                             "arm_left", "arm_right", "hand_left", "hand_right", "leg_left", "leg_right", "shoe_left",
                             "shoe_right", "hair_back", "hair_front", "hair_accessory", "eye_left", "eye_right",
                             "iris_left", "iris_right", "lid_left", "lid_right"}) {
        EXPECT_GE(data.FindSlot(slot), 0) << "slot " << slot;
    }
    for (const char* animation : {"idle", "blink", "happy", "surprised", "laugh", "unhappy", "wave", "walk",
                                  "hairscene_entrance01"}) {
        EXPECT_NE(data.FindAnimation(animation), nullptr) << "animation " << animation;
    }
    ASSERT_TRUE(asset->m_atlas);
    for (const std::unique_ptr<engine::Attachment>& attachment : data.m_attachments) {
        int page = -1;
        const engine::AtlasRegion* region = nullptr;
        EXPECT_TRUE(asset->m_atlas->FindRegion(attachment->m_region, page, region)) << "region " << attachment->m_region;
    }
}

// A blink closes the lids over the eyes; it never squashes the eyes themselves.
TEST_F(CharacterRigContentTest, TheBlinkClosesTheLidsOverTheEyes) {
    const std::shared_ptr<engine::SkeletonDataAsset> asset = engine::LoadSkeletonDataAsset("Skeletons/Character/Character");
    ASSERT_TRUE(asset && asset->m_data) << m_log.GetText();
    engine::Skeleton skeleton(asset->m_data);
    for (const char* animation : {"idle", "blink"}) {
        const float closed = std::string_view(animation) == "idle" ? 2.28f : 0.08f;
        skeleton.SetToSetupPose();
        asset->m_data->FindAnimation(animation)->Apply(skeleton, 0.0f, closed, false, 1.0f, nullptr, 0.0f, nullptr);
        for (const char* side : {"left", "right"}) {
            EXPECT_NE(skeleton.FindSlot(std::string("lid_") + side)->GetAttachment(), nullptr) << animation << " " << side;
            EXPECT_FLOAT_EQ(skeleton.FindBone(std::string("eye_") + side)->m_scaleY,
                            skeleton.FindBone(std::string("eye_") + side)->GetData().m_scaleY)
                << animation << " " << side;
        }
    }
    skeleton.SetToSetupPose();
    EXPECT_EQ(skeleton.FindSlot("lid_left")->GetAttachment(), nullptr) << "open eyes at rest";
}

TEST_F(CharacterRigContentTest, EveryCustomerHasATemplateAndALookOfTheRig) {
    const std::shared_ptr<engine::SkeletonDataAsset> asset = engine::LoadSkeletonDataAsset("Skeletons/Character/Character");
    ASSERT_TRUE(asset && asset->m_data) << m_log.GetText();
    for (int i = 0; i < static_cast<int>(Characters::COUNT); ++i) {
        const Characters character = static_cast<Characters>(i);
        const std::string name = CharacterUtils::CharacterToName(character);
        const std::shared_ptr<Character> record = Character::LoadBrandDefaultCharacter(character);
        ASSERT_NE(record, nullptr) << Character::GetCharacterSourceFileName(character) << m_log.GetText();
        EXPECT_EQ(record->GetChar(), character) << name;
        EXPECT_EQ(record->GetName(), name);
        // The rig's own skin is the first customer's look.
        EXPECT_NE(asset->m_data->FindSkin(character == Characters::MORVELLA ? "default" : name), nullptr) << name;
    }
    EXPECT_NE(Character::LoadBrandSelfieCharacter(Characters::MORVELLA), nullptr) << m_log.GetText();
    EXPECT_EQ(m_log.Count(engine::LogLevel::WARNING) + m_log.Count(engine::LogLevel::ERROR), 0) << m_log.GetText();
}

TEST_F(CharacterRigContentTest, BothResourceLevelTemplatesBuildTheRig) {
    for (const char* path : {"CharacterMasterRig/Character", "CharacterMasterRig/CharacterMed"}) {
        engine::SceneObject* rig = m_world.GetWorld().Instantiate(path);
        ASSERT_NE(rig, nullptr) << path << m_log.GetText();
        engine::SkeletonAnimation* skeleton = rig->GetComponent<engine::SkeletonAnimation>();
        ASSERT_NE(skeleton, nullptr) << path;
        EXPECT_TRUE(skeleton->Initialize(false)) << path;
        ASSERT_NE(skeleton->GetSkeleton(), nullptr) << path;
        EXPECT_GE(skeleton->GetSkeleton()->GetData().FindSlot("lip_top"), 0) << path;
    }
    EXPECT_EQ(m_log.Count(engine::LogLevel::WARNING) + m_log.Count(engine::LogLevel::ERROR), 0) << m_log.GetText();
}

TEST_F(CharacterRigContentTest, TheHandRigCarriesEveryFingerTipRingSlotAndNailShape) {
    engine::SceneObject* hand = m_world.GetWorld().Instantiate("Nails/CharacterHandAvatar");
    ASSERT_NE(hand, nullptr) << m_log.GetText();
    engine::SkeletonAnimation* skeleton = hand->GetComponent<engine::SkeletonAnimation>();
    ASSERT_TRUE(skeleton != nullptr && skeleton->Initialize(false)) << m_log.GetText();
    const engine::SkeletonData& data = skeleton->GetSkeleton()->GetData();
    for (const std::string finger : {"thumb", "index", "middle", "ring", "little"}) {
        EXPECT_GE(data.FindBone(finger + "_bone_tip"), 0) << finger;
        EXPECT_GE(data.FindSlot(finger + "_ring_slot"), 0) << finger;
    }
    // Any shape fits any finger: the nail regions share one size.
    const engine::SkeletonAtlas& atlas = *skeleton->m_skeletonDataAsset->m_atlas;
    const engine::AtlasRegion* first = nullptr;
    for (const char* shape : {"nail_round_large_outline_Duplicate", "nail_oval_large_outline", "nail_round_large_outline",
                              "nail_almond_large_outline", "nail_square_large_outline"}) {
        int page = -1;
        const engine::AtlasRegion* region = nullptr;
        ASSERT_TRUE(atlas.FindRegion(shape, page, region)) << shape;
        if (first == nullptr) first = region;
        EXPECT_EQ(region->m_width, first->m_width) << shape;
        EXPECT_EQ(region->m_height, first->m_height) << shape;
    }
    EXPECT_EQ(m_log.Count(engine::LogLevel::WARNING) + m_log.Count(engine::LogLevel::ERROR), 0) << m_log.GetText();
}

} // namespace
} // namespace game
