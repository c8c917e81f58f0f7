#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "flow/FlowService.h"
#include "flow/FlowStateSet.h"
#include "flow/UICurtain.h"
#include "flow/states/FSDialogs.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "lobby/ShellDebug.h"
#include "lobby/menu/FSHub.h"
#include "lobby/menu/LobbyDirector.h"
#include "lobby/menu/LobbyHub.h"
#include "lobby/menu/LobbyStates.h"
#include "lobby/menu/UILobbyAge.h"
#include "lobby/tests/LobbyTestSupport.h"
#include "progress/GameService.h"
#include "progress/game/Game.h"
#include "progress/tutorial/TutorialBank.h"
#include "progress/tutorial/TutorialService.h"
#include "progress/tutorial/TutorialTrackerMono.h"
#include "publisher/AnalyticsService.h"
#include "publisher/RateScreens.h"
#include "publisher/VantixService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace game {
namespace {

// The packaged lobby after the global director is ON; the splash's one curtain set-up is
// done here, as the splash does it before the lobby in a run.
class LobbySceneTest : public ::testing::Test {
protected:
    LobbySceneTest() : m_test(0.05), m_input(m_test.GetWorld()) {
        testing::CopyPackagedData(m_test);
        testing::StartGlobalDirector(m_test);
    }

    Game& TheGame() { return *GlobalDirector::Service<GameService>()->GetGame(); }

    void LoadLobby() {
        ASSERT_TRUE(m_test->LoadSceneNow("MainMenu"));
        if (UICurtain* curtain = UICurtain::Find()) curtain->Initialize(nullptr);
        m_test.Step(60);
    }

    FlowService* Flow() {
        LocalDirector* director = LocalDirector::GetInstance();
        return director != nullptr ? director->GetService<FlowService>() : nullptr;
    }
    bool SkipButtonShown() {
        engine::Transform* skip = m_test->FindObject("Canvas")->GetTransform().Find("UILobbyCustomer/UI/SkipButton");
        return skip != nullptr && skip->GetObject().IsActiveInHierarchy();
    }
    FlowState* Top() { return Flow() != nullptr ? Flow()->GetActiveStackState() : nullptr; }

