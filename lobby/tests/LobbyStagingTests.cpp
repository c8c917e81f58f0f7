/*
 * Tests the lobby's staging in a simulated world that moves on only when a test steps it: the
 * camera's framing and tweens, the customer at the door, the shell's small actions and the
 * character carousel. A shared fixture starts the global director on packaged data, then each test
 * builds a bare camera, runs an action directly or loads a real scene. After a scene load the
 * curtain is initialised before the first step, and the test steps until tweens and states have
 * settled. Game state set before a load decides what the scene shows, so customers and served
 * counts come first.
 */
#include "character/avatar/CharacterAvatar.h"
#include "character/avatar/CharacterAvatarService.h"
#include "character/model/Character.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "flow/UICurtain.h"
#include "flow/states/FSGeneric.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/core/SceneService.h"
#include "framework/core/TimeScaleService.h"
#include "framework/media/AudioService.h"
#include "framework/media/AudioUtils.h"
#include "lobby/actions/ShellActions.h"
#include "lobby/menu/LobbyDirector.h"
#include "lobby/menu/LobbySceneController.h"
#include "lobby/menu/MenuCameraControl.h"
#include "lobby/select/CharacterSelect.h"
#include "progress/tutorial/TutorialService.h"
#include "progress/tutorial/TutorialTrackerMono.h"
#include "lobby/tests/LobbyTestSupport.h"
#include "progress/GameService.h"
#include "progress/game/Game.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using CameraState = MenuCameraControl::CameraState;

// Holds the world, the input and a running global director for each test. Scenes are left to the
// tests, because several must set the game state before loading one.
class StagingTest : public ::testing::Test {
protected:
    StagingTest() : m_test(0.05), m_input(m_test.GetWorld()) {
        // The data must be in place before the global director starts, so these two calls keep
        // this order.
        testing::CopyPackagedData(m_test);
        testing::StartGlobalDirector(m_test);
    }
    // The screen size is static and would outlast the test that changes it. Restoring it here also
    // covers a test that an ASSERT ends early, and the pointer tests count on a width of 1280.
    ~StagingTest() override { engine::Screen::SetSize(1280, 720); }

    Game& TheGame() { return *GlobalDirector::Service<GameService>()->GetGame(); }

    // Builds a camera without loading the lobby, so that no scene controller moves it during a
    // test. The lens is already on the object when the control is added.
    MenuCameraControl& MakeCamera() {
        engine::SceneObject& object = m_test->CreateObject("LobbyCamera");
        object.AddComponent<engine::Camera>();
        return *object.AddComponent<MenuCameraControl>();
    }

    // Declared before the input, which is built from this world. Members are destroyed in reverse
    // order, so the input also goes first.
    engine::testing::TestWorld m_test;
    engine::Input m_input;
};

TEST_F(StagingTest, TheCameraFramesByAspectAndEndsItsTweenExactly) {
    engine::Screen::SetSize(1920, 1080);
    MenuCameraControl& camera = MakeCamera();
    engine::Camera* lens = camera.GetObject().GetComponent<engine::Camera>();
    camera.GoTo(CameraState::CentredOut);
    // The size scales with height over width: 2.895 * 1080 / 1920 is about 1.628. A relatively
    // wider screen therefore gets a smaller size.
    EXPECT_FLOAT_EQ(lens->m_orthographicSize, 2.895f * 1080.0f / 1920.0f);
    EXPECT_EQ(camera.GetObject().GetTransform().GetPosition(), camera.centredOutPos);
    // The screen is still 1920 x 1080 here, yet the expected size is a plain 5.0 and not one
    // scaled by the aspect.
    camera.GoToIPAD(CameraState::SideOut);
    EXPECT_FLOAT_EQ(lens->m_orthographicSize, 5.0f);

    camera.TweenTo(CameraState::CentredIn);
    EXPECT_TRUE(camera.IsTweening());
    // The tween is still running after 10 steps and over by 22. The position check in between
    // rules out a jump straight to the target.
    m_test.Step(10);
    EXPECT_TRUE(camera.IsTweening());
    EXPECT_NE(camera.GetObject().GetTransform().GetPosition(), camera.centredInPos);
    m_test.Step(12);
    EXPECT_FALSE(camera.IsTweening());
    // Compared exactly, without the tolerance used for floats above: the tween has to finish on
    // the target values themselves, not on an interpolated result close to them.
    EXPECT_EQ(camera.GetObject().GetTransform().GetPosition(), camera.centredInPos);
    EXPECT_EQ(lens->m_orthographicSize, MenuCameraControl::PhoneSize(CameraState::CentredIn));
}

