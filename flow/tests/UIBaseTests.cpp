// UIBase in lock-step with its requests: initialisation and the container step, the answers
// of each request, animated UIs without animations and the main canvas controller.

#include "FlowTestSupport.h"

#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "flow/UIBMonoAnimated.h"
#include "flow/UIButtonInteractionController.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

using P = FlowStateProgress;
using S = FlowStateFSM::State;

// A UI on a parented object whose container child starts as given; not yet initialised.
template <class UI = UIBase> UI& MakeBareUI(engine::World& io_world, bool in_containerActive, bool in_activeAfter) {
    // The container gets its active flag before the UI component exists, and the two settings are
    // assigned after AddComponent, so Initialize has to be called by the test and not earlier. The
    // returned reference points into the given world and must not outlive it.
    engine::SceneObject& parent = io_world.CreateObject("Parent");
    engine::SceneObject& object = io_world.CreateObject("Screen", &parent);
    engine::SceneObject& container = io_world.CreateObject("UI", &object);
    container.SetActive(in_containerActive);
    UI* ui = object.AddComponent<UI>();
    ui->m_UIContainer = &container;
    ui->m_activeAfterInitialization = in_activeAfter;
    return *ui;
}

TEST(UIBaseTests, InitializationContainerStep) {
    // m_framesToDismissed is only compared with 1 after the first frame, and DISMISSED is required
    // after the second, so 1 and 2 are its meaningful values.
    struct Case { bool m_startsActive; bool m_activeAfter; int m_framesToDismissed; bool m_onAfterFirstFrame; bool m_endsActive; };
    const Case k_cases[] = {
        {false, false, 2, true, false},  // on for exactly one frame, DISMISSED a frame later
        {false, true, 1, true, true},
        {true, false, 1, false, false},
        {true, true, 1, true, true},
    };
    for (const Case& c : k_cases) {
        SCOPED_TRACE(::testing::Message() << c.m_startsActive << c.m_activeAfter);
        engine::testing::TestWorld world;
        UIBase& ui = MakeBareUI(world.GetWorld(), c.m_startsActive, c.m_activeAfter);
        // COUNT doubles as the answer for a UI that has no state machine yet, and a request made
        // then returns ERROR.
        EXPECT_EQ(ui.GetFSMState(), S::COUNT) << "no machine before Initialize";
        EXPECT_EQ(ui.Present(), P::ERROR);
        ui.Initialize(nullptr);
        EXPECT_EQ(ui.GetFSMState(), S::INITIALIZATION);
        // The early request is answered but not remembered: if it were carried out later, the
        // DISMISSED checks below would fail.
        EXPECT_EQ(ui.Present(), P::IN_PROGRESS) << "asked during INITIALIZATION, nothing fired";
        world.Step();
        EXPECT_EQ(ui.m_UIContainer->IsActiveSelf(), c.m_onAfterFirstFrame);
        // Both sides are booleans, so this checks two things: a row with 1 must have arrived by
        // now, and a row with 2 must not have.
        EXPECT_EQ(ui.GetFSMState() == S::DISMISSED, c.m_framesToDismissed == 1);
        world.Step();
        EXPECT_EQ(ui.GetFSMState(), S::DISMISSED);
        EXPECT_EQ(ui.m_UIContainer->IsActiveSelf(), c.m_endsActive);
    }
}

TEST(UIBaseTests, RequestsAnswerByState) {
    engine::testing::TestWorld world;
    UIBase& ui = MakeBareUI(world.GetWorld(), false, false);
    ui.Initialize(nullptr);
    // Two frames are needed because a container that starts inactive and stays inactive is
    // switched on for one frame first, as in the first row of the table above.
    world.Step(2);
    ASSERT_EQ(ui.GetFSMState(), S::DISMISSED);
    EXPECT_EQ(ui.Activate(), P::ERROR);
    EXPECT_EQ(ui.Deactivate(), P::ERROR);
    // The first Present starts the transition within the call, so the container is on before any
    // frame is stepped. Repeating Present then only asks for progress, which is how callers poll a
    // transition.
    EXPECT_EQ(ui.Present(), P::IN_PROGRESS);
    EXPECT_TRUE(ui.m_UIContainer->IsActiveSelf()) << "shown on entering PRESENTING";
    EXPECT_EQ(ui.Present(), P::IN_PROGRESS) << "completes in the UI's own frame";
    world.Step();
    EXPECT_EQ(ui.Present(), P::COMPLETE);
    EXPECT_EQ(ui.Deactivate(), P::ERROR);
    EXPECT_FALSE(ui.IsInteractionEnabled());
    // Activate, Busy and Deactivate complete inside the call, whereas Present and Dismiss need a
    // UI frame. Interaction is on after Activate and off again after Busy, so both flags can be
    // checked without stepping.
    EXPECT_EQ(ui.Activate(), P::COMPLETE);
    EXPECT_TRUE(ui.IsInteractionEnabled());
    EXPECT_EQ(ui.Busy(), P::COMPLETE);
    EXPECT_FALSE(ui.IsInteractionEnabled());
    EXPECT_EQ(ui.Activate(), P::COMPLETE) << "Activate on a BUSY UI readies it";
    EXPECT_TRUE(ui.IsInteractionEnabled());
    EXPECT_EQ(ui.Dismiss(), P::ERROR) << "only from DEACTIVATED";
    EXPECT_EQ(ui.Deactivate(), P::COMPLETE);
    // The preceding Deactivate is what makes this Dismiss acceptable; the same call from the
    // active state returned ERROR just above.
    EXPECT_EQ(ui.Dismiss(), P::IN_PROGRESS);
    world.Step();
    EXPECT_EQ(ui.Dismiss(), P::COMPLETE);
    EXPECT_FALSE(ui.m_UIContainer->IsActiveSelf());
    EXPECT_EQ(ui.Foreground(), P::ERROR);
}

