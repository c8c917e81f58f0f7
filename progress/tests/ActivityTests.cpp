// The activity scene base: progress handed to the state, quarter announcements, validation once
// with its save, the finish messages and the way to the next requested activity.

#include "progress/GameService.h"
#include "progress/ProgressComponents.h"
#include "progress/activity/ActivityDirector.h"
#include "progress/activity/ActivityPublisherHooks.h"
#include "progress/activity/ActivityValidationService.h"
#include "progress/activity/FACompleteActivities.h"
#include "progress/activity/FSActivity.h"
#include "progress/activity/UIActivity.h"
#include "progress/activity/UIValidateButton.h"
#include "progress/game/ActivityTypeUtils.h"
#include "progress/tests/ProgressFixture.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/serial/ComponentRegistry.h"
#include "flow/FlowRegistration.h"
#include "flow/FlowService.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"

#include <vector>

namespace game::testing {
namespace {

// Has to equal the reward's Name in the metadata written below; the tutorial's start trigger is
// this key followed by "_100".
constexpr const char* k_reward = "ValidateActivity_Nails";

// Adds the GameService that TheGame reads. GlobalDirector.json names this type, so the fixture
// registers it as a component.
class ActivityGlobalDirector final : public GlobalDirector {
protected:
    void OnStartAddServicesState() override {
        GlobalDirector::OnStartAddServicesState();
        m_serviceProvider->RegisterService<GameService>();
    }
};

// The activity's state: its UI is the scene's "UIActivityTest"; it records what it is told.
class TestActivityState final : public FSActivity {
public:
    TestActivityState() : FSActivity("FSNails", UIAcquisitionMethod::IN_SCENE) {}
    FlowStateType GetFlowStateType() const override { return FlowStateType::NONE; }
    FlowStateLayer GetFlowStateLayer() const override { return FlowStateLayer::MAIN; }
    // Notes the percent and still calls the base, so the tests record the messages while the
    // normal handling goes on.
    void OnProgressMessage(int in_percent) override {
        m_percents.push_back(in_percent);
        FSActivity::OnProgressMessage(in_percent);
    }
    // Only counts the request and saves nothing, so the finish tests can check how often a save is
    // asked for.
    void SaveCustomer() override { ++m_saves; }

    std::vector<int> m_percents;
    int m_saves = 0;

protected:
    // A missing object and an object without a UIActivity both end in false, so no null UI is
    // handed on. The UI gets its state through Initialize before it is stored as the state's UI.
    bool AcquireUIFromScene() override {
        engine::SceneObject* object = engine::World::Current()->FindObject("UIActivityTest");
        UIActivity* ui = object != nullptr ? object->GetComponent<UIActivity>() : nullptr;
        if (ui == nullptr) return false;
        ui->Initialize(this);
        SetUI(ui);
        m_activityUI = ui;
        return true;
    }
};

// Owns the activity's state and creates it along with itself. Each load of the scene therefore
// starts with an empty percent list and a save count of zero, which the tests that enter more than
// once rely on.
class TestActivityDirector final : public ActivityDirector {
public:
    std::string GetValidationRewardKey() const override { return k_reward; }
    Game::ActivityType GetActivityType() const override { return Game::ActivityType::NAILS; }
    std::shared_ptr<TestActivityState> m_state = std::make_shared<TestActivityState>();

protected:
    // The base version is not called, so this override registers just the flow and validation
    // services.
    void OnRegisteringLocalServices() override {
        m_serviceProvider->RegisterService<FlowService>();
        m_serviceProvider->RegisterService<ActivityValidationService>();
    }
    void ActivityStart() override {
        // The same object goes to the director and onto the flow stack, so the state the tests
        // query is the one that becomes active.
        SetActivityFlowState(m_state);
        m_flowService->PushState(m_state);
    }
};

// Notes the scenes the flow leaves for.
class SceneJournal final : public IFlowServiceListener {
public:
    void OnReady(FlowState*) override {}
    void OnTransition(FlowState*, FlowState*) override {}
    void OnSceneTransition(const std::string& in_scene) override { m_scenes.push_back(in_scene); }
    std::vector<std::string> m_scenes;
};

// A nails scene for the customer LUPETTA, whose requests are nails then make-up; the reward
// completes at a score of 100.
class ActivityTest : public ProgressTest {
protected:
    // The JSON names component types as strings, so the registrations have to come before
    // GetInstance and before Enter loads the scene. The scene itself is only written here; each
    // test decides when to load it and at what score.
    ActivityTest() {
        WritePackaged("Metadata/Customers", R"({"Customers": ["LUPETTA"], "Requests": [{"Activities": ["NAILS", "MAKEUP"]}]})");
        WritePackaged("Metadata/Locks", R"([{"Name": "Activity_nails", "Locked": false}, {"Name": "Activity_makeup", "Locked": false}])");
        WritePackaged("Metadata/Rewards", R"({"Rewards": [{"Name": "ValidateActivity_Nails", "Category": "Nails", "LevelTarget": [100]}]})");
        // The trigger is the reward key with its full score, which lets a test see from outside
        // that reaching 100 was passed on to the tutorials.
        WritePackaged("Tutorial/Tutorials", R"([{"Name": "NailsDone", "StartTriggers": {"Full": ["ValidateActivity_Nails_100"]}}])");
        m_world.WriteData("GlobalDirector.json", R"({"components": [{"type": "ActivityGlobalDirector"}]})");
        // The code looks these objects up by name: AcquireUIFromScene searches for
        // "UIActivityTest", so renaming that object here would keep the state from getting its UI.
        m_world.WriteData("Scenes/Nails.json", R"({"objects": [
          {"name": "Director", "components": [{"type": "TestActivityDirector"}]},
          {"name": "UIActivityTest", "components": [{"type": "UIActivity", "m_UIContainer": "UIActivityTest/UI"}],
           "children": [{"name": "UI", "children": [{"name": "ValidateButton", "components": [{"type": "UIValidateButton"}],
             "children": [{"name": "ProgressFill", "rect": true, "components": [{"type": "Image", "m_type": "FILLED"}]},
                          {"name": "ProgressIcon", "rect": true, "components": [{"type": "Image"}]}]}]}]}]})");
        engine::ComponentRegistry& registry = m_world->GetComponentRegistry();
        RegisterFrameworkComponents(registry);
        RegisterFlowComponents(registry);
        RegisterProgressComponents(registry);
        registry.Register<ActivityGlobalDirector>("ActivityGlobalDirector");
        registry.Register<TestActivityDirector>("TestActivityDirector");
        GlobalDirector::GetInstance();
        m_world.Step();
    }

