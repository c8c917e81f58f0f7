/*
 * Runs the event's screens as pairs: an FS state decides what happens, and its UI class shows it
 * and fires the actions that move the state machine on. The main screen opens the photo modal on
 * "photo" and leaves for the lobby on "finish"; the gift box replaces itself with the reward at
 * the first press; the reward unlocks an item or, when none is left to give, passes through and
 * pops itself. The validation action at the end closes the customer's event, and its order
 * matters: analytics, completion, then the save.
 */
#include "lobby/event/EventStates.h"

#include "camera/event/EventPhotoService.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/serial/Fields.h"
#include "flow/FlowService.h"
#include "flow/UIAnimations.h"
#include "flow/UIAppearElastic.h"
#include "flow/actions/FAPopAndPushState.h"
#include "flow/actions/FAPushModal.h"
#include "flow/effects/FlashEffect.h"
#include "flow/states/FSDialogs.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/data/TextLocalisationMono.h"
#include "framework/media/AudioService.h"
#include "lobby/MusicService.h"
#include "progress/GameService.h"
#include "progress/banks/LockBank.h"
#include "progress/tutorial/TutorialBank.h"
#include "publisher/AnalyticsService.h"
#include "publisher/FAChangeSceneWithAd.h"
#include "publisher/VantixService.h"

