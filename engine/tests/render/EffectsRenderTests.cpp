#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/render/Camera.h"
#include "engine/tests/render/GLFixture.h"

#include <cmath>

namespace engine::testing {
namespace {

constexpr glm::vec4 k_night{0.12f, 0.08f, 0.2f, 1.0f};

int Brightness(Color32 in_pixel) { return in_pixel.r + in_pixel.g + in_pixel.b; }

// A sparkle burst on the left and a ribbon swept across the right, over a night sky.
TEST_F(RenderTest, ParticleBurstAndTrailShowOnScreen) {
    SetScreen(320, 240);
    Camera* camera = m_test->CreateObject("Camera").AddComponent<Camera>();
    camera->m_orthographicSize = 5.0f;  // 24 pixels a unit, origin at the centre
    camera->m_backgroundColor = k_night;

    SceneObject& burstObject = m_test->CreateObject("Burst");
    burstObject.GetTransform().SetLocalPosition({-3.0f, 0.0f, 0.0f});
    ParticleSystem* burst = burstObject.AddComponent<ParticleSystem>();
    burst->m_playOnAwake = false;
    burst->m_shape = ParticleShape::POINT;
    burst->m_startSpeed = {0.8f, 3.0f};
    burst->m_startSize = {0.3f, 0.7f};
    burst->m_startLifetime = {1.5f, 2.0f};
    burst->m_startColor = {1.0f, 0.45f, 0.75f, 1.0f};   // pink
    burst->m_startColor2 = {1.0f, 0.85f, 0.4f, 1.0f};   // to gold
    burst->m_colorOverLifetime = {{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
    burst->m_gravityModifier = 0.1f;
    burst->Emit(90);

    SceneObject& wand = m_test->CreateObject("Wand");
    TrailRenderer* trail = wand.AddComponent<TrailRenderer>();
    trail->m_time = 1.0f;
    trail->m_startWidth = 0.6f;
    trail->m_endWidth = 0.05f;
    trail->m_startColor = {0.55f, 0.9f, 1.0f, 1.0f};  // sky blue at the head
    trail->m_endColor = {0.75f, 0.5f, 1.0f, 0.0f};    // lilac, gone at the tail
    for (int frame = 0; frame <= 30; ++frame) {
        const float x = 0.5f + 3.5f * static_cast<float>(frame) / 30.0f;
        wand.GetTransform().SetLocalPosition({x, 1.5f * std::sin(x * 1.8f), 0.0f});
        FramePixel(0, 0);
    }
    ASSERT_GT(burst->GetParticleCount(), 80);
    const int sky = Brightness(ReadPixel(5, 5));
    // The burst's centre (-3, 0) is pixel (88, 120); the wand ends at (4, 1.5 sin 7.2).
    EXPECT_GT(Brightness(ReadPixel(88, 120)), sky + 120);
    const glm::vec3 head = wand.GetTransform().GetPosition();
    const int headX = 160 + static_cast<int>(head.x * 24.0f);
    const int headY = 120 + static_cast<int>(head.y * 24.0f);
    EXPECT_GT(Brightness(ReadPixel(headX - 3, headY)), sky + 200) << "the bright head of the ribbon";
    EXPECT_TRUE(Near(ReadPixel(300, 10), ToColor32(k_night))) << "nothing far from both";
}

} // namespace
} // namespace engine::testing
