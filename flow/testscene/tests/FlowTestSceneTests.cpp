// The flow's test scene as packaged: its director pushes the base screen, the open button
// pushes the modal behind the curtain and the close button pops it again.

#include "flow/tests/FlowTestSupport.h"

#include "engine/EngineInstall.h"
#include "engine/ui/Selectable.h"
#include "flow/FlowInstall.h"
#include "flow/UIButtonInteractionController.h"
#include "flow/UICurtain.h"
#include "flow/testscene/FlowTestSceneInstall.h"
#include "framework/FrameworkInstall.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

using S = FlowStateFSM::State;

// Each test gets its own world with the scene already loaded, and drives it by stepping frames and
// pressing buttons, not by pushing states itself.
class FlowTestSceneTest : public ::testing::Test {
protected:
    // The order matters: the installs register the component types, the files are put in place,
    // and only then is the scene loaded, since loading needs both.
    FlowTestSceneTest() {
        engine::InstallEngine(m_world.GetWorld());
        InstallFramework(m_world.GetWorld());
        InstallFlow(m_world.GetWorld());
        InstallFlowTestScene(m_world.GetWorld());
        m_world.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
        for (const char* path : {"Scenes/FlowTest.json", "Prefabs/UI/UICurtain.json", "Prefabs/UI/UIFlowTestModal.json",
                                 "UIAtlas/Flow.atlas", "UIAtlas/Flow.png", "Fonts/DejaVuSans.ttf"}) {
            const std::string text = ReadPackaged(path);
            // EXPECT and not ASSERT, as a fatal assertion can't be used in a constructor; an empty
            // file is reported by its path and the set-up carries on.
            EXPECT_FALSE(text.empty()) << path;
            m_world.WriteData(path, text);
        }
        EXPECT_TRUE(m_world->LoadSceneNow("FlowTest"));
    }

    // Looked up afresh on each call and null while there is no local director, so SettleOn can
    // poll it from the first frame.
    FlowService* Flow() {
        LocalDirector* director = LocalDirector::GetInstance();
        return director != nullptr ? director->GetService<FlowService>() : nullptr;
    }
    // Steps until the flow is READY with a top of the given name (at most 200 frames).
    bool SettleOn(const std::string& in_top) {
        for (int i = 0; i < 200; ++i) {
            // Steps before it looks, so a press made just before gets at least one frame to take
            // effect. A ready flow isn't enough: the top must also have the right name and be
            // ACTIVE.
            m_world.Step();
            FlowService* flow = Flow();
            if (flow != nullptr && flow->IsReadyForStateChange() && flow->GetActiveStackState() != nullptr &&
                flow->GetActiveStackState()->GetName() == in_top && flow->GetActiveStackState()->GetCurrentState() == S::ACTIVE) {
                return true;
            }
        }
        return false;
    }
    void Press(const char* in_button) {
        engine::SceneObject* button = m_world->FindObject(in_button);
        ASSERT_NE(button, nullptr) << in_button;
        // Calls the controller directly, with no pointer input or hit test before it. A missing
        // button ends only this helper, and the test itself runs on.
        button->GetComponent<UIButtonInteractionController>()->OnPress();
    }

    engine::testing::TestWorld m_world;
};

TEST_F(FlowTestSceneTest, OpensAndClosesTheModalBehindTheCurtain) {
    ASSERT_TRUE(SettleOn("FSFlowTestBase"));
    UICurtain* curtain = UICurtain::Find();
    ASSERT_NE(curtain, nullptr);
    EXPECT_EQ(Flow()->GetCurtainUI(), curtain);
    EXPECT_EQ(curtain->GetFSMState(), S::DISMISSED);

    Press("OpenButton");
    // PRESENTING is a passing state that SettleOn could step over unseen, so it is caught here
    // frame by frame.
    bool curtainClosing = false;
    for (int i = 0; i < 200 && !curtainClosing; ++i) {
        m_world.Step();
        curtainClosing = curtain->GetFSMState() == S::PRESENTING;
    }
    EXPECT_TRUE(curtainClosing) << "the modal opens behind the curtain";
    ASSERT_TRUE(SettleOn("FSFlowTestModal"));
    EXPECT_EQ(curtain->GetFSMState(), S::DISMISSED);
    EXPECT_NE(m_world->FindObject("UIFlowTestModal"), nullptr);
    EXPECT_FALSE(m_world->FindObject("OpenButton")->GetComponent<engine::Button>()->IsInteractableSelf())
        << "the base screen's button is off under the pop-up";

    Press("CloseButton");
    ASSERT_TRUE(SettleOn("FSFlowTestBase"));
    // One more frame before the check, so a destruction that takes effect a frame late still
    // counts.
    m_world.Step();
    EXPECT_EQ(m_world->FindObject("UIFlowTestModal"), nullptr) << "the modal's UI goes with it";
    EXPECT_EQ(Flow()->GetStateStack().size(), 1u);
    EXPECT_TRUE(m_world->FindObject("OpenButton")->GetComponent<engine::Button>()->IsInteractableSelf());
}

} // namespace
} // namespace game::testing
