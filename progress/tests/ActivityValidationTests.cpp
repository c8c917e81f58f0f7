// Validation progress: sparkles that hold back their share until they have landed and dissolved,
// and the validate button's states.

#include "progress/ProgressComponents.h"
#include "progress/activity/ActivityValidationService.h"
#include "progress/activity/ProgressSparkleMono.h"
#include "progress/activity/UIValidateButton.h"
#include "progress/tests/ProgressFixture.h"

#include "engine/core/Log.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "flow/FlowRegistration.h"
#include "flow/UIButtonAnimation.h"
#include "flow/UIButtonInteractionController.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"

namespace game::testing {
namespace {

// Provides the validation service alone, so progress is tested without a flow or an activity
// state.
class ValidationDirector final : public LocalDirector {
public:
    std::string GetDirectorName() const override { return "ValidationDirector"; }

protected:
    void OnRegisteringLocalServices() override { m_serviceProvider->RegisterService<ActivityValidationService>(); }
};

// A scene with the validation service on "Task" (completes at 100); the sub-task "Polish" pays
// 10 per lap of 10, three laps.
class ActivityValidationTest : public ProgressTest {
protected:
    ActivityValidationTest() {
        WritePackaged("Metadata/Rewards", R"({"Rewards": [
          {"Name": "Task", "Category": "Nails", "LevelTarget": [100]},
          {"Name": "Polish", "Category": "Nails", "LevelTarget": [10], "LevelLaps": [3], "LevelReward": [10]}]})");
        WritePackaged("Prefabs/Particles/ProgressSparkle", R"({"name": "ProgressSparkle",
          "components": [{"type": "SpriteRenderer"}, {"type": "ProgressSparkleMono"}],
          "children": [{"name": "Trail", "components": [{"type": "ParticleSystem"}]}]})");
        m_world.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
        m_world.WriteData("Scenes/Validation.json", R"({"objects": [{"name": "Director", "components": [{"type": "ValidationDirector"}]}]})");
        engine::ComponentRegistry& registry = m_world->GetComponentRegistry();
        RegisterFrameworkComponents(registry);
        RegisterFlowComponents(registry);
        RegisterProgressComponents(registry);
        registry.Register<ValidationDirector>("ValidationDirector");
        GlobalDirector::GetInstance();
        m_world.Step();
        EXPECT_TRUE(m_world->LoadSceneNow("Validation"));
        // The service is asked for only once the director reports that it is ready. Ten steps
        // bound the wait, and a service that never appears is reported by the check after the
        // loop.
        for (int i = 0; i < 10 && m_service == nullptr; ++i) {
            m_world.Step();
            LocalDirector* director = LocalDirector::GetInstance();
            if (director != nullptr && director->IsReady()) m_service = director->GetService<ActivityValidationService>();
        }
        EXPECT_NE(m_service, nullptr);
        m_service->SetRewardKey("Task");
        // The tests start their sparkles at the origin, so this point lies 5 units away (a 3-4-5
        // triangle) and the flight takes some time.
        m_service->SetValidateButtonPosition(glm::vec3(4.0f, 3.0f, 0.0f));
    }

    // The time applies to each frame and is not divided among them: StepSeconds(0.1f, 7) advances
    // the clock by 0.7 seconds over seven steps. The clock moves before the step, so that step
    // already sees the new time.
    void StepSeconds(float in_seconds, int in_frames = 1) {
        for (int i = 0; i < in_frames; ++i) {
            m_world.GetClock().Advance(in_seconds);
            m_world.Step();
        }
    }
    // Counts only sparkles that are switched on; finished ones are kept switched off and are found
    // by passing true, as FinishedSparklesFlyAgain does.
    int LiveSparkles() { return static_cast<int>(m_world->FindComponents<ProgressSparkleMono>().size()); }

    engine::ScopedLogCapture m_log;
    ActivityValidationService* m_service = nullptr;
};

