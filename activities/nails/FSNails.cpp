/*
 * Routes messages, item picks and touches to one running activity at a time, chosen from the slots
 * filled in the constructor. Touches arrive through the input service between StartActiveState and
 * StartDeactivatedState, while item picks come from ApplyNailsItem or are taken from the UI's
 * remembered selection. On the way back to the hand the order is fixed: the nail view's
 * decorations are stored, then copied if asked, then saved, and only then does the state change.
 * Dismissal stops the activity, so the next activation starts again with the thick brush.
 */
#include "activities/nails/FSNails.h"

#include "activities/nails/NailView.h"
#include "activities/nails/NailsActivityColourPainting.h"
#include "activities/nails/NailsActivityNailBank.h"
#include "activities/nails/NailsActivityStickers.h"
#include "activities/nails/NailsDirector.h"
#include "activities/nails/NailsMessages.h"
#include "activities/nails/NailsSceneController.h"
#include "activities/nails/UINailSalon.h"
#include "activities/nails/UINails.h"
#include "character/hand/CharacterHandAvatar.h"
#include "character/model/Character.h"
#include "flow/FlowService.h"
#include "flow/FlowStateSet.h"
#include "framework/core/GlobalDirector.h"
#include "framework/media/InputService.h"
#include "framework/media/InputSubscribers.h"
#include "progress/GameService.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

FSNails::FSNails(NailsSceneController& in_sceneController)
    : FSActivity(k_name, UIAcquisitionMethod::IN_SCENE), m_sceneController(&in_sceneController) {
    using Type = NailsActivityType;
    // Both brushes are one class and differ only in type and numbers. In each row the last number
    // is the first divided by the second: 0.2 / 0.05 = 4.0 here and 0.075 / 0.05 = 1.5 below.
    m_activities[0] = std::make_unique<NailsActivityColourPainting>(in_sceneController, Type::COLOUR_THICK, 0.2f, 0.05f, 4.0f);
    m_activities[1] = std::make_unique<NailsActivityColourPainting>(in_sceneController, Type::COLOUR_THIN, 0.075f, 0.05f, 1.5f);
    m_activities[2] = std::make_unique<NailsActivityChangeTip>(in_sceneController);
    m_activities[3] = std::make_unique<NailsActivityChangeShape>(in_sceneController);
    NailView* view = in_sceneController.GetCustomerNailView();
    CharacterHandAvatar* hand = in_sceneController.GetCustomerHandAvatar();
    // Without a nail view slot 4 stays null, so a walk over m_activities has to check each slot,
    // as ChangeActivity does. A missing hand avatar only makes the sorting order 0.
    if (view != nullptr) {
        m_activities[4] = std::make_unique<NailsActivityStickers>(in_sceneController, *view, hand != nullptr ? hand->GetSortingOrder() : 0);
    } else {
        engine::Log::Warning("FSNails::FSNails", "the scene has no nail view; stickers cannot be placed");
    }
}

FSNails::~FSNails() = default;

bool FSNails::AcquireUIFromScene() {
    engine::World* world = engine::World::Current();
    UINails* ui = world != nullptr ? world->FindComponent<UINails>(true) : nullptr;
    if (ui == nullptr) return false;
    m_nailsUI = ui;
    SetUI(ui);
    ui->Initialize(this);
    m_activityUI = UINailSalon::ShowFor(*this);
    return true;
}

// ---- Messages

FlowActionResult FSNails::HandleBackCommand() { return HandleGenericMessage(std::string(NailsMessages::k_hand)); }

// The base gets the message first, and the nail messages are looked at only when it answers
// NO_ACTION. The hand, copy and neighbour messages also end in NO_ACTION after doing their work,
// so that result does not mean the message was unknown.
FlowActionResult FSNails::HandleGenericMessage(const std::string& in_message) {
    // Set before the base handles the command, because RequireCurtainClosedForDismiss reads this
    // flag and StartActiveState has turned it off.
    if (in_message == k_finishCommand) m_showCurtain = true;
    // What is on the enlarged nail belongs to the hand before the base saves it.
    if (in_message == k_finishCommand || in_message == k_validateCommand) StoreNailViewDecorations();
    const FlowActionResult result = FSActivity::HandleGenericMessage(in_message);
    if (result != FlowActionResult::NO_ACTION) return result;

    if (in_message == NailsMessages::k_hand) return ReturnToHand(false);
    if (in_message == NailsMessages::k_copyToAll) return ReturnToHand(true);
    if (in_message == NailsMessages::k_previousNail || in_message == NailsMessages::k_nextNail) {
        NailsSceneController* controller = m_sceneController.Get();
        CharacterNails* nails = controller != nullptr ? controller->GetNails() : nullptr;
        if (nails == nullptr) return FlowActionResult::NO_ACTION;
        // Must come before SetActiveNail: the store writes to the region being edited at that
        // moment, so after the switch this nail's decorations would go to its neighbour.
        StoreNailViewDecorations();
        const CharacterNails::Regions editing = nails->GetActiveEditingRegion();
        controller->SetActiveNail(in_message == NailsMessages::k_previousNail ? CharacterNails::GetRegionToLeft(editing)
                                                                                : CharacterNails::GetRegionToRight(editing));
        return FlowActionResult::NO_ACTION;
    }
    if (NailsMessages::IsActivityMessage(in_message)) {
        const NailsActivityType type = NailsMessages::ParseActivity(in_message);
        // A tab whose activity already runs restarts nothing but still counts as EXECUTED.
        // Otherwise the first items are selected before the change, because ChangeActivity hands
        // the new activity the selection it finds in the UI.
        if (m_currentActivity == nullptr || !m_currentActivity->SupportsActivityType(type)) {
            if (UINails* ui = m_nailsUI.Get()) ui->SelectFirstItems();
            ChangeActivity(type);
        }
        return FlowActionResult::EXECUTED;
    }
    return FlowActionResult::NO_ACTION;
}

