// The camera-image effects on the test photo: the worker finds the face, the mesh is built
// from it and the character look (soft skin, bigger eyes, a tint) is drawn through the image
// quad. Inside the face the picture changes, the background stays as it was.

#include "camera/filters/FilterShaderController.h"
#include "camera/mesh/FaceMesh.h"
#include "camera/mesh/FaceRecognitionImage.h"
#include "camera/render/CameraShaders.h"
#include "camera/service/FaceData.h"
#include "camera/worker/FaceRecognitionWorker.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/Png.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace game {
namespace {

// Runs a photo through face detection, the face mesh and the character look, then compares the
// drawn image with and without the look. The worker fills the landmarks, FaceData measures the
// face's luminance, and FaceMesh turns both into what the look controller renders from. The plain
// shot has to be taken before the look is activated, as both are drawn through the same image
// quad. Without the photo or the landmark model the test is skipped.
TEST(SelfieEffectsRenderTests, TheCharacterLookChangesTheFaceAndNotTheBackground) {
    // May be unset; bytes then stays empty and the test is skipped below.
    const char* data = std::getenv("MAKEOVER_DATA_DIR");
    const auto bytes = data != nullptr ? engine::Files::ReadBytes(std::filesystem::path(data) / "Camera/SelfieStill.png")
                                       : std::nullopt;
    if (!bytes || !std::filesystem::exists(FaceRecognitionWorker::ResolveModelPath())) GTEST_SKIP() << "no test photo or model";
    // Three channels, which the w * 3 row size, the luminance step and the RGB24 texture below all
    // rely on.
    std::optional<engine::PngImage> photo = engine::DecodePng(*bytes, 3);
    ASSERT_TRUE(photo);
    const int w = photo->m_width, h = photo->m_height;

    // The face, found as the service would find it.
    FaceRecognitionNative::Data frames{w, h, w * h * 3, 0, 1, static_cast<int64_t>(reinterpret_cast<intptr_t>(photo->m_pixels.data()))};
    FaceRecognitionWorker worker(nullptr, FaceRecognitionWorker::ResolveModelPath(), MakeDlibLandmarkDetector);
    // The worker is given the address of the photo's pixels, so photo must stay alive and
    // unchanged until the worker has finished.
    worker.Process(0, frames);
    while (worker.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The results are read only once the worker has stopped running. A count other than 1 ends the
    // test before faces[0] is used.
    ASSERT_EQ(worker.Results().count, 1);
    FaceData face;
    face.rect = worker.Results().faces[0];
    face.points = worker.Results().points[0];
    face.CalculateFaceLuminance(photo->m_pixels, w, h, 0.5f);
    FaceMesh mesh;
    mesh.UpdateMesh(0, face, static_cast<float>(w), static_cast<float>(h));

    engine::testing::TestWorld test;
    engine::RenderPipeline pipeline(test.GetWorld());
    // The prefab below names these shaders, so they are registered before it is instantiated.
    RegisterCameraShaders();
    test->GetComponentRegistry().Register<FaceRecognitionImage>("FaceRecognitionImage");
    // A view 2 x 240 = 480 units high and 640 wide: a 640x480 photo would be drawn at one unit per
    // pixel.
    test.WriteData("Prefabs/Selfie.json", R"({"name": "Selfie", "children": [
        {"name": "Camera", "components": [{"type": "Camera", "m_orthographicSize": 240.0, "m_aspect": 1.3333333}]},
        {"name": "Image", "position": [0, 0, 5], "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer"},
            {"type": "FaceRecognitionImage", "m_camera": "Camera",
             "m_lowQualityShader": "Camera/ImageLow", "m_highQualityShader": "Camera/ImageHigh"}]}]})");
    engine::SceneObject* root = test->Instantiate("Prefabs/Selfie");
    ASSERT_NE(root, nullptr);
    auto* image = root->GetComponentInChildren<FaceRecognitionImage>();
    auto* camera = root->GetComponentInChildren<engine::Camera>();
    // Rendering happens only through the draw() calls below.
    camera->SetEnabled(false);
    auto texture = std::make_shared<engine::Texture>(w, h, engine::TextureFormat::RGB24);
    texture->LoadRawData(photo->m_pixels);
    texture->Apply();
    image->SetImage(texture);
    auto target = std::make_shared<engine::RenderTexture>(w, h);
    camera->SetTargetTexture(target);
    test.Step();

    // Allocates a new texture for each shot, so the plain one survives to be compared with the
    // dressed one.
    auto draw = [&] {
        camera->Render();
        auto shot = std::make_shared<engine::Texture>(w, h, engine::TextureFormat::RGB24);
        EXPECT_TRUE(target->ReadPixels(*shot, {0, 0, w, h}));
        return shot;
    };
    const std::shared_ptr<engine::Texture> plain = draw();
    // Blue is the tint's strongest channel and red its weakest, which is why the cheek check looks
    // at blue.
    FilterShaderController look(test.GetWorld(), true, true, glm::vec4(0.55f, 0.8f, 1.0f, 1.0f));
    look.Activate();
    // The look takes the face from the mesh, so this has to happen between Activate() and the next
    // draw.
    look.Render(mesh);
    const std::shared_ptr<engine::Texture> dressed = draw();
    // Optional: with the variable set, both shots are written out for viewing by eye.
    if (const char* capture = std::getenv("MAKEOVER_CAPTURE_DIR")) {
        engine::Files::WriteAtomic(std::filesystem::path(capture) / "selfie_plain.png", plain->EncodeToPNG());
        engine::Files::WriteAtomic(std::filesystem::path(capture) / "selfie_look.png", dressed->EncodeToPNG());
    }
    // The cheek (between the nose tip and the jaw) turns bluish; a corner of the room does not.
    const glm::vec2 cheek = (face.points[30] + face.points[3]) * 0.5f;
    // Landmarks count y down from the top, the read-back counts it up from the bottom. In a
    // 480-pixel-high photo, y = 300 becomes 480 - 1 - 300 = 179.
    const int cx = static_cast<int>(cheek.x), cy = h - 1 - static_cast<int>(cheek.y);
    EXPECT_GT(dressed->GetPixel32(cx, cy).b, plain->GetPixel32(cx, cy).b + 20);
    // By the same upward count, h - 20 is a row near the top, so this is the upper left corner.
    const engine::Color32 cornerBefore = plain->GetPixel32(20, h - 20), cornerAfter = dressed->GetPixel32(20, h - 20);
    // A tolerance of 6 is well below the rise of more than 20 asked of the cheek, so a tint
    // spilling over the whole picture would fail here.
    EXPECT_NEAR(cornerAfter.r, cornerBefore.r, 6);
    EXPECT_NEAR(cornerAfter.b, cornerBefore.b, 6);
    look.Deactivate();
    // Deactivating has to take the keyword off the image's material again, or the tint would stay
    // on after the filter is gone.
    EXPECT_FALSE(image->GetMaterial()->IsKeywordEnabled("TINT"));
}

} // namespace
} // namespace game