    // The analytics events written so far, one JSON line each.
    std::string AnalyticsLog() {
        // Events wait for the SDK's readiness, then are written through at a pause.
        const AnalyticsService* analytics = GlobalDirector::Service<AnalyticsService>();
        for (int i = 0; i < 400 && analytics->GetHeldEventCount() > 0; ++i) m_test.Step();
        m_test->SendAppPause(true);
        m_test->SendAppPause(false);
        std::ifstream in(m_test->GetRoots().m_cache / "analytics" / "events.jsonl");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    engine::testing::TestWorld m_test;
    engine::Input m_input;
};

TEST_F(LobbySceneTest, TheFirstScreenFollowsTheRunFlagAndTheGameState) {
    struct Case { bool m_laterEntry; bool m_customer; FlowStateType m_first; };
    const Case k_cases[] = {{false, false, FlowStateType::LOBBY_START},
                            {false, true, FlowStateType::LOBBY_MAIN},
                            {true, true, FlowStateType::LOBBY_CUSTOMER},
                            {true, false, FlowStateType::LOBBY_START}};  // no empty hub
    for (const Case& c : k_cases) {
        SCOPED_TRACE(engine::EnumToName(c.m_first));
        TheGame().SetRuntimeFlag(FSLobbyMain::k_laterEntryFlag, c.m_laterEntry);
        if (c.m_customer) TheGame().ActivateCustomer(Characters::SEAMORA);
        if (!c.m_customer) TheGame().SetState(GameState::VACANT);
        ASSERT_TRUE(m_test->LoadSceneNow("MainMenu"));
        m_test.Step(2);
        const LobbyDirector* director = LobbyDirector::GetLobbyDirectorInstance();
        ASSERT_NE(director, nullptr);
        EXPECT_EQ(director->InitLobbyFlow(), c.m_first);
    }
}

// A player who gave no age meets the gate at once; nothing is assumed for her, the back key
// does not close it, and sharing is reported only for a chosen age above 12.
TEST_F(LobbySceneTest, TheAgeGateOpensAtTheFirstStartAndOnlyAnAgeAbove12EnablesSharing) {
    struct Case { int m_age; bool m_sharing; };
    for (const Case& c : {Case{12, false}, Case{13, true}}) {
        SCOPED_TRACE(c.m_age);
        LoadLobby();
        VantixService* vantix = GlobalDirector::Service<VantixService>();
        EXPECT_EQ(vantix->GetUserAge(), 0);
        auto* gate = dynamic_cast<FSLobbyAge*>(Top());
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(gate->HandleBackCommand(), FlowActionResult::NO_ACTION);
        UILobbyAge* ui = gate->GetAgeUI();
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(ui->GetSelectedAge(), 0);
        EXPECT_EQ(gate->HandleGenericMessage("setAge"), FlowActionResult::NOT_EXECUTED);  // "-" is no age
        EXPECT_EQ(AnalyticsLog().find("Social_Share_Enabled"), std::string::npos);

        ui->MoveCarousel(-ui->GetCarousel().GetWorldOffsetBetweenNumbers() * static_cast<float>(c.m_age));
        m_test.Step();
        ASSERT_EQ(ui->GetSelectedAge(), c.m_age);
        EXPECT_EQ(gate->HandleGenericMessage("setAge"), FlowActionResult::EXECUTED);
        m_test.Step(20);
        EXPECT_EQ(vantix->GetUserAge(), c.m_age);
        EXPECT_NE(dynamic_cast<FSLobbyStart*>(Top()), nullptr);
        EXPECT_EQ(AnalyticsLog().find("Social_Share_Enabled") != std::string::npos, c.m_sharing) << AnalyticsLog();

        // Known from now on: the next lobby opens on the start screen without the gate.
        LoadLobby();
        EXPECT_NE(dynamic_cast<FSLobbyStart*>(Top()), nullptr);
        vantix->SetUserAge(0);
    }
}

// The hub's table follows the customer's activities; the locked event explains itself and its
// "gotorequest" starts the requested activity; character select asks only once one was served.
TEST_F(LobbySceneTest, TheHubAnswersByAvailability) {
    engine::ScopedLogCapture log;  // the salon scene is not in this tree yet: its load is refused
    VantixService* vantix = GlobalDirector::Service<VantixService>();
    vantix->SetUserAge(8);
    TheGame().ActivateCustomer(Characters::SEAMORA);
    TheGame().SetRuntimeFlag(FSLobbyMain::k_laterEntryFlag, true);
    LoadLobby();
    auto* hub = dynamic_cast<FSLobbyCustomer*>(Top());
    ASSERT_NE(hub, nullptr);
    const std::vector<std::string> expected = {"Bubble_dressup", "Bubble_makeup", "Bubble_nails", "Bubble_salon",
                                               "Bubble_selfie", "dressup", "event", "makeup", "nails", "salon", "selfie"};
    EXPECT_EQ(hub->GetMessageKeys(), expected);
    EXPECT_NE(AnalyticsLog().find("\"Thought_Bubble_Impression\""), std::string::npos);

    EXPECT_EQ(hub->HandleGenericMessage("characterSelect"), FlowActionResult::NO_ACTION);  // none served yet
    EXPECT_EQ(hub->HandleGenericMessage("skip"), FlowActionResult::NO_ACTION);             // not a --debug run
    EXPECT_FALSE(SkipButtonShown());

    EXPECT_EQ(hub->HandleGenericMessage("event"), FlowActionResult::EXECUTED);
    m_test.Step(30);
    auto* instruction = dynamic_cast<FSUnlockEventInstruction*>(Top());
    ASSERT_NE(instruction, nullptr);
    EXPECT_EQ(instruction->GetRequestedActivity(), ActivityType::SALON);
    EXPECT_EQ(instruction->HandleGenericMessage("gotorequest"), FlowActionResult::EXECUTED);
    EXPECT_NE(AnalyticsLog().find("\"Selection_Page\""), std::string::npos);
    EXPECT_NE(AnalyticsLog().find("\"Clicks\":\"Salon\""), std::string::npos) << AnalyticsLog();
}

// The developer's "skip" completes the customer and saves at once, so the save never names a
// customer whose files are gone; it exists only in --debug runs.
TEST_F(LobbySceneTest, SkipInADebugRunCompletesAndSavesTheCustomer) {
    engine::ScopedLogCapture log;
    m_test->GetContext().Get<ShellDebugFlag>().m_enabled = true;
    GlobalDirector::Service<VantixService>()->SetUserAge(8);
    TheGame().ActivateCustomer(Characters::SEAMORA);
    TheGame().SetRuntimeFlag(FSLobbyMain::k_laterEntryFlag, true);
    LoadLobby();
    auto* hub = dynamic_cast<FSLobbyCustomer*>(Top());
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(SkipButtonShown());
    const std::size_t before = log.GetText().size();
    EXPECT_EQ(hub->HandleGenericMessage("skip"), FlowActionResult::EXECUTED_EXCLUSIVE);
    EXPECT_EQ(TheGame().GetCustomersServed(), 1);
    EXPECT_NE(log.GetText().find("GameService::SaveGame", before), std::string::npos);
    m_test.Step(60);
    EXPECT_EQ(TheGame().GetState(), GameState::VACANT);
    EXPECT_NE(dynamic_cast<FSLobbyStart*>(Top()), nullptr);  // nobody waits: the start screen
}

TEST_F(LobbySceneTest, CharacterSelectAsksBeforeAbandoningAServedSalonsCustomer) {
    GlobalDirector::Service<VantixService>()->SetUserAge(8);
    TheGame().ActivateCustomer(Characters::SEAMORA);
    TheGame().SetCustomersServed(1);
    TheGame().SetRuntimeFlag(FSLobbyMain::k_laterEntryFlag, true);
    LoadLobby();
    auto* hub = dynamic_cast<FSLobbyCustomer*>(Top());
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->HandleGenericMessage("characterSelect"), FlowActionResult::EXECUTED_EXCLUSIVE);
    m_test.Step(30);
    EXPECT_NE(dynamic_cast<FSYesNoDialog*>(Top()), nullptr);
}

// The tutorials' hands find the start screen's Go button and the hub's request bubble.
TEST_F(LobbySceneTest, TheTutorialsFindTheStartAndRequestButtons) {
    engine::ScopedLogCapture log;
    GlobalDirector::Service<VantixService>()->SetUserAge(8);
    struct Case { bool m_customer; const char* m_tracker; const char* m_object; };
    const Case k_cases[] = {{false, "StartButton", "GoButton"}, {true, "Activity_Button", "Activity_Button"}};
    for (const Case& c : k_cases) {
        SCOPED_TRACE(c.m_tracker);
        TheGame().SetRuntimeFlag(FSLobbyMain::k_laterEntryFlag, c.m_customer);
        if (c.m_customer) TheGame().ActivateCustomer(Characters::SEAMORA);
        LoadLobby();
        auto* tutorials = LocalDirector::GetInstance()->GetService<TutorialService>();
        ASSERT_NE(tutorials, nullptr);
        const TutorialTrackerMono* tracker = tutorials->FindPositionTracker(c.m_tracker);
        ASSERT_NE(tracker, nullptr);
        EXPECT_EQ(tracker->GetObject().GetName(), c.m_object);
        EXPECT_TRUE(tracker->GetObject().IsActiveInHierarchy());
    }
}

// The hub's flow service is the one that leaves for the salon, so it is the one that tells the
// tutorials: the hub's request is done, and the salon's first one starts with her first tool.
TEST_F(LobbySceneTest, LeavingTheHubForTheSalonHandsTheRequestTutorialOnToTheSalons) {
    engine::ScopedLogCapture log;
    GlobalDirector::Service<VantixService>()->SetUserAge(8);
    TheGame().ActivateCustomer(Characters::SEAMORA);
    TheGame().SetRuntimeFlag(FSLobbyMain::k_laterEntryFlag, true);
    LoadLobby();
    ASSERT_NE(dynamic_cast<FSLobbyCustomer*>(Top()), nullptr);
    TutorialBank& tutorials = TutorialBank::GetInstance();
    for (const char* message : {"FSLobbyStart", "FSLobbyAge", "FSLobbyCustomer_Request_salon"}) tutorials.ProcessMessage(message);
    ASSERT_EQ(tutorials.GetTutorialState("LobbyFirstRequest"), Tutorial::TutorialState::ACTIVE);

    Flow()->ChangeScene("Salon");
    m_test.Step();
    EXPECT_EQ(tutorials.GetTutorialState("LobbyFirstRequest"), Tutorial::TutorialState::COMPLETED);
    EXPECT_NE(tutorials.GetTutorialState("SalonFirstInput"), Tutorial::TutorialState::ACTIVE);
    tutorials.ProcessMessage("ToolSelected_SHOWER");
    EXPECT_EQ(tutorials.GetTutorialState("SalonFirstInput"), Tutorial::TutorialState::ACTIVE);
    ASSERT_NE(tutorials.GetVisibleTutorial(), nullptr);
    EXPECT_EQ(tutorials.GetVisibleTutorial()->Name, "SalonFirstInput");
}

// The hair module fills the lobby's two slots in a run; stand-ins show where they come.
class HairStandIn final : public Service {};
class SalonParticlesStandIn final : public Service {};

TEST_F(LobbySceneTest, ServicesRegisterInTheLobbysOrderWithTheHairSlotsInPlace) {
    engine::ScopedLogCapture log;
    LocalDirector::SetServiceRegistration<HairStandIn>(m_test.GetWorld(), LocalDirector::ServiceSlot::HAIR);
    LocalDirector::SetServiceRegistration<SalonParticlesStandIn>(m_test.GetWorld(), LocalDirector::ServiceSlot::SALON_PARTICLES);
    LoadLobby();
    EXPECT_TRUE(log.Contains("'LobbyDirector' is ON with 8 services: EntityService, FlowService, CharacterAvatarService, HairStandIn, "
                             "CharacterAnimationService, SalonParticlesStandIn, TutorialService, ConditionalTemplateService",
                             engine::LogLevel::INFO))
        << log.GetText();
}

// Once the player was pleased twice, the hub asks for a rating, once: not again when the hub
// comes back from the prompt.
TEST_F(LobbySceneTest, TheHubAsksForARatingOnce) {
    VantixService* vantix = GlobalDirector::Service<VantixService>();
    vantix->SetUserAge(8);
    for (int i = 0; i < VantixService::k_showRateUsSatisfactionCount; ++i) vantix->OnRateUsSmallSatisfactionPointReached();
    TheGame().ActivateCustomer(Characters::SEAMORA);
    TheGame().SetRuntimeFlag(FSLobbyMain::k_laterEntryFlag, true);
    LoadLobby();
    auto* rate = dynamic_cast<FSRate*>(Top());
    ASSERT_NE(rate, nullptr);
    EXPECT_NE(rate->HandleGenericMessage("later"), FlowActionResult::NO_ACTION);
    m_test.Step(60);
    auto* back = dynamic_cast<FSLobbyCustomer*>(Top());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->WasPopupShown());
    m_test.Step(60);
    EXPECT_EQ(dynamic_cast<FSRate*>(Top()), nullptr);
    EXPECT_FALSE(vantix->ShouldAskToRateUs());
}

TEST_F(LobbySceneTest, ABusyHubIsReadyAgainOnItsHundredAndFiftyFirstBusyFrame) {
    engine::ScopedLogCapture log;  // the lobby has no hub screen of this kind
    LoadLobby();
    auto hub = std::make_shared<FSHub>();
    EXPECT_TRUE(log.Contains("no UIHub in the scene; the hub shows nothing", engine::LogLevel::WARNING));
    Flow()->PushState(hub);
    m_test.Step(60);
    ASSERT_EQ(Top(), hub.get());
    EXPECT_EQ(hub->HandleGenericMessage("other"), FlowActionResult::NO_ACTION);
    ASSERT_EQ(hub->HandleGenericMessage("BUSY"), FlowActionResult::EXECUTED);
    int frames = 0;
    while (hub->GetCurrentState() != FlowStateFSM::State::ACTIVE && frames < 400) {
        m_test.Step();
        ++frames;
    }
    EXPECT_EQ(frames, FSHub::k_busyFrames + 1);
}

} // namespace
} // namespace game
