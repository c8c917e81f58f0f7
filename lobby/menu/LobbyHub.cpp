/*
 * Runs the customer's entrance into the lobby, then the hub where the player picks an activity,
 * and the dialog shown while the event is locked. Each screen pairs a flow state, which reads the
 * game and handles messages, with a view, which moves and paints; the state finds its view in the
 * scene or instantiates it. The hub state turns the active customer's activities into a table of
 * message keys and commands and paints the buttons in the same pass. A tap arrives as a message,
 * is handled directly or looked up in that table, and ends in a scene change or a pushed state.
 * Services, scene objects and the game may be absent, so they are checked before use.
 */
#include "lobby/menu/LobbyHub.h"

#include "character/model/CharacterUtils.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/serial/Fields.h"
#include "flow/FlowService.h"
#include "flow/FlowStateSet.h"
#include "flow/FlowTransaction.h"
#include "flow/UIAppear.h"
#include "flow/UIButtonAnimation.h"
#include "flow/UIInteractionController.h"
#include "flow/actions/FAGenericMessage.h"
#include "flow/states/FSDialogs.h"
#include "framework/core/GlobalDirector.h"
#include "framework/data/TextLocalisationMono.h"
#include "framework/data/UISpriteSetter.h"
#include "engine/ui/Image.h"
#include "lobby/ShellDebug.h"
#include "lobby/menu/LobbyActions.h"
#include "lobby/menu/LobbySceneController.h"
#include "lobby/menu/MenuCameraControl.h"
#include "progress/GameService.h"
#include "progress/game/ActivityTypeUtils.h"
#include "progress/game/Game.h"
#include "progress/locks/UIButtonStatus.h"
#include "progress/tutorial/TutorialBank.h"
#include "publisher/AnalyticsService.h"
#include "publisher/FAChangeSceneWithAd.h"
#include "publisher/VantixService.h"

#include <array>
#include <cctype>