TEST(UIBaseTests, AnimatedUIWithoutAnimationsKeepsItsContainer) {
    engine::testing::TestWorld world;
    // Container active before and after initialisation, so one frame is enough to reach DISMISSED.
    UIBMonoAnimated& ui = MakeBareUI<UIBMonoAnimated>(world.GetWorld(), true, true);
    ui.Initialize(nullptr);
    world.Step();
    ASSERT_EQ(ui.GetFSMState(), S::DISMISSED);
    ui.Present();
    world.Step();
    EXPECT_EQ(ui.Present(), P::COMPLETE) << "presented in the first UI frame";
    // These three requests run without a frame between them, because the first two complete at
    // once and leave the UI in the state Dismiss requires.
    ui.Activate();
    ui.Deactivate();
    ui.Dismiss();
    world.Step();
    EXPECT_EQ(ui.GetFSMState(), S::DISMISSED);
    // Unlike the plain UI in the test above, whose container ended inactive, this one is still on
    // after dismissal.
    EXPECT_TRUE(ui.m_UIContainer->IsActiveSelf());
}

// An animation whose length is counted in frames. ShowUI logs the direction and starts a count of
// 3, OnFrame takes it down to 0 and holds it there, and IsTweening is true in between.
// ShowUIInstant is not logged, so m_shows holds animated requests alone.
class FakeAnimation final : public engine::Component, public IMonoBasedUIAnimation {
public:
    int m_framesLeft = 0;
    std::vector<bool> m_shows;
    void ShowUI(bool in_show) override { m_shows.push_back(in_show); m_framesLeft = 3; }
    void ShowUIInstant(bool) override { m_framesLeft = 0; }
    bool IsTweening() const override { return m_framesLeft > 0; }

protected:
    void OnFrame() override { m_framesLeft = m_framesLeft > 0 ? m_framesLeft - 1 : 0; }
};

TEST(UIBaseTests, AnimatedUIWaitsForItsAnimations) {
    engine::testing::TestWorld world;
    UIBMonoAnimated& ui = MakeBareUI<UIBMonoAnimated>(world.GetWorld(), true, true);
    engine::SceneObject& hidden = world->CreateObject("Hidden", ui.m_UIContainer.Get());
    FakeAnimation* animation = hidden.AddComponent<FakeAnimation>();
    hidden.SetActive(false);  // collected although inactive
    ui.Initialize(nullptr);
    world.Step();
    ui.Present();
    hidden.SetActive(true);
    // Present is polled once per frame. The limit of 10 keeps a UI that never completes from
    // hanging the test, and the lower bound of 3 is the fake's own length: a UI that had missed
    // the animation would finish sooner.
    int frames = 0;
    while (ui.Present() != P::COMPLETE && frames < 10) { world.Step(); ++frames; }
    EXPECT_GE(frames, 3);
    ui.Activate();
    ui.Deactivate();
    ui.Dismiss();
    // Exactly one show and one hide are logged, so the repeated Present calls did not restart the
    // animation. The hide is already there before the next frame, which means Dismiss requests it
    // within the call.
    EXPECT_EQ(animation->m_shows, (std::vector<bool>{true, false}));
    // One frame is fewer than the three the hide takes, so the UI must still be waiting.
    world.Step();
    EXPECT_EQ(ui.GetFSMState(), S::DISMISSING);
}

TEST(UIBaseTests, RelayedPressesNeedAFlowState) {
    FlowFixture f;
    auto state = f.MakeState("s");
    UIBase& withState = f.MakeUI<UIBase>("with", state.get());
    UIBase& without = f.MakeUI<UIBase>("without");
    EXPECT_EQ(withState.GetFlowState(), state.get());
    EXPECT_EQ(without.GetFlowState(), nullptr);
    // Placed under the container of the UI that has no state, so the controller starts out
    // belonging to that one.
    engine::SceneObject& button = f.m_world->CreateObject("Button", without.m_UIContainer.Get());
    CountingController* controller = button.AddComponent<CountingController>();
    without.RelayInteraction(*controller);  // dropped, no crash
    controller->SetBase(&withState);
    EXPECT_EQ(controller->m_base.Get(), &withState);
    // Read after SetBase, so that a push caused by the change of UI itself is not counted against
    // the check below.
    const int pushes = controller->m_pushes;
    without.EnableInteraction(true);
    EXPECT_EQ(controller->m_pushes, pushes) << "the first UI no longer pushes flags to it";
    // The test gives up its own reference here; the UI then reports null instead of a stale
    // pointer.
    state.reset();
    EXPECT_EQ(withState.GetFlowState(), nullptr) << "a UI does not keep its state alive";
}

