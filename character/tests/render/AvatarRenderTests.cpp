// An avatar shows its record's clothing on screen: built from the packaged default, from the
// player's saved file, and the same again after a restart of the game. Offscreen GL.

#include "character/attachments/CharacterAttachments.h"
#include "character/avatar/CharacterAvatarUIView.h"
#include "character/makeup/CharacterMakeUp.h"
#include "character/tests/AvatarFixture.h"
#include "character/texture/TextureRegion.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/testing/OffscreenGLEnvironment.h"
#include "framework/data/RuntimeFileUtils.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

constexpr int k_size = 64;

const auto* const s_environment = ::testing::AddGlobalTestEnvironment(new engine::testing::OffscreenGLEnvironment(k_size, k_size));

// The customer under a camera 2.56 units high from y -0.28: 25 pixels a unit, the body's middle
// (y 0.5) at row 19, the top's (y 1.5) at row 44.
constexpr int k_bodyRow = 19;
constexpr int k_topRow = 44;
constexpr int k_lipRow = 50;  // the upper lip, on the head at y 1.7

class AvatarRenderTest : public ::testing::Test {
protected:
    AvatarRenderTest() : m_previousW(engine::Screen::GetWidth()), m_previousH(engine::Screen::GetHeight()) {
        engine::Screen::SetSize(k_size, k_size);
        m_world = std::make_unique<AvatarWorld>();
        m_world->World().WriteData("Characters/sylphine_default.json",
                                   R"({"Char":"SYLPHINE","Name":"sylphine","Type":"BRAND_DEFAULT","BodyData":{"Clothing":["top_red"]}})");
    }
    ~AvatarRenderTest() override { engine::Screen::SetSize(m_previousW, m_previousH); }

    // The customer's avatar drawn; the screen.
    std::shared_ptr<engine::Texture> Show(AvatarWorld& io_world, int in_flags = CharacterAvatar::k_editBody) {
        engine::World& scene = io_world.World().GetWorld();
        m_pipeline = std::make_unique<engine::RenderPipeline>(scene);
        engine::Camera* camera = scene.CreateObject("Camera").AddComponent<engine::Camera>();
        camera->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
        camera->m_orthographicSize = 1.28f;
        camera->m_backgroundColor = glm::vec4(1.0f);
        m_customer = Character::LoadCustomerCharacter(Characters::SYLPHINE);
        m_avatar = io_world.Create(m_customer, in_flags);
        EXPECT_NE(m_avatar, nullptr) << m_log.GetText();
        io_world.World().Step(2);
        return m_pipeline->CaptureScreenshotAsTexture();
    }

    engine::ScopedLogCapture m_log;
    int m_previousW;
    int m_previousH;
    std::unique_ptr<AvatarWorld> m_world;
    std::shared_ptr<Character> m_customer;
    CharacterAvatar* m_avatar = nullptr;
    std::unique_ptr<engine::RenderPipeline> m_pipeline;  // of the World shown last
};

TEST_F(AvatarRenderTest, FromTheDefaultAndFromTheSavedFile) {
    struct Case { const char* m_saved; Colour32 m_top; };
    const Case k_cases[] = {{nullptr, k_outfitColours.at("top_red")},
                            {R"({"Char":"SYLPHINE","Name":"sylphine","Type":"CUSTOMER","BodyData":{"Clothing":["top_blue"]}})",
                             k_outfitColours.at("top_blue")}};
    for (const Case& c : k_cases) {
        m_pipeline.reset();
        m_world.reset();  // one World at a time
        m_world = std::make_unique<AvatarWorld>();
        m_world->World().WriteData("Characters/sylphine_default.json",
                                   R"({"Char":"SYLPHINE","Name":"sylphine","Type":"BRAND_DEFAULT","BodyData":{"Clothing":["top_red"]}})");
        if (c.m_saved != nullptr) {
            ASSERT_TRUE(RuntimeFileUtils::SaveToFile(c.m_saved, "sylphine_customer.json", FileLocation::PERSISTENT));
        }
        const std::shared_ptr<engine::Texture> screen = Show(*m_world);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->GetPixel32(32, k_bodyRow), k_skinColour) << (c.m_saved != nullptr);
        EXPECT_EQ(screen->GetPixel32(32, k_topRow), c.m_top) << (c.m_saved != nullptr);
        EXPECT_EQ(screen->GetPixel32(4, k_topRow), (Colour32{255, 255, 255, 255}));  // beside her
    }
}

TEST_F(AvatarRenderTest, LooksTheSameAfterARestart) {
    const std::shared_ptr<engine::Texture> before = Show(*m_world);
    ASSERT_NE(before, nullptr);
    // Saving the body writes what the avatar wears, not what the record held meanwhile.
    m_customer->BodyData = std::make_shared<CharacterBodyData>(CharacterBodyData{{"top_blue"}});
    ASSERT_TRUE(m_customer->Save(Character::k_saveBodyFlag));
    m_pipeline.reset();
    m_world->Restart();  // a new run over the same save folder
    const std::shared_ptr<engine::Texture> after = Show(*m_world);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetPixels32(), before->GetPixels32());
    EXPECT_EQ(after->GetPixel32(32, k_topRow), k_outfitColours.at("top_red"));
}

