// The off-screen render camera and the camera image quad.

#include "camera/mesh/FaceRecognitionImage.h"
#include "camera/render/RenderCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Checks the sizes RenderCamera gives its screen textures, the delay between asking for a render
// and getting its pixels, and how FaceRecognitionImage fits a camera frame to the view. The render
// test asks for textures first and steps the world to have them filled. The image test builds a
// small prefab and follows the quad, its scale and the help object through setting, clearing and
// setting a frame again.
TEST(RenderCameraTests, ScreenTexturesAre720HighWithTheWidthCut) {
    struct Case {
        int m_width, m_height, m_expectedWidth;
    };
    // The width follows the height's scale to 720: 640 x 720 / 480 = 960, and 1280 x 720 / 722 =
    // 1276.45, which becomes 1276.
    for (const Case& c : {Case{640, 480, 960}, Case{1280, 722, 1276}, Case{720, 720, 720}}) {
        const std::shared_ptr<engine::Texture> texture = RenderCamera::Create720ScreenTexture(c.m_width, c.m_height);
        EXPECT_EQ(texture->GetWidth(), c.m_expectedWidth) << c.m_width << "x" << c.m_height;
        EXPECT_EQ(texture->GetHeight(), 720);
    }
}

// Render() returns its texture at once but the pixels come only with the next step, so a caller
// must not read them earlier. The scene holds nothing to draw, so a filled texture shows the green
// background.
TEST(RenderCameraTests, QueuedRendersAreFilledInTheLateUpdateInOrder) {
    engine::testing::TestWorld test;
    engine::RenderPipeline pipeline(test.GetWorld());
    EXPECT_EQ(RenderCamera::Instance(test.GetWorld()), nullptr);
    engine::SceneObject& object = test->CreateObject("RenderCamera");
    engine::Camera* camera = object.AddComponent<engine::Camera>();
    camera->m_backgroundColor = {0, 1, 0, 1};
    RenderCamera* renderCamera = object.AddComponent<RenderCamera>();
    // Adding RenderCamera switched off the Camera beside it.
    EXPECT_FALSE(camera->IsEnabled());
    EXPECT_EQ(RenderCamera::Instance(test.GetWorld()), renderCamera);
    const std::shared_ptr<engine::Texture> first = renderCamera->Render(16, 8);
    const std::shared_ptr<engine::Texture> second = renderCamera->Render(4, 4);
    // Still unfilled: the background's green would read 255.
    EXPECT_EQ(first->GetPixel32(1, 1).g, 0);
    test.Step();
    EXPECT_EQ(first->GetPixel32(1, 1).g, 255);
    // The far corner of the 4x4 texture, so the second request was filled at its own size and not
    // lost behind the first.
    EXPECT_EQ(second->GetPixel32(3, 3).g, 255);
}

TEST(FaceRecognitionImageTests, FillsTheViewAndHidesTheHelpUntilCleared) {
    engine::testing::TestWorld test;
    // Has to precede Instantiate(), which looks the prefab's component types up by name.
    test->GetComponentRegistry().Register<FaceRecognitionImage>("FaceRecognitionImage");
    // An orthographic size of 5 makes the view 10 units high and 10 x 16/9 = 17.78 wide. Both
    // shader fields name "Sprite", so this test does without registering the camera shaders.
    test.WriteData("Prefabs/Selfie.json", R"({"name": "Selfie", "children": [
        {"name": "Camera", "components": [{"type": "Camera", "m_orthographicSize": 5.0, "m_aspect": 1.7777778}]},
        {"name": "Help"},
        {"name": "Image", "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer"},
            {"type": "FaceRecognitionImage", "m_camera": "Camera", "m_help": "Help",
             "m_lowQualityShader": "Sprite", "m_highQualityShader": "Sprite"}]}]})");
    engine::SceneObject* root = test->Instantiate("Prefabs/Selfie");
    ASSERT_NE(root, nullptr);
    auto* image = root->GetComponentInChildren<FaceRecognitionImage>();
    ASSERT_NE(image, nullptr);
    engine::SceneObject& help = *image->m_help.Get();
    EXPECT_TRUE(help.IsActiveSelf());
    auto frame = std::make_shared<engine::Texture>(640, 480, engine::TextureFormat::RGB24);
    image->SetImage(frame);
    EXPECT_FALSE(help.IsActiveSelf());
    // max(10 x 16/9 / 640, 10 / 480): the width fills, the height is cropped.
    EXPECT_NEAR(image->GetTransform().GetLocalScale().x, 0.0277778f, 1e-5f);
    const auto* filter = image->GetObject().GetComponent<engine::MeshFilter>();
    ASSERT_NE(filter->GetMesh(), nullptr);
    // The quad is centred and measured in frame pixels, so its corner is half of 640x480. The
    // transform's scale turns those pixels into world units: 640 x 0.0277778 = 17.78.
    EXPECT_EQ(filter->GetMesh()->GetVertices()[2], glm::vec3(320, 240, 0));
    image->ClearImage();
    EXPECT_EQ(filter->GetMesh(), nullptr);
    EXPECT_TRUE(help.IsActiveSelf());
    // Clearing also resets the scale, so nothing of the old frame's fit remains.
    EXPECT_EQ(image->GetTransform().GetLocalScale().x, 1.0f);
    image->SetImage(frame);  // a new quad after a clear
    EXPECT_NE(filter->GetMesh(), nullptr);
}

} // namespace
} // namespace game
