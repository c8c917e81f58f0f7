// The toggle's and the scroll fling's interaction controllers: the toggle follows its UI's flag
// and its own and relays every change of value, off as well as on; a fling relays only above
// its speed threshold.

#include "FlowTestSupport.h"

#include "engine/ui/Selectable.h"
#include "flow/UIScrollRect.h"
#include "flow/UIScrollVelocityInteractionController.h"
#include "flow/UIToggleInteractionController.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

TEST(UIInteractionVariantTests, ToggleFollowsItsUIAndRelaysBothValues) {
    FlowFixture f;
    auto state = f.MakeState("s", FlowStateLayer::MAIN, FlowState::UIAcquisitionMethod::IN_SCENE);
    JournalUI& ui = f.MakeUI("screen", state.get());
    // The UI already exists in the scene, so it is handed to the state before the push below.
    state->m_sceneUI = &ui;
    engine::SceneObject& object = f.m_world->CreateObject("Toggle", ui.m_UIContainer.Get(), true);
    // Off until all three components are attached, so the controller finds the toggle and the
    // action when it is switched on.
    object.SetActive(false);
    engine::Toggle* toggle = object.AddComponent<engine::Toggle>();
    UIToggleInteractionController* controller = object.AddComponent<UIToggleInteractionController>();
    ScriptedActionMono* action = object.AddComponent<ScriptedActionMono>();
    object.SetActive(true);
    EXPECT_FALSE(toggle->IsInteractableSelf()) << "off until its UI is ACTIVE";

    f.Service().PushState(state);
    ASSERT_GT(f.SettleFrames(), 0);
    EXPECT_TRUE(toggle->IsInteractableSelf());
    // With the UI active, the controller's own flag decides alone; restoring it brings the toggle
    // back without any change to the UI.
    controller->SetLocalInteractable(false);
    EXPECT_FALSE(toggle->IsInteractableSelf());
    controller->SetLocalInteractable(true);
    EXPECT_TRUE(toggle->IsInteractableSelf());

    // The value is changed from code, not by a tap, and is still relayed. A frame after each
    // change lets its action run before the next change.
    toggle->SetIsOn(!toggle->IsOn());
    f.Step();
    toggle->SetIsOn(!toggle->IsOn());
    f.Step();
    EXPECT_EQ(action->m_runs, 2) << "switching off relays as switching on does";
}

TEST(UIInteractionVariantTests, FlingRelaysOnlyAboveItsThreshold) {
    FlowFixture f;
    auto state = f.MakeState("s", FlowStateLayer::MAIN, FlowState::UIAcquisitionMethod::IN_SCENE);
    JournalUI& ui = f.MakeUI("screen", state.get());
    state->m_sceneUI = &ui;
    engine::SceneObject& object = f.m_world->CreateObject("Scroll", ui.m_UIContainer.Get(), true);
    UIScrollRect* scroll = object.AddComponent<UIScrollRect>();
    UIScrollVelocityInteractionController* controller = object.AddComponent<UIScrollVelocityInteractionController>();
    ScriptedActionMono* action = object.AddComponent<ScriptedActionMono>();
    f.Service().PushState(state);
    ASSERT_GT(f.SettleFrames(), 0);

    // m_runs is a running total, not a count per row. The limit applies to the length of the
    // velocity and must be exceeded: 500 along one axis relays nothing, -501 does, (300, 400) has
    // length 500 and adds nothing, and (400, 400) is about 566 and does, though neither axis alone
    // passes 500.
    struct Case { glm::vec2 m_velocity; int m_runs; };
    const Case k_cases[] = {{{500.0f, 0.0f}, 0}, {{0.0f, -501.0f}, 1}, {{300.0f, 400.0f}, 1}, {{400.0f, 400.0f}, 2}};
    for (const Case& c : k_cases) {
        // Set before the drag ends, because that is when the speed is judged.
        scroll->SetVelocity(c.m_velocity);
        engine::PointerEventData event;
        scroll->OnEndDrag(event);
        f.Step();
        EXPECT_EQ(action->m_runs, c.m_runs) << c.m_velocity.x << ", " << c.m_velocity.y;
    }

    // A destroyed controller leaves the view's end-of-drag event (the sanitiser checks the rest).
    f.m_world->Destroy(*controller);
    // The destruction has to be carried out by a frame before the listener count is read.
    f.Step();
    EXPECT_EQ(scroll->onEndDragEvent.GetListenerCount(), 0);
    engine::PointerEventData event;
    scroll->OnEndDrag(event);
}

} // namespace
} // namespace game::testing
