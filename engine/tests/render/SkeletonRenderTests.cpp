#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/tests/SkeletonTestData.h"
#include "engine/tests/render/GLFixture.h"

namespace engine::testing {
namespace {

constexpr Color32 k_red{255, 0, 0, 255};
constexpr Color32 k_green{0, 255, 0, 255};
constexpr Color32 k_blue{0, 0, 255, 255};
constexpr Color32 k_clear{0, 0, 0, 255};

std::shared_ptr<Texture> SolidPage(Color32 in_colour, int in_size) {
    auto texture = std::make_shared<Texture>(in_size, in_size);
    texture->Fill(in_colour);
    return texture;
}

// The test skeleton with a red first page and a blue second page, under a camera 10 units high
// over 320 x 240 (24 pixels a unit, the origin at the centre).
class SkeletonRenderTests : public RenderTest {
protected:
    SkeletonAnimation& AddSkeleton() {
        SceneObject& cameraObject = m_test->CreateObject("Camera");
        Camera* camera = cameraObject.AddComponent<Camera>();
        camera->m_orthographicSize = 5.0f;
        camera->m_backgroundColor = {0, 0, 0, 1};
        SceneObject& object = m_test->CreateObject("Skeleton");
        SkeletonAnimation* skeleton = object.AddComponent<SkeletonAnimation>();
        skeleton->m_skeletonDataAsset = MakeTestSkeletonAsset({SolidPage(k_red, 64), SolidPage(k_blue, 32)});
        EXPECT_TRUE(skeleton->Initialize(false));
        return *skeleton;
    }
    static glm::ivec2 Pixel(float in_x, float in_y) { return {160 + static_cast<int>(in_x * 24.0f), 120 + static_cast<int>(in_y * 24.0f)}; }
    Color32 At(float in_x, float in_y) {
        const glm::ivec2 pixel = Pixel(in_x, in_y);
        return ReadPixel(pixel.x, pixel.y);
    }
};

TEST_F(SkeletonRenderTests, SlotsDrawInDrawOrderWithTheirPagesAndOverrides) {
    SkeletonAnimation& skeleton = AddSkeleton();
    FramePixel(0, 0);
    // The back region on the root, the weighted body on hip and chest (y 1..2), the face on the
    // second page over the chest (y 1.5..2.5), drawn last.
    EXPECT_TRUE(Near(At(0.8f, 0.0f), k_red));
    EXPECT_TRUE(Near(At(0.0f, 1.25f), k_red));
    EXPECT_TRUE(Near(At(0.0f, 1.75f), k_blue));
    EXPECT_TRUE(Near(At(0.0f, 2.25f), k_blue));
    EXPECT_TRUE(Near(At(0.0f, 3.0f), k_clear));
    EXPECT_TRUE(Near(At(1.5f, 0.0f), k_clear));

    // The body in front of the face.
    std::vector<Slot*>& order = skeleton.GetSkeleton()->GetDrawOrderForEdit();
    std::swap(order[1], order[2]);
    FramePixel(0, 0);
    EXPECT_TRUE(Near(At(0.0f, 1.75f), k_red));
    EXPECT_TRUE(Near(At(0.0f, 2.25f), k_blue));

    // A replacement for the second page's material, as texture sets install their own pages.
    std::shared_ptr<Material> painted = skeleton.GetSharedMaterials()[1]->Copy();
    painted->SetMainTexture(SolidPage(k_green, 32));
    skeleton.SetMaterialOverride(skeleton.GetSharedMaterials()[1], painted);
    FramePixel(0, 0);
    EXPECT_TRUE(Near(At(0.0f, 2.25f), k_green));
    EXPECT_TRUE(Near(At(0.8f, 0.0f), k_red));
}

TEST_F(SkeletonRenderTests, PlaysByGameTimeAndABoneFollowerTracksItsBone) {
    SkeletonAnimation& skeleton = AddSkeleton();
    TrackEntry* move = skeleton.GetAnimationState()->SetAnimation(0, "move", false);
    SceneObject& follower = m_test->CreateObject("Follower", &skeleton.GetObject());
    follower.SetActive(false);
    follower.AddComponent<BoneFollower>()->m_boneName = "hip";
    follower.SetActive(true);
    m_test.Step(25);
    const float played = move->GetTrackTime();
    EXPECT_GT(played, 0.4f);
    EXPECT_NEAR(skeleton.GetSkeleton()->FindBone("hip")->GetWorldX(), 2.0f * played, 1e-3f);  // slides 2 a second
    EXPECT_NEAR(follower.GetTransform().GetLocalPosition().x, 2.0f * played, 1e-3f);
    EXPECT_NEAR(follower.GetTransform().GetLocalPosition().y, 1.0f, 1e-3f);

    skeleton.m_freeze = true;
    m_test.Step(10);
    EXPECT_FLOAT_EQ(move->GetTrackTime(), played);
    skeleton.m_freeze = false;
    skeleton.m_timeScale = 2.0f;
    m_test.Step(5);  // 0.1 s of game time, 0.2 s of animation
    EXPECT_NEAR(move->GetTrackTime(), played + 0.2f, 1e-4f);
    EXPECT_NEAR(follower.GetTransform().GetLocalPosition().x, 2.0f * (played + 0.2f), 1e-3f);
    // The mesh shows the pose: the body slid with the hip.
    EXPECT_TRUE(Near(FramePixel(Pixel(2.0f * (played + 0.2f), 1.25f).x, Pixel(0.0f, 1.25f).y), k_red));
}


// A UI skeleton in an overlay canvas: origin at its rect's pivot, 20 UI units a skeleton unit.
TEST_F(SkeletonRenderTests, UISkeletonDrawsItsFirstPageInItsRectAndTakesHitsThere) {
    SceneObject& canvasObject = m_test->CreateObject("Canvas", nullptr, true);
    Canvas* canvas = canvasObject.AddComponent<Canvas>();
    SceneObject& object = m_test->CreateObject("Figure", &canvasObject, true);
    auto& rect = static_cast<RectTransform&>(object.GetTransform());
    rect.SetAnchorMin(glm::vec2(0.0f));
    rect.SetAnchorMax(glm::vec2(0.0f));
    rect.SetPivot(glm::vec2(0.5f, 0.0f));
    rect.SetSizeDelta({60.0f, 60.0f});
    rect.SetAnchoredPosition({100.0f, 40.0f});
    SkeletonGraphic* graphic = object.AddComponent<SkeletonGraphic>();
    graphic->m_unitSize = 20.0f;
    graphic->m_skeletonDataAsset = MakeTestSkeletonAsset({SolidPage(k_red, 64), SolidPage(k_blue, 32)});
    ScopedLogCapture log;
    ASSERT_TRUE(graphic->Initialize(false));
    // The back region spans x -1..1, y -0.5..0.5 around the pivot (100, 40); the face, on the
    // second page, is left out.
    EXPECT_TRUE(Near(FramePixel(100 + 15, 40 + 5), k_red));
    EXPECT_TRUE(Near(ReadPixel(100 + 25, 40 + 5), k_clear));
    EXPECT_TRUE(Near(ReadPixel(100, 40 + 30), k_red));   // the body
    EXPECT_TRUE(Near(ReadPixel(100, 40 + 45), k_clear)); // where the face would be
    EXPECT_TRUE(log.Contains("draws its first page only", LogLevel::WARNING));
    EXPECT_NEAR(graphic->GetMeshMax().y, 50.0f, 1e-3f);  // the bounds take the whole figure: the face top, 2.5 up

    // Posed by its animation, it is drawn again on a settled canvas: the hip slides 2 units
    // (40 pixels) in a second and takes the body (90..110, 60..80) with it.
    graphic->GetAnimationState()->SetAnimation(0, "move", false);
    m_test.Step(60);
    EXPECT_TRUE(Near(FramePixel(140, 70), k_red));
    EXPECT_TRUE(Near(ReadPixel(100, 70), k_clear));

    std::vector<RaycastResult> hits;
    canvas->Raycast({110.0f, 50.0f}, hits);
    EXPECT_EQ(hits.size(), 1u);
    hits.clear();
    canvas->Raycast({140.0f, 50.0f}, hits);  // outside the 60 x 60 rect
    EXPECT_TRUE(hits.empty());
}

} // namespace
} // namespace engine::testing
