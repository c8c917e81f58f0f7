#include "engine/core/SceneObject.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tests/render/GLFixture.h"

namespace engine::testing {
namespace {

constexpr Color32 k_red{255, 0, 0, 255};
constexpr Color32 k_green{0, 255, 0, 255};
constexpr Color32 k_blue{0, 0, 255, 255};
constexpr Color32 k_clear{0, 0, 0, 255};

std::shared_ptr<Sprite> SolidSprite(Color32 in_colour, int in_size = 16) {
    auto texture = std::make_shared<Texture>(in_size, in_size);
    texture->Fill(in_colour);
    texture->SetFilterMode(FilterMode::POINT);
    // 16 pixels a unit: a 16-pixel sprite is one world unit wide.
    return Sprite::Create(texture, glm::ivec4(0), glm::vec2(0.5f), 16.0f);
}

class RenderTests : public RenderTest {
protected:
    // A camera 10 units high over a 320 x 240 screen: 24 pixels a unit, origin at the centre.
    Camera& AddCamera(float in_depth = 0.0f, glm::vec4 in_clear = {0, 0, 0, 1}) {
        SceneObject& object = m_test->CreateObject("Camera");
        Camera* camera = object.AddComponent<Camera>();
        camera->m_orthographicSize = 5.0f;
        camera->m_depth = in_depth;
        camera->m_backgroundColor = in_clear;
        return *camera;
    }
    SpriteRenderer& AddSprite(Color32 in_colour, glm::vec3 in_position, int in_order = 0) {
        SceneObject& object = m_test->CreateObject("Sprite");
        object.GetTransform().SetLocalPosition(in_position);
        SpriteRenderer* renderer = object.AddComponent<SpriteRenderer>();
        renderer->SetSprite(SolidSprite(in_colour));
        renderer->m_sortingOrder = in_order;
        return *renderer;
    }
};

TEST_F(RenderTests, SpriteDrawsAtItsPlaceInItsColour) {
    AddCamera();
    SpriteRenderer& sprite = AddSprite(k_red, {2.0f, 1.0f, 0.0f});
    sprite.SetColor({1.0f, 1.0f, 1.0f, 0.5f});
    // Unit 2, 1 is pixel (160 + 48, 120 + 24); the sprite spans 24 pixels around it.
    EXPECT_TRUE(Near(FramePixel(208, 144), {128, 0, 0, 255}, 4));
    EXPECT_TRUE(Near(ReadPixel(208 + 11, 144 - 11), {128, 0, 0, 255}, 4));
    EXPECT_TRUE(Near(ReadPixel(208 + 14, 144), k_clear));
    EXPECT_TRUE(Near(ReadPixel(160, 120), k_clear));
}

TEST_F(RenderTests, SortingOrderThenDepthDecideWhatIsInFront) {
    AddCamera();
    struct Case { float m_zRed, m_zGreen; int m_orderRed, m_orderGreen; Color32 m_front; };
    const Case k_cases[] = {
        {0.0f, 0.0f, 1, 0, k_red},    // higher order in front, whatever the depth
        {5.0f, -5.0f, 1, 0, k_red},
        {0.0f, 1.0f, 0, 0, k_red},    // same order: the nearer (smaller z) in front
        {1.0f, 0.0f, 0, 0, k_green},
    };
    for (const Case& c : k_cases) {
        SpriteRenderer& red = AddSprite(k_red, {0.0f, 0.0f, c.m_zRed}, c.m_orderRed);
        SpriteRenderer& green = AddSprite(k_green, {0.0f, 0.0f, c.m_zGreen}, c.m_orderGreen);
        EXPECT_TRUE(Near(FramePixel(160, 120), c.m_front)) << c.m_zRed << " " << c.m_orderRed;
        m_test->Destroy(red.GetObject());
        m_test->Destroy(green.GetObject());
    }
}

TEST_F(RenderTests, CamerasDrawByDepthIntoTheirViewports) {
    Camera& back = AddCamera(0.0f, {0, 0, 1, 1});
    Camera& front = AddCamera(1.0f, {1, 0, 0, 1});
    front.m_rect = {0.5f, 0.0f, 0.5f, 1.0f};
    (void)back;
    EXPECT_TRUE(Near(FramePixel(40, 120), k_blue));
    EXPECT_TRUE(Near(ReadPixel(280, 120), k_red));
    // Culling: a sprite on layer 3 is not drawn by a camera that leaves layer 3 out.
    SpriteRenderer& sprite = AddSprite(k_green, {-3.0f, 0.0f, 0.0f});
    sprite.GetObject().SetLayer(3);
    back.m_cullingMask = ~(1 << 3);
    EXPECT_TRUE(Near(FramePixel(88, 120), k_blue));
    back.m_cullingMask = -1;
    EXPECT_TRUE(Near(FramePixel(88, 120), k_green));
}

TEST_F(RenderTests, MeshWithVertexColours) {
    AddCamera();
    SceneObject& object = m_test->CreateObject("Mesh");
    auto mesh = std::make_shared<Mesh>();
    const glm::vec3 positions[] = {{-4, -4, 0}, {4, -4, 0}, {4, 4, 0}, {-4, 4, 0}};
    const glm::vec4 colours[] = {{1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}};
    const uint32_t triangles[] = {0, 1, 2, 0, 2, 3};
    const uint32_t lines[] = {0, 1};
    mesh->SetVertices(positions);
    mesh->SetColors(colours);
    mesh->SetTriangles(triangles, 0);
    mesh->SetIndices(lines, MeshTopology::LINES, 1);
    object.AddComponent<MeshFilter>()->SetMesh(mesh);
    object.AddComponent<MeshRenderer>();
    // Bottom red, top blue, the middle a blend.
    EXPECT_TRUE(Near(FramePixel(160, 120 - 90), {244, 0, 11, 255}, 12));
    EXPECT_TRUE(Near(ReadPixel(160, 120 + 90), {11, 0, 244, 255}, 12));
    EXPECT_TRUE(Near(ReadPixel(160, 120), {128, 0, 128, 255}, 8));
    // Updated in place: new colours on the same mesh show in the next frame.
    const glm::vec4 green[] = {{0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}};
    mesh->SetColors(green);
    EXPECT_TRUE(Near(FramePixel(160, 120), k_green));
}

TEST_F(RenderTests, RenderTextureReadsBack) {
    Camera& camera = AddCamera(0.0f, {0, 0, 1, 1});
    AddSprite(k_red, {0.0f, 0.0f, 0.0f});
    auto target = std::make_shared<RenderTexture>(64, 64);
    camera.SetTargetTexture(target);
    camera.SetEnabled(false);  // drawn only when asked
    m_test.Step();
    camera.Render();
    Texture readBack(64, 64, TextureFormat::RGB24);
    ASSERT_TRUE(target->ReadPixels(readBack, {0, 0, 64, 64}));
    // 10 units over 64 pixels: the one-unit sprite covers about 6 pixels at the centre.
    EXPECT_TRUE(Near(readBack.GetPixel32(32, 32), k_red));
    EXPECT_TRUE(Near(readBack.GetPixel32(4, 60), k_blue));
    // The screen itself shows no camera (the only one draws into its texture).
    EXPECT_TRUE(Near(ReadPixel(160, 120), k_clear));
}

TEST_F(RenderTests, PropertyBlocksAndCopiesChangeOneRendererOnly) {
    AddCamera();
    auto shared = Material::Create("Sprite");
    SpriteRenderer& left = AddSprite({255, 255, 255, 255}, {-2.0f, 0.0f, 0.0f});
    SpriteRenderer& middle = AddSprite({255, 255, 255, 255}, {0.0f, 0.0f, 0.0f});
    SpriteRenderer& right = AddSprite({255, 255, 255, 255}, {2.0f, 0.0f, 0.0f});
    for (SpriteRenderer* renderer : {&left, &middle, &right}) renderer->SetSharedMaterial(shared);
    shared->SetColor({0, 0, 1, 1});
    middle.GetPropertyBlock().SetColor(Material::k_color, {1, 0, 0, 1});
    right.GetMaterial().SetColor({0, 1, 0, 1});  // its own copy from now on
    EXPECT_TRUE(Near(FramePixel(160 - 48, 120), k_blue));
    EXPECT_TRUE(Near(ReadPixel(160, 120), k_red));
    EXPECT_TRUE(Near(ReadPixel(160 + 48, 120), k_green));
    EXPECT_EQ(shared->GetColor(), glm::vec4(0, 0, 1, 1));
}

TEST_F(RenderTests, TextureUploadsOnlyTheChangedRows) {
    Texture texture(32, 100);
    texture.Apply();
    EXPECT_EQ(texture.GetUploadedRowCount(), 100);
    std::vector<Color32> rows(32 * 3, Color32{1, 2, 3, 4});
    texture.SetPixels32(0, 10, 32, 3, rows);
    texture.SetPixel32(5, 50, {});
    EXPECT_EQ(texture.GetPendingRowCount(), 4);
    texture.Apply();
    EXPECT_EQ(texture.GetUploadedRowCount(), 104);
    texture.Apply(true);  // nothing changed: nothing more goes up, and the CPU copy is freed
    EXPECT_EQ(texture.GetUploadedRowCount(), 104);
    EXPECT_FALSE(texture.IsReadable());
    EXPECT_EQ(texture.GetRawData().data(), nullptr);  // the buffer itself is given back, not just emptied
    EXPECT_NE(texture.GetGLTexture(), 0u);
}

TEST_F(RenderTests, PackagedTextureDrawsWithoutItsPixelsAndDecodesThemAgainWhenAsked) {
    Texture source(16, 16);
    source.Fill(k_red);
    const std::vector<uint8_t> png = source.EncodeToPNG();
    m_test.WriteData("Pictures/Red.png", std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    const std::shared_ptr<Texture> texture = m_test->GetResources().Load<Texture>("Pictures/Red");
    ASSERT_NE(texture, nullptr);
    texture->SetFilterMode(FilterMode::POINT);
    AddCamera();
    AddSprite(k_green, {0.0f, 0.0f, 0.0f}).SetSprite(Sprite::Create(texture, glm::ivec4(0), glm::vec2(0.5f), 16.0f));
    EXPECT_TRUE(Near(FramePixel(160, 120), k_red));
    EXPECT_FALSE(texture->IsReadable());
    ASSERT_TRUE(texture->EnsureReadable());
    EXPECT_EQ(texture->GetPixel32(3, 3), k_red);
    EXPECT_TRUE(Near(FramePixel(160, 120), k_red));
}

// Blocks changed in a few columns go up as one sub-rectangle of their rows: the changed texels
// show, and the untouched columns of those rows keep what was uploaded before.
TEST_F(RenderTests, ChangedBlocksUploadOverTheirColumnsOnly) {
    AddCamera();
    auto texture = std::make_shared<Texture>(16, 16);
    texture->Fill(k_red);
    texture->SetFilterMode(FilterMode::POINT);
    SceneObject& object = m_test->CreateObject("Sprite");
    // 4 texels a unit: the sprite is 96 pixels square at the centre, 6 pixels a texel.
    object.AddComponent<SpriteRenderer>()->SetSprite(Sprite::Create(texture, glm::ivec4(0), glm::vec2(0.5f), 4.0f));
    const auto texel = [&](int in_x, int in_y) { return ReadPixel(112 + 6 * in_x + 3, 72 + 6 * in_y + 3); };
    ASSERT_TRUE(Near(FramePixel(160, 120), k_red));
    texture->SetPixels32(8, 4, 4, 4, std::vector<Color32>(16, k_green));
    texture->SetPixel32(2, 12, k_blue);
    texture->Apply();
    m_test.Step();
    EXPECT_TRUE(Near(texel(8, 4), k_green));
    EXPECT_TRUE(Near(texel(11, 7), k_green));
    EXPECT_TRUE(Near(texel(2, 12), k_blue));
    for (const glm::ivec2& kept : {glm::ivec2(1, 5), glm::ivec2(12, 5), glm::ivec2(7, 4), glm::ivec2(14, 12), glm::ivec2(8, 8)}) {
        EXPECT_TRUE(Near(texel(kept.x, kept.y), k_red)) << kept.x << "," << kept.y;
    }
    EXPECT_EQ(texture->GetUploadedRowCount(), 16 + 5);
}

TEST_F(RenderTests, ScreenCaptureMatchesTheScreen) {
    AddCamera(0.0f, {0, 1, 0, 1});
    m_test.Step();
    std::shared_ptr<Texture> capture = m_pipeline->CaptureScreenshotAsTexture();
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(capture->GetWidth(), 320);
    EXPECT_TRUE(Near(capture->GetPixel32(10, 10), k_green));
}

} // namespace
} // namespace engine::testing