namespace game {

namespace {

using LoopSteps = AnalyticsService::LoopSteps;

void PlaySound(const char* in_sound) {
    if (AudioService* audio = GlobalDirector::Service<AudioService>()) audio->Play2DSound(in_sound);
}

AnalyticsService* Analytics() { return GlobalDirector::Service<AnalyticsService>(); }

// Frees the shoot's pictures through the scene's own photo service; without a director or that
// service it does nothing. The main screen calls it on becoming active and the gift box when it
// starts to show, so no picture may be needed past those points.
void CleanPhotos() {
    LocalDirector* director = LocalDirector::GetInstance();
    if (EventPhotoService* photos = director != nullptr ? director->GetService<EventPhotoService>() : nullptr) photos->CleanTextures();
}

// The UI's container is its child "UI"; the UI moves under the main canvas, keeping its layout.
void AttachToMainCanvas(UIBase& io_ui, engine::Ref<engine::SceneObject>& out_container) {
    // Without a "UI" child the container reference is left as it was, and without a main canvas
    // the UI stays under its present parent.
    if (engine::Transform* container = io_ui.GetObject().GetTransform().Find("UI")) out_container = &container->GetObject();
    if (UICanvasController* canvas = UICanvasController::GetMain()) io_ui.GetObject().GetTransform().SetParent(&canvas->GetObject().GetTransform(), false);
}

// Whether a reward's icon draws anything: an icon whose sprite is not packaged shows nothing.
bool ShowsPicture(const engine::RectTransform& in_graphic) {
    for (const engine::Image* image : in_graphic.GetObject().GetComponentsInChildren<engine::Image>(true)) {
        if (image->GetSprite() != nullptr) return true;
    }
    return false;
}

// True only for the start of a press: a finger that was already down is past BEGAN and does not
// count. Only the first touch is looked at, and the mouse is asked before it.
bool PrimaryPointerDown() {
    const engine::Input* input = engine::Input::Current();
    if (input == nullptr) return false;
    if (input->GetMouseButtonDown(0)) return true;
    return input->GetTouchCount() > 0 && input->GetTouch(0).m_phase == engine::TouchPhase::BEGAN;
}

} // namespace

// --- Main screen

void UIEventMain::DescribeFields(engine::FieldList<UIEventMain>& out_fields) {
    out_fields.Add("m_activeAfterInitialization", &UIEventMain::m_activeAfterInitialization);
}

void UIEventMain::StartInitializationState() {
    if (engine::Transform* container = GetObject().GetTransform().Find("UI")) m_UIContainer = &container->GetObject();
    // Without a "UI" child the whole object is searched. The list is cleared first, so that a
    // second initialisation does not enter the same animations twice.
    engine::SceneObject* root = m_UIContainer.Get() != nullptr ? m_UIContainer.Get() : &GetObject();
    m_uiAnimations.clear();
    for (UIAnimationPosition* animation : root->GetComponentsInChildren<UIAnimationPosition>(true)) m_uiAnimations.emplace_back(animation);
}

void UIEventMain::StartPresentingState() {
    UIBase::StartPresentingState();
    ShowAnimations(true);
}

void UIEventMain::UpdatePresentingState() {
    // One animation still moving holds the screen in its presenting state. Entries whose object is
    // gone are passed over, and with an empty list the first update completes at once.
    for (const engine::Ref<UIAnimationPosition>& animation : m_uiAnimations) {
        if (animation.Get() != nullptr && animation->IsTweening()) return;
    }
    Fire(FlowStateFSM::Action::PRESENT_COMPLETE);
}

void UIEventMain::ShowAnimations(bool in_show) {
    for (const engine::Ref<UIAnimationPosition>& animation : m_uiAnimations) {
        if (animation.Get() != nullptr) animation->ShowUI(in_show);
    }
}

// Runs on the first showing and again when the photo modal closes. m_buttonsHidden tells the two
// apart: the buttons are brought back only if StartDeactivatedState sent them away, since
// StartPresentingState has already shown them the first time.
void UIEventMain::StartActiveState() {
    CleanPhotos();
    if (!IsInteractionEnabled()) InteractionOn();
    if (m_buttonsHidden) ShowAnimations(true);
    m_buttonsHidden = false;
}

void UIEventMain::StartDeactivatedState() {
    UIBase::StartDeactivatedState();
    // The shoot and the screens after it have the stage to themselves.
    ShowAnimations(false);
    m_buttonsHidden = true;
}

// This screen's UI already stands in the scene and is found by name instead of being made from a
// template. False tells the caller that the state has no UI, whether the World, the object or its
// UIEventMain component is missing.
bool FSEventMain::AcquireUIFromScene() {
    engine::World* world = engine::World::Current();
    engine::SceneObject* object = world != nullptr ? world->FindObject(k_uiName) : nullptr;
    UIEventMain* ui = object != nullptr ? object->GetComponent<UIEventMain>() : nullptr;
    if (ui == nullptr) {
        engine::Log::Warning("FSEventMain::AcquireUIFromScene", "no '{}' in the scene; the main event screen has no UI", k_uiName);
        return false;
    }
    ui->Initialize(this);
    SetUI(ui);
    return true;
}

void FSEventMain::StartPresentingState() {
    FSGeneric::StartPresentingState();
    if (AnalyticsService* analytics = Analytics()) {
        analytics->EndSplitEvent("Main_Event_Entry");
        analytics->LogLoopStepEvent(LoopSteps::ENTER_EVENT, true);
    }
    // PlayMusic returns early when this track already plays, so entering again does not restart
    // it.
    if (MusicService* music = GlobalDirector::Service<MusicService>()) music->PlayMusic("Music_EventTheme");
}

void FSEventMain::StartPresentedState() {
    FSGeneric::StartPresentedState();
    PlaySound("UI_EventSelect");
}

// "photo" pushes a modal on top, so this state stays below and becomes active again afterwards.
// "finish" comes from the screen or from an approved back command, and both leave by the same
// scene change. Other messages answer NOT_EXECUTED.
FlowActionResult FSEventMain::HandleGenericMessage(const std::string& in_message) {
    if (in_message == "photo") {
        if (AnalyticsService* analytics = Analytics()) analytics->LogLoopStepEvent(LoopSteps::TAKE_PHOTO, true);
        return FAPushModalStatic::Execute(*this, FlowStateType::EVENT_PHOTO);
    }
    if (in_message == "finish") return FAChangeSceneWithAdStatic::Execute(*this, "MainMenu");
    return FlowActionResult::NOT_EXECUTED;
}

FlowActionResult FSEventMain::HandleBackCommand() {
    FlowService* flow = GetFlowService();
    return flow != nullptr ? BackCommandUtils::BackCommandReturnToLobbyStyle(*flow, *this) : FlowActionResult::NOT_EXECUTED;
}

// --- Gift box

void UIEventGiftBox::DescribeFields(engine::FieldList<UIEventGiftBox>& out_fields) {
    out_fields.Add("m_activeAfterInitialization", &UIEventGiftBox::m_activeAfterInitialization);
}

void UIEventGiftBox::StartInitializationState() { AttachToMainCanvas(*this, m_UIContainer); }

// Touches are switched off and the container is hidden at once, so there is no animation to wait
// for and the next update can complete the dismissal.
void UIEventGiftBox::StartDismissingState() {
    InteractionOff();
    ShowContainer(false);
}

void UIEventGiftBox::UpdateDismissingState() { Fire(FlowStateFSM::Action::DISMISS_COMPLETE); }

void FSEventGiftBox::StartPresentingState() {
    FSGeneric::StartPresentingState();
    CleanPhotos();
}

// The tutorial hears "EventGiftBoxPresented" here, before the update below can send
// "EventGiftBoxOpened".
void FSEventGiftBox::StartActiveState() {
    FSGeneric::StartActiveState();
    TutorialBank::GetInstance().ProcessMessage("EventGiftBoxPresented");
}

// A press anywhere opens the box; no button is involved. The box is popped as the reward is
// pushed, so closing the reward leads back to what lay under the box, not to the box again.
void FSEventGiftBox::UpdateActiveState() {
    FSGeneric::UpdateActiveState();
    if (!PrimaryPointerDown()) return;
    FlashEffect::CreateFlash();
    TutorialBank::GetInstance().ProcessMessage("EventGiftBoxOpened");
    PlaySound("UI_Validation");
    FAPopAndPushStateStatic::Execute(*this, FlowStateType::EVENT_REWARD);
}

// --- Reward

void UIEventReward::DescribeFields(engine::FieldList<UIEventReward>& out_fields) {
    out_fields.Add("m_activeAfterInitialization", &UIEventReward::m_activeAfterInitialization)
        .Add("m_itemContainer", &UIEventReward::m_itemContainer)
        .Add("unlockText", &UIEventReward::unlockText)
        .Add("sceneText", &UIEventReward::sceneText);
}

// Fills the panel with the item's own graphic, or with the "Fallback" star when that graphic is
// missing or draws nothing. The texts are set in either case, even when there is no container for
// the picture.
void UIEventReward::Init(EventRewardMetadata::EventRewardInfo& io_item) {
    engine::SceneObject* containerObject = m_itemContainer.Get();
    auto* container = containerObject != nullptr ? dynamic_cast<engine::RectTransform*>(&containerObject->GetTransform()) : nullptr;
    if (container == nullptr) engine::Log::Error("UIEventReward::Init", "no item container with a rect; reward '{}' shows no picture", io_item.Name);
    if (container != nullptr) {
        engine::RectTransform* graphic = io_item.CreateGraphic(*container);
        engine::Transform* fallback = container->Find("Fallback");
        // An empty graphic is destroyed and its pointer cleared, which is what sends the code into
        // the fallback branch below.
        if (graphic != nullptr && !ShowsPicture(*graphic)) {
            graphic->GetObject().GetWorld().Destroy(graphic->GetObject());
            graphic = nullptr;
        }
        if (graphic != nullptr) {
            graphic->SetParent(container, false);
        } else if (fallback != nullptr) {
            // The item draws no icon: the screen shows a star rather than an empty panel.
            engine::Log::Warning("UIEventReward::Init", "reward '{}' has no icon; the star stands in", io_item.Name);
            graphic = dynamic_cast<engine::RectTransform*>(fallback);
        }
        // The star is switched both ways: on when it stands in, off when a real icon is shown, so
        // the two never appear together.
        if (fallback != nullptr) fallback->GetObject().SetActive(graphic == fallback);
        // The star may already carry the effect, and a second component would animate the same
        // object twice.
        if (graphic != nullptr && graphic->GetObject().GetComponent<UIAppearElastic>() == nullptr) graphic->GetObject().AddComponent<UIAppearElastic>();
    }
    if (TextLocalisationMono* text = unlockText.Get()) text->SetText(io_item.MasterTextID);
    // An item without a scene text leaves the text already in the template.
    if (TextLocalisationMono* text = sceneText.Get(); text != nullptr && !io_item.SceneTextID.empty()) text->SetText(io_item.SceneTextID);
}

void UIEventReward::StartInitializationState() { AttachToMainCanvas(*this, m_UIContainer); }

void UIEventReward::StartPresentingState() {
    PlaySound("UI_Cheering");
    UIBMonoAnimated::StartPresentingState();
}

// The item is fetched before the base method runs, because InstantiateUI reads m_itemInfo to fill
// the screen. With no item left, the base method is skipped along with the unlock, and the two
// methods further down take the state through to its pop.
void FSEventReward::StartPresentingState() {
    m_itemInfo = EventRewardMetadata::GetInstance().GetNextEventReward();
    if (m_itemInfo == nullptr) return;
    if (AnalyticsService* analytics = Analytics()) analytics->LogEvent("Unlock_Item");
    LockBank& locks = LockBank::GetInstance();
    locks.SetNewUnlock(m_itemInfo->Name, true, true);
    locks.Unlock(m_itemInfo->Name, true);
    FSGeneric::StartPresentingState();
}

// The base method creates the UI, and only then can its type be checked. A template without a
// UIEventReward counts as a failure, although an object was made.
bool FSEventReward::InstantiateUI() {
    if (!FSGeneric::InstantiateUI()) return false;
    auto* ui = dynamic_cast<UIEventReward*>(GetUI());
    if (ui == nullptr) {
        engine::Log::Error("FSEventReward::InstantiateUI", "'{}' holds no UIEventReward; the reward shows nothing", k_templatePath);
        return false;
    }
    if (m_itemInfo != nullptr) ui->Init(*m_itemInfo);
    return true;
}

void FSEventReward::UpdatePresentingState() {
    if (m_itemInfo != nullptr) {
        FSGeneric::UpdatePresentingState();
    } else {
        // Without an item the base presentation was never started, so there is nothing to wait for
        // and the state moves straight on.
        Fire(FlowStateFSM::Action::PRESENT_COMPLETE);
    }
}

void FSEventReward::StartActiveState() {
    if (m_itemInfo != nullptr) {
        FSGeneric::StartActiveState();
    } else if (FlowService* flow = GetFlowService()) {
        // The pop waits until the state is active instead of happening while it is still being
        // presented. For the player, the gift box then simply leads back to the screen below.
        flow->PopState();
    }
}

// --- Validation

FlowActionResult FAValidateEventStatic::Execute(FlowState&) {
    GameService* service = GlobalDirector::Service<GameService>();
    Game* game = service != nullptr ? service->GetGame() : nullptr;
    AnalyticsService* analytics = Analytics();
    if (analytics != nullptr) {
        // The count is read before CompleteCustomer below, while zero still means that this
        // customer is the first.
        if (game != nullptr && game->GetCustomersServed() == 0) analytics->LogEvent(k_firstCustomerEvent);
        analytics->LogLoopStepEvent(LoopSteps::COMPLETED_EVENT, false);
        analytics->LogLoopStepEvent(LoopSteps::COMPLETED_LOOP, false);
        analytics->LogEvent(k_completionEvent);
        // The loop is reset only after its last two steps have been logged.
        analytics->ResetLoop();
    }
    if (game == nullptr) {
        engine::Log::Error("FAValidateEventStatic::Execute", "no game; the event is not validated");
        // The result is EXECUTED here too, so a caller learns of the missing game from the log
        // only.
        return FlowActionResult::EXECUTED;
    }
    if (Game::Customer* customer = game->GetActiveCustomer()) {
        if (Game::Activity* activity = customer->GetActivity(ActivityType::EVENT)) activity->Validate();
    }
    game->CompleteCustomer();
    if (VantixService* vantix = GlobalDirector::Service<VantixService>()) vantix->OnRateUsSmallSatisfactionPointReached();
    // Saved last, so that the validated activity and the completed customer are both in the save.
    // The service needs no test here, as the game was obtained from it.
    service->SaveGame();
    return FlowActionResult::EXECUTED;
}

} // namespace game
