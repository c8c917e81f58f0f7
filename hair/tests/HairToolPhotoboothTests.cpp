// The photobooth backdrop's roll and its list, the background tool's listening, the camera
// button's picture handed to the feed, and the shower head's swing on the salon's screen.

#include "hair/HairInstall.h"
#include "hair/salon/PhotoboothBackground.h"
#include "hair/tools/BackgroundTool.h"
#include "hair/tools/HairToolFactory.h"
#include "hair/tools/ShowerHead.h"

#include "flow/FlowInstall.h"
#include "flow/testscene/FlowTestSceneInstall.h"
#include "flow/FlowService.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

// A canvas with the backdrop image (and its overlay) and four backdrops; a flow test director.
constexpr const char* k_scene = R"({"objects": [
  {"name": "Director", "components": [{"type": "FlowTestDirector"}]},
  {"name": "Canvas", "rect": true, "components": [{"type": "Canvas"}], "children": [
    {"name": "Booth", "rect": true, "components": [{"type": "PhotoboothBackground", "m_background": "Booth/Backdrop",
        "m_backgroundSprites": ["a", "b", "c", "d"], "m_overlayColours": [[1, 0, 0, 1], [0, 1, 0, 1], [0, 0, 1, 1], [1, 1, 0, 1]]},
        {"type": "CameraTool", "m_backgroundCanvas": "."}],
     "children": [
      {"name": "Backdrop", "rect": true, "anchorMin": [0, 0], "anchorMax": [1, 1], "components": [{"type": "Image"}],
       "children": [{"name": "OverlayBottom", "rect": true, "components": [{"type": "Image"}]}]}]},
    {"name": "Shower", "rect": true, "anchorMin": [0, 1], "anchorMax": [0, 1],
     "components": [{"type": "ShowerHead", "m_showerHead": "Shower/Head", "m_showerPipe": "Shower/Pipe",
                     "m_defaultPosition": [300, -200], "m_disabledPosition": [300, 200]}],
     "children": [{"name": "Head", "rect": true, "anchorMin": [0, 1], "anchorMax": [0, 1], "sizeDelta": [80, 80]},
                  {"name": "Pipe", "rect": true, "anchorMin": [0, 1], "anchorMax": [0, 1], "sizeDelta": [20, 10]}]}]}
]})";

// Each test gets a fresh world from the constructor: data written, components installed, the Booth
// scene loaded and three frames run before the booth is looked up. The lookup is not checked here,
// so a test asserts m_booth before using it or the helpers that dereference it.
class PhotoboothTest : public ::testing::Test {
protected:
    PhotoboothTest() {
        m_world.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
        m_world.WriteData("Scenes/Booth.json", k_scene);
        // The scene text names its components as strings, so their types are registered before
        // LoadSceneNow builds the objects.
        RegisterFrameworkComponents(m_world->GetComponentRegistry());
        InstallFlow(m_world.GetWorld());
        InstallFlowTestScene(m_world.GetWorld());
        InstallHair(m_world.GetWorld());
        GlobalDirector::GetInstance();
        m_world.Step();
        // EXPECT and not ASSERT: googletest's fatal assertions return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(m_world->LoadSceneNow("Booth"));
        m_world.Step(3);
        m_booth = PhotoboothBackground::Find();
    }
    // Gives how far up a backdrop is rolled, read from the lower anchor: 1.0 is fully up, out of
    // the picture. in_index counts only the children with that name, in child order.
    float Roll(const char* in_name, int in_index = 0) {
        int seen = 0;
        for (engine::SceneObject* object : Children()) {
            // The && keeps seen from rising on other names. For index 1, the first Backdrop
            // compares 0 with 1 and raises seen, and the second compares 1 with 1 and is taken.
            if (object->GetName() == in_name && seen++ == in_index) {
                return dynamic_cast<engine::RectTransform&>(object->GetTransform()).GetAnchorMin().y;
            }
        }
        // No such child: -1 lies outside the 0 to 1 range of an authored anchor, so a comparison
        // with a real roll fails.
        return -1.0f;
    }
    // Direct children only. OverlayBottom hangs under Backdrop, so it does not add to the count
    // the tests compare.
    std::vector<engine::SceneObject*> Children() {
        std::vector<engine::SceneObject*> out;
        const engine::Transform& t = m_booth->GetObject().GetTransform();
        for (std::size_t i = 0; i < t.GetChildCount(); ++i) out.push_back(&t.GetChild(i)->GetObject());
        return out;
    }