TEST_F(ActivityValidationTest, SparklesHoldBackTheirShareUntilTheyHaveDissolved) {
    // 30 points clear all three laps of 10, and each lap pays 10 points to "Task". That makes
    // three sparkles and 30 of 100, an actual amount of 0.3.
    m_service->AddScoreToSubTask(30.0f, "Polish", glm::vec3(0.0f));
    EXPECT_EQ(LiveSparkles(), 3) << "one sparkle per lap cleared";
    m_world.Step();
    EXPECT_FLOAT_EQ(m_service->GetActualAmountFloat(), 0.3f);
    // The displayable amount is the actual one less what the sparkles in flight hold back: 0.3
    // less the full 0.3 is 0, give or take rounding.
    EXPECT_NEAR(m_service->GetDisplayableAmountFloat(), 0.0f, 1e-5f);

    bool pulsed = false;
    // 200 frames of 0.02 seconds allow 4 seconds for flight and dissolving before the check below
    // fails.
    for (int i = 0; i < 200 && LiveSparkles() > 0; ++i) {
        StepSeconds(0.02f);
        // The poll has to stand on the left of the ||. With pulsed first, short-circuiting would
        // stop the polling after the first pulse, and a later one would still be waiting when the
        // test expects none.
        pulsed = m_service->PollAndClearProgressPulse() || pulsed;
        EXPECT_LE(m_service->GetDisplayableAmountFloat(), m_service->GetActualAmountFloat() + 1e-5f);
    }
    EXPECT_EQ(LiveSparkles(), 0);
    EXPECT_TRUE(pulsed);
    EXPECT_FALSE(m_service->PollAndClearProgressPulse()) << "the pulse is cleared when read";
    EXPECT_FLOAT_EQ(m_service->GetDisplayableAmountFloat(), 0.3f);
}

TEST_F(ActivityValidationTest, CompletingInOneAdditionHoldsNothingBack) {
    // 150 points overshoot the target of 100, and both amounts stop at 1. The two sparkles still
    // fly, but only for show, since a finished activity must not appear unfinished while they
    // travel.
    m_service->AddProgress(150.0f, 2, glm::vec3(0.0f));
    m_world.Step();
    EXPECT_EQ(LiveSparkles(), 2);
    EXPECT_FLOAT_EQ(m_service->GetActualAmountFloat(), 1.0f);
    EXPECT_FLOAT_EQ(m_service->GetDisplayableAmountFloat(), 1.0f);
}

TEST_F(ActivityValidationTest, FinishedSparklesFlyAgain) {
    // Passing true also counts the sparkles that are switched off, so this gives how many were
    // ever built and kept.
    const auto built = [&] { return m_world->FindComponents<ProgressSparkleMono>(true).size(); };
    m_service->AddProgress(10.0f, 2, glm::vec3(0.0f));
    for (int i = 0; i < 200 && LiveSparkles() > 0; ++i) StepSeconds(0.02f);
    ASSERT_EQ(LiveSparkles(), 0);
    EXPECT_EQ(built(), 2u) << "finished sparkles wait switched off";
    // Three sparkles are asked for while two wait switched off, so exactly one new one should be
    // built.
    m_service->AddProgress(30.0f, 3, glm::vec3(0.0f));
    m_world.Step();
    EXPECT_EQ(LiveSparkles(), 3);
    EXPECT_EQ(built(), 3u) << "two flew again, one was built";
    for (int i = 0; i < 200 && LiveSparkles() > 0; ++i) StepSeconds(0.02f);
    // 10 and 30 points make 40 of 100. A share left over from a sparkle's first flight would keep
    // the displayable amount below 0.4.
    EXPECT_FLOAT_EQ(m_service->GetDisplayableAmountFloat(), 0.4f) << "a reused sparkle holds back only its new share";
}

TEST_F(ActivityValidationTest, SparklesLeftWhenTheSceneGoesAreDroppedSafely) {
    // Only one frame passes between launch and the scene change, so both sparkles are still in
    // flight when their scene goes. The two steps afterwards would bring out any later use of
    // them.
    m_service->AddProgress(30.0f, 2, glm::vec3(0.0f));
    m_world.Step();
    m_world.WriteData("Scenes/Elsewhere.json", R"({"objects": [{"name": "Elsewhere"}]})");
    EXPECT_TRUE(m_world->LoadSceneNow("Elsewhere"));
    m_world.Step(2);
    EXPECT_EQ(LiveSparkles(), 0);
}

// A validate button built as its template has it.
class ValidateButtonTest : public ActivityValidationTest {
protected:
    // The button component is added last, when the named children and the sibling components it
    // works with already exist.
    ValidateButtonTest() {
        engine::SceneObject& button = m_world->CreateObject("ValidateButton");
        m_fill = m_world->CreateObject("ProgressFill", &button).AddComponent<engine::Image>();
        m_fill->m_type = engine::ImageType::FILLED;
        m_icon = m_world->CreateObject("ProgressIcon", &button).AddComponent<engine::Image>();
        m_done = &m_world->CreateObject("DoneContainer", &button);
        // Only the first ray is kept for checking; the second just completes the set.
        m_rays = &m_world->CreateObject("DoneRays1", m_done);
        m_world->CreateObject("DoneRays2", m_done);
        m_controller = button.AddComponent<UIButtonInteractionController>();
        m_controller->SetGlobalInteractable(true);  // as its UI does once active
        m_animation = button.AddComponent<UIButtonAnimation>();
        m_button = button.AddComponent<UIValidateButton>();
    }

