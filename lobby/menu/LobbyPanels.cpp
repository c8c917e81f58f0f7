/*
 * Provides the lobby's side panels, Information and Credits, and the layer that stays over all
 * lobby screens. The two panels share one base view that pops its content in and out and holds
 * back the end of each phase until the movement is over. Each state takes its view from the scene
 * and answers buttons through a table of messages filled in its constructor. The base
 * initialization has to run first in the derived views, because it finds the container they
 * search.
 */
#include "lobby/menu/LobbyPanels.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/serial/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "flow/FlowStateSet.h"
#include "flow/UIAppear.h"
#include "flow/actions/FAPopState.h"
#include "flow/actions/FAPushModal.h"
#include "framework/core/GlobalDirector.h"
#include "framework/data/TaggedResourceLoadService.h"
#include "framework/media/AudioService.h"
#include "lobby/ShellDebug.h"

namespace game {

namespace {

// Gives null both without a current world and without such a component, so TakeSceneUI has one
// failure case to handle.
template <class T> T* FindInScene() {
    engine::World* world = engine::World::Current();
    return world != nullptr ? world->FindComponent<T>(true) : nullptr;
}

// Shared first half of the AcquireUIFromScene methods: find the view, tie it to its state and
// report success. SetUI is left to the caller; on failure out_ui is untouched.
template <class UI> bool TakeSceneUI(FlowState& io_state, engine::Ref<UI>* out_ui = nullptr) {
    UI* ui = FindInScene<UI>();
    if (ui == nullptr) return false;
    ui->Initialize(&io_state);
    if (out_ui != nullptr) *out_ui = ui;
    return true;
}

void TakeChildContainer(UIBase& io_ui, engine::Ref<engine::SceneObject>& out_container) {
    // A container set in the scene wins; the child "UI" is only the fallback. If neither exists
    // the reference stays empty, and the callers check for that.
    if (out_container.Get() != nullptr) return;
    if (engine::Transform* ui = io_ui.GetObject().GetTransform().Find("UI")) out_container = &ui->GetObject();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Panels

void UILobbyPanel::StartInitializationState() {
    // The base runs first; the container is then settled before anything is searched inside it.
    UIBMonoAnimated::StartInitializationState();
    TakeChildContainer(*this, m_UIContainer);
    if (engine::SceneObject* container = m_UIContainer.Get()) {
        m_uiAppear = container->GetComponentInChildren<UIAppear>(true);
        // Starts at zero scale, so the panel is not seen at full size before its first appearance
        // begins.
        if (UIAppear* appear = m_uiAppear.Get()) appear->GetObject().GetTransform().SetLocalScale(glm::vec3(0.0f));
    }
}

void UILobbyPanel::StartPresentingState() {
    // Starts the pop-in; UpdatePresentingState then waits for it. Taps are switched off for that
    // time, after the base class has done its own start.
    if (UIAppear* appear = m_uiAppear.Get()) appear->ShowUI(true);
    UIBMonoAnimated::StartPresentingState();
    InteractionOff();
}

void UILobbyPanel::UpdatePresentingState() {
    // Repeated at each update until the movement ends, while the appearance itself was started
    // just once. A panel without a UIAppear completes at the first update.
    ShowContainer(true);
    if (const UIAppear* appear = m_uiAppear.Get(); appear != nullptr && appear->IsTweening()) return;
    // Taps are accepted again before the completion is announced, so the panel is usable when its
    // state becomes active.
    InteractionOn();
    Fire(FlowStateFSM::Action::PRESENT_COMPLETE);
}

void UILobbyPanel::StartDismissingState() {
    UIBMonoAnimated::StartDismissingState();
    // Starts the reverse movement. UpdateDismissingState holds the base class back until it ends,
    // or the panel could be gone before it has closed visibly.
    if (UIAppear* appear = m_uiAppear.Get()) appear->ShowUI(false);
}

void UILobbyPanel::UpdateDismissingState() {
    if (const UIAppear* appear = m_uiAppear.Get(); appear != nullptr && appear->IsTweening()) return;
    UIBMonoAnimated::UpdateDismissingState();
}

void UILobbyInformation::DescribeFields(engine::FieldList<UILobbyInformation>& out_fields) {
    out_fields.Add("m_UIContainer", &UILobbyInformation::m_UIContainer)
        .Add("m_activeAfterInitialization", &UILobbyInformation::m_activeAfterInitialization);
}

// Makes the switch show the real mute mode. It is an "off" switch, so it is on when the sound is
// MUTED. A missing container, switch or audio service leaves it as it is.
void UILobbyInformation::SyncAudioToggle() {
    engine::SceneObject* container = m_UIContainer.Get();
    engine::Transform* audioOff = container != nullptr ? container->GetTransform().Find("AudioOff") : nullptr;
    engine::Toggle* toggle = audioOff != nullptr ? audioOff->GetObject().GetComponentInChildren<engine::Toggle>(true) : nullptr;
    const AudioService* audio = GlobalDirector::Service<AudioService>();
    // Set without notification: this only mirrors the mode, and a normal change would call the
    // switch's listeners as if the player had tapped it.
    if (toggle != nullptr && audio != nullptr) toggle->SetIsOnWithoutNotify(audio->GetMuteMode() == AudioMuteMode::MUTED);
}

void UILobbyInformation::StartInitializationState() {
    // Must come first: SyncAudioToggle searches the container that the base call finds.
    UILobbyPanel::StartInitializationState();
    SyncAudioToggle();
}

void UILobbyInformation::StartPresentingState() {
    // Read again at each presentation, since the mode may have changed while the panel was closed,
    // and before the pop-in starts, so the switch already appears in the right position.
    SyncAudioToggle();
    UILobbyPanel::StartPresentingState();
}

void UILobbyCredits::DescribeFields(engine::FieldList<UILobbyCredits>& out_fields) {
    out_fields.Add("m_UIContainer", &UILobbyCredits::m_UIContainer)
        .Add("m_activeAfterInitialization", &UILobbyCredits::m_activeAfterInitialization)
        .Add("m_creditsText", &UILobbyCredits::m_creditsText)
        .Add("m_scrollRect", &UILobbyCredits::m_scrollRect);
}

// Loads the text once, at initialization; later presentations only scroll back to the top. A
// missing loader, file or label costs a warning and an empty panel, not a failed state.
void UILobbyCredits::StartInitializationState() {
    UILobbyPanel::StartInitializationState();
    TaggedResourceLoadService* loader = GlobalDirector::Service<TaggedResourceLoadService>();
    std::shared_ptr<engine::TextAsset> text =
        loader != nullptr ? loader->LoadUnmanagedResource<engine::TextAsset>(k_creditsText, ".txt") : nullptr;
    engine::Text* label = m_creditsText.Get();
    if (text == nullptr || label == nullptr) {
        engine::Log::Warning("UILobbyCredits::StartInitializationState", "no '{}' or no label; the credits panel stays empty",
                             k_creditsText);
        return;
    }
    label->SetText(text->m_text);
}

void UILobbyCredits::StartPresentingState() {
    if (engine::ScrollRect* scroll = m_scrollRect.Get()) {
        // Leftover scrolling speed from the last visit would otherwise carry the text away from
        // the top again.
        scroll->StopMovement();
        // The text hangs from the top of the view: its zero position is the top. (The panel is
        // not laid out yet while hidden, so the normalised position cannot be asked of it.)
        if (engine::RectTransform* content = scroll->GetContent()) content->SetAnchoredPosition({0.0f, 0.0f});
    }
    UILobbyPanel::StartPresentingState();
}

void UILobbyPersistent::DescribeFields(engine::FieldList<UILobbyPersistent>& out_fields) {
    out_fields.Add("m_UIContainer", &UILobbyPersistent::m_UIContainer)
        .Add("m_activeAfterInitialization", &UILobbyPersistent::m_activeAfterInitialization);
}

void UILobbyPersistent::StartInitializationState() {
    // This view derives its start from UIBase and not from UILobbyPanel: it stays on screen and
    // has no pop-in.
    UIBase::StartInitializationState();
    TakeChildContainer(*this, m_UIContainer);
    // The ad test buttons are a developer's tool: only in runs started with --debug.
    if (engine::SceneObject* container = m_UIContainer.Get()) {
        if (engine::Transform* debug = container->GetTransform().Find("DebugAdButtons")) {
            debug->GetObject().SetActive(IsShellDebugRun());
        }
    }
}

// ---------------------------------------------------------------------------------------------
// States

FSInformation::FSInformation() : FSGMAD(FlowStateType::INFORMATION, FlowStateLayer::MAIN, "Information", UIAcquisitionMethod::IN_SCENE) {
    // Credits is pushed on top of Information, and both answer "close" by popping a state, so
    // closing Credits leads back to Information.
    m_MAD["credits"] = std::make_unique<FAPushModalCommand>(FlowStateType::CREDITS);
    m_MAD["close"] = std::make_unique<FAPopStateCommand>();
}

bool FSInformation::AcquireUIFromScene() {
    // A typed reference receives the view and is then handed to SetUI; it is needed only within
    // this method.
    engine::Ref<UILobbyInformation> ui;
    if (!TakeSceneUI(*this, &ui)) return false;
    SetUI(ui.Get());
    return true;
}

FSCredits::FSCredits() : FSGMAD(FlowStateType::CREDITS, FlowStateLayer::MAIN, "Credits", UIAcquisitionMethod::IN_SCENE) {
    m_MAD["close"] = std::make_unique<FAPopStateCommand>();
}

bool FSCredits::AcquireUIFromScene() {
    engine::Ref<UILobbyCredits> ui;
    if (!TakeSceneUI(*this, &ui)) return false;
    SetUI(ui.Get());
    return true;
}

FSLobbyPersistent::FSLobbyPersistent()
    : FSGMAD(FlowStateType::NONE, FlowStateLayer::GLOBAL, "PersistentUI", UIAcquisitionMethod::IN_SCENE) {
    // The ad commands exist only in debug runs, matching the hidden buttons. In other runs their
    // messages have no entry and end as NO_ACTION in HandleGenericMessage.
    if (IsShellDebugRun()) {
        m_MAD["ad_interstitial"] = std::make_unique<FAPushModalCommand>(FlowStateType::AD_INSCENE);
        m_MAD["ad_rewardVideo"] = std::make_unique<FAPushModalCommand>(FlowStateType::AD_REWARDVIDEO);
    }
}

bool FSLobbyPersistent::AcquireUIFromScene() {
    engine::Ref<UILobbyPersistent> ui;
    if (!TakeSceneUI(*this, &ui)) return false;
    SetUI(ui.Get());
    return true;
}

FlowActionResult FSLobbyPersistent::HandleGenericMessage(const std::string& in_message) {
    // The base class is asked only for keys known to the table. Anything else is answered here, so
    // an unknown message gives NO_ACTION whatever the base class would do with it.
    if (m_MAD.contains(in_message)) return FSGMAD::HandleGenericMessage(in_message);
    // The publisher's ad service shows no immediate more-apps ad yet: nothing changes on screen.
    if (in_message == "moreapps") return FlowActionResult::NOT_EXECUTED;
    return FlowActionResult::NO_ACTION;
}

} // namespace game