    // Enters the scene with the reward already at in_score; steps until the state is active.
    void Enter(float in_score = 0.0f) {
        // The score goes in before the scene loads, so the activity starts from it. Added
        // afterwards, the same 50 points would count as progress made in the scene and be
        // announced.
        if (in_score > 0.0f) RewardBank::GetInstance().AddScore(k_reward, in_score, false);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(m_world->LoadSceneNow("Nails"));
        // The limit of 100 steps turns a state that never becomes active into a failed assertion
        // instead of an endless loop.
        for (int i = 0; i < 100 && !Active(); ++i) m_world.Step();
        ASSERT_TRUE(Active());
        // Attached once the state is active, so the journal hears nothing of the entry itself. The
        // flow service belongs to the scene's director, which is why each Enter adds the listener
        // again.
        Director().GetService<FlowService>()->AddListener(&m_journal);
    }
    bool Active() {
        // There may be no local director yet while a scene is loading; the cast then gives null
        // and the answer is simply false.
        auto* director = dynamic_cast<TestActivityDirector*>(LocalDirector::GetInstance());
        return director != nullptr && director->m_state->GetCurrentState() == FlowStateFSM::State::ACTIVE;
    }
    // Dereferenced without a check, so it may be used only after Enter has succeeded. It is looked
    // up on each call because loading a scene brings a new director, which would leave a stored
    // reference dangling.
    TestActivityDirector& Director() { return *dynamic_cast<TestActivityDirector*>(LocalDirector::GetInstance()); }
    TestActivityState& State() { return *Director().m_state; }
    Game& TheGame() { return *GlobalDirector::Service<GameService>()->GetGame(); }
    Game::Activity& Nails() { return *TheGame().GetActiveCustomer()->GetActivity(Game::ActivityType::NAILS); }
    // Includes the one frame in which the tests expect the new score to be noticed and announced.
    void Score(float in_score) {
        RewardBank::GetInstance().AddScore(k_reward, in_score, false);
        m_world.Step();
    }

    engine::ScopedLogCapture m_log;
    SceneJournal m_journal;
};

// 50 of 100 points is 0.5, so the next quarter is 0.75 and idle frames announce nothing. Adding 30
// makes 80, which passes 75 but not 100 and leaves a single message.
TEST_F(ActivityTest, EnteringHalfWayAnnouncesOnlyTheQuartersStillAhead) {
    Enter(50.0f);
    EXPECT_FLOAT_EQ(Director().GetNextProgressMessageAt(), 0.75f);
    m_world.Step(3);
    EXPECT_TRUE(State().m_percents.empty());
    Score(30.0f);
    EXPECT_EQ(State().m_percents, std::vector<int>{75});
}