TEST(UIBaseTests, ControllerRegistersWithTheUIAboveItsOwnObject) {
    engine::testing::TestWorld world;
    UIBase& outer = MakeBareUI(world.GetWorld(), true, true);
    engine::SceneObject& inner = world->CreateObject("Inner", outer.m_UIContainer.Get());
    // The inner object carries a UI of its own, yet the controller beside it binds to the outer
    // one: the search begins above its object. The binding exists straight after AddComponent,
    // with no Initialize and no frame.
    inner.AddComponent<UIBase>();
    CountingController* controller = inner.AddComponent<CountingController>();
    EXPECT_EQ(controller->m_base.Get(), &outer);
}

TEST(UIBaseTests, FirstLiveCanvasControllerIsMain) {
    engine::testing::TestWorld world;
    engine::SceneObject& first = world->CreateObject("First");
    UICanvasController* main = first.AddComponent<UICanvasController>();
    EXPECT_EQ(UICanvasController::GetMain(), main);
    world->CreateObject("Second").AddComponent<UICanvasController>();
    EXPECT_EQ(UICanvasController::GetMain(), main);
    // Destroying the main controller leaves no main at all: the second one is still alive but is
    // not promoted. The place is taken by the next controller created while it is empty, here the
    // third.
    world->Destroy(first);
    world.Step();
    EXPECT_EQ(UICanvasController::GetMain(), nullptr);
    UICanvasController* third = world->CreateObject("Third").AddComponent<UICanvasController>();
    EXPECT_EQ(UICanvasController::GetMain(), third);

    // A UI without a parent is placed under the main canvas, keeping its local placement.
    engine::SceneObject& loose = world->CreateObject("Loose");
    // A distinctive position, so that a reset to zero during the move to the canvas would show.
    // Initialize does the move within the call.
    loose.GetTransform().SetLocalPosition({5.0f, 6.0f, 0.0f});
    UIBase* ui = loose.AddComponent<UIBase>();
    ui->Initialize(nullptr);
    EXPECT_EQ(loose.GetParent(), &third->GetObject());
    EXPECT_EQ(loose.GetTransform().GetLocalPosition(), glm::vec3(5.0f, 6.0f, 0.0f));
}

} // namespace
} // namespace game::testing

namespace game::testing {
namespace {

// A button follows its UI's interaction flag and its own; a two-finger click relays nothing.
TEST(UIBaseTests, ButtonControllerFollowsItsUIAndIgnoresMultiTouch) {
    FlowFixture f;
    engine::Input input(f.m_world.GetWorld());
    auto state = f.MakeState("s", FlowStateLayer::MAIN, FlowState::UIAcquisitionMethod::IN_SCENE);
    JournalUI& ui = f.MakeUI("screen", state.get());
    // The state is given its UI before it is pushed, since it uses one that is already in the
    // scene.
    state->m_sceneUI = &ui;
    engine::SceneObject& object = f.m_world->CreateObject("Button", ui.m_UIContainer.Get(), true);
    // Kept off while its components are added, so that button, controller and action are all
    // present when the object is switched on.
    object.SetActive(false);
    engine::Button* button = object.AddComponent<engine::Button>();
    object.AddComponent<UIButtonInteractionController>();
    ScriptedActionMono* action = object.AddComponent<ScriptedActionMono>();
    object.SetActive(true);
    EXPECT_FALSE(button->IsInteractableSelf()) << "off until its UI is ACTIVE";

    f.Service().PushState(state);
    ASSERT_GT(f.SettleFrames(), 0);
    EXPECT_TRUE(button->IsInteractableSelf());
    // The two flags combine as a logical and: with the UI active, the controller's own flag alone
    // turns the button off and on again.
    object.GetComponent<UIButtonInteractionController>()->SetLocalInteractable(false);
    EXPECT_FALSE(button->IsInteractableSelf());
    object.GetComponent<UIButtonInteractionController>()->SetLocalInteractable(true);

    button->GetOnClick().Invoke();
    f.Step();
    EXPECT_EQ(action->m_runs, 1);

    // Invoke raises the click directly, without any pointer handling, so it is the controller that
    // discards the press when two fingers are down. The frame before it lets the input take
    // effect, and the run count stays at 1.
    input.PressFinger(0, {10.0f, 10.0f});
    input.PressFinger(1, {20.0f, 10.0f});
    input.SetMultiTouchEnabled(true);
    f.Step();
    button->GetOnClick().Invoke();
    f.Step();
    EXPECT_EQ(action->m_runs, 1) << "two fingers down: not a tap";
}

} // namespace
} // namespace game::testing
