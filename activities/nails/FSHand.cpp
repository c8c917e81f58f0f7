/*
 * Runs the view of the whole hand: a touch either opens one nail for editing or goes to the
 * current hand activity. At most one activity is current; changing it stops the old one first, and
 * stopping ends a held press and remembers the type so that the next activation can start it
 * again. Input is subscribed on activation and dropped on deactivation, while backgrounding only
 * ends a held press. Opening a nail records it in m_lastEditedNail, which the next activation uses
 * to spread the copy bonus over the other nails.
 */
#include "activities/nails/FSHand.h"

#include "activities/nails/NailsDirector.h"
#include "activities/nails/NailsSceneController.h"
#include "activities/nails/UIHand.h"
#include "activities/nails/UINailSalon.h"
#include "character/hand/CharacterHand.h"
#include "character/hand/CharacterHandAvatar.h"
#include "character/model/Character.h"
#include "flow/FlowService.h"
#include "flow/FlowStateSet.h"
#include "flow/states/FSDialogs.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/media/InputService.h"
#include "framework/media/InputSubscribers.h"
#include "progress/GameService.h"
#include "progress/activity/ActivityValidationService.h"
#include "progress/tutorial/TutorialBank.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

#include <limits>

namespace game {

FSHand::FSHand(NailsSceneController& in_sceneController)
    : FSActivity(k_name, UIAcquisitionMethod::IN_SCENE), m_sceneController(&in_sceneController) {
    // The layer number is looked up once. A negative one makes OnInputDown skip the raycast, and
    // touches then go straight to the current activity.
    m_invisibleTouchLayer = in_sceneController.GetWorld().GetPhysics().NameToLayer(k_invisibleTouchLayer);
    if (m_invisibleTouchLayer < 0) {
        engine::Log::Warning("FSHand::FSHand", "no physics layer '{}'; nails cannot be opened by touch", k_invisibleTouchLayer);
    }
    m_activities.push_back(std::make_unique<HandActivityRings>(in_sceneController, in_sceneController.GetObject()));
}

FSHand::~FSHand() = default;

// Nothing is stored until the UI has been found, so a false result leaves the state unchanged.
bool FSHand::AcquireUIFromScene() {
    engine::World* world = engine::World::Current();
    UIHand* ui = world != nullptr ? world->FindComponent<UIHand>(true) : nullptr;
    if (ui == nullptr) return false;
    m_handUI = ui;
    SetUI(ui);
    ui->Initialize(this);
    m_activityUI = UINailSalon::ShowFor(*this);
    return true;
}

FlowActionResult FSHand::HandleBackCommand() {
    FlowService* flow = GetFlowService();
    return flow != nullptr ? BackCommandUtils::BackCommandReturnToLobbyStyle(*flow, *this) : FlowActionResult::NO_ACTION;
}

FlowActionResult FSHand::HandleGenericMessage(const std::string& in_message) {
    // The base class has the first say; the rings message is looked at only when it reports
    // NO_ACTION.
    const FlowActionResult result = FSActivity::HandleGenericMessage(in_message);
    if (result != FlowActionResult::NO_ACTION) return result;
    if (in_message == k_ringsMessage) {
        ChangeActivity(HandActivityType::RINGS);
        return FlowActionResult::EXECUTED;
    }
    return FlowActionResult::NO_ACTION;
}

// The nails are written to the character before the game is saved. Without a game service the
// character's own save still happens.
void FSHand::SaveCustomer() {
    NailsSceneController* controller = m_sceneController.Get();
    Character* character = controller != nullptr ? controller->GetCustomerCharacter() : nullptr;
    if (character == nullptr) {
        engine::Log::Warning("FSHand::SaveCustomer", "no active customer's character; nothing is saved");
        return;
    }
    character->Save(Character::k_saveNailsFlag);
    if (GameService* games = GlobalDirector::Service<GameService>()) games->SaveGame();
}

// ---- Life cycle

void FSHand::StartPresentingState() {
    if (NailsSceneController* controller = m_sceneController.Get()) {
        controller->SetActiveNail(CharacterNails::Regions::COUNT);  // the hand view edits no nail
        if (CharacterNails* nails = controller->GetNails()) nails->RebuildAttachmentsForAllRegions();
    }
    if (NailsDirector* director = NailsDirector::GetNailsDirectorInstance()) {
        // shared_from_this needs this state to be owned by a shared_ptr already, so it cannot be
        // presented as a plain local object.
        director->SetActivityFlowState(std::static_pointer_cast<FSActivity>(shared_from_this()));
    }
    // AcquireUIFromScene showed the salon UI once; it is shown again at each presentation, but
    // only if that first call produced one.
    if (m_activityUI.Get() != nullptr) UINailSalon::ShowFor(*this);
    FSActivity::StartPresentingState();
}

void FSHand::StartActiveState() {
    // EditNail raises this flag on the way to the nail view, so it is reset whenever the hand
    // becomes active.
    m_showCurtain = false;
    if (InputService* input = GlobalDirector::Service<InputService>()) {
        // The callbacks capture this, so the subscription must not outlive the state;
        // StartDeactivatedState removes it under the same key.
        input->Subscribe(
            InputSubscribers::k_handControl, [this](glm::vec2 in_pos) { OnInputDown(in_pos); },
            [this](glm::vec2 in_pos) { OnInputDragged(in_pos); }, [this](glm::vec2) { OnInputUp(); });
    }
    TryClaimNailCopyScore();
    // COUNT means that no activity has been stopped yet, so there is nothing to start again.
    if (m_previousActivityType != HandActivityType::COUNT) ChangeActivity(m_previousActivityType);
    FSActivity::StartActiveState();
}

// The activity stays current in the background. Only the press ends, so that a stroke is not left
// open if the finger is lifted meanwhile.
void FSHand::StartBackgroundingState() {
    FSActivity::StartBackgroundingState();
    ReleaseHeldPress();
}

void FSHand::StartDeactivatedState() {
    // Stopping also stores the activity's type, which StartActiveState reads when the hand is
    // shown again.
    StopCurrentActivity();
    if (InputService* input = GlobalDirector::Service<InputService>()) input->Unsubscribe(InputSubscribers::k_handControl);
    FSActivity::StartDeactivatedState();
}

void FSHand::UniversalLateUpdate() {
    if (m_currentActivity != nullptr) m_currentActivity->OnUpdate();
}

// ---- Input

void FSHand::OnInputDown(glm::vec2 in_screen) {
    const engine::Camera* camera = engine::Camera::GetMain();
    engine::RaycastHit hit;
    // Nail targets take precedence over the activity. The layer is tested first because a mask
    // cannot be made from a negative number. Any hit on that layer uses up the touch, even when
    // the parent has no NailTouchArea, so the activity gets no press from it.
    if (camera != nullptr && m_invisibleTouchLayer >= 0 &&
        camera->GetWorld().GetPhysics().RaycastFromScreen(*camera, in_screen, std::numeric_limits<float>::max(),
                                                          engine::Physics::MaskOf(m_invisibleTouchLayer), hit)) {
        // A touch target's collider is a child of the object that says which nail it is.
        engine::SceneObject* parent = hit.m_object != nullptr ? hit.m_object->GetParent() : nullptr;
        if (NailTouchArea* area = parent != nullptr ? parent->GetComponent<NailTouchArea>() : nullptr) EditNail(area->Region);
        return;
    }
    if (m_currentActivity == nullptr) return;
    // Set before the call, so that a stop triggered from inside the activity's handler still finds
    // the press to release.
    m_inputDown = true;
    m_currentActivity->OnInputDown(in_screen);
}

void FSHand::OnInputDragged(glm::vec2 in_screen) {
    if (m_currentActivity != nullptr) m_currentActivity->OnInputDragged(in_screen);
}

void FSHand::OnInputUp() {
    if (m_currentActivity == nullptr) return;
    m_inputDown = false;
    m_currentActivity->OnInputUp();
}

// Ends a press that the input service has not ended itself. The flag is cleared before the call,
// so a second release, for instance backgrounding followed by deactivation, does not send
// OnInputUp twice.
void FSHand::ReleaseHeldPress() {
    if (m_currentActivity == nullptr || !m_inputDown) return;
    m_inputDown = false;
    m_currentActivity->OnInputUp();
}

// ---- Nails and activities

FlowActionResult FSHand::EditNail(CharacterNails::Regions in_nail) {
    m_showCurtain = true;
    // The controller learns the nail before the flow is asked to change state, so it is already
    // set when the nail state starts.
    if (NailsSceneController* controller = m_sceneController.Get()) controller->SetActiveNail(in_nail);
    m_lastEditedNail = in_nail;
    // The message is the prefix followed by the nail's enum name, so renaming an enum value
    // changes the text that tutorials receive.
    TutorialBank::GetInstance().ProcessMessage(k_nailSelectedMessagePrefix + std::string(engine::EnumToName(in_nail)));
    if (FlowService* flow = GetFlowService()) flow->ChangeState(FlowStateSet::GetStaticState(FlowStateType::NAILS_NAIL));
    if (NailsDirector* director = NailsDirector::GetNailsDirectorInstance()) director->StartTrackingNailScore();
    return FlowActionResult::EXECUTED;
}

// An activity that already supports the type keeps running and just gets the new item. If none
// supports it, ChangeActivity leaves no current activity and the item goes nowhere.
FlowActionResult FSHand::ApplyHandItem(HandActivityType in_type, const std::string& in_id) {
    if (m_currentActivity == nullptr || !m_currentActivity->SupportsActivityType(in_type)) ChangeActivity(in_type);
    if (m_currentActivity != nullptr) m_currentActivity->OnItemSelected(in_id);
    return FlowActionResult::EXECUTED;
}

void FSHand::TryClaimNailCopyScore() {
    NailsDirector* director = NailsDirector::GetNailsDirectorInstance();
    const float amount = director != nullptr ? director->TryClaimCopiedNailScore() : 0.0f;
    NailsSceneController* controller = m_sceneController.Get();
    CharacterHandAvatar* hand = controller != nullptr ? controller->GetCustomerHandAvatar() : nullptr;
    ActivityValidationService* validation = director != nullptr ? director->GetService<ActivityValidationService>() : nullptr;
    if (hand == nullptr || validation == nullptr) return;
    // The lambda captures locals by reference, so it may only be called while SpreadToOtherNails
    // is running. Each share of the bonus starts at its nail's touch area, or at the world origin
    // if the nail has none.
    NailCopyBonus::SpreadToOtherNails(amount, m_lastEditedNail, [&](float in_amount, int in_sparkles, CharacterNails::Regions in_nail) {
        const engine::SceneObject* area = hand->GetHand().GetNailTouchArea(static_cast<int>(in_nail));
        const glm::vec3 source = area != nullptr ? area->GetTransform().GetPosition() : glm::vec3(0.0f);
        validation->AddProgress(in_amount, in_sparkles, source);
    });
}

// Asking for the type already running does not restart it. Otherwise the old activity is stopped
// before the search, and the first one in m_activities that supports the type wins.
void FSHand::ChangeActivity(HandActivityType in_type) {
    if (m_currentActivity != nullptr && m_currentActivityType == in_type) return;
    StopCurrentActivity();
    for (const std::unique_ptr<IHandActivity>& activity : m_activities) {
        if (!activity->SupportsActivityType(in_type)) continue;
        m_currentActivity = activity.get();
        m_currentActivityType = in_type;
        m_currentActivity->OnStart();
        return;
    }
}

// The press is released while m_currentActivity is still set, so the activity sees OnInputUp
// before OnStop. The type is copied before it is reset: after stopping RINGS, the previous type is
// RINGS and the current one COUNT. A second call returns at once and so cannot overwrite the
// remembered type with COUNT.
void FSHand::StopCurrentActivity() {
    if (m_currentActivity == nullptr) return;
    ReleaseHeldPress();
    m_currentActivity->OnStop();
    m_currentActivity = nullptr;
    m_previousActivityType = m_currentActivityType;
    m_currentActivityType = HandActivityType::COUNT;
}

} // namespace game