namespace game {

namespace {

// The order of this list is the order in which buttons are painted. EVENT is in it although it has
// no badge in m_activityButtonStatus; SetButtonStatus branches off for it before it indexes that
// list.
constexpr std::array<ActivityType, 6> k_hubActivities = {ActivityType::SALON,   ActivityType::MAKEUP, ActivityType::NAILS,
                                                         ActivityType::DRESSUP, ActivityType::SELFIE, ActivityType::EVENT};

// Returns null when no world is current or the scene has no such component, so callers need only
// one null check.
template <class T> T* FindInScene() {
    engine::World* world = engine::World::Current();
    return world != nullptr ? world->FindComponent<T>(true) : nullptr;
}

// Looked up afresh at each call and not cached, so a caller sees the game the service holds at
// that moment. Null when either the service or its game is missing.
Game* CurrentGame() {
    GameService* service = GlobalDirector::Service<GameService>();
    return service != nullptr ? service->GetGame() : nullptr;
}

// Gives the message key of an activity: SALON becomes "salon", and the bubble's key is
// "Bubble_salon". RebuildMessageTable and SetNextRequest both build their keys with it, which is
// what makes a bubble tap find its command.
std::string LowerName(ActivityType in_type) {
    std::string name(engine::EnumToName(in_type));
    // The cast to unsigned char is required: std::tolower is undefined for negative values other
    // than EOF, and plain char may be signed.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Pushes a state registered in FlowStateSet and returns in_answer only if the push was made. A
// missing flow service, an unregistered type or a flow that is not ready gives NOT_EXECUTED, and
// nothing is pushed.
FlowActionResult PushStatic(FlowState& in_state, FlowStateType in_type, FlowActionResult in_answer) {
    FlowService* flow = in_state.GetFlowService();
    std::shared_ptr<FlowState> state = FlowStateSet::GetStaticState(in_type);
    if (flow == nullptr || state == nullptr || !flow->IsReadyForStatePush(state.get())) return FlowActionResult::NOT_EXECUTED;
    flow->PushState(state);
    return in_answer;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Arrival

void UILobbyMain::DescribeFields(engine::FieldList<UILobbyMain>& out_fields) {
    // The strings are the names under which the fields are serialised. They are separate from the
    // C++ identifiers, so renaming a member does not by itself change its stored name.
    out_fields.Add("m_UIContainer", &UILobbyMain::m_UIContainer)
        .Add("m_activeAfterInitialization", &UILobbyMain::m_activeAfterInitialization);
}

// The scene objects are looked up once, here, so the state has to be constructed while its lobby
// scene is the current world. If one is not found, its Ref stays empty and the steps that use it
// are skipped.
FSLobbyMain::FSLobbyMain() : FSGMAD(FlowStateType::LOBBY_MAIN, FlowStateLayer::MAIN, k_name, UIAcquisitionMethod::IN_SCENE) {
    m_sceneController = FindInScene<LobbySceneController>();
    m_cameraControl = FindInScene<MenuCameraControl>();
    if (engine::World* world = engine::World::Current()) m_customerNode = world->FindObject(LobbySceneController::k_customerNodeName);
}

// Initialize ties the view to this state before SetUI hands it over. Returning false reports that
// the scene holds no such view.
bool FSLobbyMain::AcquireUIFromScene() {
    UILobbyMain* ui = FindInScene<UILobbyMain>();
    if (ui == nullptr) return false;
    ui->Initialize(this);
    SetUI(ui);
    return true;
}

// The camera is sent to its close position during initialization, ahead of the presentation. The
// hub's view later sends it to CentredOut, which gives the pull back.
void FSLobbyMain::StartInitializationState() {
    FSGMAD::StartInitializationState();
    if (MenuCameraControl* camera = m_cameraControl.Get()) camera->GoTo(MenuCameraControl::CameraState::CentredIn);
}

// Prepares the entrance in order: choose the customer, start her presentation, then set her node
// to the waiting scale. Without an active customer SetCustomer is skipped, but the presentation
// still starts.
void FSLobbyMain::StartPresentingState() {
    LobbySceneController* scene = m_sceneController.Get();
    Game* game = CurrentGame();
    if (scene != nullptr && game != nullptr && game->GetActiveCustomer() != nullptr) {
        // Must come before BeginPresentingCustomer, so that the entrance starts with the active
        // customer already chosen.
        scene->SetCustomer(game->GetActiveCustomerType());
    }
    if (scene != nullptr) scene->BeginPresentingCustomer();
    if (engine::SceneObject* node = m_customerNode.Get()) {
        node->GetTransform().SetLocalScale(glm::vec3(LobbySceneController::k_characterWaitScale));
    }
    FSGMAD::StartPresentingState();
}

// Polled until the entrance is over. It returns early while the view is still presenting, the
// camera is moving, or the customer is scaling or being presented; a missing camera or scene
// controller does not hold it up.
void FSLobbyMain::UpdatePresentingState() {
    if (!IsUIDone(&IFlowUI::Present)) return;
    const LobbySceneController* scene = m_sceneController.Get();
    const MenuCameraControl* camera = m_cameraControl.Get();
    if ((camera != nullptr && camera->IsTweening()) ||
        (scene != nullptr && (scene->IsScaling() || scene->IsPresentingCustomer()))) {
        return;
    }
    // m_customerPlaced keeps the move to a single time, however many more updates the base class
    // needs before it leaves the presenting state. It is not reset here, so it holds for the life
    // of this state object.
    if (LobbySceneController* controller = m_sceneController.Get(); controller != nullptr && !m_customerPlaced) {
        controller->MoveCharacterInFrontOfDoor();
        m_customerPlaced = true;
    }
    FSGMAD::UpdatePresentingState();
}

// The arrival does not wait for input: as soon as it is active it plays the customer's success
// reaction, records the visit and changes to the hub.
void FSLobbyMain::StartActiveState() {
    FSGMAD::StartActiveState();
    if (LobbySceneController* scene = m_sceneController.Get()) scene->PlayCustomerSuccess();
    // Set before the change to the hub. LobbyDirector::IsFirstEntry depends on this flag, so a
    // later lobby visit in the same run goes to the hub and not through the entrance again.
    if (Game* game = CurrentGame()) game->SetRuntimeFlag(k_laterEntryFlag, true);
    FlowService* flow = GetFlowService();
    std::shared_ptr<FlowState> hub = FlowStateSet::GetStaticState(FlowStateType::LOBBY_CUSTOMER);
    // ChangeState and not PushState: the hub replaces the arrival, which is not left beneath it to
    // return to.
    if (flow != nullptr && hub != nullptr) flow->ChangeState(hub);
}

FlowActionResult FSLobbyMain::HandleBackCommand() {
    FlowService* flow = GetFlowService();
    return flow != nullptr ? BackCommandUtils::BackCommandQuitStyle(*flow, *this) : FlowActionResult::NO_ACTION;
}

// ---------------------------------------------------------------------------------------------
// Hub view

void UILobbyCustomer::DescribeFields(engine::FieldList<UILobbyCustomer>& out_fields) {
    // Only the references set up in the scene are listed. The camera, the scene controller, the
    // staggered lists and the bubble's parts are found again in StartInitializationState.
    out_fields.Add("m_UIContainer", &UILobbyCustomer::m_UIContainer)
        .Add("m_activeAfterInitialization", &UILobbyCustomer::m_activeAfterInitialization)
        .Add("m_activityButtonStatus", &UILobbyCustomer::m_activityButtonStatus)
        .Add("m_requestBubble", &UILobbyCustomer::m_requestBubble)
        .Add("m_characterSelectButton", &UILobbyCustomer::m_characterSelectButton)
        .Add("m_eventButton", &UILobbyCustomer::m_eventButton);
}

void UILobbyCustomer::StartInitializationState() {
    UIBMonoAnimated::StartInitializationState();
    // A child named "UI" takes precedence over the serialised container; without such a child the
    // serialised one stays. This has to precede the searches below, which start from the
    // container.
    if (engine::Transform* ui = GetObject().GetTransform().Find("UI")) m_UIContainer = &ui->GetObject();
    m_cameraControl = FindInScene<MenuCameraControl>();
    m_sceneController = FindInScene<LobbySceneController>();
    // Cleared first so that a second initialization does not add the same lists twice, which would
    // show and poll each of them double.
    m_activityList.clear();
    if (engine::SceneObject* container = m_UIContainer.Get()) {
        for (UIAppearStaggeredList* list : container->GetComponentsInChildren<UIAppearStaggeredList>(true)) m_activityList.emplace_back(list);
    }
    // "skip" is a developer's shortcut: only in runs started with --debug.
    if (engine::SceneObject* container = m_UIContainer.Get()) {
        if (engine::Transform* skip = container->GetTransform().Find("SkipButton")) skip->GetObject().SetActive(IsShellDebugRun());
    }
    // The bubble's command and picture are looked up once and kept for SetNextRequest. If the
    // bubble or its "Activity_Button" is missing, both stay empty and the request is simply not
    // displayed.
    if (engine::SceneObject* bubble = m_requestBubble.Get()) {
        if (engine::Transform* button = bubble->GetTransform().Find("Activity_Button")) {
            m_requestButtonAction = button->GetObject().GetComponent<FAGenericMessage>();
            m_requestButtonImage = button->GetObject().GetComponentInChildren<UISpriteSetter>(true);
        }
    }
}

// Nothing here needs time, so initialization completes at the first update.
void UILobbyCustomer::UpdateInitializationState() { Fire(FlowStateFSM::Action::INITIALIZATION_COMPLETE); }

// Starts the pull back and resets m_uiShown, so that each presentation reveals the buttons again
// once the camera has arrived.
void UILobbyCustomer::StartPresentingState() {
    if (MenuCameraControl* camera = m_cameraControl.Get()) camera->GoTo(MenuCameraControl::CameraState::CentredOut);
    m_uiShown = false;
}

// Works in two phases over many updates: wait for the camera, then reveal the interface once and
// wait for the activity lists to finish. With no lists, or none moving, the presentation completes
// in the same update as the reveal.
void UILobbyCustomer::UpdatePresentingState() {
    if (const MenuCameraControl* camera = m_cameraControl.Get(); camera != nullptr && camera->IsTweening()) return;
    // This block may run only once per presentation. Without the flag, ShowUI would be called
    // again at each update while the lists are still moving.
    if (!m_uiShown) {
        ShowContainer(true);
        for (const engine::Ref<UIAppearStaggeredList>& list : m_activityList) {
            if (UIAppearStaggeredList* shown = list.Get()) shown->ShowUI(true);
        }
        if (LobbySceneController* scene = m_sceneController.Get()) scene->SetDoorOpen(false);
        if (engine::SceneObject* bubble = m_requestBubble.Get()) {
            if (UIAppear* appear = bubble->GetComponent<UIAppear>()) appear->ShowUI(true);
        }
        m_uiShown = true;
    }
    // The lists alone hold back PRESENT_COMPLETE; the bubble's own appearance is not waited for.
    for (const engine::Ref<UIAppearStaggeredList>& list : m_activityList) {
        if (const UIAppearStaggeredList* shown = list.Get(); shown != nullptr && shown->IsTweening()) return;
    }
    Fire(FlowStateFSM::Action::PRESENT_COMPLETE);
}

// Paints one activity button. The event has a single open or closed look built from all three
// flags, while the other activities pass each flag to their badge separately.
void UILobbyCustomer::SetButtonStatus(ActivityType in_type, bool in_enabled, bool in_locked, bool in_completed) {
    if (in_type == ActivityType::EVENT) {
        engine::SceneObject* button = m_eventButton.Get();
        if (button == nullptr) return;
        // The event looks open only if it is enabled, unlocked and not yet completed. A completed
        // event with in_locked false therefore still gets the grey tint, the locked icon and no
        // attract animation.
        const bool open = in_enabled && !in_locked && !in_completed;
        if (UIButtonAnimation* animation = button->GetComponent<UIButtonAnimation>()) animation->SetAttract(open);
        if (engine::Image* image = button->GetComponent<engine::Image>()) image->SetColor(open ? glm::vec4(1.0f) : glm::vec4(0.85f, 0.85f, 0.9f, 1.0f));
        if (engine::Transform* icon = button->GetTransform().Find("Icon")) {
            if (UISpriteSetter* setter = icon->GetObject().GetComponent<UISpriteSetter>()) {
                setter->SetSprite(open ? "Icon_SalonEvent01" : "Icon_SalonEvent_Locked");
            }
        }
        return;
    }
    // The enum value is the index into the serialised badge list, so the order of the list in the
    // scene must follow ActivityType. An index past the end or an empty entry is ignored, and that
    // button keeps its look.
    const auto index = static_cast<std::size_t>(in_type);
    UIButtonStatus* status = index < m_activityButtonStatus.size() ? m_activityButtonStatus[index].Get() : nullptr;
    if (status == nullptr) return;
    status->SetStatusEnabled(in_enabled);
    status->SetLock(in_locked ? UIButtonStatus::LockType::GENERIC : UIButtonStatus::LockType::NONE);
    status->SetComplete(in_completed);
}

// Points the bubble at the requested activity: its tap message and its picture change together.
// The impression is logged at each call, so once per presentation of the hub with an active
// customer.
void UILobbyCustomer::SetNextRequest(ActivityType in_type) {
    const std::string scene = ActivityTypeUtils::ToSceneName(in_type);
    if (AnalyticsService* analytics = GlobalDirector::Service<AnalyticsService>()) {
        analytics->LogEvent("Thought_Bubble_Impression", {{"Scene", scene}});
    }
    // For MAKEUP the message becomes "Bubble_makeup". The table holds that key only while the
    // activity is available.
    if (FAGenericMessage* action = m_requestButtonAction.Get()) action->m_message = "Bubble_" + LowerName(in_type);
    if (UISpriteSetter* image = m_requestButtonImage.Get()) image->SetSprite(ActivityTypeUtils::ToSpriteKey(in_type));
}

// Returns a reference, so the empty fallback is a static: a local string would be gone by the time
// the caller read it.
const std::string& UILobbyCustomer::GetBubbleMessage() const {
    static const std::string k_none;
    const FAGenericMessage* action = m_requestButtonAction.Get();
    return action != nullptr ? action->m_message : k_none;
}

void UILobbyCustomer::SetCharacterSelectAvailable(bool in_available) {
    if (UIInteractionController* button = m_characterSelectButton.Get()) button->SetLocalInteractable(in_available);
}

// ---------------------------------------------------------------------------------------------
// Hub state

FSLobbyCustomer::FSLobbyCustomer()
    : FSGMAD(FlowStateType::LOBBY_CUSTOMER, FlowStateLayer::MAIN, k_name, UIAcquisitionMethod::IN_SCENE) {}

// Besides SetUI, the view is kept under its own type, because RebuildMessageTable and
// StartPresentingState call methods that the general view type does not offer.
bool FSLobbyCustomer::AcquireUIFromScene() {
    UILobbyCustomer* ui = FindInScene<UILobbyCustomer>();
    if (ui == nullptr) return false;
    ui->Initialize(this);
    SetUI(ui);
    m_uiLobbyCustomer = ui;
    return true;
}

std::vector<std::string> FSLobbyCustomer::GetMessageKeys() const {
    std::vector<std::string> keys;
    for (const auto& entry : m_MAD) keys.push_back(entry.first);
    return keys;
}

// Builds the commands and the button looks from the same activity data, so a tap and the picture
// come from one reading of the game. Example: with SALON available and NAILS not, the table gets
// "salon" and "Bubble_salon", while "nails" has no entry and its button is shown locked.
void FSLobbyCustomer::RebuildMessageTable(Game& io_game) {
    // Cleared first, or an activity that was available at the last presentation would keep its
    // command after becoming unavailable.
    m_MAD.clear();
    Game::Customer* customer = io_game.GetActiveCustomer();
    UILobbyCustomer* ui = m_uiLobbyCustomer.Get();
    for (ActivityType type : k_hubActivities) {
        const std::string key = LowerName(type);
        // Without a customer every activity counts as unavailable: the buttons are locked and the
        // table holds just "event", which opens the instruction dialog.
        const Game::Activity* activity = customer != nullptr ? customer->GetActivity(type) : nullptr;
        const bool available = activity != nullptr && activity->IsAvailable();
        if (available) {
            m_MAD[key] = std::make_unique<FALobbyStartActivityCommand>(type, false);
            // The second argument marks the tap as coming from the bubble. Both keys lead to the
            // same scene and differ in the analytics event.
            m_MAD["Bubble_" + key] = std::make_unique<FALobbyStartActivityCommand>(type, true);
        } else if (type == ActivityType::EVENT) {
            // The event is the one locked button that answers a tap: it explains what is still to
            // be done. The other unavailable activities get no command.
            m_MAD[key] = std::make_unique<FALobbyShowUnlockInstructionCommand>();
        }
        if (ui != nullptr) ui->SetButtonStatus(type, true, !available, activity != nullptr && activity->IsValidated());
    }
    if (ui != nullptr && customer != nullptr) ui->SetNextRequest(customer->GetRequestedActivity());
}

// Brings the hub up to date with the game each time it is presented. Without a game it stops
// early, leaving the table and the buttons as they were.
void FSLobbyCustomer::StartPresentingState() {
    FSGMAD::StartPresentingState();
    // Reset for each presentation, so the rate prompt can be considered again when the player
    // comes back to the hub.
    m_popupShown = false;
    Game* game = CurrentGame();
    if (game == nullptr) return;
    RebuildMessageTable(*game);
    if (UILobbyCustomer* ui = m_uiLobbyCustomer.Get()) ui->SetCharacterSelectAvailable(game->IsCharacterSelectAllowed());
    // Looked up at each presentation rather than in the constructor, so the state does not need
    // the scene controller to exist when it is made.
    m_sceneController = FindInScene<LobbySceneController>();
    if (LobbySceneController* scene = m_sceneController.Get()) {
        if (game->GetActiveCustomer() != nullptr) scene->SetCustomer(game->GetActiveCustomerType());
        scene->MoveCharacterInFrontOfDoor();
    }
}

// Runs the steps that need the hub fully on screen: the tutorial messages first, then at most one
// rate prompt per presentation.
void FSLobbyCustomer::StartActiveState() {
    FSGMAD::StartActiveState();
    Game* game = CurrentGame();
    Game::Customer* customer = game != nullptr ? game->GetActiveCustomer() : nullptr;
    if (customer != nullptr) {
        TutorialBank& tutorials = TutorialBank::GetInstance();
        // The message carries the enum name unchanged, in capitals: a request for NAILS sends
        // "FSLobbyCustomer_Request_NAILS". Renaming an enum value would change the message that
        // the tutorials receive.
        tutorials.ProcessMessage("FSLobbyCustomer_Request_" + std::string(engine::EnumToName(customer->GetRequestedActivity())));
        const Game::Activity* event = customer->GetActivity(ActivityType::EVENT);
        if (event != nullptr && event->IsAvailable()) tutorials.ProcessMessage("FSLobbyCustomer_EventAvailable");
    }
    if (m_popupShown) return;
    VantixService* vantix = GlobalDirector::Service<VantixService>();
    if (vantix == nullptr || !vantix->ShouldAskToRateUs()) return;
    // Raised before the prompt is shown, so another activation within the same presentation does
    // not ask again.
    m_popupShown = true;
    if (vantix->UseNativeRateScreen()) {
        vantix->Rate();
    } else {
        // The result is not used: if the flow is not ready for the push, the hub carries on
        // without the dialog.
        PushStatic(*this, FlowStateType::RATE, FlowActionResult::EXECUTED);
    }
}

// Handles the messages that need the game or the flow directly, and passes the rest to the base
// class, which serves the table built by RebuildMessageTable.
FlowActionResult FSLobbyCustomer::HandleGenericMessage(const std::string& in_message) {
    Game* game = CurrentGame();
    if (in_message == "skip" && IsShellDebugRun()) {
        GameService* service = GlobalDirector::Service<GameService>();
        FlowService* flow = GetFlowService();
        // All conditions are checked before the customer is completed. Otherwise a refused scene
        // change would leave the game moved on while the hub still shows her.
        if (game == nullptr || service == nullptr || flow == nullptr || !flow->IsReadyForStateChange()) {
            return FlowActionResult::NOT_EXECUTED;
        }
        game->CompleteCustomer();
        // Saved at once: the next customer's files and the game's record agree on disk.
        service->SaveGame();
        flow->ChangeScene("MainMenu");
        return FlowActionResult::EXECUTED_EXCLUSIVE;
    }
    // Abandoning a customer is possible only after at least one has been served. With none served
    // the message falls through to the base class and no dialog opens.
    if (in_message == "characterSelect" && game != nullptr && game->GetCustomersServed() > 0) {
        FlowService* flow = GetFlowService();
        if (flow == nullptr || !flow->IsReadyForStateChange()) return FlowActionResult::NOT_EXECUTED;
        auto dialog = std::make_shared<FSYesNoDialog>("TITLE_ABANDON_CHAR", "BODY_ABANDON_CHAR");
        auto transaction = std::make_shared<FlowTransaction>();
        // The switch to the character select is attached to the APPROVED outcome alone; no other
        // outcome has a command here, so the customer is kept.
        transaction->AddStateCommand(FlowTransaction::State::APPROVED, std::make_unique<FAGoToCharacterSelectEarlyCommand>());
        // The transaction is tied to the dialog and to this state before the push, so it is in
        // place by the time the player can answer.
        dialog->SetInvocationTransaction(transaction);
        AddTransaction(transaction);
        flow->PushState(dialog);
        return FlowActionResult::EXECUTED_EXCLUSIVE;
    }
    if (in_message == "information") {
        const FlowActionResult result = PushStatic(*this, FlowStateType::INFORMATION, FlowActionResult::EXECUTED_EXCLUSIVE);
        return result;
    }
    return FSGMAD::HandleGenericMessage(in_message);
}

FlowActionResult FSLobbyCustomer::HandleBackCommand() {
    FlowService* flow = GetFlowService();
    return flow != nullptr ? BackCommandUtils::BackCommandQuitStyle(*flow, *this) : FlowActionResult::NO_ACTION;
}

// ---------------------------------------------------------------------------------------------
// Locked event

void UIUnlockEventInstruction::DescribeFields(engine::FieldList<UIUnlockEventInstruction>& out_fields) {
    out_fields.Add("m_UIContainer", &UIUnlockEventInstruction::m_UIContainer)
        .Add("m_activeAfterInitialization", &UIUnlockEventInstruction::m_activeAfterInitialization);
}

void UIUnlockEventInstruction::StartInitializationState() {
    UIBMonoAnimated::StartInitializationState();
    // This prefab's container child is named "Container", unlike the "UI" child used by the hub's
    // view. If it is absent, the serialised reference stays.
    if (engine::Transform* container = GetObject().GetTransform().Find("Container")) m_UIContainer = &container->GetObject();
}

void UIUnlockEventInstruction::SetActivity(ActivityType in_type) {
    if (UISpriteSetter* icon = GetObject().GetComponentInChildren<UISpriteSetter>(true)) icon->SetSprite(ActivityTypeUtils::ToSpriteKey(in_type));
}

// The text is filled in here and not at initialization, so it names the customer who is active
// when the dialog opens.
void UIUnlockEventInstruction::StartPresentingState() {
    Game* game = CurrentGame();
    if (TextLocalisationMono* body = GetObject().GetComponentInChildren<TextLocalisationMono>(true); body != nullptr && game != nullptr) {
        // SetText takes a list of arguments for the localised text, hence an array even for the
        // single name.
        const std::string name[1] = {CharacterUtils::CharacterToShortDisplayName(game->GetActiveCustomerType())};
        body->SetText("BODY_EVENT_LOCKED", name);
    }
    // Moved to the end of its siblings so that it is drawn over them.
    GetObject().GetTransform().SetAsLastSibling();
    UIBMonoAnimated::StartPresentingState();
}

void UIUnlockEventInstruction::StartDismissedState() { ShowContainer(false); }

// The requested activity is read here, once, and kept: the icon and the "gotorequest" button then
// refer to the same activity. Without a customer the default SALON stays.
bool FSUnlockEventInstruction::InstantiateUI() {
    if (!FlowState::InstantiateUI()) return false;
    auto* dialog = GetUI() != nullptr ? dynamic_cast<UIUnlockEventInstruction*>(GetUI()) : nullptr;
    m_dialog = dialog;
    Game* game = CurrentGame();
    if (const Game::Customer* customer = game != nullptr ? game->GetActiveCustomer() : nullptr) {
        m_requestedActivity = customer->GetRequestedActivity();
    }
    if (dialog != nullptr) dialog->SetActivity(m_requestedActivity);
    // A prefab that loads but has no UIUnlockEventInstruction view counts as a failure.
    return dialog != nullptr;
}

FlowActionResult FSUnlockEventInstruction::HandleGenericMessage(const std::string& in_message) {
    // Passes false for the bubble flag, so this entry is logged as a "Selection_Page" click.
    if (in_message == "gotorequest") return FALobbyStartActivityStatic::Execute(*this, m_requestedActivity, false);
    return FlowState::HandleGenericMessage(in_message);
}

// ---------------------------------------------------------------------------------------------
// Actions

void FALobbyStartActivity::DescribeFields(engine::FieldList<FALobbyStartActivity>& out_fields) {
    out_fields.Add("m_activity", &FALobbyStartActivity::m_activity).Add("m_fromBubble", &FALobbyStartActivity::m_fromBubble);
}

// The button component and the table's commands share the static Execute, so the checks and the
// logging are written once.
FlowActionResult FALobbyStartActivity::Execute(FlowState& in_state) {
    return FALobbyStartActivityStatic::Execute(in_state, m_activity, m_fromBubble);
}

FlowActionResult FALobbyStartActivityStatic::Execute(FlowState& in_state, ActivityType in_type, bool in_fromBubble) {
    const std::string scene = ActivityTypeUtils::ToSceneName(in_type);
    const FlowService* flow = in_state.GetFlowService();
    // Checked before any logging, so a tap that the flow cannot accept yet is not counted in the
    // analytics.
    if (flow == nullptr || !flow->IsReadyForStateChange()) return FlowActionResult::NOT_EXECUTED;
    if (AnalyticsService* analytics = GlobalDirector::Service<AnalyticsService>()) {
        if (in_type == ActivityType::EVENT) {
            analytics->StartSplitEvent("Main_Event_Entry", {{"Entry_Source", "directly_from_selection_page"}});
        }
        if (in_fromBubble) {
            analytics->LogEvent("Thought_Bubble_Click", {{"Scene", scene}});
        } else {
            analytics->LogEvent("Selection_Page", {{"Clicks", scene}});
        }
    }
    // The scene change goes through the ad action, and its answer becomes the answer of the tap.
    return FAChangeSceneWithAdStatic::Execute(in_state, scene);
}

// Makes a new state for each tap, so each dialog reads the current request again. The readiness
// check needs the state itself, so it is created first and dropped if the push is refused.
FlowActionResult FALobbyShowUnlockInstructionStatic::Execute(FlowState& in_state) {
    auto instruction = std::make_shared<FSUnlockEventInstruction>();
    FlowService* flow = in_state.GetFlowService();
    if (flow == nullptr || !flow->IsReadyForStatePush(instruction.get())) return FlowActionResult::NOT_EXECUTED;
    flow->PushState(instruction);
    return FlowActionResult::EXECUTED;
}

// Runs when the player confirms abandoning the customer. The service is fetched as well as the
// game, because the result has to be saved.
FlowActionResult FAGoToCharacterSelectEarlyStatic::Execute(FlowState& in_state) {
    GameService* service = GlobalDirector::Service<GameService>();
    Game* game = service != nullptr ? service->GetGame() : nullptr;
    FlowService* flow = in_state.GetFlowService();
    // Readiness was already checked before the dialog opened, but time has passed since; it is
    // checked again so that the customer is not completed without leaving the scene.
    if (game == nullptr || flow == nullptr || !flow->IsReadyForStateChange()) return FlowActionResult::NOT_EXECUTED;
    game->CompleteCustomer();
    // Saved before the scene changes, so the record on disk already has this customer completed
    // when the character select loads.
    service->SaveGame();
    if (AnalyticsService* analytics = GlobalDirector::Service<AnalyticsService>()) analytics->ResetLoop();
    flow->ChangeScene("CharacterSelect");
    return FlowActionResult::EXECUTED_EXCLUSIVE;
}

} // namespace game
