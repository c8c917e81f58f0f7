/*
 * Runs the start screen and the age gate, with message handlers that check and start an action and
 * per-frame updates that carry it on. Go starts the door, camera, flash and sound together and
 * sets m_goButtonPressed; UpdateActiveState then waits for the camera before it asks for the next
 * scene. The gate passes pointer input to its view while active and, on "setAge", writes the age
 * to VantixService, the same place KnownAge reads, before it pops itself. Both states find their
 * views in the current world.
 */
#include "lobby/menu/LobbyStates.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/serial/Fields.h"
#include "flow/FlowService.h"
#include "flow/FlowStateSet.h"
#include "flow/effects/FlashEffect.h"
#include "flow/states/FSDialogs.h"
#include "framework/core/GlobalDirector.h"
#include "lobby/actions/ShellActions.h"
#include "publisher/FAChangeSceneWithAd.h"
#include "lobby/menu/LobbySceneController.h"
#include "lobby/menu/MenuCameraControl.h"
#include "lobby/menu/UILobbyAge.h"
#include "progress/tutorial/TutorialBank.h"
#include "publisher/AnalyticsService.h"
#include "publisher/VantixService.h"

namespace game {

namespace {

// Gives null both when there is no current world and when the world has no such component, so
// callers need one check for the two cases.
template <class T> T* FindInScene() {
    engine::World* world = engine::World::Current();
    return world != nullptr ? world->FindComponent<T>(true) : nullptr;
}

// The player's age, 0 when none is known (or no SDK service runs).
int KnownAge() {
    VantixService* vantix = GlobalDirector::Service<VantixService>();
    return vantix != nullptr ? vantix->GetUserAge() : 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Start screen

void UILobbyStart::DescribeFields(engine::FieldList<UILobbyStart>& out_fields) {
    out_fields.Add("m_UIContainer", &UILobbyStart::m_UIContainer)
        .Add("m_activeAfterInitialization", &UILobbyStart::m_activeAfterInitialization);
}

void UILobbyStart::StartInitializationState() {
    // A container set from the serialised fields wins; the child named "UI" is only the fallback.
    // If neither exists the container stays null and DisableGoButton does nothing.
    if (m_UIContainer.Get() == nullptr) {
        if (engine::Transform* ui = GetObject().GetTransform().Find("UI")) m_UIContainer = &ui->GetObject();
    }
}

void UILobbyStart::DisableGoButton() {
    engine::SceneObject* container = m_UIContainer.Get();
    if (container == nullptr) return;
    // The children are found by name, so renaming either one in the scene would leave it visible
    // after Go. A name that is not found is skipped.
    for (const char* name : {"GoButton", "ParticleSystem"}) {
        if (engine::Transform* child = container->GetTransform().Find(name)) child->GetObject().SetActive(false);
    }
}

FSLobbyStart::FSLobbyStart()
    : FSGeneric(FlowStateType::LOBBY_START, FlowStateLayer::MAIN, k_name, UIAcquisitionMethod::IN_SCENE) {
    // The camera is looked up at construction, so the lobby scene must already be the current
    // world when this state is made. Without a camera the screen still works, just with no camera
    // moves.
    m_cameraControl = FindInScene<MenuCameraControl>();
}

bool FSLobbyStart::AcquireUIFromScene() {
    UILobbyStart* ui = FindInScene<UILobbyStart>();
    if (ui == nullptr) return false;
    ui->Initialize(this);
    SetUI(ui);
    m_lobbyStartUI = ui;
    return true;
}

void FSLobbyStart::StartPresentingState() {
    // Jumps to the outer view before the base class starts presenting. GoTo also drops a tween
    // that is still running, which would otherwise move the camera away again.
    if (MenuCameraControl* camera = m_cameraControl.Get()) camera->GoTo(MenuCameraControl::CameraState::CentredOut);
    FSGeneric::StartPresentingState();
}

void FSLobbyStart::StartActiveState() {
    FSGeneric::StartActiveState();
    // Asked only at the first activation of this instance. An age of 0 or less counts as unknown
    // and pushes the gate; an age of 7 would go straight on.
    if (m_sessionStart && KnownAge() <= 0) {
        // A player who has given no age answers the gate first; no age is assumed for them.
        FlowService* flow = GetFlowService();
        std::shared_ptr<FlowState> gate = FlowStateSet::GetStaticState(FlowStateType::AGE_GATE);
        if (flow != nullptr && gate != nullptr) flow->PushState(gate);
    }
    // Cleared whether or not a gate was pushed, so a later activation does not ask again.
    m_sessionStart = false;
    TutorialBank::GetInstance().ProcessMessage("FSLobbyStart");
}

FlowActionResult FSLobbyStart::HandleGenericMessage(const std::string& in_message) {
    if (in_message == "start") {
        // A second press is refused, so the tween, flash and sound cannot restart while the first
        // press is being carried out.
        if (m_goButtonPressed) return FlowActionResult::NOT_EXECUTED;
        if (LobbySceneController* scene = FindInScene<LobbySceneController>()) scene->SetDoorOpen(true);
        // The tween must be started in this handler: UpdateActiveState takes a camera that is not
        // tweening as the signal to change scene.
        if (MenuCameraControl* camera = m_cameraControl.Get()) camera->TweenTo(MenuCameraControl::CameraState::CentredIn, k_goTweenSeconds);
        if (UILobbyStart* ui = m_lobbyStartUI.Get()) ui->DisableGoButton();
        FlashEffect::SlowFlash(k_slowFlashSeconds);
        PlayShellSound("SFX_Lobby_Flash");
        m_goButtonPressed = true;
        return FlowActionResult::EXECUTED;
    }
    if (in_message == "information") {
        FlowService* flow = GetFlowService();
        std::shared_ptr<FlowState> information = FlowStateSet::GetStaticState(FlowStateType::INFORMATION);
        // The service is asked about this particular state before the push. When it refuses,
        // nothing has changed and the message can be sent again.
        if (flow == nullptr || information == nullptr || !flow->IsReadyForStatePush(information.get())) {
            return FlowActionResult::NOT_EXECUTED;
        }
        flow->PushState(information);
        return FlowActionResult::EXECUTED;
    }
    return FlowActionResult::NOT_EXECUTED;
}

void FSLobbyStart::UpdateActiveState() {
    // Go was pressed and no change has been accepted yet. The request waits until the one-second
    // camera move ends, or goes out at once without a camera. Each refusal leaves
    // m_sceneChangeTaken false, so it is repeated next frame; the first EXECUTED stops it.
    if (m_goButtonPressed && !m_sceneChangeTaken) {
        const MenuCameraControl* camera = m_cameraControl.Get();
        if (camera == nullptr || !camera->IsTweening()) {
            m_sceneChangeTaken = FAChangeSceneWithAdStatic::Execute(*this, k_nextScene) == FlowActionResult::EXECUTED;
        }
    }
    FSGeneric::UpdateActiveState();
}

FlowActionResult FSLobbyStart::HandleBackCommand() {
    FlowService* flow = GetFlowService();
    // Leaves the back key to the shared quit-style handling, which needs the flow service; without
    // one the key does nothing here.
    return flow != nullptr ? BackCommandUtils::BackCommandQuitStyle(*flow, *this) : FlowActionResult::NO_ACTION;
}

// ---------------------------------------------------------------------------------------------
// Age gate

FSLobbyAge::FSLobbyAge() : FSGeneric(FlowStateType::AGE_GATE, FlowStateLayer::MODAL, k_name, UIAcquisitionMethod::IN_SCENE) {}

bool FSLobbyAge::AcquireUIFromScene() {
    UILobbyAge* ui = FindInScene<UILobbyAge>();
    if (ui == nullptr) return false;
    ui->Initialize(this);
    SetUI(ui);
    m_uiLobbyAge = ui;
    return true;
}

void FSLobbyAge::StartPresentingState() {
    FSGeneric::StartPresentingState();
    // Started after the base class so that the view reads SPINNING by the time
    // UpdatePresentingState looks at it.
    if (UILobbyAge* ui = m_uiLobbyAge.Get()) ui->SpinCarousel();
}

void FSLobbyAge::UpdatePresentingState() {
    const UILobbyAge* ui = m_uiLobbyAge.Get();
    // Holding back the base update keeps the gate in its presenting state while the carousel
    // spins, so the pointer handling in UpdateActiveState does not start yet. Without a view there
    // is nothing to wait for.
    if (ui != nullptr && ui->GetState() == UILobbyAge::State::SPINNING) return;
    FSGeneric::UpdatePresentingState();
}

void FSLobbyAge::StartActiveState() {
    FSGeneric::StartActiveState();
    TutorialBank::GetInstance().ProcessMessage("FSLobbyAge");
}

void FSLobbyAge::UpdateActiveState() {
    FSGeneric::UpdateActiveState();
    UILobbyAge* ui = m_uiLobbyAge.Get();
    const engine::Input* input = engine::Input::Current();
    if (ui == nullptr || input == nullptr) return;
    const glm::vec2 p = input->GetMousePosition();
    // The view gets at most one call per frame. The press is tested first, so a frame that reports
    // the button both as just pressed and as held starts a drag instead of continuing one.
    if (input->GetMouseButtonDown(0)) {
        ui->OnInputDown(p.x, p.y);
    } else if (input->GetMouseButton(0)) {
        ui->OnInputDragged(p.x, p.y);
    } else if (input->GetMouseButtonUp(0)) {
        ui->OnInputUp(p.x, p.y);
    }
}

void FSLobbyAge::UniversalUpdate() {
    if (UILobbyAge* ui = m_uiLobbyAge.Get()) ui->UpdateUniversal();
}

FlowActionResult FSLobbyAge::HandleGenericMessage(const std::string& in_message) {
    if (in_message != "setAge") return FlowActionResult::NO_ACTION;
    const UILobbyAge* ui = m_uiLobbyAge.Get();
    const int age = ui != nullptr ? ui->GetSelectedAge() : 0;
    FlowService* flow = GetFlowService();
    // All checks come before the first write: with no age chosen (0) or a flow service that cannot
    // pop, nothing is stored, the gate stays up and "setAge" may be sent again.
    if (age <= 0 || flow == nullptr || !flow->IsReadyForStatePop()) return FlowActionResult::NOT_EXECUTED;
    if (VantixService* vantix = GlobalDirector::Service<VantixService>()) {
        // The age must be stored before the limit is asked about, so that the answer is for the
        // age just chosen.
        vantix->SetUserAge(age);
        if (vantix->IsUserOverCoppaLimit()) {
            if (AnalyticsService* analytics = GlobalDirector::Service<AnalyticsService>()) analytics->LogEvent("Social_Share_Enabled");
        }
        vantix->ShowBannerAds();
    }
    // Outside the service check, so the gate also closes when no SDK service runs; the age is then
    // not kept.
    flow->PopState();
    return FlowActionResult::EXECUTED;
}

} // namespace game
