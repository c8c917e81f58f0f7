#pragma once
// A small character rig for the make-up layer's tests: one bone and a slot per face region,
// each showing its own 8 x 4 region of one 64 x 64 atlas page, and the character's gradients.

#include "character/makeup/CharacterMakeUp.h"
#include "character/model/Character.h"
#include "character/tests/TextureFixtures.h"
#include "character/texture/CharacterTextureSet.h"
#include "character/texture/CustomisableTexture.h"
#include "character/texture/TextureRegion.h"

#include "engine/core/SceneObject.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tests/SkeletonTestData.h"

#include <gtest/gtest.h>

#include <string>

namespace game::testing {

// Region "r<i>" of face region i: 8 x 4 at (8 (i % 8), 4 (i / 8)) from the top-left.
inline std::string FaceAtlas() {
    std::string atlas = "face.png\nsize: 64, 64\nformat: RGBA8888\nfilter: Linear, Linear\nrepeat: none\n";
    for (std::size_t i = 0; i < CharacterMakeUp::k_regionCount; ++i) {
        atlas += "r" + std::to_string(i) + "\n  rotate: false\n  xy: " + std::to_string(8 * (i % 8)) + ", " + std::to_string(4 * (i / 8)) +
                 "\n  size: 8, 4\n  orig: 8, 4\n  offset: 0, 0\n  index: -1\n";
    }
    return atlas;
}

inline std::string FaceSkeleton() {
    std::string slots;
    std::string skin;
    for (std::size_t i = 0; i < CharacterMakeUp::k_regionCount; ++i) {
        const std::string slot(CharacterMakeUp::k_regionNames[i]);
        const std::string region = "r" + std::to_string(i);
        slots += std::string(i > 0 ? "," : "") + R"({"name": ")" + slot + R"(", "bone": "head", "attachment": ")" + region + R"("})";
        skin += std::string(i > 0 ? "," : "") + R"(")" + slot + R"(": {")" + region + R"(": {"width": 1, "height": 1}})";
    }
    return R"({"skeleton": {"name": "face"}, "bones": [{"name": "root"}, {"name": "head", "parent": "root"}], "slots": [)" + slots +
           R"(], "skins": {"default": {)" + skin + "}}}";
}

class FaceRigTest : public ::testing::Test {
protected:
    FaceRigTest() {
        for (const char* level : {"Med", "High"}) {
            m_world.World().WriteData(std::string("CharacterMasterRig/") + level + "/character_master_rig.atlas.txt", FaceAtlas());
        }
        // Gradient rows from the top: lips, brows, lids; three colours each.
        m_world.World().WriteData("CustomisableTexture/gradients_tex.bytes", EncodePattern(3, 16));
        m_world.World().WriteData("CustomisableTexture/gradients.json",
                                  R"({"Palettes": {}, "Gradients": [{"Name": "LipsMorvella", "Row": 0},
                                      {"Name": "BrowsMorvella", "Row": 1}, {"Name": "LidsMorvella", "Row": 2}]})");
    }
    engine::SkeletonAnimation& Avatar() {
        auto* anim = m_world.World()->CreateObject("Avatar").AddComponent<engine::SkeletonAnimation>();
        auto asset = std::make_shared<engine::SkeletonDataAsset>();
        asset->m_data = engine::ReadSkeletonData(FaceSkeleton(), "face");
        std::string error;
        std::optional<engine::AtlasData> atlas = engine::ParseAtlas(FaceAtlas(), error);
        EXPECT_TRUE(asset->m_data != nullptr && atlas) << error;
        asset->m_atlas = std::make_shared<engine::SkeletonAtlas>(std::move(*atlas), std::vector<std::shared_ptr<engine::Texture>>{});
        EXPECT_TRUE(engine::BindAtlas(*asset->m_data, *asset->m_atlas, "face"));
        anim->m_skeletonDataAsset = asset;
        EXPECT_TRUE(anim->Initialize(false));
        return *anim;
    }
    static std::shared_ptr<Character> Record(const char* in_type) {
        Character::Data data;
        data.Char = "MORVELLA";
        data.Name = "morvella";
        data.Type = in_type;
        return Character::FromData(data, "test");
    }
    // A region's pixel (x, y from its top-left corner) in its page; the atlas measures y from the top.
    static Colour32 PixelOf(const TextureRegion& in_region, int in_x = 0, int in_y = 0) {
        const CustomisableTexture& page = *in_region.GetCustomisableTexture();
        const int row = in_region.rig ? page.h() - in_region.y - 1 - in_y : in_region.y + in_region.h - 1 - in_y;
        return page.GetPixels32()[static_cast<std::size_t>(row * page.w() + in_region.x + in_x)];
    }
    TextureServiceWorld m_world;
};

} // namespace game::testing
