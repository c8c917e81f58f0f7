// The toggle's interaction controller: it follows its UI's flag and its own, and relays every
// change of value, off as well as on.

#include "FlowTestSupport.h"

#include "engine/ui/Selectable.h"
#include "flow/UIToggleInteractionController.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

TEST(UIToggleInteractionControllerTests, FollowsItsUIAndRelaysBothValues) {
    FlowFixture f;
    auto state = f.MakeState("s", FlowStateLayer::MAIN, FlowState::UIAcquisitionMethod::IN_SCENE);
    JournalUI& ui = f.MakeUI("screen", state.get());
    state->m_sceneUI = &ui;
    engine::SceneObject& object = f.m_world->CreateObject("Toggle", ui.m_UIContainer.Get(), true);
    object.SetActive(false);
    engine::Toggle* toggle = object.AddComponent<engine::Toggle>();
    UIToggleInteractionController* controller = object.AddComponent<UIToggleInteractionController>();
    ScriptedActionMono* action = object.AddComponent<ScriptedActionMono>();
    object.SetActive(true);
    EXPECT_FALSE(toggle->IsInteractableSelf()) << "off until its UI is ACTIVE";

    f.Service().PushState(state);
    ASSERT_GT(f.SettleFrames(), 0);
    EXPECT_TRUE(toggle->IsInteractableSelf());
    controller->SetLocalInteractable(false);
    EXPECT_FALSE(toggle->IsInteractableSelf());
    controller->SetLocalInteractable(true);
    EXPECT_TRUE(toggle->IsInteractableSelf());

    toggle->SetIsOn(!toggle->IsOn());
    f.Step();
    toggle->SetIsOn(!toggle->IsOn());
    f.Step();
    EXPECT_EQ(action->m_runs, 2) << "switching off relays as switching on does";
}

} // namespace
} // namespace game::testing
