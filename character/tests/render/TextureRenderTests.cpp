// Painting reaches the screen: a stroke painted into a customisable texture is uploaded once,
// at the end of the frame, and drawn. Offscreen GL.

#include "character/tests/TextureFixtures.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/testing/OffscreenGLEnvironment.h"

#include <gtest/gtest.h>

namespace game {
namespace {

constexpr int k_size = 64;

const auto* const s_environment =
    ::testing::AddGlobalTestEnvironment(new engine::testing::OffscreenGLEnvironment(k_size, k_size));

// The screen size cameras and the pipeline read, for one test.
class ScopedScreenSize {
public:
    ScopedScreenSize(int in_w, int in_h)
        : m_previousW(engine::Screen::GetWidth()), m_previousH(engine::Screen::GetHeight()) {
        engine::Screen::SetSize(in_w, in_h);
    }
    ~ScopedScreenSize() { engine::Screen::SetSize(m_previousW, m_previousH); }

private:
    int m_previousW;
    int m_previousH;
};

TEST(TextureRenderTests, PaintedStrokeIsUploadedOnceAndDrawn) {
    const ScopedScreenSize screenSize(k_size, k_size);
    testing::TextureServiceWorld world;
    engine::World& scene = world.World().GetWorld();
    engine::RenderPipeline pipeline(scene);
    CustomisableTextureService& service = world.Service();

    // A white canvas filling the view: 64 pixels at 100 pixels a unit under a camera 0.64 units high.
    CustomisableTexture* canvas = service.CreateOrLoadCustomisableTexture("RenderTest0", "Canvas", k_size, k_size,
                                                                          Colour32{255, 255, 255, 255});
    canvas->texture()->SetFilterMode(engine::FilterMode::POINT);
    engine::Camera* camera = scene.CreateObject("Camera").AddComponent<engine::Camera>();
    camera->m_orthographicSize = 0.32f;
    camera->m_backgroundColor = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    engine::SpriteRenderer* sprite = scene.CreateObject("Canvas").AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(engine::Sprite::Create(canvas->texture()));
    world.World().Step();
    const int64_t rowsBefore = canvas->texture()->GetUploadedRowCount();

    // A horizontal stroke of 10 dabs across rows 28..36, prepared as one bounding box.
    TextureRegion* region = canvas->CreateRegion(0, 0, k_size, k_size, "paint", false);
    const TextureRegion::Brush brush = TextureRegion::GenerateRoundBrush(9, 9, 3.0f, 4.0f, 1.0f, 1.0f, false);
    region->PrepareWorkRegion(8, 28, 48, 9, false);
    for (int dab = 0; dab < 10; ++dab) EXPECT_TRUE(region->ColorBrush(Colour(1.0f, 0.0f, 0.0f, 1.0f), brush, dab * 4, 0));
    EXPECT_TRUE(region->PushWorkArray(true));
    world.World().Step();

    EXPECT_EQ(canvas->texture()->GetUploadedRowCount() - rowsBefore, 9);  // once, changed rows only
    const std::shared_ptr<engine::Texture> screen = pipeline.CaptureScreenshotAsTexture();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->GetWidth(), k_size);
    EXPECT_EQ(screen->GetPixel32(32, 32), (Colour32{255, 0, 0, 255}));   // inside the stroke
    EXPECT_EQ(screen->GetPixel32(14, 31), (Colour32{255, 0, 0, 255}));
    EXPECT_EQ(screen->GetPixel32(32, 10), (Colour32{255, 255, 255, 255}));  // untouched canvas
    EXPECT_EQ(screen->GetPixel32(32, 50), (Colour32{255, 255, 255, 255}));

    // A frame without painting uploads nothing.
    world.World().Step();
    EXPECT_EQ(canvas->texture()->GetUploadedRowCount() - rowsBefore, 9);
}

} // namespace
} // namespace game