FlowActionResult FSNails::ReturnToHand(bool in_copyToAll) {
    m_showCurtain = true;
    StoreNailViewDecorations();
    NailsSceneController* controller = m_sceneController.Get();
    CharacterNails* nails = controller != nullptr ? controller->GetNails() : nullptr;
    // The copy comes before the save, so that the saved hand has it.
    if (in_copyToAll && nails != nullptr) {
        // Relies on the store above: the copy is taken from the character's nail, not from the
        // enlarged view, so decorations not yet stored would be missing on the other nails.
        nails->CopyEditingRegionToAllRegions();
        if (NailsDirector* director = NailsDirector::GetNailsDirectorInstance()) director->OnNailCopiedToAll();
    }
    SaveCharacterOnly();
    if (FlowService* flow = GetFlowService()) flow->ChangeState(FlowStateSet::GetStaticState(FlowStateType::NAILS_HAND));
    return FlowActionResult::NO_ACTION;
}

// Does nothing without nails, without a view, or when the editing region is COUNT, which stands
// for no nail. The view converts its data for the hand avatar, since the enlarged nail and the
// hand's nail are drawn separately.
void FSNails::StoreNailViewDecorations() {
    NailsSceneController* controller = m_sceneController.Get();
    CharacterNails* nails = controller != nullptr ? controller->GetNails() : nullptr;
    NailView* view = controller != nullptr ? controller->GetCustomerNailView() : nullptr;
    if (nails == nullptr || view == nullptr || nails->GetActiveEditingRegion() == CharacterNails::Regions::COUNT) return;
    nails->SetAttachmentDataForActiveEditingRegion(view->GetAttachmentDataConvertedForHandAvatar());
}

// Writes the character's nails but not the game, unlike SaveCustomer, and is silent when there is
// no hand avatar.
void FSNails::SaveCharacterOnly() {
    NailsSceneController* controller = m_sceneController.Get();
    CharacterHandAvatar* hand = controller != nullptr ? controller->GetCustomerHandAvatar() : nullptr;
    if (hand != nullptr) hand->GetChar().Save(Character::k_saveNailsFlag);
}

void FSNails::SaveCustomer() {
    NailsSceneController* controller = m_sceneController.Get();
    Character* character = controller != nullptr ? controller->GetCustomerCharacter() : nullptr;
    if (character == nullptr) {
        engine::Log::Warning("FSNails::SaveCustomer", "no active customer's character; nothing is saved");
        return;
    }
    character->Save(Character::k_saveNailsFlag);
    if (GameService* games = GlobalDirector::Service<GameService>()) games->SaveGame();
}

// Answers EXECUTED even when no activity is running; the pick is then dropped.
FlowActionResult FSNails::ApplyNailsItem(NailsActivityType, const std::string& in_id, LockBank::LockType in_lockedByType) {
    if (m_currentActivity != nullptr) m_currentActivity->OnItemSelected(in_id, in_lockedByType);
    return FlowActionResult::EXECUTED;
}

void FSNails::ChangeActivity(NailsActivityType in_type) {
    // Both tests are needed, because the type outlives the activity. On the first activation
    // m_currentActivityType already says COLOUR_THICK while the pointer is null, so the type alone
    // would keep the thick brush from ever starting.
    if (m_currentActivity != nullptr && m_currentActivityType == in_type) return;
    StopCurrentActivity();
    for (const std::unique_ptr<INailsActivity>& activity : m_activities) {
        if (activity == nullptr || !activity->SupportsActivityType(in_type)) continue;
        m_currentActivity = activity.get();
        m_currentActivityType = in_type;
        m_currentActivity->OnStart();
        break;
    }
    // The selected item follows OnStart, so the activity is running when it receives it. With
    // nothing selected for this type it starts without an item.
    UINails* ui = m_nailsUI.Get();
    const UINails::SelectedPairing* selected = ui != nullptr ? ui->FilterFirstSelectedItemsByActivity(in_type) : nullptr;
    if (m_currentActivity != nullptr && selected != nullptr) m_currentActivity->OnItemSelected(selected->m_id, LockBank::LockType::NONE);
}