// The tween runs on game time, so a pause must hold it without cancelling it, and it must finish
// once the pause is lifted.
TEST_F(StagingTest, PausedGameTimeFreezesTheCameraTween) {
    MenuCameraControl& camera = MakeCamera();
    camera.GoTo(CameraState::CentredOut);
    TimeScaleService* time = GlobalDirector::Service<TimeScaleService>();
    ASSERT_NE(time, nullptr);
    const TimeScaleService::RequestHandle pause = time->CreateGamePausedTimeProfileRequest(0.0f, 0.0f);
    camera.TweenTo(CameraState::SideOut);
    // 40 steps are well over the 22 that complete a tween in the test above, so one still running
    // here can only have been held by the pause.
    m_test.Step(40);
    EXPECT_TRUE(camera.IsTweening());
    EXPECT_EQ(camera.GetObject().GetTransform().GetPosition(), camera.centredOutPos);
    // The request stays in force until it is withdrawn through its handle, so the handle has to be
    // kept.
    pause->Unrequest();
    m_test.Step(25);
    EXPECT_FALSE(camera.IsTweening());
    EXPECT_EQ(camera.GetObject().GetTransform().GetPosition(), camera.sideOutPos);
}

// With no customer the door still opens, but nobody is brought forward.
TEST_F(StagingTest, AnEmptySalonOpensTheDoorWithoutPresentingAnyone) {
    ASSERT_TRUE(m_test->LoadSceneNow("MainMenu"));
    // No splash runs in this test, so the curtain is set up by hand before the first step.
    if (UICurtain* curtain = UICurtain::Find()) curtain->Initialize(nullptr);
    m_test.Step(5);
    LobbySceneController* scene = LobbyDirector::GetLobbyDirectorInstance()->GetSceneController();
    ASSERT_NE(scene, nullptr);
    // The test means something only with nobody active; a customer left in the game data would be
    // presented and blur the result.
    ASSERT_EQ(TheGame().GetState(), GameState::VACANT);
    scene->BeginPresentingCustomer();
    m_test.Step(40);
    EXPECT_TRUE(scene->GetDoorControl()->IsOpen());
    EXPECT_FALSE(scene->IsPresentingCustomer());
    EXPECT_FALSE(scene->IsScaling());
    // Still at the waiting scale, so the node did not grow and shrink back or stop halfway.
    EXPECT_FLOAT_EQ(m_test->FindObject("CustomerNode")->GetTransform().GetLocalScale().x, LobbySceneController::k_characterWaitScale);
}

