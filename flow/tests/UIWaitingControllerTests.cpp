// The waiting overlay: its fade and input blocking on the engine's frame time, the spinner, and
// its presentation as a flow state's UI.

#include "FlowTestSupport.h"

#include "engine/EngineComponents.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/UIWaitingController.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

using W = UIWaitingController::State;

struct OverlayFixture {
    OverlayFixture() {
        engine::SceneObject& parent = world->CreateObject("Canvas", nullptr, true);
        engine::SceneObject& object = world->CreateObject("Waiting", &parent, true);
        object.SetActive(false);  // created as from a template: fields set before OnCreate
        // No field is pointed at the panel here: the overlay finds it by itself, and the state UI
        // test below relies on that.
        world->CreateObject("Panel", &object, true);
        spinner = &world->CreateObject("Spinner", &object, true);
        group = object.AddComponent<engine::CanvasGroup>();
        overlay = object.AddComponent<UIWaitingController>();
        overlay->m_group = group;
        overlay->m_spinner = spinner;
        object.SetActive(true);
    }
    // One frame, then the overlay's step as its owner would make it.
    void Frame(int in_frames = 1) {
        // The world steps before OnUpdate, so each pass gives the overlay one new frame of time:
        // 0.02 s, as five frames make 0.1 s.
        for (int i = 0; i < in_frames; ++i) {
            world.Step();
            overlay->OnUpdate();
        }
    }
    engine::testing::TestWorld world;
    engine::SceneObject* spinner = nullptr;
    engine::CanvasGroup* group = nullptr;
    UIWaitingController* overlay = nullptr;
};

TEST(UIWaitingControllerTests, FadesInAndOutBlockingInput) {
    OverlayFixture f;
    EXPECT_FLOAT_EQ(f.group->GetAlpha(), 0.0f);
    EXPECT_FALSE(f.group->m_blocksRaycasts);
    f.Frame();
    f.overlay->Show();
    // Blocking starts with the Show() call itself, before any frame of the fade has passed.
    EXPECT_TRUE(f.group->m_blocksRaycasts);
    // 15 frames are 0.3 s, and an alpha of 0.5 there makes the whole fade 0.6 s, or 30 frames. The
    // tolerance absorbs the rounding of summed frame times.
    f.Frame(15);
    EXPECT_NEAR(f.group->GetAlpha(), 0.5f, 1e-4f);
    // This makes 31 frames, one more than the fade needs, so rounding can't leave it just short of
    // its end.
    f.Frame(16);
    EXPECT_EQ(f.overlay->GetState(), W::PRESENTED);
    EXPECT_FLOAT_EQ(f.group->GetAlpha(), 1.0f);
    const float before = f.spinner->GetTransform().GetLocalEulerAngles().z;
    f.Frame(5);  // 0.1 s: a tenth of a clockwise turn
    const float turned = f.spinner->GetTransform().GetLocalEulerAngles().z - before;
    // A clockwise turn lowers z: a tenth is -36 degrees, and -36 + 720 = 684 leaves 324. Adding
    // 720 keeps the operand positive even if the angle wrapped between the two readings, since
    // fmod keeps the sign of its first argument.
    EXPECT_NEAR(std::fmod(turned + 720.0f, 360.0f), 324.0f, 0.01f);

    f.overlay->Hide();
    f.Frame(15);
    EXPECT_NEAR(f.group->GetAlpha(), 0.5f, 1e-4f);
    EXPECT_TRUE(f.group->m_blocksRaycasts);
    f.Frame(16);
    EXPECT_EQ(f.overlay->GetState(), W::DISMISSED);
    EXPECT_FLOAT_EQ(f.group->GetAlpha(), 0.0f);
    EXPECT_FALSE(f.group->m_blocksRaycasts) << "input passes again once faded out";
}

