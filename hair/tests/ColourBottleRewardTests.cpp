// A hair-colour reward of the event shows the salon's colour bottle of its gradient (the hair
// install gives the reward icons the bottle), tinted like the salon's own bottles; a reward naming
// no gradient shows none and is marked invalid.

#include "hair/HairInstall.h"

#include "character/tests/TextureFixtures.h"
#include "character/texture/ColourGradientBank.h"
#include "progress/banks/EventRewardMetadata.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Builds one event reward in a test world and checks the bottle it creates, first for a known
// gradient and then for an unknown one. The gradient files and the bottle prefab are written
// before CreateGraphic, which needs them to make the bottle. The tints expected on its child
// images are read from the gradient bank. The same reward object serves both halves, so its
// invalid flag has to turn from false to true.
TEST(ColourBottleReward, TheRewardIconIsTheBottleOfItsGradient) {
    testing::TextureServiceWorld world;
    InstallHair(world.World().GetWorld());
    world.World().WriteData("CustomisableTexture/gradients_tex.bytes", testing::EncodePattern(8, 2));
    world.World().WriteData("CustomisableTexture/gradients.json", R"({"Gradients": [{"Name": "Pine", "Row": 1}]})");
    world.World().WriteData("Prefabs/UI/UIColorBottle.json", R"({"name": "UIColorBottle", "rect": true,
        "components": [{"type": "UIColorBottle", "m_color": "Fill", "m_colorGradient": "Shine"}],
        "children": [{"name": "Fill", "rect": true, "components": [{"type": "Image"}]},
                     {"name": "Shine", "rect": true, "components": [{"type": "Image"}]}]})");
    engine::World& scene = world.World().GetWorld();
    // The reference cast throws std::bad_cast unless the object was created with a RectTransform.
    auto& container = dynamic_cast<engine::RectTransform&>(scene.CreateObject("Box", nullptr, true).GetTransform());
    container.SetSizeDelta({120.0f, 160.0f});

    EventRewardMetadata::EventRewardInfo reward;
    reward.Name = "pattern_pine";
    reward.Type = EventRewardMetadata::EventRewardType::COLORBOTTLE;
    reward.TypeVarient = "Pine";
    engine::RectTransform* bottle = reward.CreateGraphic(container);
    ASSERT_NE(bottle, nullptr);
    EXPECT_FALSE(reward.invalidItem);
    EXPECT_EQ(bottle->GetSizeDelta(), glm::vec2(120.0f, 160.0f));
    const std::span<Colour> colours = ColourGradientBank::GetInstance().GetGradient("Pine")->Colors();
    // Finds a child image by name; a missing child gives -1 in every channel, which matches no
    // real tint, so the comparison fails.
    const auto tint = [&](const char* in_child) {
        for (std::size_t i = 0; i < bottle->GetChildCount(); ++i) {
            engine::SceneObject& child = bottle->GetChild(i)->GetObject();
            if (child.GetName() == in_child) return child.GetComponent<engine::Image>()->GetColor();
        }
        return glm::vec4(-1.0f);
    };
    EXPECT_EQ(tint("Fill"), colours[4]);
    EXPECT_EQ(tint("Shine"), colours[5]);

    // Capture starts after the valid case, so the warning has to come from the call below.
    engine::ScopedLogCapture log;
    reward.TypeVarient = "Nowhere";
    EXPECT_EQ(reward.CreateGraphic(container), nullptr);
    EXPECT_TRUE(reward.invalidItem);
    EXPECT_TRUE(log.Contains("no colour gradient 'Nowhere'", engine::LogLevel::WARNING)) << log.GetText();
}

} // namespace
} // namespace game