void FSNails::StopCurrentActivity() {
    if (m_currentActivity == nullptr) return;
    // Runs while m_currentActivity is still set, so an activity stopped in the middle of a press
    // gets OnInputUp before OnStop.
    ReleaseHeldPress();
    m_currentActivity->OnStop();
    m_currentActivity = nullptr;
}

// ---- Life cycle

void FSNails::StartPresentingState() {
    if (NailsDirector* director = NailsDirector::GetNailsDirectorInstance()) {
        // shared_from_this needs this state to be owned by a shared_ptr already, so it cannot be
        // presented as a plain object.
        director->SetActivityFlowState(std::static_pointer_cast<FSActivity>(shared_from_this()));
    }
    if (m_activityUI.Get() != nullptr) UINailSalon::ShowFor(*this);
    FSActivity::StartPresentingState();
}

void FSNails::StartActiveState() {
    m_showCurtain = false;
    if (InputService* input = GlobalDirector::Service<InputService>()) {
        // The callbacks capture this, so the subscription must not outlive the state;
        // StartDeactivatedState ends it.
        input->Subscribe(
            InputSubscribers::k_nailsControl, [this](glm::vec2 in_pos) { OnInputDown(in_pos); },
            [this](glm::vec2 in_pos) { OnInputDragged(in_pos); }, [this](glm::vec2) { OnInputUp(); });
    }
    UINails* ui = m_nailsUI.Get();
    if (m_currentActivity != nullptr) {
        // Back from under a modal: the selection again, unless it is still locked.
        const UINails::SelectedPairing* selected = ui != nullptr ? ui->FilterFirstSelectedItemsByActivity(m_currentActivityType) : nullptr;
        // A locked selection is not applied: the UI is asked to step back to the tab's previous
        // item instead.
        if (selected != nullptr && LockBank::GetInstance().IsLocked(selected->m_id)) {
            ui->TrySelectPreviousItemForTab();
        } else if (selected != nullptr) {
            m_currentActivity->OnItemSelected(selected->m_id, LockBank::LockType::NONE);
        }
    } else {
        if (ui != nullptr) ui->SelectFirstItems();
        ChangeActivity(NailsActivityType::COLOUR_THICK);
    }
    FSActivity::StartActiveState();
}

void FSNails::StartBackgroundingState() {
    FSActivity::StartBackgroundingState();
    // Ends a press still held when another state comes on top, so the activity is not left in the
    // middle of a stroke and the tabs are usable on return.
    ReleaseHeldPress();
}

void FSNails::StartDeactivatedState() {
    if (InputService* input = GlobalDirector::Service<InputService>()) input->Unsubscribe(InputSubscribers::k_nailsControl);
    FSActivity::StartDeactivatedState();
}

void FSNails::StartDismissedState() {
    // COUNT leaves no nail being edited, so decorations have to be stored before dismissal, as
    // ReturnToHand and the finish message do.
    if (NailsSceneController* controller = m_sceneController.Get()) controller->SetActiveNail(CharacterNails::Regions::COUNT);
    StopCurrentActivity();
    FSActivity::StartDismissedState();
}

void FSNails::UniversalLateUpdate() {
    if (m_currentActivity != nullptr) m_currentActivity->OnUpdate();
}

// ---- Input

void FSNails::OnInputDown(glm::vec2 in_screen) {
    m_inputDown = true;
    // The tabs are off while a press is held, so a stroke cannot be cut by a change of activity
    // from them. OnInputUp and ReleaseHeldPress both turn them on again.
    if (UINails* ui = m_nailsUI.Get()) ui->EnableActivityNavigation(false);
    if (m_currentActivity != nullptr) m_currentActivity->OnInputDown(in_screen);
}

void FSNails::OnInputDragged(glm::vec2 in_screen) {
    if (m_currentActivity != nullptr) m_currentActivity->OnInputDragged(in_screen);
}

void FSNails::OnInputUp() {
    m_inputDown = false;
    if (UINails* ui = m_nailsUI.Get()) ui->EnableActivityNavigation(true);
    if (m_currentActivity != nullptr) m_currentActivity->OnInputUp();
}

// Stands in for the missing release. The flag makes it act once per press: when backgrounding has
// already released it, the later StopCurrentActivity sends no second OnInputUp.
void FSNails::ReleaseHeldPress() {
    if (!m_inputDown) return;
    m_inputDown = false;
    if (UINails* ui = m_nailsUI.Get()) ui->EnableActivityNavigation(true);
    if (m_currentActivity != nullptr) m_currentActivity->OnInputUp();
}

} // namespace game