TEST(UIWaitingControllerTests, PausedGameStopsTheOverlayAndReversalsJump) {
    OverlayFixture f;
    f.Frame();
    f.overlay->Show();
    f.Frame(5);
    // At a time scale of 0 the frames still run and OnUpdate is still called, so a steady alpha
    // shows that the fade follows scaled time.
    f.world->GetClock().SetTimeScale(0.0f);
    const float alpha = f.group->GetAlpha();
    f.Frame(10);
    EXPECT_FLOAT_EQ(f.group->GetAlpha(), alpha) << "no fade while paused";
    f.world->GetClock().SetTimeScale(1.0f);
    // Five frames in, alpha is only about 5/30 = 0.17, and Hide() jumps it to 1 instead of fading
    // from there. The reversal below jumps from about 0.83 to 0.
    f.overlay->Hide();  // during the fade-in: from 1 down
    EXPECT_FLOAT_EQ(f.group->GetAlpha(), 1.0f);
    f.Frame(5);
    f.overlay->Show();  // during the fade-out: from 0 up
    EXPECT_FLOAT_EQ(f.group->GetAlpha(), 0.0f);
    EXPECT_EQ(f.overlay->GetState(), W::PRESENTING);
}

TEST(UIWaitingControllerTests, PresentsAsAStateUIWhileItsOwnerSteps) {
    OverlayFixture f;
    f.overlay->Initialize(nullptr);
    for (int i = 0; i < 3; ++i) f.Frame();
    ASSERT_EQ(f.overlay->GetFSMState(), FlowStateFSM::State::DISMISSED);
    EXPECT_FALSE(f.overlay->m_UIContainer->IsActiveSelf()) << "the \"Panel\" child is its container";
    EXPECT_EQ(f.overlay->Present(), FlowStateProgress::IN_PROGRESS);
    EXPECT_TRUE(f.overlay->m_UIContainer->IsActiveSelf());
    int frames = 0;
    // Present() is polled before each frame: the call above started it and these report its
    // progress. The cap of 100 turns a presentation that never completes into a failed count
    // instead of a hang.
    while (f.overlay->Present() != FlowStateProgress::COMPLETE && frames < 100) {
        f.Frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 31, 1);
    f.overlay->Activate();
    f.overlay->Deactivate();
    f.overlay->Dismiss();
    frames = 0;
    while (f.overlay->Dismiss() != FlowStateProgress::COMPLETE && frames < 100) {
        f.Frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 31, 1);
    EXPECT_FALSE(f.overlay->m_UIContainer->IsActiveSelf());
}

} // namespace
} // namespace game::testing

namespace game::testing {
namespace {

// The packaged overlay template builds with its group, spinner and panel in place.
TEST(UIWaitingControllerTests, PackagedTemplateIsWired) {
    engine::testing::TestWorld world;
    // The types must be registered and the files written before Instantiate, which needs both to
    // build the template.
    engine::RegisterEngineComponents(world->GetComponentRegistry());
    RegisterFlowComponents(world->GetComponentRegistry());
    for (const char* path : {"Prefabs/UI/UIWaitingController.json", "UIAtlas/Flow.atlas", "UIAtlas/Flow.png"}) {
        world.WriteData(path, ReadPackaged(path));
    }
    engine::SceneObject* object = world->Instantiate("Prefabs/UI/UIWaitingController");
    ASSERT_NE(object, nullptr);
    UIWaitingController* overlay = object->GetComponent<UIWaitingController>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->m_group.Get(), object->GetComponent<engine::CanvasGroup>());
    ASSERT_NE(overlay->m_spinner.Get(), nullptr);
    EXPECT_EQ(overlay->m_spinner->GetName(), "Spinner");
    ASSERT_NE(overlay->m_UIContainer.Get(), nullptr);
    EXPECT_EQ(overlay->m_UIContainer->GetName(), "Panel");
    EXPECT_FALSE(overlay->m_group->m_blocksRaycasts) << "lets input through until shown";
}

} // namespace
} // namespace game::testing