// Painted make-up and a sticker from the saved file: the rebuilt, display-only avatar shows
// exactly what the painting scene showed when it saved.
TEST_F(AvatarRenderTest, MakeUpAndAStickerLookTheSameAfterARestart) {
    CharacterAttachmentData star = AvatarWorld::Star("chest");
    star.sortingOrder = 5;
    const std::string saved = R"({"Char":"SYLPHINE","Name":"sylphine","Type":"CUSTOMER","BodyData":{"Clothing":["top_red"]},
        "AttachmentsData":{"accessories":[],"stickers":[{"name":"star","atlas":"Stickers","attachmentType":"BONE","boneName":"chest",
        "sortingOrder":5}]}})";
    ASSERT_TRUE(RuntimeFileUtils::SaveToFile(saved, "sylphine_customer.json", FileLocation::PERSISTENT));
    const Colour32 lipstick{250, 120, 200, 255};
    Show(*m_world, CharacterAvatar::k_editBody | CharacterAvatar::k_editMakeup);
    ASSERT_NE(m_avatar, nullptr);
    ASSERT_EQ(m_avatar->GetAttachments().GetStickerCount(), 1) << m_log.GetText();
    CharacterMakeUp* makeUp = m_avatar->GetMakeUp();
    ASSERT_NE(makeUp, nullptr);
    // A painter's stroke covers the whole lip, in the staging image and on show.
    for (TextureRegion* region : {makeUp->GetSavingRegion(CharacterMakeUp::Regions::LIP_TOP), makeUp->GetDisplayRegion(CharacterMakeUp::Regions::LIP_TOP)}) {
        ASSERT_NE(region, nullptr);
        region->PrepareDefaultWorkRegion();
        region->Clear(engine::ToColor(lipstick));
        region->PushWorkArray(true);
    }
    m_world->World().Step(2);
    const std::shared_ptr<engine::Texture> before = m_pipeline->CaptureScreenshotAsTexture();
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->GetPixel32(32, k_lipRow), lipstick);
    EXPECT_NE(before->GetPixel32(32, k_topRow), k_outfitColours.at("top_red"));  // the sticker covers the top
    ASSERT_TRUE(m_customer->Save(Character::k_saveMakeUpFlag | Character::k_saveAttachmentsFlag));

    m_pipeline.reset();
    m_world->Restart();
    const std::shared_ptr<engine::Texture> after = Show(*m_world, 0);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetPixels32(), before->GetPixels32());
    EXPECT_EQ(after->GetPixel32(32, k_lipRow), lipstick);
}

// On the canvas: the avatar stands where no world camera looks, and the view's image shows her
// framed as the world test frames her; the view's camera goes with her container.
TEST_F(AvatarRenderTest, OnTheCanvasThroughARenderTexture) {
    engine::World& scene = m_world->World().GetWorld();
    m_pipeline = std::make_unique<engine::RenderPipeline>(scene);
    engine::Camera* camera = scene.CreateObject("Camera").AddComponent<engine::Camera>();
    camera->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    camera->m_orthographicSize = 1.28f;
    camera->m_backgroundColor = glm::vec4(1.0f);
    m_customer = Character::LoadCustomerCharacter(Characters::SYLPHINE);
    CharacterAvatar* avatar = m_world->Avatars().CreateAvatar(m_customer, AttachmentPolicy::ALLOW_ALL, IAvatarBody::ClothingMode::NORMAL,
                                                              CharacterAvatar::HairMode::NONE, 0, glm::vec3(100.0f, 0.0f, 0.0f));
    ASSERT_NE(avatar, nullptr);
    engine::SceneObject& canvas = scene.CreateObject("Canvas", nullptr, true);
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& picture = scene.CreateObject("Avatar", &canvas, true);
    engine::RawImage* image = picture.AddComponent<engine::RawImage>();
    engine::RectTransform* rect = image->GetRectTransform();
    ASSERT_NE(rect, nullptr);
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    m_world->World().Step(2);
    const std::shared_ptr<engine::Texture> world = m_pipeline->CaptureScreenshotAsTexture();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->GetPixel32(32, k_topRow), (Colour32{255, 255, 255, 255}));  // no world camera sees her

    auto view = std::make_unique<CharacterAvatarUIView>(*avatar, *image, glm::ivec2(k_size, k_size), glm::vec2(0.0f, 1.0f), 1.28f);
    m_world->World().Step(2);
    const std::shared_ptr<engine::Texture> shown = m_pipeline->CaptureScreenshotAsTexture();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetPixel32(32, k_bodyRow), k_skinColour);
    EXPECT_EQ(shown->GetPixel32(32, k_topRow), k_outfitColours.at("top_red"));
    EXPECT_EQ(shown->GetPixel32(4, k_topRow), (Colour32{255, 255, 255, 255}));  // clear around her

    const engine::Ref<engine::Camera> viewCamera(view->GetCamera());
    EXPECT_TRUE(m_world->Avatars().DestroyAvatar(*m_customer));
    m_world->World().Step();
    EXPECT_EQ(viewCamera.Get(), nullptr);
    view.reset();
}

} // namespace
} // namespace game::testing
