// The screen fade reaches the screen: a fade to black covers what the camera drew, and the
// screen shows again once a fade back has ended. Offscreen GL.

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/testing/OffscreenGLEnvironment.h"
#include "engine/testing/TestWorld.h"
#include "framework/tween/ScreenEffectFade.h"

#include <gtest/gtest.h>

namespace game {
namespace {

constexpr int k_size = 32;

const auto* const s_environment =
    ::testing::AddGlobalTestEnvironment(new engine::testing::OffscreenGLEnvironment(k_size, k_size));

TEST(ScreenFadeRenderTests, BlackCoversTheSceneUntilTheFadeBackEnds) {
    const int previousWidth = engine::Screen::GetWidth(), previousHeight = engine::Screen::GetHeight();
    engine::Screen::SetSize(k_size, k_size);
    engine::testing::TestWorld test(0.1);
    engine::ScopedLogCapture log;  // no global director: frame times come from the engine
    engine::RenderPipeline pipeline(test.GetWorld());
    engine::Camera* camera = test->CreateObject("Main Camera").AddComponent<engine::Camera>();
    camera->m_backgroundColor = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
    ScreenEffectFade fade;
    auto centre = [&] {
        test.Step();
        fade.ServiceUpdate();
        test.Step();
        const std::shared_ptr<engine::Texture> screen = pipeline.CaptureScreenshotAsTexture();
        return screen != nullptr ? screen->GetPixel32(k_size / 2, k_size / 2) : engine::Color32{};
    };
    EXPECT_EQ(centre(), (engine::Color32{255, 0, 0, 255}));
    fade.FadeToBlack(0.0f);
    EXPECT_EQ(centre(), (engine::Color32{0, 0, 0, 255}));
    EXPECT_EQ(centre(), (engine::Color32{0, 0, 0, 255}));
    fade.FadeToWhite(0.1f);
    centre();
    EXPECT_FALSE(fade.IsOn());
    EXPECT_EQ(centre(), (engine::Color32{255, 0, 0, 255}));
    engine::Screen::SetSize(previousWidth, previousHeight);
}

} // namespace
} // namespace game
