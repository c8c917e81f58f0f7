// The curtain: its positions over APP time, its sounds, CloseImmediately and its survival
// across a scene change.

#include "FlowTestSupport.h"

#include "engine/ui/RectTransform.h"
#include "flow/UICurtain.h"
#include "framework/core/GlobalDirector.h"
#include "framework/media/AudioService.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

using S = FlowStateFSM::State;

constexpr const char* k_curtainTemplate = R"({"name": "CurtainCanvas", "children": [
    {"name": "UICurtain", "components": [{"type": "UICurtain"}], "children": [
        {"name": "UI", "active": false, "children": [{"name": "ContainerLeft", "rect": true}, {"name": "ContainerRight", "rect": true}]}]}]})";

// Closed (0.8) the left panel spans -0.2 to 0.8 and the right 0.2 to 1.2, overlapping between
// 0.2 and 0.8; open (-0.2) they lie outside, at -1.2 to -0.2 and 1.2 to 2.2. Full height.
glm::vec4 PanelAnchors(float in_position, bool in_left) {
    return in_left ? glm::vec4(in_position - 1.0f, 0.0f, in_position, 1.0f)
                   : glm::vec4(1.0f - in_position, 0.0f, 2.0f - in_position, 1.0f);
}

struct CurtainFixture : FlowFixture {
    CurtainFixture() {
        m_world.WriteData("Prefabs/UI/UICurtain.json", k_curtainTemplate);
        m_world->Instantiate("Prefabs/UI/UICurtain");
        curtain = UICurtain::Find();
        curtain->Initialize(nullptr);
        m_world.Step(2);
    }
    // Frames stepped until the curtain reaches the state (at most 100).
    int StepsUntil(const UICurtain& in_curtain, S in_state) {
        int frames = 0;
        while (in_curtain.GetFSMState() != in_state && frames < 100) {
            Step();
            ++frames;
        }
        return frames;
    }
    // A panel's anchors as (min x, min y, max x, max y).
    glm::vec4 Anchors(const char* in_panel) {
        engine::Transform* panel = curtain->GetTransform().Find(std::string("UI/") + in_panel);
        const auto& rect = static_cast<const engine::RectTransform&>(*panel);
        return {rect.GetAnchorMin(), rect.GetAnchorMax()};
    }
    // Instances of the sound playing now.
    int Plays(const char* in_sound) const {
        return static_cast<int>(GlobalDirector::Service<AudioService>()->GetAudioInstanceIds(in_sound).size());
    }
    UICurtain* curtain = nullptr;
};

TEST(UICurtainTests, ClosesAndOpensOverAppTime) {
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        CurtainFixture f;
        UICurtain& curtain = *f.curtain;
        ASSERT_EQ(curtain.GetFSMState(), S::DISMISSED);
        EXPECT_FALSE(curtain.m_UIContainer->IsActiveSelf());
        f.m_world->GetClock().SetTimeScale(timeScale);  // the APP clock is never scaled

        curtain.Present();
        EXPECT_TRUE(curtain.m_UIContainer->IsActiveSelf());
        EXPECT_FLOAT_EQ(curtain.GetCurtainPosition(), UICurtain::k_openPos);
        EXPECT_EQ(f.Plays("UI_Transition"), 1);
        f.Step(15);  // 0.3 s: halfway along the quadratic in-out curve
        EXPECT_NEAR(curtain.GetCurtainPosition(), 0.3f, 1e-4f);
        EXPECT_EQ(curtain.GetFSMState(), S::PRESENTING);
        EXPECT_NEAR(f.StepsUntil(curtain, S::PRESENTED), 15, 1) << "0.6 s in all, give or take a frame of rounding";
        EXPECT_FLOAT_EQ(curtain.GetCurtainPosition(), UICurtain::k_maxPos);
        EXPECT_EQ(f.Anchors("ContainerLeft"), PanelAnchors(UICurtain::k_maxPos, true));
        EXPECT_EQ(f.Anchors("ContainerRight"), PanelAnchors(UICurtain::k_maxPos, false));

        curtain.Activate();
        curtain.Deactivate();
        curtain.Dismiss();
        EXPECT_EQ(f.Plays("UI_TransitionOut"), 1);
        EXPECT_FLOAT_EQ(curtain.GetCurtainPosition(), UICurtain::k_maxPos) << "not moved before the first update";
        f.Step(15);
        EXPECT_NEAR(curtain.GetCurtainPosition(), 0.3f, 1e-4f);
        EXPECT_NEAR(f.StepsUntil(curtain, S::DISMISSED), 15, 1);
        EXPECT_FLOAT_EQ(curtain.GetCurtainPosition(), UICurtain::k_openPos);
        EXPECT_FALSE(curtain.m_UIContainer->IsActiveSelf());
        EXPECT_EQ(f.Anchors("ContainerLeft"), PanelAnchors(UICurtain::k_openPos, true));
        EXPECT_EQ(f.Anchors("ContainerRight"), PanelAnchors(UICurtain::k_openPos, false));
    }
}

TEST(UICurtainTests, CloseImmediately) {
    CurtainFixture f;
    UICurtain& curtain = *f.curtain;
    curtain.CloseImmediately();
    EXPECT_EQ(curtain.GetFSMState(), S::PRESENTED);
    EXPECT_FLOAT_EQ(curtain.GetCurtainPosition(), UICurtain::k_maxPos);
    EXPECT_EQ(f.Plays("UI_Transition"), 1);

    curtain.CloseImmediately();  // already closed: nothing fired
    EXPECT_EQ(curtain.GetFSMState(), S::PRESENTED);
    EXPECT_EQ(f.Plays("UI_Transition"), 1);

    curtain.Activate();
    curtain.Deactivate();
    curtain.Dismiss();
    f.Step(5);
    curtain.CloseImmediately();  // an opening curtain finishes opening within the call
    EXPECT_EQ(curtain.GetFSMState(), S::DISMISSED);
    EXPECT_FLOAT_EQ(curtain.GetCurtainPosition(), UICurtain::k_openPos);
}

TEST(UICurtainTests, SurvivesASceneChangeAndCoversTheExit) {
    CurtainFixture f;
    UICurtain* curtain = f.curtain;
    f.Service().SetCurtainUI(curtain);
    f.Service().PushState(f.MakeState("first"));
    ASSERT_GT(f.SettleFrames(), 0);

    f.Service().ChangeScene("FlowTest");  // the same scene again, freshly loaded
    for (int i = 0; i < 60 && f.m_world->GetActiveSceneName() == "FlowTest" && curtain->GetFSMState() != S::PRESENTED; ++i) f.Step();
    f.Step(4);
    ASSERT_EQ(UICurtain::Find(), curtain) << "the same curtain, kept across the load";
    EXPECT_EQ(curtain->GetFSMState(), S::PRESENTED) << "a scene exit leaves it closed, not initialised again";

    // The new scene's flow opens it against its first state.
    LocalDirector* director = nullptr;
    for (int i = 0; i < 10; ++i) {
        f.Step();
        director = LocalDirector::GetInstance();
        if (director != nullptr && director->IsReady()) break;
    }
    ASSERT_TRUE(director != nullptr && director->IsReady());
    FlowService& flow = *director->GetService<FlowService>();
    flow.SetCurtainUI(curtain);
    auto next = f.MakeState("next");
    flow.PushState(next);
    for (int i = 0; i < 60 && !flow.IsReadyForStateChange(); ++i) f.Step();
    EXPECT_EQ(next->GetCurrentState(), S::ACTIVE);
    EXPECT_EQ(curtain->GetFSMState(), S::DISMISSED);
}

} // namespace
} // namespace game::testing
