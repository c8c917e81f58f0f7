// Stubble: the pattern and saved halves, painting that shaves to nothing and grows back, and a
// customer's avatar on the packaged rig that is shaved, grown and read back from her save.

#include "hair/HairInstall.h"
#include "hair/head/AvatarHairAdapter.h"
#include "hair/head/HairHead.h"
#include "hair/head/HairService.h"
#include "hair/stubble/HairStubble.h"
#include "hair/stubble/HairStubbleTexture.h"
#include "hair/texture/HairTextureSet.h"
#include "hair/tools/HairTool.h"
#include "hair/tools/HairToolFactory.h"

#include "bench/common/PackagedRig.h"
#include "engine/core/Transform.h"

#include "character/texture/CustomisableTexture.h"
#include "character/texture/CustomisableTextureService.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <array>

namespace game {
namespace {

class HairStubbleTest : public ::testing::Test {
protected:
    HairStubbleTest() {
        // The body atlas: a page with the stubble region at its top left (atlas rows from the top).
        CustomisableTexture* body = m_service.CreateOrLoadCustomisableTexture("Body", "BodyPage", 256, 256, Colour32{0, 0, 0, 0});
        m_target = body->CreateRegion(0, 0, 128, 64, "seamora/stubble", false);
        m_palette.fill(glm::vec4(0.3f, 0.2f, 0.1f, 1.0f));
    }