// The arriving customer is her own avatar under the customer node: she grows to her active size
// in front of the door, a change of customer replaces her avatar and none takes it away.
TEST_F(StagingTest, TheCustomerIsHerAvatarAtTheDoor) {
    // Activated before the load, so the lobby finds her when it starts. The test never asks for
    // the presentation itself; the 100 steps leave time for the lobby to do it.
    TheGame().ActivateCustomer(Characters::SEAMORA);
    ASSERT_TRUE(m_test->LoadSceneNow("MainMenu"));
    if (UICurtain* curtain = UICurtain::Find()) curtain->Initialize(nullptr);
    m_test.Step(100);
    LobbySceneController* scene = LobbyDirector::GetLobbyDirectorInstance()->GetSceneController();
    auto* avatars = LocalDirector::GetInstance()->GetService<CharacterAvatarService>();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(avatars, nullptr);
    engine::SceneObject* node = m_test->FindObject("CustomerNode");
    CharacterAvatar* avatar = scene->GetCustomerAvatar();
    ASSERT_NE(avatar, nullptr);
    // One object sits between the rig and the customer node, hence the two parent steps.
    EXPECT_EQ(avatar->GetRig()->GetParent()->GetParent(), node);
    EXPECT_FALSE(scene->IsScaling());
    EXPECT_FLOAT_EQ(node->GetTransform().GetLocalScale().x, LobbySceneController::k_characterActiveScale);
    EXPECT_FLOAT_EQ(node->GetTransform().GetLocalPosition().y, LobbySceneController::k_inFrontOfDoorYPosition);
    EXPECT_EQ(avatar->GetSortingOrder(), 10);

    // Setting the same customer again succeeds and keeps the very same avatar, so callers may
    // repeat the call without a rebuild.
    EXPECT_TRUE(scene->SetCustomer(Characters::SEAMORA));
    EXPECT_EQ(scene->GetCustomerAvatar(), avatar);
    // The name is copied while the first avatar still exists. After the change of customer the old
    // pointer must not be used.
    const std::string first = avatar->GetChar().GetName();
    EXPECT_TRUE(scene->SetCustomer(Characters::ZENOBE));
    ASSERT_NE(scene->GetCustomerAvatar(), nullptr);
    EXPECT_NE(scene->GetCustomerAvatar()->GetChar().GetName(), first);
    // A count of one shows that the first avatar was released and not merely hidden behind the new
    // one.
    EXPECT_EQ(avatars->GetAvatarCount(), 1u);
    // NONE is a valid request too: it answers true and leaves no avatar in the service.
    EXPECT_TRUE(scene->SetCustomer(Characters::NONE));
    EXPECT_EQ(scene->GetCustomerAvatar(), nullptr);
    EXPECT_EQ(avatars->GetAvatarCount(), 0u);
}

// Keeps the messages a command sends to its state. Its answer, EXECUTED_PARTIAL, differs from the
// EXECUTED of the other actions, so a test can tell when a command passes on the state's own
// answer.
class RecordingState final : public FSGeneric {
public:
    RecordingState() : FSGeneric(FlowStateType::NONE, FlowStateLayer::MAIN, "Recording") {}
    FlowActionResult HandleGenericMessage(const std::string& in_message) override {
        m_messages.push_back(in_message);
        return FlowActionResult::EXECUTED_PARTIAL;
    }
    std::vector<std::string> m_messages;
};

TEST_F(StagingTest, TheShellActions) {
    engine::ScopedLogCapture log;
    auto state = std::make_shared<RecordingState>();
    AudioService* audio = GlobalDirector::Service<AudioService>();

    // The sound switch, twice: back where it was, and saved each time.
    const std::size_t savesBefore = log.Count(engine::LogLevel::INFO);
    // Without a state the switch is refused and nothing toggles, which is why the next call is the
    // one that mutes.
    EXPECT_EQ(FAAudioMuteToggleStatic::Execute(nullptr), FlowActionResult::NOT_EXECUTED);
    EXPECT_EQ(FAAudioMuteToggleStatic::Execute(state.get()), FlowActionResult::EXECUTED);
    EXPECT_EQ(audio->GetMuteMode(), AudioMuteMode::MUTED);
    EXPECT_TRUE(TheGame().GetPersistentFlag(AudioUtils::k_persistentFlagMuteID));
    EXPECT_EQ(FAAudioMuteToggleStatic::Execute(state.get()), FlowActionResult::EXECUTED);
    EXPECT_EQ(audio->GetMuteMode(), AudioMuteMode::UNMUTED);
    EXPECT_FALSE(TheGame().GetPersistentFlag(AudioUtils::k_persistentFlagMuteID));
    std::size_t saves = 0;
    // Counts the saves in the captured text, searching on from one character past each hit. The
    // capture began inside this test, so saves made while the fixture started are not included.
    for (std::size_t at = log.GetText().find("GameService::SaveGame"); at != std::string::npos;
         at = log.GetText().find("GameService::SaveGame", at + 1)) {
        ++saves;
    }
    // Three calls but two saves: the refused one wrote nothing.
    EXPECT_EQ(saves, 2u) << savesBefore;

    struct Sound { FlowState* m_state; const char* m_id; FlowActionResult m_answer; };
    // A missing state gives NOT_EXECUTED, while the last row, with a state and an id that leads to
    // no sound, gives NO_ACTION. Callers can thus tell a refused call from one without effect.
    for (const Sound& c : {Sound{nullptr, "UI_ButtonClick", FlowActionResult::NOT_EXECUTED},
                           Sound{state.get(), "", FlowActionResult::NOT_EXECUTED},
                           Sound{state.get(), "UI_NoSuchClick", FlowActionResult::NO_ACTION}}) {
        EXPECT_EQ(FAPlaySound2DStatic::Execute(c.m_state, c.m_id), c.m_answer) << c.m_id;
    }

    // The back key's approval commands.
    EXPECT_EQ(FAReturnToLobbyMessageCommand().Execute(*state), FlowActionResult::EXECUTED_PARTIAL);
    // The single entry also shows that the mute and sound actions above sent this state no
    // message.
    EXPECT_EQ(state->m_messages, std::vector<std::string>{"finish"});
    EXPECT_EQ(FAQuitGameCommand().Execute(*state), FlowActionResult::EXECUTED);
    // Quitting is only recorded as a request, so the test can carry on after it.
    EXPECT_TRUE(GlobalDirector::Service<SceneService>()->IsQuitRequested());

    EXPECT_EQ(ShriekFlowStateTypeUtils::GetFlowStateTypeForActivityType(ActivityType::NAILS), FlowStateType::NAILS_HAND);
    // No flow state belongs to SELFIE, and COUNT is the answer for that. It must not be used as a
    // real screen.
    EXPECT_EQ(ShriekFlowStateTypeUtils::GetFlowStateTypeForActivityType(ActivityType::SELFIE), FlowStateType::COUNT);
}

