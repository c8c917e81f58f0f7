// Stubble: the pattern and saved halves, painting that shaves to nothing and grows back.

#include "hair/stubble/HairStubble.h"
#include "hair/stubble/HairStubbleTexture.h"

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

} // namespace
} // namespace game
