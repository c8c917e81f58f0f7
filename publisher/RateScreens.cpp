/*
 * Finds the rate screen and the more-apps page in the scene and turns their button messages into
 * publisher calls and a pop of the flow state. Each state first acquires its view, which binds the
 * view to the state. The rate state holds the don't-ask-again choice itself, and the view's tick
 * only mirrors it. The choice reaches VantixService when the screen closes, not when the tick is
 * flipped.
 */
#include "publisher/RateScreens.h"

#include "engine/core/World.h"
#include "engine/serial/Fields.h"
#include "flow/actions/FAPopState.h"
#include "framework/core/GlobalDirector.h"
#include "publisher/AdService.h"
#include "publisher/VantixService.h"

namespace game {

namespace {

// The scene's view of type T (inactive ones too), initialised for in_state; false when absent.
template <class T> T* AcquireSceneUI(FlowState& in_state) {
    engine::World* world = engine::World::Current();
    T* ui = world != nullptr ? world->FindComponent<T>(true) : nullptr;
    if (ui != nullptr) ui->Initialize(&in_state);
    return ui;
}

} // namespace

void UILobbyRate::DescribeFields(engine::FieldList<UILobbyRate>& out_fields) {
    out_fields.Inherit<UIBMonoAnimated>().Add("m_dontAskTick", &UILobbyRate::m_dontAskTick);
}

void UILobbyRate::ShowTick(bool in_shown) {
    if (engine::SceneObject* tick = m_dontAskTick.Get()) tick->SetActive(in_shown);
}

void UILobbyMoreApps::DescribeFields(engine::FieldList<UILobbyMoreApps>& out_fields) { out_fields.Inherit<UIBMonoAnimated>(); }

bool FSRate::AcquireUIFromScene() {
    // A missing view returns false before m_uiRate or the base class's UI is touched.
    UILobbyRate* ui = AcquireSceneUI<UILobbyRate>(*this);
    if (ui == nullptr) return false;
    m_uiRate = ui;
    SetUI(ui);
    return true;
}

void FSRate::StartPresentingState() {
    FSGeneric::StartPresentingState();
    // The choice outlives one showing of the screen, so the tick is set from it at each
    // presentation instead of trusting what the view last displayed.
    if (UILobbyRate* ui = m_uiRate.Get()) ui->ShowTick(m_dontAskAgain);
}

FlowActionResult FSRate::HandleGenericMessage(const std::string& in_message) {
    if (in_message == "dont_show") {
        // Only the member and the tick change here; ticking and then unticking before closing
        // records nothing.
        m_dontAskAgain = !m_dontAskAgain;
        if (UILobbyRate* ui = m_uiRate.Get()) ui->ShowTick(m_dontAskAgain);
        return FlowActionResult::EXECUTED;
    }
    if (in_message == "rate") {
        if (VantixService* vantix = GlobalDirector::Service<VantixService>()) vantix->Rate();
        // Closing goes through Later, so a ticked box is recorded on this path too, and the screen
        // closes even without a VantixService.
        Later();
        return FlowActionResult::EXECUTED;
    }
    if (in_message == "later") {
        Later();
        return FlowActionResult::EXECUTED;
    }
    return FlowActionResult::NO_ACTION;
}

void FSRate::Later() {
    VantixService* vantix = GlobalDirector::Service<VantixService>();
    // The choice is passed on before the pop; an unticked box makes no call, so an earlier
    // never-ask is not undone here.
    if (m_dontAskAgain && vantix != nullptr) vantix->NeverAskToRateUsAgain();
    FAPopStateCommand().Execute(*this);
}

bool FSMoreApps::AcquireUIFromScene() {
    UILobbyMoreApps* ui = AcquireSceneUI<UILobbyMoreApps>(*this);
    if (ui == nullptr) return false;
    SetUI(ui);
    return true;
}

void FSMoreApps::StartActiveState() {
    FSGeneric::StartActiveState();
    if (VantixService* vantix = GlobalDirector::Service<VantixService>()) vantix->ReportLocation(VantixService::VantixLocation::moreApps);
    AdService* ads = GlobalDirector::Service<AdService>();
    // The SDK's own page is on screen: ours is not needed.
    if (ads != nullptr && ads->ShowImmediateAd(AdService::AdSource::MOREAPPS)) FAPopStateCommand().Execute(*this);
}

FlowActionResult FSMoreApps::HandleGenericMessage(const std::string& in_message) {
    // Unlike the rate screen, which answers EXECUTED itself, this hands back the pop command's own
    // result.
    if (in_message != "close") return FlowActionResult::NO_ACTION;
    return FAPopStateCommand().Execute(*this);
}

} // namespace game