// Starting at 20 of 100 leaves all four quarters ahead, and 80 more points pass them in a single
// frame. Each one must be announced in rising order, not just the last one reached.
TEST_F(ActivityTest, OneFrameJumpAnnouncesEveryQuarterInOrderAndValidatesOnceWithItsSave) {
    Enter(20.0f);
    EXPECT_EQ(TheGame().GetState(), Game::GameState::CUSTOMER) << "a vacant game activates the next customer";
    EXPECT_FALSE(Nails().IsValidated());
    Score(80.0f);
    EXPECT_EQ(State().m_percents, (std::vector<int>{25, 50, 75, 100}));
    // Any state other than WAITING_FOR_TRIGGER shows that the trigger arrived; how far the
    // tutorial has got since does not matter.
    EXPECT_NE(TutorialBank::GetInstance().GetTutorialState("NailsDone"), Tutorial::TutorialState::WAITING_FOR_TRIGGER);
    EXPECT_TRUE(Nails().IsValidated());
    // With NAILS validated, the customer's request moves on to the second entry of the request
    // list.
    EXPECT_EQ(TheGame().GetActiveCustomer()->GetRequestedActivity(), Game::ActivityType::MAKEUP);
    EXPECT_EQ(ReadSave("Game")["Customers"]["LUPETTA"]["Activities"]["NAILS"]["State"], "COMPLETED");

    // Validated once: a later frame neither saves again nor repeats the announcements.
    std::filesystem::remove(SaveFolder() / "Game.json");
    m_world.Step(3);
    EXPECT_FALSE(SaveExists("Game.json"));
    // Still the four entries from the jump, since the list belongs to the state and is not cleared
    // between frames.
    EXPECT_EQ(State().m_percents.size(), 4u);
}

TEST_F(ActivityTest, FinishAndValidateLeaveForTheLobby) {
    // Enter loads the scene again for each command, so each starts on a fresh state and m_saves is
    // 1 both times.
    for (const char* message : {FSActivity::k_finishCommand, FSActivity::k_validateCommand}) {
        Enter();
        EXPECT_EQ(State().HandleGenericMessage(message), FlowActionResult::EXECUTED) << message;
        EXPECT_EQ(State().m_saves, 1) << message;
        EXPECT_EQ(m_journal.m_scenes, std::vector<std::string>{"MainMenu"}) << message;
        // The journal belongs to the fixture and outlives the scene, so the first command's entry
        // has to be removed by hand.
        m_journal.m_scenes.clear();
    }
    Enter();
    // A command the state does not know gives NO_ACTION, which tells it apart from one that was
    // carried out.
    EXPECT_EQ(State().HandleGenericMessage("other"), FlowActionResult::NO_ACTION);
}

TEST_F(ActivityTest, NextActivityIsTheRequestedOneOrTheLobbyWhenNoneIsLeft) {
    Enter();
    // Full score validates NAILS, so MAKEUP becomes the requested activity and names the scene to
    // go to.
    Score(100.0f);
    ASSERT_TRUE(State().FinishAndGoToNextActivity());
    EXPECT_EQ(m_journal.m_scenes, std::vector<std::string>{"Makeup"});

    // The requests and the event done: the requested activity is COUNT, and there is no scene "Count".
    Enter();
    for (Game::ActivityType type : {Game::ActivityType::MAKEUP, Game::ActivityType::EVENT}) {
        TheGame().GetActiveCustomer()->GetActivity(type)->SetState(Game::ActivityState::COMPLETED);
    }
    // Drops the "Makeup" entry of the first half, so the comparison below sees only the fallback.
    m_journal.m_scenes.clear();
    ASSERT_TRUE(State().FinishAndGoToNextActivity());
    EXPECT_EQ(TheGame().GetActiveCustomer()->GetRequestedActivity(), Game::ActivityType::COUNT);
    EXPECT_EQ(m_journal.m_scenes, std::vector<std::string>{"MainMenu"});
}

TEST_F(ActivityTest, CompleteActivitiesValidatesEveryActivityOfTheCustomerWithoutSaving) {
    Enter();
    // Removes any save written on entry, so that a file found at the end could only come from the
    // action.
    std::filesystem::remove(SaveFolder() / "Game.json");
    FACompleteActivities action;
    EXPECT_EQ(action.Execute(State()), FlowActionResult::EXECUTED);
    for (const auto& [type, activity] : TheGame().GetActiveCustomer()->GetActivities()) {
        EXPECT_EQ(activity.IsValidated(), type != Game::ActivityType::EVENT) << engine::EnumToName(type);  // EVENT is unavailable
    }
    EXPECT_FALSE(SaveExists("Game.json"));
}