    engine::Image* m_fill = nullptr;
    engine::Image* m_icon = nullptr;
    engine::SceneObject* m_done = nullptr;
    engine::SceneObject* m_rays = nullptr;
    UIButtonInteractionController* m_controller = nullptr;
    UIButtonAnimation* m_animation = nullptr;
    UIValidateButton* m_button = nullptr;
};

TEST_F(ValidateButtonTest, FillsAtMostOneWidthPerSecondThenTurnsIntoTheFinishedButton) {
    using S = UIValidateButton::AnimationState;
    EXPECT_FALSE(m_icon->IsEnabled()) << "hidden until it has progress";
    // The first value is shown directly, so the bar starts at 0.2 and not at empty.
    ASSERT_TRUE(m_button->SetValidationProgress(0.2f));
    EXPECT_TRUE(m_icon->IsEnabled());
    EXPECT_EQ(m_button->GetAnimState(), S::FILLING);
    EXPECT_FALSE(m_controller->ShouldInteract());

    m_button->SetValidationProgress(1.0f);
    StepSeconds(0.1f);
    // The target is now 1.0, but 0.1 seconds at one width per second adds only 0.1 to the 0.2
    // already shown.
    EXPECT_NEAR(m_fill->GetFillAmount(), 0.3f, 1e-4f) << "the bar never jumps";
    // Seven more steps of 0.1 seconds take the bar from 0.3 to 1.0, where it leaves FILLING.
    StepSeconds(0.1f, 7);
    EXPECT_EQ(m_button->GetAnimState(), S::CHANGING_TO_FILLED);
    EXPECT_FLOAT_EQ(m_fill->GetFillAmount(), 1.0f);
    m_button->Pulse();
    EXPECT_FLOAT_EQ(m_button->GetPulseFactor(), 0.0f) << "no pulse once the bar is full";
    // Another 0.7 seconds are enough for the change to the finished look; only then does the
    // button accept presses, and the icon has faded out.
    StepSeconds(0.1f, 7);
    EXPECT_EQ(m_button->GetAnimState(), S::FILLED);
    EXPECT_TRUE(m_controller->ShouldInteract());
    EXPECT_TRUE(m_animation->GetAttract());
    EXPECT_NEAR(m_icon->GetColor().a, 0.0f, 1e-4f);
}

TEST_F(ValidateButtonTest, PulseSwellsTheIconAndDecays) {
    m_button->SetValidationProgress(0.3f);
    m_button->Pulse();
    EXPECT_FLOAT_EQ(m_button->GetPulseFactor(), UIValidateButton::k_pulseInitialMagnitude);
    // One short frame is meant to land in the middle of the decay, so the factor must lie strictly
    // between zero and its starting value.
    StepSeconds(0.05f);
    const float after = m_button->GetPulseFactor();
    EXPECT_GT(after, 0.0f);
    EXPECT_LT(after, UIValidateButton::k_pulseInitialMagnitude);
    // Ten more frames add half a second, after which the factor must have reached zero and not
    // merely come close.
    StepSeconds(0.05f, 10);
    EXPECT_FLOAT_EQ(m_button->GetPulseFactor(), 0.0f);
}

TEST_F(ValidateButtonTest, AnActivityCompleteOnEntryShowsTheFinishedButtonAtOnce) {
    // No frame is stepped here: a first value of 1.0 must go straight to FILLED. Unlike a button
    // that filled up in view, it shows no rays and does not attract attention, yet it can be
    // pressed and its done container has full size.
    m_button->SetValidationProgress(1.0f);
    EXPECT_EQ(m_button->GetAnimState(), UIValidateButton::AnimationState::FILLED);
    EXPECT_FALSE(m_rays->IsActiveSelf());
    EXPECT_TRUE(m_controller->ShouldInteract());
    EXPECT_FALSE(m_animation->GetAttract());
    EXPECT_FLOAT_EQ(m_done->GetTransform().GetLocalScale().x, 1.0f);
}

} // namespace
} // namespace game::testing