    engine::ScopedLogCapture m_log;
    // A frame is 0.02 s, so Step(60) runs 1.2 s.
    engine::testing::TestWorld m_world{0.02};
    PhotoboothBackground* m_booth = nullptr;
};

TEST_F(PhotoboothTest, BackdropsRollInTurnAndWrapAround) {
    ASSERT_NE(m_booth, nullptr);
    ASSERT_EQ(Children().size(), 2u);  // the authored image and its copy, both rolled up
    EXPECT_FLOAT_EQ(Roll("Backdrop", 1), 1.0f);
    m_booth->Show();
    // 1.2 s is enough for a whole roll, after which the state has settled at Shown.
    m_world.Step(60);
    EXPECT_EQ(m_booth->GetCurrentState(), PhotoboothBackground::State::Shown);
    int changes = 0;
    m_booth->AddBackgroundChangedHandler([&changes] { ++changes; });
    // Three presses during one roll-in change the picture once and tell three times.
    m_booth->Next();
    m_booth->Next();
    m_booth->Next();
    // The index moved from 0 to 1 at the first press. The next two came while that image was still
    // on its way and moved nothing, yet each called the handler.
    EXPECT_EQ(m_booth->GetBackgroundIndex(), 1);
    EXPECT_EQ(changes, 3);
    // Hidden while the next one rolls in: both roll up; the next press rolls the same one in again.
    m_world.Step(2);
    // Two frames are 0.04 s, so the incoming image is caught partway down.
    m_booth->Hide();
    m_world.Step(60);
    EXPECT_EQ(m_booth->GetNextState(), PhotoboothBackground::State::Hidden);
    m_booth->Next();
    EXPECT_EQ(m_booth->GetBackgroundIndex(), 2);  // a hidden next image takes the next backdrop
    m_world.Step(60);
    EXPECT_EQ(m_booth->GetNextState(), PhotoboothBackground::State::Shown);
    // Four backdrops from index 0: the fifth Next in all shows backdrop 1 again.
    for (int i = 0; i < 3; ++i) {
        // Waiting out the roll after each press makes each one count: 2 becomes 3, 4 and then 5.
        m_booth->Next();
        m_world.Step(60);
    }
    // The index runs on past the list instead of wrapping. The sprite is picked by remainder: 5
    // modulo 4 is 1, which is "b".
    EXPECT_EQ(m_booth->GetBackgroundIndex(), 5);
    EXPECT_EQ(m_booth->GetCurrentBackgroundSpriteName(), "b");
    EXPECT_EQ(FAHairSalonPhotoboothBackground::ExecuteStatic(), FlowActionResult::EXECUTED);
}

TEST_F(PhotoboothTest, TheBackgroundToolListensOnlyWhileCurrent) {
    std::vector<std::unique_ptr<HairTool>> tools = BuildHairTools();
    ASSERT_EQ(tools.size(), static_cast<std::size_t>(HairTool::Tool::COUNT));  // one of each, for the salon's buttons
    for (int type = 0; type < static_cast<int>(HairTool::Tool::COUNT); ++type) {
        // The size check alone would pass with one type built twice and another left out, so each
        // type must be found exactly once.
        EXPECT_EQ(std::count_if(tools.begin(), tools.end(), [type](const auto& in_t) { return static_cast<int>(in_t->HairToolType()) == type; }), 1)
            << engine::EnumToName(static_cast<HairTool::Tool>(type));
    }
    EXPECT_EQ(tools.front()->HairToolType(), HairTool::Tool::BACKGROUND);  // built first
    // A reference into the vector's own tool, valid until tools.clear() below.
    HairTool& background = *tools.front();
    EXPECT_FALSE(background.ShouldTrackDefaultUsageForMetrics());
    background.Activate();
    m_booth->Next();
    // Deactivate has to take the handler off the booth before the tool is destroyed, or the Next
    // after the clear would call into freed memory.
    background.Deactivate();
    tools.clear();    // the tools go with their service
    m_booth->Next();  // no handler is left to call into them
    // Both presses fall within one frame, so the second finds the first roll still under way and
    // the index stays at 1.
    EXPECT_EQ(m_booth->GetBackgroundIndex(), 1);
}