// The publisher's parts of the scene, each noted as "what:detail".
class PublisherJournal final : public IFlowServiceListener, public IFlowServiceBackCommandIntercept {
public:
    // The factories below give each journal away as a unique_ptr, so the test keeps no handle to
    // it. Notes go into a vector owned by the test instead, which has to outlive the journals and
    // the hooks that capture it.
    explicit PublisherJournal(std::vector<std::string>& io_notes) : m_notes(&io_notes) {}
    void OnReady(FlowState* in_top) override { m_notes->push_back("crumb:" + in_top->GetName()); }
    void OnTransition(FlowState*, FlowState*) override {}
    void OnSceneTransition(const std::string&) override {}
    bool HandleBackCommand() override {
        m_notes->push_back("back");
        // Reports the back command as handled.
        return true;
    }
    std::vector<std::string>* m_notes;
};

TEST_F(ActivityTest, ThePublishersBannerBackKeyBreadcrumbsAndEventsComeThroughItsHooks) {
    std::vector<std::string> notes;
    // The hooks are filled before Enter, because the banner, the entry event and the breadcrumb
    // are all expected while the scene is being entered.
    ActivityPublisherHooks& hooks = m_world->GetContext().Get<ActivityPublisherHooks>();
    hooks.m_makeBackCommandIntercept = [&notes] { return std::make_unique<PublisherJournal>(notes); };
    hooks.m_makeCrashBreadcrumbsListener = [&notes] { return std::make_unique<PublisherJournal>(notes); };
    hooks.m_showBannerAds = [&notes] { notes.push_back("banner"); };
    hooks.m_logEvent = [&notes](std::string_view in_name) { notes.push_back("event:" + std::string(in_name)); };
    hooks.m_startSplitEvent = [&notes](std::string_view in_name, std::string_view in_key, std::string_view in_value) {
        notes.push_back("split:" + std::string(in_name) + ":" + std::string(in_key) + "=" + std::string(in_value));
    };
    hooks.m_logActivityEntered = [&notes](ActivityType in_type) { notes.push_back("entered:" + std::string(engine::EnumToName(in_type))); };
    hooks.m_logActivityCompleted = [&notes](ActivityType in_type) { notes.push_back("completed:" + std::string(engine::EnumToName(in_type))); };
    hooks.m_changeSceneWithAd = [&notes](FlowState&, const std::string& in_scene) {
        notes.push_back("change:" + in_scene);
        // Reports success after noting the scene and loads nothing, so the nails scene is still
        // there for the checks that follow.
        return FlowActionResult::EXECUTED;
    };
    engine::Input input(m_world.GetWorld());
    Enter();
    // The vectors are compared whole, so this fixes the order as well as the content: banner, then
    // the entry event, then the breadcrumb for the state that became ready.
    EXPECT_EQ(notes, (std::vector<std::string>{"banner", "entered:NAILS", "crumb:FSNails"}));

    notes.clear();
    // The key stays down for one full step so that a frame sees the press; the release is taken in
    // by the step inside Score.
    input.Key(engine::KeyCode::ESCAPE, true);
    m_world.Step();
    input.Key(engine::KeyCode::ESCAPE, false);
    Score(100.0f);
    // The next request is make-up; with it done the event is next, which opens its entry event.
    TheGame().GetActiveCustomer()->GetActivity(Game::ActivityType::MAKEUP)->SetState(Game::ActivityState::COMPLETED);
    ASSERT_TRUE(State().FinishAndGoToNextActivity());
    // "back" comes from the key press, the two completion notes from the step that reached 100,
    // and the split event and scene change from FinishAndGoToNextActivity, with the split event
    // first.
    EXPECT_EQ(notes, (std::vector<std::string>{"back", "event:NAILS_Completion", "completed:NAILS",
                                               "split:Main_Event_Entry:Entry_Source=guided_from_loop", "change:Event"}));
}

TEST(ActivityTypeUtilsTest, SpriteKeys) {
    struct Case { Game::ActivityType m_type; const char* m_key; };
    // COUNT and -1 lie just outside the real activities at either end; both must give an empty key
    // and not be used to look one up.
    const Case k_cases[] = {{Game::ActivityType::SALON, "Icon_SalonHair01"}, {Game::ActivityType::DRESSUP, "Icon_SalonDressup01"},
                            {Game::ActivityType::EVENT, "Icon_SalonEvent01"}, {Game::ActivityType::COUNT, ""},
                            {static_cast<Game::ActivityType>(-1), ""}};
    // The number in the message tells which case failed, since all of them share this one line.
    for (const Case& c : k_cases) EXPECT_EQ(ActivityTypeUtils::ToSpriteKey(c.m_type), c.m_key) << static_cast<int>(c.m_type);
}

} // namespace
} // namespace game::testing
