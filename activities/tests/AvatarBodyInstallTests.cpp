// The activities' install gives every avatar the real clothing layer: a customer built from her
// record wears its outfits, painted into her pages; rewards find the make-up menu's colour buttons.

#include "activities/ActivitiesInstall.h"
#include "activities/dressup/CharacterBody.h"
#include "character/tests/AvatarFixture.h"
#include "character/texture/CustomisableTexture.h"
#include "character/texture/TextureRegion.h"

#include "progress/badges/RewardGraphicSources.h"

#include "engine/render/Texture.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

TEST(AvatarBodyInstallTests, AvatarsWearTheirRecordsOutfits) {
    engine::ScopedLogCapture log;
    AvatarWorld world(false);
    InstallActivities(world.World().GetWorld());
    world.World().WriteData("Items/top.bytes", EncodePattern(4, 4, 90));
    world.World().WriteData("Items/skin.bytes", EncodePattern(4, 4, 30));
    world.World().WriteData("Outfits/OutfitBank.json",
                            R"({"top_red": {"Category": "Top", "Slots": {"Top": {"Attachment": "top", "Image": "Items/top"}}},
                                  "shorts": {"Category": "Shorts", "Slots": {"Bottom": {"Attachment": "iris", "Image": ""}}}})");
    world.World().WriteData("Outfits/BodyPartBank.json",
                            R"({"sylphine": {"Category": "Body", "Slots": {"Skin": {"Attachment": "body", "Image": "Items/skin"}}}})");
    CharacterAvatar* avatar = world.Create(AvatarWorld::Record("SYLPHINE", "sylphine", {"top_red"}), CharacterAvatar::k_editBody);
    ASSERT_NE(avatar, nullptr) << log.GetText();
    ASSERT_NE(dynamic_cast<CharacterBody*>(avatar->GetBody()), nullptr);
    EXPECT_EQ(avatar->GetBody()->CreateData().Clothing, (std::vector<std::string>{"top_red", "shorts"}));  // and, for modesty, shorts
    // The top's image, resampled to the slot's 16 x 16, fills the slot's region (atlas rows
    // count from the page's top).
    TextureRegion* top = avatar->GetTextureSet().FindRegion("top");
    ASSERT_NE(top, nullptr);
    const engine::Texture& page = *avatar->GetTextureSet().GetPages().front()->texture();
    const engine::Color32 middle = page.GetPixel32(top->x + top->w / 2, page.GetHeight() - top->y - top->h / 2);
    EXPECT_EQ(middle.a, 255);
    EXPECT_EQ(middle.b, 90);  // the top's tag
    EXPECT_FALSE(log.Contains("CharacterBody::", engine::LogLevel::WARNING)) << log.GetText();
    EXPECT_FALSE(log.Contains("RigTextureSet::", engine::LogLevel::WARNING)) << log.GetText();
}

TEST(AvatarBodyInstallTests, LipAndBrowRewardsUseTheMakeUpMenusColourButtons) {
    engine::ScopedLogCapture log;
    AvatarWorld world(false);
    InstallActivities(world.World().GetWorld());
    const RewardGraphicSources& sources = world.World().GetWorld().GetContext().Get<RewardGraphicSources>();
    ASSERT_TRUE(sources.m_colourPairing);
    const std::optional<RewardGraphicSources::ColourPairing> lips = sources.m_colourPairing("Lipstick");
    ASSERT_TRUE(lips.has_value());
    EXPECT_EQ(lips->m_iconKey, "ui_lips_base");
    EXPECT_EQ(lips->m_colourIconKey, "ui_lips");
    EXPECT_EQ(sources.m_colourPairing("Eyebrows")->m_colourIconKey, "ui_brow");
    EXPECT_FALSE(sources.m_colourPairing("Nails").has_value());
}

} // namespace
} // namespace game::testing
