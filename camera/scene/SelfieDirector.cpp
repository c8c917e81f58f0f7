/*
 * Runs the selfie scene from entry to exit. On start the director wires the flow service, sees
 * that a customer is active, hands the filter list its service, pushes the one state and then
 * validates the selfie activity. From there the state drives the camera session through its
 * foreground and background steps, and answers its two messages with a save followed by a scene
 * change. The director's update only retries the validate button until it accepts its progress.
 */
#include "camera/scene/SelfieDirector.h"

#include "camera/filters/FaceRecognitionFiltersList.h"
#include "camera/scene/UISelfie.h"
#include "camera/service/FaceRecognitionService.h"
#include "character/texture/CustomisableTextureService.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "flow/FlowService.h"
#include "flow/FlowServiceInterfaces.h"
#include "flow/FlowStateSet.h"
#include "flow/UICurtain.h"
#include "flow/states/FSDialogs.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/media/AudioService.h"
#include "hair/head/HairService.h"
#include "progress/GameService.h"
#include "progress/activity/ActivityPublisherHooks.h"
#include "progress/game/ActivityTypeUtils.h"
#include "progress/game/Game.h"
#include "progress/tutorial/TutorialFlowServiceListener.h"
#include "progress/tutorial/TutorialService.h"

namespace game {

namespace {

FaceRecognitionService* FindService() {
    LocalDirector* director = LocalDirector::GetInstance();
    return director != nullptr ? director->GetService<FaceRecognitionService>() : nullptr;
}

Game* FindGame() {
    GameService* games = GlobalDirector::Service<GameService>();
    return games != nullptr ? games->GetGame() : nullptr;
}

} // namespace

// --- The state

FSSelfie::FSSelfie() : FlowState(k_name, UIAcquisitionMethod::IN_SCENE) {}

// Finds the UI by its object name and ties it to this state. On false m_selfieUI stays null, and
// SetValidationProgress then answers false as well.
bool FSSelfie::AcquireUIFromScene() {
    engine::World* world = engine::World::Current();
    engine::SceneObject* object = world != nullptr ? world->FindObject(UISelfie::k_name) : nullptr;
    UISelfie* ui = object != nullptr ? object->GetComponent<UISelfie>() : nullptr;
    if (ui == nullptr) {
        engine::Log::Warning("FSSelfie::AcquireUIFromScene", "no UI named '{}' in the scene; the state has none", UISelfie::k_name);
        return false;
    }
    m_selfieUI = ui;
    ui->Initialize(this);
    SetUI(ui);
    return true;
}

void FSSelfie::StartForegroundingState() {
    // Does nothing while the camera permission is missing; the help panel starts the session once
    // it is granted.
    if (FaceRecognitionService* service = FindService()) service->StartSession();
}

void FSSelfie::StartBackgroundingState() {
    // False keeps the filter object, so the same filter appears again after the next StartSession.
    if (FaceRecognitionService* service = FindService()) service->StopSession(false);
}

// The finish command goes straight to the lobby, while validate asks the active customer for the
// next activity, with COUNT standing for none. Other messages are answered with NO_ACTION and
// change nothing.
FlowActionResult FSSelfie::HandleGenericMessage(const std::string& in_message) {
    if (in_message == k_finishCommand) return SaveAndLeaveFor(k_lobbyScene);
    if (in_message != k_validateCommand) return FlowActionResult::NO_ACTION;
    Game* game = FindGame();
    const Game::Customer* customer = game != nullptr ? game->GetActiveCustomer() : nullptr;
    const Game::ActivityType next = customer != nullptr ? customer->GetRequestedActivity() : Game::ActivityType::COUNT;
    // Nothing left to do (or no customer): the way leads to the lobby.
    if (next == Game::ActivityType::COUNT) {
        engine::Log::Info("FSSelfie::HandleGenericMessage", "no requested activity left; going to '{}'", k_lobbyScene);
        return SaveAndLeaveFor(k_lobbyScene);
    }
    return SaveAndLeaveFor(ActivityTypeUtils::ToSceneName(next));
}

FlowActionResult FSSelfie::SaveAndLeaveFor(const std::string& in_scene) {
    GameService* games = GlobalDirector::Service<GameService>();
    // A failed save is logged but does not stop the scene change, so it cannot hold the player in
    // this scene.
    if (games == nullptr || !games->SaveGame()) {
        engine::Log::Error("FSSelfie::SaveAndLeaveFor", "the game could not be saved; going to '{}' with this run's progress", in_scene);
    }
    ActivityPublisherHooks::ChangeScene(*this, in_scene);
    return FlowActionResult::EXECUTED;
}

FlowActionResult FSSelfie::HandleBackCommand() {
    FlowService* flow = GetFlowService();
    if (flow == nullptr) return FlowActionResult::NO_ACTION;
    return BackCommandUtils::BackCommandReturnToLobbyStyle(*flow, *this);
}

bool FSSelfie::SetValidationProgress(float in_progress) {
    return m_selfieUI != nullptr && m_selfieUI->SetValidationProgress(in_progress);
}

// --- The director

SelfieDirector::SelfieDirector() = default;
SelfieDirector::~SelfieDirector() = default;

void SelfieDirector::OnRegisteringLocalServices() {
    m_serviceProvider->RegisterService<FlowService>();
    m_serviceProvider->RegisterService<HairService>();  // simulates the filters' hair
    m_serviceProvider->RegisterService<CustomisableTextureService>();
    m_serviceProvider->RegisterService<FaceRecognitionService>();
    m_serviceProvider->RegisterService<TutorialService>();
}

// Has to run before the first PushState, so that the curtain, the intercept and the listeners are
// in place for the first transition. The flow service gets plain pointers while the director's
// members own the objects, so those members must not be reset while the flow still uses them.
void SelfieDirector::SetUpFlow() {
    FlowService* flow = GetService<FlowService>();
    if (flow == nullptr) return;
    if (UICurtain* curtain = UICurtain::Find()) {
        // COUNT is read as a curtain whose state machine has not started. One that is already in
        // some state is left as it is.
        if (curtain->GetFSMState() == FlowStateFSM::State::COUNT) curtain->Initialize(nullptr);
        flow->SetCurtainUI(curtain);
    }
    const ActivityPublisherHooks* hooks = ActivityPublisherHooks::Find();
    if (hooks != nullptr && hooks->m_makeBackCommandIntercept) {
        m_backCommandIntercept = hooks->m_makeBackCommandIntercept();
        flow->SetBackCommandIntercept(m_backCommandIntercept.get());
    }
    m_tutorialListener = std::make_unique<TutorialFlowServiceListener>();
    flow->AddListener(m_tutorialListener.get());
    if (hooks != nullptr && hooks->m_makeCrashBreadcrumbsListener) {
        m_crashBreadcrumbsListener = hooks->m_makeCrashBreadcrumbsListener();
        if (m_crashBreadcrumbsListener != nullptr) flow->AddListener(m_crashBreadcrumbsListener.get());
    }
}

void SelfieDirector::StartOnState() {
    FlowStateSet::ClearStaticStates();
    SetUpFlow();
    Game* game = FindGame();
    // Gives a vacant game a customer, so that ValidateSelfie below can find one to credit.
    if (game != nullptr && game->GetState() == Game::GameState::VACANT) game->ActivateNextCustomer();
    FaceRecognitionFiltersList* list = GetWorld().FindComponent<FaceRecognitionFiltersList>();
    FaceRecognitionService* service = GetService<FaceRecognitionService>();
    if (list != nullptr && service != nullptr) list->Initialize(*service);
    // The camera's own sounds only: the salon's music stops.
    if (AudioService* audio = GlobalDirector::Service<AudioService>()) audio->StopChannel(AudioChannels::MUSIC);
    // The director keeps its own reference beside the one given to the flow, because UpdateOnState
    // goes on talking to the state.
    m_mainFlowState = std::make_shared<FSSelfie>();
    if (FlowService* flow = GetService<FlowService>()) flow->PushState(m_mainFlowState);
    const ActivityPublisherHooks* hooks = ActivityPublisherHooks::Find();
    if (hooks != nullptr && hooks->m_logActivityEntered) hooks->m_logActivityEntered(ActivityType::SELFIE);
    // Comes after the entered event, so that entering is logged before completing.
    ValidateSelfie();
}

void SelfieDirector::UpdateOnState() {
    // False means that the state has no UI yet or that the button is not ready, so the call is
    // repeated on each update. The first success sets the flag and ends the retries.
    if (!m_validateButtonShown && m_mainFlowState != nullptr) m_validateButtonShown = m_mainFlowState->SetValidationProgress(1.0f);
}

// Follows game, customer and activity, where a missing link gives null for the rest and ends in
// the warning.
void SelfieDirector::ValidateSelfie() {
    Game* game = FindGame();
    Game::Customer* customer = game != nullptr ? game->GetActiveCustomer() : nullptr;
    Game::Activity* activity = customer != nullptr ? customer->GetActivity(ActivityType::SELFIE) : nullptr;
    if (activity == nullptr) {
        engine::Log::Warning("SelfieDirector::ValidateSelfie", "no active customer with a selfie activity; nothing is validated");
        return;
    }
    // The check for an earlier validation comes first: entering again with the same customer
    // returns here, without a second progress update, completion event or save. A refused Validate
    // ends the same way.
    if (activity->IsValidated() || !activity->Validate()) return;
    // The game cannot be null here, since the activity was reached through it.
    game->UpdateProgress();
    const ActivityPublisherHooks* hooks = ActivityPublisherHooks::Find();
    if (hooks != nullptr && hooks->m_logActivityCompleted) hooks->m_logActivityCompleted(ActivityType::SELFIE);
    // Kept at once: leaving the scene by any way keeps the selfie done.
    if (GameService* games = GlobalDirector::Service<GameService>(); games == nullptr || !games->SaveGame()) {
        engine::Log::Error("SelfieDirector::ValidateSelfie", "the validated selfie could not be saved; it stays validated for this run");
    }
}

} // namespace game
