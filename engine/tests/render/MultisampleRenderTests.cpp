// A multisampled render target: the sample count clamped to the driver's (logged once), edges
// blended by the resolve, and the resolved pixels read back.

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tests/render/GLFixture.h"

namespace engine::testing {
namespace {

// Draws a tilted red square through a camera into a 64 x 64 target and counts the mixed pixels its
// edges leave. SetUp builds the scene once, then each BlendedPixels call makes a fresh target,
// renders on demand, reads it back and stores the granted sample count in m_samplesGiven for the
// test to check afterwards.
class MultisampleRenderTests : public RenderTest {
protected:
    // Blended pixels along one row across the edge of a red square turned 30 degrees on blue.
    int BlendedPixels(int in_samples) {
        auto target = std::make_shared<RenderTexture>(64, 64, false, in_samples);
        m_camera->SetTargetTexture(target);
        m_camera->Render();
        Texture readBack(64, 64, TextureFormat::RGB24);
        EXPECT_TRUE(target->ReadPixels(readBack, {0, 0, 64, 64}));
        EXPECT_TRUE(Near(readBack.GetPixel32(32, 32), {255, 0, 0, 255}));
        int blended = 0;
        // Column 40 lies about 8 pixels right of the centre, so the walk up it crosses two slanted
        // edges.
        for (int y = 0; y < 64; ++y) {
            const Color32 pixel = readBack.GetPixel32(40, y);
            // Pure blue has red 0 and pure red 255, so only a mix of both is counted.
            if (pixel.r > 30 && pixel.r < 225) ++blended;
        }
        m_samplesGiven = target->GetSamples();
        return blended;
    }
    void SetUp() override {
        SceneObject& cameraObject = m_test->CreateObject("Camera");
        m_camera = cameraObject.AddComponent<Camera>();
        m_camera->m_orthographicSize = 5.0f;
        m_camera->m_backgroundColor = {0, 0, 1, 1};
        // Disabled, the camera draws only when BlendedPixels calls Render().
        m_camera->SetEnabled(false);
        SceneObject& square = m_test->CreateObject("Square");
        square.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
        square.GetTransform().SetLocalScale({4.0f, 4.0f, 1.0f});
        auto texture = std::make_shared<Texture>(16, 16);
        texture->Fill({255, 0, 0, 255});
        texture->SetFilterMode(FilterMode::POINT);
        // One unit wide, scaled by 4: at 6.4 pixels a unit the square's side is about 26 pixels.
        square.AddComponent<SpriteRenderer>()->SetSprite(Sprite::Create(texture, glm::ivec4(0), glm::vec2(0.5f), 16.0f));
        m_test.Step();
    }
    Camera* m_camera = nullptr;
    int m_samplesGiven = 0;
};

TEST_F(MultisampleRenderTests, ResolvedEdgesBlendAndTheSampleCountIsClampedOnce) {
    // With one sample a pixel is wholly red or wholly blue.
    EXPECT_EQ(BlendedPixels(1), 0);
    ScopedLogCapture capture;
    EXPECT_GT(BlendedPixels(64), 0);
    EXPECT_GT(m_samplesGiven, 1);
    EXPECT_LT(m_samplesGiven, 64);
    EXPECT_TRUE(capture.Contains("64 samples asked"));
    const int lines = capture.Count(LogLevel::INFO);
    // A new target asks for 64 again, yet no further INFO line may appear.
    BlendedPixels(64);
    EXPECT_EQ(capture.Count(LogLevel::INFO), lines);
}

} // namespace
} // namespace engine::testing