// Before the first customer is served the carousel stays on SEAMORA and only she can be chosen;
// afterwards the first one comes from the random source.
TEST_F(StagingTest, CharacterSelectIsLockedUntilTheFirstCustomerIsServed) {
    // The same fixed random source serves both rows. With 0 served its 2 is ignored and SEAMORA
    // comes first; with 1 served it leads to ZENOBE.
    struct Case { int m_served; Characters m_first; };
    for (const Case& c : {Case{0, Characters::SEAMORA}, Case{1, Characters::ZENOBE}}) {
        SCOPED_TRACE(c.m_served);
        TheGame().SetCustomersServed(c.m_served);
        ASSERT_TRUE(m_test->LoadSceneNow("CharacterSelect"));
        if (UICurtain* curtain = UICurtain::Find()) curtain->Initialize(nullptr);
        // Replaced after the load but before the first step, so that the carousel's opening choice
        // already uses it.
        m_test->FindComponent<CharacterSelectDirector>()->SetRandomSource([](int) { return 2; });
        m_test.Step(60);
        auto* ui = m_test->FindComponent<UICharacterSelect>();
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(ui->GetState(), UICharacterSelect::State::IDLE);
        EXPECT_EQ(ui->GetSelectableCharacter(), c.m_first);
        // A long drag below the characters: the carousel follows it only once selection is allowed.
        m_input.PressPointer({300.0f, 40.0f});
        m_test.Step();
        // 5 % of 1280 is 64, and this move covers 100. Each pointer change gets a step of its own,
        // so that the press, the start of the drag and the drag itself are seen in turn.
        m_input.MovePointer({400.0f, 40.0f});  // past 5 % of the width: the drag starts here
        m_test.Step();
        m_input.MovePointer({700.0f, 40.0f});
        m_test.Step(3);
        m_input.ReleasePointer({700.0f, 40.0f});
        // The carousel needs time to settle after the release. The limit of 200 steps turns one
        // that never settles into a failed check instead of an endless loop.
        for (int i = 0; i < 200 && ui->GetState() != UICharacterSelect::State::IDLE; ++i) m_test.Step();
        ASSERT_EQ(ui->GetState(), UICharacterSelect::State::IDLE);
        // One line checks both rows: with 0 served the selection must be unchanged, with 1 served
        // it must have moved away from the first character.
        EXPECT_EQ(ui->GetSelectableCharacter() == c.m_first, c.m_served == 0);
        // Tapping the centre character chooses her and goes back to the lobby.
        const Characters chosen = ui->GetSelectableCharacter();
        // 640 is the middle of the 1280 wide screen. The choice was read before this tap because
        // the scene, and the screen object with it, is left afterwards.
        m_input.PressPointer({640.0f, 250.0f});
        m_test.Step();
        m_input.ReleasePointer({640.0f, 250.0f});
        m_test.Step(30);
        EXPECT_EQ(TheGame().GetActiveCustomerType(), chosen);
        EXPECT_EQ(TheGame().GetState(), GameState::CUSTOMER);
    }
}