    engine::ScopedLogCapture m_log;
    engine::testing::TestWorld m_world;
    CustomisableTextureService m_service;
    TextureRegion* m_target = nullptr;
    std::array<glm::vec4, 8> m_palette{};
};

TEST_F(HairStubbleTest, FriendsWithoutASaveKeepTheirOwnStubbleAndHairTextures) {
    // Friends of the event are characters without a save of their own: their files are only
    // ".png". One friend's stubble is never another's, nor the texture a second friend's hair draws.
    HairStubbleTexture leftStubble(m_service, "Characters/ravinia_stubble_0.bytes", ".png", *m_target, true);
    HairTextureSet rightHair(m_service, "Characters/morvella_hair_0.bytes", ".png", "Hair/none.atlas", 0, true);
    HairStubbleTexture rightStubble(m_service, "Characters/morvella_stubble_0.bytes", ".png", *m_target, true);
    ASSERT_NE(rightHair.GetCustomisableTexture(), nullptr);
    EXPECT_NE(rightHair.GetCustomisableTexture(), leftStubble.GetTexture());
    EXPECT_EQ(rightHair.GetTextureWidth(), 1024);
    EXPECT_EQ(rightHair.GetStrandCount(), HairTextureSet::k_strandRegionCount);
    EXPECT_NE(rightStubble.GetTexture(), leftStubble.GetTexture());
    EXPECT_EQ(m_service.TryGetTexture(""), nullptr);
    EXPECT_EQ(m_service.TryGetTexture(".png"), nullptr);
}

TEST_F(HairStubbleTest, BlankTextureIsSizedToTheTargetAndPaints) {
    HairStubbleTexture stubble(m_service, "Characters/none_stubble.bytes", "none_stubble.png", *m_target, false);
    ASSERT_NE(stubble.GetTexture(), nullptr);
    EXPECT_EQ(stubble.GetTexture()->w(), 128);
    EXPECT_EQ(stubble.GetTexture()->h(), 128);
    EXPECT_TRUE(m_target->rig);
    // A blank pattern has no mask: nothing shows; growing raises the alpha inside the mask only.
    stubble.Initialize(m_palette, true);
    EXPECT_EQ(stubble.GetAverageColour({0.5f, 0.5f}).a, 0.0f);
    stubble.Alpha(1.0f, {0.5f, 0.5f});
    EXPECT_EQ(stubble.GetAverageColour({0.5f, 0.5f}).a, 0.0f);

    // A pattern that covers the whole scalp: the fill shows it, the shaver takes it away and
    // growing brings it back.
    TextureRegion* pattern = stubble.GetTexture()->GetRegion(HairStubbleTexture::k_regionPattern);
    pattern->PrepareDefaultWorkRegion();
    for (Colour& pixel : pattern->GetWorkArray()) pixel = Colour(0.5f, 0.0f, 0.0f, 1.0f);
    pattern->MarkWorkArrayModified();
    pattern->PushWorkArray(true);
    m_palette[3] = glm::vec4(0.8f, 0.1f, 0.1f, 1.0f);
    stubble.Initialize(m_palette, true);
    glm::vec4 shown = stubble.GetAverageColour({0.5f, 0.5f});
    EXPECT_EQ(shown.a, 1.0f);
    EXPECT_NEAR(shown.r, 0.8f, 0.01f);
    stubble.Alpha(-1.0f, {0.5f, 0.5f});
    EXPECT_EQ(stubble.GetAverageColour({0.5f, 0.5f}).a, 0.0f);
    EXPECT_EQ(stubble.GetAverageColour({0.02f, 0.5f}).a, 1.0f);  // outside the brush
    stubble.Alpha(1.0f, {0.5f, 0.5f});
    EXPECT_EQ(stubble.GetAverageColour({0.5f, 0.5f}).a, 1.0f);
    stubble.UnloadTextures();
    EXPECT_EQ(stubble.GetTexture(), nullptr);
}

TEST_F(HairStubbleTest, DisplayOnlyIgnoresPainting) {
    HairStubbleTexture stubble(m_service, "Characters/none_stubble.bytes", "none_stubble.png", *m_target, true);
    EXPECT_TRUE(stubble.IsDisplayOnly());
    stubble.Initialize(m_palette, true);
    stubble.Colour(m_palette, {0.5f, 0.5f});
    EXPECT_EQ(stubble.GetAverageColour({0.5f, 0.5f}).a, 0.0f);
}

TEST_F(HairStubbleTest, TouchesMapToTheRectangleEdgesIncluded) {
    HairStubbleTexture stubble(m_service, "Characters/none_stubble.bytes", "none_stubble.png", *m_target, false);
    engine::SceneObject& object = m_world->CreateObject("Stubble");
    HairStubble* component = object.AddComponent<HairStubble>();
    component->Initialize(&stubble, 1.0f / 128.0f);  // 1 x 0.5 units
    object.GetTransform().SetPosition({2.0f, 1.0f, 0.0f});
    glm::vec2 uv;
    ASSERT_TRUE(component->CalculateInput({2.5f, 1.0f}, uv));  // right edge
    EXPECT_NEAR(uv.x, 1.0f, 1e-4f);
    EXPECT_NEAR(uv.y, 0.5f, 1e-4f);
    EXPECT_FALSE(component->CalculateInput({2.0f, 1.3f}, uv));
    EXPECT_EQ(uv, glm::vec2(0.0f));
}

class StubbleAvatarTestDirector final : public LocalDirector {
public:
    std::string GetDirectorName() const override { return "StubbleAvatarTestDirector"; }

protected:
    void OnRegisteringLocalServices() override {
        m_serviceProvider->RegisterService<CharacterAvatarService>();
        m_serviceProvider->RegisterService<CharacterAnimationService>();
        m_serviceProvider->RegisterService<HairService>();
    }
};

// The avatar world with the packaged customer rig, hair heads, stubble textures and gradients.
class StubbleAvatarTest : public ::testing::Test {
protected:
    StubbleAvatarTest() {
        engine::testing::TestWorld& world = m_avatars.World();
        for (const char* folder : {"Skeletons/CharacterMaster", "CharacterMasterRig", "Prefabs/Hair", "Characters", "CustomisableTexture"}) {
            m_packaged = bench::CopyPackagedFolder(world, folder) && m_packaged;
        }
        world.WriteData("Scenes/StubbleAvatars.json", R"({"objects": [{"name": "Director", "components": [{"type": "StubbleAvatarTestDirector"}]}]})");
        StartScene();
    }
    void StartScene() {
        engine::testing::TestWorld& world = m_avatars.World();
        InstallHair(world.GetWorld());
        world->GetComponentRegistry().Register<StubbleAvatarTestDirector>("StubbleAvatarTestDirector");
        world->LoadSceneNow("StubbleAvatars");
        world.Step(3);
        m_director = world->FindComponent<StubbleAvatarTestDirector>();
    }
    HairHead* Create(const std::shared_ptr<Character>& in_record) {
        CharacterAvatar* avatar = m_director->GetService<CharacterAvatarService>()->CreateAvatar(
            in_record, AttachmentPolicy::ALLOW_ALL, IAvatarBody::ClothingMode::NORMAL, CharacterAvatar::HairMode::NORMAL, CharacterAvatar::k_editHair);
        m_avatars.World().Step();
        auto* adapter = avatar != nullptr ? dynamic_cast<AvatarHairAdapter*>(avatar->GetHair()) : nullptr;
        return adapter != nullptr ? adapter->GetHead() : nullptr;
    }
    void Destroy(const Character& in_record) {
        m_director->GetService<CharacterAvatarService>()->DestroyAvatar(in_record);
        m_avatars.World().Step();
    }
    static float AlphaAt(const HairHead& in_head, glm::vec2 in_uv) { return in_head.GetStubbleTexture()->GetAverageColour(in_uv).a; }

