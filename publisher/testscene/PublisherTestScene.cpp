/*
 * Turns the test screen's button messages into calls on the ad, rate, policy and gallery code, and
 * sets up the flow that shows the screen. The director registers FlowService first, then fetches
 * it in StartOnState, prepares curtain, hooks and lock, and pushes the base state last. From there
 * each message either pushes another state on that flow or calls a service directly, and the
 * result tells whether it was carried out.
 */
#include "publisher/testscene/PublisherTestScene.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"
#include "flow/FlowService.h"
#include "flow/UIBase.h"
#include "flow/UICurtain.h"
#include "framework/core/GlobalDirector.h"
#include "progress/banks/LockBank.h"
#include "progress/locks/RewardedVideoResponder.h"
#include "publisher/AdService.h"
#include "publisher/FAChangeSceneWithAd.h"
#include "publisher/NativeMediaAlbum.h"
#include "publisher/PolicyScreen.h"
#include "publisher/RateScreens.h"

namespace game {

// The rate and more-apps states are made once and pushed again on each tap, unlike the rewarded
// state, which is made per tap.
FSPublisherTestBase::FSPublisherTestBase()
    : FSGeneric(FlowStateType::NONE, FlowStateLayer::MAIN, "PublisherTest", UIAcquisitionMethod::IN_SCENE),
      m_rate(std::make_shared<FSRate>()), m_moreApps(std::make_shared<FSMoreApps>()) {}

FSPublisherTestBase::~FSPublisherTestBase() = default;

// Fails with a warning when the object or its UIBase is missing. The UI is initialised with this
// state before SetUI hands it over.
bool FSPublisherTestBase::AcquireUIFromScene() {
    engine::World* world = engine::World::Current();
    engine::SceneObject* object = world != nullptr ? world->FindObject(k_uiName) : nullptr;
    UIBase* ui = object != nullptr ? object->GetComponent<UIBase>() : nullptr;
    if (ui == nullptr) {
        engine::Log::Warning("FSPublisherTestBase::AcquireUIFromScene", "no UI named '{}'; the screen has no buttons", k_uiName);
        return false;
    }
    ui->Initialize(this);
    SetUI(ui);
    return true;
}

// A null state, a missing flow or a flow not ready for this state gives NOT_EXECUTED and changes
// nothing. The readiness check needs the pointer, so it comes before the move.
FlowActionResult FSPublisherTestBase::Push(std::shared_ptr<FlowState> in_state) {
    FlowService* flow = GetFlowService();
    if (in_state == nullptr || flow == nullptr || !flow->IsReadyForStatePush(in_state.get())) return FlowActionResult::NOT_EXECUTED;
    flow->PushState(std::move(in_state));
    return FlowActionResult::EXECUTED;
}

// NOT_EXECUTED means a known message that could not be carried out; NO_ACTION means an unknown
// one.
FlowActionResult FSPublisherTestBase::HandleGenericMessage(const std::string& in_message) {
    if (in_message == "ad_change") {
        // The break ad is made due at once, so one tap shows it in front of the change.
        if (AdService* ads = GlobalDirector::Service<AdService>()) ads->QueueSceneChangeAd();
        // The target is this same scene, so the change reloads it. Without an AdService the change
        // is still requested, just with no ad queued here.
        return FAChangeSceneWithAdStatic::Execute(*this, "PublisherTest");
    }
    if (in_message == "rewarded") {
        const RewardedVideoResponder* responder = engine::World::FindCurrent<RewardedVideoResponder>();
        if (responder == nullptr || !RewardedVideoResponder::IsVideoReady()) return FlowActionResult::NOT_EXECUTED;
        return Push(responder->m_makeState(k_lockName, "PublisherTest"));
    }
    if (in_message == "rate") return Push(m_rate);
    if (in_message == "more_apps") return Push(m_moreApps);
    if (in_message == "privacy") return OpenPolicyScreen(PolicyPage::PRIVACY_POLICY) ? FlowActionResult::EXECUTED : FlowActionResult::NOT_EXECUTED;
    if (in_message == "gallery") {
        engine::World* world = engine::World::Current();
        const bool saved = world != nullptr && NativeMediaAlbum::SavePhotoToAlbum(world->GetRoots().m_data / k_samplePicture);
        return saved ? FlowActionResult::EXECUTED : FlowActionResult::NOT_EXECUTED;
    }
    return FlowActionResult::NO_ACTION;
}

void PublisherTestDirector::OnRegisteringLocalServices() { m_serviceProvider->RegisterService<FlowService>(); }

void PublisherTestDirector::StartOnState() {
    FlowService* flow = GetService<FlowService>();
    if (UICurtain* curtain = UICurtain::Find()) {
        // A state of COUNT is taken as not yet initialised; a curtain in any other state is left
        // as it is.
        if (curtain->GetFSMState() == FlowStateFSM::State::COUNT) curtain->Initialize(nullptr);
        flow->SetCurtainUI(curtain);
    }
    // The flow receives addresses of this director's members, so they must stay valid for as long
    // as it uses them.
    flow->SetBackCommandIntercept(&m_backIntercept);
    flow->AddListener(&m_breadcrumbs);
    LockBank& locks = LockBank::GetInstance();
    // The bank is a singleton and may still hold the lock when "ad_change" loads the scene again,
    // so it is added only if absent. The temporary category is set on every start.
    if (!locks.DoesLockExist(FSPublisherTestBase::k_lockName)) locks.AddLock(FSPublisherTestBase::k_lockName, "", "", 0, true, true, 0);
    locks.SetTempCategory(FSPublisherTestBase::k_lockName, "PublisherTest");
    m_base = std::make_shared<FSPublisherTestBase>();
    flow->PushState(m_base);
}

void RegisterPublisherTestScene(engine::ComponentRegistry& io_registry) {
    io_registry.Register<PublisherTestDirector>("PublisherTestDirector");
}

} // namespace game