// Each slot shows its customer as her avatar in place of the template's own rig, which keeps
// the collider; the centre one is drawn in front.
TEST_F(StagingTest, TheCarouselShowsTheCustomersAsTheirAvatars) {
    ASSERT_TRUE(m_test->LoadSceneNow("CharacterSelect"));
    if (UICurtain* curtain = UICurtain::Find()) curtain->Initialize(nullptr);
    m_test.Step(30);
    auto* ui = m_test->FindComponent<UICharacterSelect>();
    auto* avatars = LocalDirector::GetInstance()->GetService<CharacterAvatarService>();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(avatars, nullptr);
    // One avatar for each slot, not only for the characters near the centre.
    EXPECT_EQ(avatars->GetAvatarCount(), static_cast<std::size_t>(CharacterCarousel::k_count));
    for (int i = 0; i < CharacterCarousel::k_count; ++i) {
        engine::SceneObject* slot = ui->GetCharacterObject(static_cast<Characters>(i));
        ASSERT_NE(slot, nullptr) << i;
        engine::Transform* container = slot->GetTransform().Find(CharacterAvatarService::k_containerName);
        ASSERT_NE(container, nullptr) << i;
        // The template's rig is switched off but stays on the slot, so the avatar's rig has to be
        // looked up below the container. A search from the slot itself could find the wrong one.
        EXPECT_FALSE(slot->GetComponent<engine::SkeletonAnimation>()->IsEnabled()) << i;
        auto* rig = container->GetObject().GetComponentInChildren<engine::SkeletonAnimation>();
        ASSERT_NE(rig, nullptr) << i;
        EXPECT_TRUE(rig->IsEnabled()) << i;
    }
    // The tutorials find each character by "Character_" and her name in capitals.
    auto* tutorials = LocalDirector::GetInstance()->GetService<TutorialService>();
    ASSERT_NE(tutorials, nullptr);
    for (const auto& [character, tracker] : {std::pair{Characters::SEAMORA, "Character_SEAMORA"}, std::pair{Characters::UMBRINE, "Character_UMBRINE"}}) {
        const TutorialTrackerMono* found = tutorials->FindPositionTracker(tracker);
        ASSERT_NE(found, nullptr) << tracker;
        // The tracker sits on a direct child of the slot, so its parent identifies the character.
        EXPECT_EQ(found->GetObject().GetParent(), ui->GetCharacterObject(character)) << tracker;
    }
    // The sorting orders are compared at rest, when the selectable character is the one in the
    // centre.
    for (int i = 0; i < 200 && ui->GetState() != UICharacterSelect::State::IDLE; ++i) m_test.Step();
    // Reads the drawing order from the avatar's rig in the container, not from the disabled
    // template rig on the slot.
    const auto order = [&](int in_character) {
        engine::SceneObject* slot = ui->GetCharacterObject(static_cast<Characters>(in_character));
        return slot->GetTransform().Find(CharacterAvatarService::k_containerName)->GetObject().GetComponentInChildren<engine::SkeletonAnimation>()->m_sortingOrder;
    };
    const int centre = static_cast<int>(ui->GetSelectableCharacter());
    for (int i = 0; i < CharacterCarousel::k_count; ++i) {
        // The centre is skipped because it cannot be less than itself. For the others the
        // comparison is strict, so a tie with the centre fails as well.
        if (i != centre) {
            EXPECT_LT(order(i), order(centre)) << i;
        }
    }
}

} // namespace
} // namespace game
