/*
 * Runs one ad as a modal flow state. Presenting checks readiness and starts the ad at once, or
 * leaves an interstitial that has a follow-up until the curtain has closed. SDK events then move
 * m_adState on, and UpdateActiveState acts on FINISHED or FAILED_NOT_READY by running the
 * follow-up or popping the state. The event handlers only record the outcome and never leave the
 * state themselves. UnsubscribeAll and RestoreVolume undo what an ad set up and may be called
 * repeatedly.
 */
#include "publisher/FSAd.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "flow/FlowService.h"
#include "flow/FlowTransaction.h"
#include "flow/IFlowUI.h"
#include "flow/actions/FAPopState.h"
#include "framework/core/GlobalDirector.h"
#include "framework/media/AudioService.h"
#include "progress/banks/LockBank.h"
#include "publisher/AnalyticsService.h"
#include "publisher/sdk/VantixEventSystem.h"
#include "publisher/sdk/VantixLocationManagerService.h"
#include "publisher/sdk/VantixMgr.h"
#include "publisher/sdk/VantixRewardedAds.h"

namespace game {

namespace {

using A = FlowStateFSM::Action;
using Location = VantixService::VantixLocation;

// Null when no World is running, so callers test the result before they touch an event.
VantixEventSystem* Events() {
    engine::World* world = engine::World::Current();
    return world != nullptr ? &VantixEventSystem::Instance(*world) : nullptr;
}

} // namespace

FSAd::FSAd(FlowStateType in_type) : FSAd(in_type, std::unique_ptr<IFlowActionCommand>{}) {}

// Only a closed rewarded video reads these two: the lock name selects what is unlocked, the
// category name goes into the analytics event.
FSAd::FSAd(FlowStateType in_type, std::string in_lockName, std::string in_categoryName) : FSAd(in_type) {
    m_lockName = std::move(in_lockName);
    m_categoryName = std::move(in_categoryName);
}

// With an empty in_nextAction the state pops itself at the end. m_adType matters only to
// interstitials; the rewarded path never reads it.
FSAd::FSAd(FlowStateType in_type, std::unique_ptr<IFlowActionCommand> in_nextAction)
    : FSGMAD(in_type, FlowStateLayer::MODAL, k_name), m_adType(GetAdType(in_type)), m_flowStateType(in_type),
      m_nextAction(std::move(in_nextAction)) {}

// The listeners capture this, so they must be removed before the object goes. A state destroyed
// without a dismissal still gives the volume back here.
FSAd::~FSAd() {
    UnsubscribeAll();
    RestoreVolume();
}

// Types without a location of their own fall to sessionStart. AD_REWARDVIDEO is one of them, so
// IsAdReady has to branch off for it before asking here.
VantixService::VantixLocation FSAd::GetAdType(FlowStateType in_type) {
    switch (in_type) {
    case FlowStateType::AD_SCENETRANSITIONS: return Location::sceneTransitions;
    case FlowStateType::AD_INSCENE: return Location::inScene;
    case FlowStateType::AD_MOREAPPS: return Location::moreApps;
    default: return Location::sessionStart;
    }
}

bool FSAd::IsAdReady(FlowStateType in_type) {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return false;
    VantixMgr& manager = VantixMgr::Instance(*world);
    if (in_type == FlowStateType::AD_REWARDVIDEO) {
        VantixRewardedAds* rewarded = manager.GetRewardedAdsService();
        return rewarded != nullptr && rewarded->IsAdReady();
    }
    VantixLocationManagerService* locations = manager.GetLocationManagerService();
    return locations != nullptr && locations->IsLocationReady(VantixService::LocationName(GetAdType(in_type)));
}

void FSAd::StartPresentingState() {
    FSGMAD::StartPresentingState();
    // Failure is assumed first: an early return leaves this value, which lets presenting complete
    // and makes UpdateActiveState end the state.
    m_adState = AdState::FAILED_NOT_READY;
    if (!IsAdReady(m_flowStateType)) return;
    if (m_flowStateType == FlowStateType::AD_SCENETRANSITIONS) {
        // Before a scene change the card waits, once the state is up, for the curtain to close
        // (UpdateActiveState): a transition of the flow would open the curtain again.
        const FlowService* flow = GetFlowService();
        // The curtain is closed only when a follow-up will run. Without one the state pops back to
        // the flow below, so the card is shown directly.
        m_closingCurtain = m_nextAction != nullptr && flow != nullptr && flow->GetCurtainUI() != nullptr;
        if (m_closingCurtain) {
            // NONE is not READY, so UpdatePresentingState can complete and UpdateActiveState gets
            // to close the curtain.
            m_adState = AdState::NONE;
        } else {
            ShowInterstitial();
        }
    } else if (m_flowStateType == FlowStateType::AD_REWARDVIDEO) {
        ShowRewarded();
    }
    // Session-start, in-scene and more-apps states show nothing: FAILED_NOT_READY ends them at once.
}

// Expects m_adState to be FAILED_NOT_READY on entry, as both callers set it; the check after Show
// relies on that.
void FSAd::ShowInterstitial() {
    VantixEventSystem* events = Events();
    VantixLocationManagerService* locations =
        engine::World::Current() != nullptr ? VantixMgr::Instance(*engine::World::Current()).GetLocationManagerService() : nullptr;
    if (events == nullptr || locations == nullptr) return;
    // Must be set before Show: the handlers drop reports while it is false, and a report can
    // arrive inside that call.
    m_waiting = true;
    m_shownId = events->onShownEvent.AddListener([this](const std::string& in_location, long) { OnAdShown(in_location); });
    m_closedId = events->onClosedEvent.AddListener([this](const std::string& in_location, long) { OnAdClosed(in_location); });
    // The SDK may report shown (or, refusing, closed) inside Show: READY only when nothing came yet.
    const bool shown = locations->Show(VantixService::LocationName(m_adType)) != 0;
    if (shown && m_adState == AdState::FAILED_NOT_READY) m_adState = AdState::READY;
    // A refusal without a report keeps FAILED_NOT_READY, and one that reported a close has already
    // set FINISHED; either value ends the state.
    if (!shown) UnsubscribeAll();
}

// Listens for the close alone, so a rewarded video goes from READY straight to FINISHED, without
// SHOWING and without touching the volume.
void FSAd::ShowRewarded() {
    VantixEventSystem* events = Events();
    VantixService* vantix = GlobalDirector::Service<VantixService>();
    if (events == nullptr || vantix == nullptr) return;
    m_waiting = true;
    m_rewardedId = events->onRewardedAdDidClosedWithResultEvent.AddListener(
        [this](bool in_shouldReward) { OnRewardedVideoClosedWithResult(in_shouldReward); });
    if (!vantix->ShowRewardedAd()) {
        UnsubscribeAll();  // refused: the state ends on its next update
        return;
    }
    CollectGarbage("Show Rewarded Ad");
    // A close reported inside ShowRewardedAd has already set FINISHED. Overwriting it with READY
    // would keep the state presenting with no listener left to end it.
    if (m_adState == AdState::FAILED_NOT_READY) m_adState = AdState::READY;
}

void FSAd::UpdatePresentingState() {
    if (GetUI() != nullptr && !IsUIDone(&IFlowUI::Present)) return;
    // While READY the state keeps presenting, so the flow below stays blocked.
    if (m_adState != AdState::READY) Fire(A::PRESENT_COMPLETE);
}

void FSAd::UpdateActiveState() {
    FSGMAD::UpdateActiveState();
    if (m_closingCurtain) {
        const FlowService* flow = GetFlowService();
        IFlowUI* curtain = flow != nullptr ? flow->GetCurtainUI() : nullptr;
        // Present is called again on each update until it stops answering IN_PROGRESS. A curtain
        // that has disappeared counts as closed.
        if (curtain != nullptr && curtain->Present() == FlowStateProgress::IN_PROGRESS) return;
        m_closingCurtain = false;
        m_adState = AdState::FAILED_NOT_READY;
        ShowInterstitial();  // a refused card leaves the scene change to run at once
    }
    if (m_adState != AdState::FINISHED && m_adState != AdState::FAILED_NOT_READY) return;
    // Makes the ending happen once: a further update before dismissal finds no end value and
    // returns above.
    m_adState = AdState::NONE;
    UnsubscribeAll();
    // Taken out of the member before it runs, so it cannot run twice, and the local keeps the
    // command alive until Execute returns.
    std::unique_ptr<IFlowActionCommand> next = std::move(m_nextAction);
    if (next) {
        next->Execute(*this);
    } else {
        FAPopStateCommand().Execute(*this);
    }
}

// Dismissal can also come while an ad is still awaited. After a normal end both clean-up calls
// find nothing left to do.
void FSAd::StartDismissingState() {
    FSGMAD::StartDismissingState();
    UnsubscribeAll();
    RestoreVolume();
}

void FSAd::OnAdShown(const std::string& in_location) {
    if (!m_waiting || in_location != VantixService::LocationName(m_adType)) return;
    // Only the shown listener goes, as the close report is still needed. Zeroing the id stops
    // UnsubscribeAll from removing it again, and a second shown report can no longer save the
    // muted 0 as the volume to restore.
    if (VantixEventSystem* events = Events()) events->onShownEvent.RemoveListener(std::exchange(m_shownId, 0));
    m_adState = AdState::SHOWING;
    if (AnalyticsService* analytics = GlobalDirector::Service<AnalyticsService>()) analytics->LogEvent("Interstital_Impression");
    CollectGarbage("On Ad Shown: " + in_location);
    if (AudioService* audio = GlobalDirector::Service<AudioService>()) {
        m_musicVolumeRestore = audio->GetGlobalVolume();
        m_volumeLowered = true;
        audio->SetGlobalVolume(0.0f);
    }
}

// Sets the outcome only; the follow-up runs from the next UpdateActiveState, by which time the
// volume is back.
void FSAd::OnAdClosed(const std::string& in_location) {
    if (!m_waiting || in_location != VantixService::LocationName(m_adType)) return;
    UnsubscribeAll();
    m_adState = AdState::FINISHED;
    CollectGarbage("On Ad Closed: " + in_location);
    RestoreVolume();
}

// A video closed without a reward ends the state in the same way, but logs no completion, unlocks
// nothing and approves no transaction.
void FSAd::OnRewardedVideoClosedWithResult(bool in_shouldReward) {
    if (!m_waiting) return;
    if (in_shouldReward) {
        engine::World* world = engine::World::Current();
        const std::string scene = world != nullptr ? world->GetActiveSceneName() : std::string();
        const std::string item = m_categoryName.value_or("");
        if (AnalyticsService* analytics = GlobalDirector::Service<AnalyticsService>()) {
            // The scene name is the prefix: a scene called "Lobby" logs "Lobby_rv_item_completed".
            analytics->LogEvent(scene + "_rv_item_completed", {{"Item", std::string_view(item)}});
        }
        // Set only by the constructor that takes a lock name; states made by the others unlock
        // nothing.
        if (m_lockName) {
            LockBank& locks = LockBank::GetInstance();
            locks.TempUnlockCategory(locks.GetTempCategory(*m_lockName), true);
        }
        if (FlowTransaction* transaction = GetInvocationTransaction()) transaction->Approve();
    }
    CollectGarbage("Close Rewarded Ad");
    UnsubscribeAll();
    m_adState = AdState::FINISHED;
}

void FSAd::UnsubscribeAll() {
    // Cleared before the World is looked up, so late reports are ignored even when there is no
    // event system to unsubscribe from.
    m_waiting = false;
    VantixEventSystem* events = engine::World::Current() != nullptr ? engine::World::FindCurrent<VantixEventSystem>() : nullptr;
    if (events != nullptr) {
        if (m_shownId != 0) events->onShownEvent.RemoveListener(m_shownId);
        if (m_closedId != 0) events->onClosedEvent.RemoveListener(m_closedId);
        if (m_rewardedId != 0) events->onRewardedAdDidClosedWithResultEvent.RemoveListener(m_rewardedId);
    }
    // Zero means not subscribed, which is what makes repeated calls harmless.
    m_shownId = m_closedId = m_rewardedId = 0;
}

void FSAd::RestoreVolume() {
    // A location closed without having been shown leaves the volume as it was.
    if (!std::exchange(m_volumeLowered, false)) return;
    if (AudioService* audio = GlobalDirector::Service<AudioService>()) audio->SetGlobalVolume(m_musicVolumeRestore);
}

void FSAd::CollectGarbage(std::string_view in_message) {
    // Memory is released as its owners let go; the line marks where the ad changed what is held.
    engine::Log::Info("FSAd::CollectGarbage", "Collecting Garbage: {}", in_message);
}

} // namespace game