TEST_F(PhotoboothTest, TheCameraButtonHandsOnePictureToTheFeedAndPutsTheCanvasBack) {
    std::vector<std::shared_ptr<engine::Texture>> posted;
    int renders = 0;
    SalonPictureSlot& slot = m_world->GetContext().Get<SalonPictureSlot>();
    // Stands in for the real drawing: it counts the call and returns a blank texture of the size
    // asked for, so the width checked at the end is the one the camera tool requested.
    slot.m_render = [&renders](int in_w, int in_h) {
        ++renders;
        return std::make_shared<engine::Texture>(in_w, in_h, engine::TextureFormat::RGBA8);
    };
    // Moving the pointer into the vector keeps the picture alive after the camera tool has let go
    // of it.
    slot.m_post = [&posted](std::shared_ptr<engine::Texture> in_picture) { posted.push_back(std::move(in_picture)); };
    CameraTool* camera = m_world->FindComponent<CameraTool>();
    engine::Canvas* canvas = m_world->FindComponent<engine::Canvas>();
    ASSERT_NE(camera, nullptr);
    m_world.Step(20);  // the test flow's first state settles
    FlowService* flow = LocalDirector::GetInstance()->GetService<FlowService>();
    ASSERT_NE(flow, nullptr);
    // Execute takes the active state by reference, so a null one has to stop the test here.
    ASSERT_NE(flow->GetActiveStackState(), nullptr);
    // Execute only starts the capture. The first frame after it renders and the second posts,
    // which is why the steps below are taken singly.
    ASSERT_EQ(camera->Execute(*flow->GetActiveStackState()), FlowActionResult::EXECUTED);
    EXPECT_TRUE(canvas->m_renderMode == engine::CanvasRenderMode::WORLD_SPACE);  // drawn by the picture camera
    EXPECT_EQ(renders, 0);  // a frame later
    m_world.Step();
    EXPECT_EQ(renders, 1);
    m_world.Step();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]->GetWidth(), CameraTool::k_pictureSize);
    // The canvas must be back in overlay mode once the picture is posted, or the backdrop would
    // stay in world space.
    EXPECT_TRUE(canvas->m_renderMode == engine::CanvasRenderMode::SCREEN_SPACE_OVERLAY);
    EXPECT_FALSE(camera->IsTakingPicture());
}

TEST_F(PhotoboothTest, TheShowerHeadSwingsInAndAwayWithItsPipeToTheTop) {
    ShowerHead* shower = m_world->FindComponent<ShowerHead>(true);
    ASSERT_NE(shower, nullptr);
    m_world.Step(70);  // put away at creation
    EXPECT_TRUE(shower->IsDisabled());
    EXPECT_FALSE(shower->GetObject().IsActiveSelf());
    shower->MoveToDefaultPosition();
    // Checked before a frame runs: the object is switched on by the call itself, not by the swing.
    EXPECT_TRUE(shower->GetObject().IsActiveSelf());
    m_world.Step(70);
    const auto& head = dynamic_cast<engine::RectTransform&>(m_world->FindObject("Head")->GetTransform());
    const auto& pipe = dynamic_cast<engine::RectTransform&>(m_world->FindObject("Pipe")->GetTransform());
    // The head is anchored to the canvas's top left corner, so -200 means 200 below the top edge,
    // the height authored in m_defaultPosition.
    EXPECT_NEAR(head.GetAnchoredPosition().y, -200.0f, 0.5f);
    const float canvasHeight = dynamic_cast<engine::RectTransform&>(m_world->FindObject("Canvas")->GetTransform()).GetRect().m_size.y;
    // On a canvas 1000 high the pipe would measure 1200. Its width stays at the authored 20.
    EXPECT_NEAR(pipe.GetSizeDelta().y, canvasHeight + 200.0f, 0.5f);  // from the head up past the top
    EXPECT_EQ(pipe.GetSizeDelta().x, 20.0f);
    shower->MoveToDisabledPosition();
    m_world.Step(70);
    // The object goes inactive once the swing away is over, here within 70 frames or 1.4 s.
    EXPECT_FALSE(shower->GetObject().IsActiveSelf());
}

} // namespace
} // namespace game
