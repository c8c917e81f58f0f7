// The camera's image and mask shaders drawn into a target and read back: each keyword changes
// what it should and leaves the rest.

#include "camera/render/CameraShaders.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/testing/OffscreenGLEnvironment.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

// Renders one quad through the camera shaders into a 64x64 target and checks single pixels of the
// read-back. The fixture sets up a world with a camera and a quad that exactly fills its view;
// Draw() paints a picture, wraps it in a fresh material, renders and reads the target back. The
// tests compare a plain draw with one whose setup callback switches a keyword on. Draw() hands out
// the same read-back texture on each call, so a result has to be used up before the next draw.
// GoogleTest owns the GL environment registered here and sets it up before the first test runs.
const auto* const s_gl = ::testing::AddGlobalTestEnvironment(new engine::testing::OffscreenGLEnvironment(64, 64));

constexpr int k_size = 64;

// The members are built in declaration order: m_pipeline takes its world from m_test, so m_test
// has to stay first. m_target has its own initializer and so already exists when the constructor
// body hands it to the camera.
class CameraShaderRenderTests : public ::testing::Test {
protected:
    CameraShaderRenderTests() : m_pipeline(m_test.GetWorld()) {
        // The shaders have to be registered before Draw() creates materials by their names.
        RegisterCameraShaders();
        engine::SceneObject& cameraObject = m_test->CreateObject("Camera");
        m_camera = cameraObject.AddComponent<engine::Camera>();
        // Half the view's height in world units: with a square target the view spans -1 to 1 both
        // ways, which is just what the quad covers.
        m_camera->m_orthographicSize = 1.0f;
        // The tests draw through explicit Render() calls, so the camera itself is left disabled.
        m_camera->SetEnabled(false);
        m_camera->SetTargetTexture(m_target);
        engine::SceneObject& quad = m_test->CreateObject("Quad");
        quad.GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
        auto mesh = std::make_shared<engine::Mesh>();
        // Corners run lower left, upper left, upper right, lower right, and the UVs below follow
        // the same order. The two triangles share the diagonal from corner 0 to corner 2.
        const glm::vec3 corners[] = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
        const glm::vec2 uvs[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const uint32_t triangles[] = {0, 1, 2, 0, 2, 3};
        mesh->SetVertices(corners);
        mesh->SetUVs(0, uvs);
        // Both UV channels hold the same coordinates, so a shader gets the same mapping from
        // either one.
        mesh->SetUVs(1, uvs);
        mesh->SetTriangles(triangles);
        quad.AddComponent<engine::MeshFilter>()->SetMesh(mesh);
        m_renderer = quad.AddComponent<engine::MeshRenderer>();
        m_test.Step();
    }
    // The quad drawn with a material of in_shader over a picture made by in_paint(x, y).
    template <class Paint> engine::Texture& Draw(const char* in_shader, Paint in_paint,
                                                 void (*in_setup)(engine::Material&) = nullptr) {
        auto picture = std::make_shared<engine::Texture>(k_size, k_size);
        for (int y = 0; y < k_size; ++y)
            for (int x = 0; x < k_size; ++x) picture->SetPixel32(x, y, in_paint(x, y));
        // The 64x64 picture covers the 64x64 target one texel to one pixel. Without blending
        // between texels, a grey of 90 can be expected back as exactly 90.
        picture->SetFilterMode(engine::FilterMode::POINT);
        picture->Apply();
        // A new material for each draw keeps keywords and values set by one call out of the next.
        auto material = engine::Material::Create(in_shader);
        material->SetMainTexture(picture);
        // Size of one texel in UV units, then the picture's size in texels: 1/64 = 0.015625 and
        // 64.
        material->SetVector("_MainTex_TexelSize", {1.0f / k_size, 1.0f / k_size, k_size, k_size});
        // Runs after the defaults, so a setup can override them. It is a plain function pointer,
        // so the lambda passed in must not capture anything.
        if (in_setup != nullptr) in_setup(*material);
        m_renderer->SetSharedMaterials({material});
        m_camera->Render();
        // An ASSERT macro returns without a value and would not compile in a function that returns
        // a texture, so a failed read is reported and the test goes on.
        EXPECT_TRUE(m_target->ReadPixels(m_readBack, {0, 0, k_size, k_size}));
        return m_readBack;
    }

    engine::testing::TestWorld m_test;
    engine::RenderPipeline m_pipeline;
    engine::Camera* m_camera = nullptr;
    engine::MeshRenderer* m_renderer = nullptr;
    std::shared_ptr<engine::RenderTexture> m_target = std::make_shared<engine::RenderTexture>(k_size, k_size);
    // Shared by all draws of a test and overwritten by each. It has no alpha channel, so the tests
    // can judge colour only.
    engine::Texture m_readBack{k_size, k_size, engine::TextureFormat::RGB24};
};

// Equal channels and full alpha: any hue in the read-back must come from the shader.
engine::Color32 Grey(uint8_t in_value) { return {in_value, in_value, in_value, 255}; }

TEST_F(CameraShaderRenderTests, TintColoursTheEllipseAndKeepsItsShading) {
    // The checked greys 90 and 170 are about 0.35 and 0.67 of full brightness, both within the 0.3
    // to 0.7 luminance range set for the tint.
    engine::Texture& plain = Draw(k_cameraImageHighShader, [](int x, int) { return Grey(x < 32 ? 90 : 170); });
    // Must come before the second Draw(): plain and tinted refer to the same texture, which then
    // holds the tinted picture.
    EXPECT_EQ(plain.GetPixel32(28, 32).r, 90);
    const engine::Texture& tinted = Draw(k_cameraImageHighShader, [](int x, int) { return Grey(x < 32 ? 90 : 170); },
                                         [](engine::Material& m) {
                                             m.EnableKeyword("TINT");
                                             m.SetColor("_Tint_Color", {1.0f, 0.2f, 0.6f, 1.0f});
                                             // In UV units. Pixel 28 lies at 28.5/64 = 0.45, close
                                             // to the centre at 0.5, while pixel 2 lies at 0.04,
                                             // further from it than the 0.3 radius.
                                             m.SetVector("_Tint_Position_Radius", {0.5f, 0.5f, 0.3f, 0.3f});
                                             m.SetFloat("_Tint_Luminance_Min", 0.3f);
                                             m.SetFloat("_Tint_Luminance_Max", 0.7f);
                                         });
    const engine::Color32 darkSide = tinted.GetPixel32(28, 32);
    const engine::Color32 lightSide = tinted.GetPixel32(36, 32);
    EXPECT_GT(darkSide.r, darkSide.g + 30);   // pink inside the ellipse
    EXPECT_GT(lightSide.r, darkSide.r);        // the shading stays
    EXPECT_EQ(tinted.GetPixel32(2, 2).r, 90);  // outside: untouched
}

TEST_F(CameraShaderRenderTests, DeformEnlargesWhatLiesInsideItsRadius) {
    // Strictly less than 4 from 32 gives 29 to 35 on each axis, a bright square of 7 x 7 = 49
    // pixels centred near UV 0.5.
    auto dot = [](int x, int y) { return Grey(std::abs(x - 32) < 4 && std::abs(y - 32) < 4 ? 255 : 0); };
    auto count = [](const engine::Texture& in_texture) {
        int bright = 0;
        for (int y = 0; y < k_size; ++y)
            for (int x = 0; x < k_size; ++x) bright += in_texture.GetPixel32(x, y).r > 128 ? 1 : 0;
        return bright;
    };
    // Counted at once, because the next Draw() replaces the pixels.
    const int before = count(Draw(k_cameraImageLowShader, dot));
    const int after = count(Draw(k_cameraImageLowShader, dot, [](engine::Material& m) {
        m.EnableKeyword("DEFORM");
        m.SetVector("_Deform_Points", {0.5f, 0.5f, 0.9f, 0.9f});
        m.SetVector("_Deform_Radius_Amount", {0.3f, 0.05f, 0.3f, 0.3f});
    }));
    // Half as many bright pixels again: from 49, the limit is 147 / 2 = 73, so at least 74 are
    // needed.
    EXPECT_GT(after, before * 3 / 2);
}

TEST_F(CameraShaderRenderTests, BeautifySmoothsSkinNoiseButKeepsEdges) {
    // Five noise levels, 150 to 174 in steps of 6, left of a hard edge to 20 at x = 48.
    auto skin = [](int x, int y) { return Grey(x >= 48 ? 20 : static_cast<uint8_t>(150 + ((x * 7 + y * 13) % 5) * 6)); };
    auto spread = [](const engine::Texture& in_texture) {
        int low = 255, high = 0;
        // Stays 8 pixels or more away from both the picture's border and the edge at 48, so the
        // dark area does not count as noise. On row 20 any five neighbours show all five levels, a
        // spread of 24 when unsmoothed.
        for (int x = 8; x < 40; ++x) {
            low = std::min<int>(low, in_texture.GetPixel32(x, 20).r);
            high = std::max<int>(high, in_texture.GetPixel32(x, 20).r);
        }
        return high - low;
    };
    const int rough = spread(Draw(k_cameraImageHighShader, skin));
    const engine::Texture& smooth = Draw(k_cameraImageHighShader, skin, [](engine::Material& m) { m.EnableKeyword("BEAUTIFY"); });
    // With a rough spread of 24, the smoothed one has to be below 12.
    EXPECT_LT(spread(smooth), rough / 2);
    EXPECT_LT(smooth.GetPixel32(56, 20).r, 40);  // the dark area across the edge stays dark
}

TEST_F(CameraShaderRenderTests, TheMaskShowsTheFaceThroughItsWindow) {
    const engine::Texture& shown = Draw(k_faceMaskShader,
                                        [](int x, int y) {
                                            // The window spans 21 to 43 on both axes and is fully
                                            // transparent; the rest is opaque blue.
                                            const bool window = std::abs(x - 32) < 12 && std::abs(y - 32) < 12;
                                            return window ? engine::Color32{0, 0, 0, 0} : engine::Color32{40, 60, 220, 255};
                                        },
                                        [](engine::Material& m) {
                                            auto face = std::make_shared<engine::Texture>(4, 4);
                                            // One flat colour, so the result does not depend on
                                            // where in the face texture the shader samples.
                                            face->Fill({230, 160, 120, 255});
                                            m.SetTexture("_Face", face);
                                            m.SetFloat("_Min", 0.0f);
                                            m.SetFloat("_Max", 1.0f);
                                            m.SetFloat("_Average", 0.5f);
                                        });
    // The mask's own red is 40 at most, so a value above 150 can only come from the face.
    EXPECT_GT(shown.GetPixel32(32, 32).r, 150);  // the face's warm colour in the window
    EXPECT_GT(shown.GetPixel32(4, 4).b, 200);    // the mask's blue around it
}

} // namespace
} // namespace game