    engine::ScopedLogCapture m_log;
    testing::AvatarWorld m_avatars;
    StubbleAvatarTestDirector* m_director = nullptr;
    bool m_packaged = true;
};

TEST_F(StubbleAvatarTest, ShavedStubbleGrowsBackAndComesBackFromHerSave) {
    ASSERT_TRUE(m_packaged) << "MAKEOVER_DATA_DIR names the built data tree (ctest sets it)";
    const glm::vec2 shaved(0.75f, 0.6f);
    const glm::vec2 untouched(0.2f, 0.55f);
    const glm::vec2 offScalp(0.02f, 0.05f);
    std::shared_ptr<Character> record = testing::AvatarWorld::Record("SEAMORA", "seamora");
    HairHead* head = Create(record);
    ASSERT_NE(head, nullptr) << m_log.GetText();
    ASSERT_NE(head->GetStubbleTexture(), nullptr) << m_log.GetText();
    auto* stubble = head->GetObject().GetComponentInChildren<HairStubble>(true);
    ASSERT_NE(stubble, nullptr);
    // Her packaged stubble: the region's size, shown over the scalp and nowhere else.
    EXPECT_EQ(head->GetStubbleTexture()->GetTexture()->h(), 2 * head->GetStubbleTexture()->GetHeight());
    EXPECT_EQ(AlphaAt(*head, shaved), 1.0f);
    EXPECT_EQ(AlphaAt(*head, untouched), 1.0f);
    EXPECT_EQ(AlphaAt(*head, offScalp), 0.0f);

    // A finger over the rig's stubble slot lands on that spot of the region.
    const glm::vec3 finger = stubble->GetTransform().TransformPoint({(shaved.x - 0.5f) * 2.24f, (shaved.y - 0.5f) * 1.28f, 0.0f});
    glm::vec2 uv;
    ASSERT_TRUE(stubble->CalculateInput(glm::vec2(finger), uv));
    EXPECT_NEAR(uv.x, shaved.x, 1e-3f);
    EXPECT_NEAR(uv.y, shaved.y, 1e-3f);
    // The razor clears it under the finger (the clipper leaves it), the grow tool brings it back;
    // shaved again, she is saved.
    std::vector<std::unique_ptr<HairTool>> tools = BuildHairTools();
    const auto stroke = [&](HairTool::Tool in_type) {
        for (const std::unique_ptr<HairTool>& tool : tools) {
            if (tool->HairToolType() != in_type) continue;
            tool->Activate();
            tool->UpdateInput(glm::vec2(finger), {});
            tool->Deactivate();
        }
    };
    stroke(HairTool::Tool::SHAVER_BUZZ);
    EXPECT_EQ(AlphaAt(*head, shaved), 1.0f);
    stroke(HairTool::Tool::SHAVER_BALD);
    EXPECT_EQ(AlphaAt(*head, shaved), 0.0f);
    EXPECT_EQ(AlphaAt(*head, untouched), 1.0f);
    stroke(HairTool::Tool::GROW);
    EXPECT_EQ(AlphaAt(*head, shaved), 1.0f);
    stroke(HairTool::Tool::SHAVER_BALD);
    ASSERT_TRUE(record->Save(Character::k_saveHairFlag)) << m_log.GetText();
    Destroy(*record);
    record.reset();

    m_avatars.Restart();
    StartScene();
    const std::shared_ptr<Character> loaded =
        Character::LoadCharacter({}, Character::GetCharacterPersistenceFileName(*testing::AvatarWorld::Record("SEAMORA", "seamora")));
    ASSERT_NE(loaded, nullptr) << m_log.GetText();
    HairHead* back = Create(loaded);
    ASSERT_NE(back, nullptr) << m_log.GetText();
    ASSERT_NE(back->GetStubbleTexture(), nullptr);
    EXPECT_EQ(AlphaAt(*back, shaved), 0.0f);
    EXPECT_EQ(AlphaAt(*back, untouched), 1.0f);
    Destroy(*loaded);
}

} // namespace
} // namespace game
