/*
 * Turns counted player events into queued ads and passes them to VantixService. Once the services
 * are up, each positive game setting gets a stat condition whose listener appends a source to
 * m_adQueue. AdTransitionTriggerPoint takes at most one entry from the front per scene change,
 * while ShowImmediateAd bypasses the queue and asks Vantix directly. Both use SourceToLocation to
 * choose the placement of an ad that is not rewarded.
 */
#include "publisher/AdService.h"

#include "engine/core/Log.h"
#include "flow/IFlowAction.h"
#include "framework/core/GlobalDirector.h"
#include "progress/banks/GameSettingsBank.h"

#include <algorithm>

namespace game {

using Location = VantixService::VantixLocation;

// GENERIC_REWARDED would land in the default, but both callers in this class branch to
// ShowRewardedAd before they map a source.
VantixService::VantixLocation AdService::SourceToLocation(AdSource in_source) {
    switch (in_source) {
    case AdSource::GENERIC:
    case AdSource::SELFIE:
    case AdSource::SHARE: return Location::inScene;
    case AdSource::MOREAPPS: return Location::moreApps;
    case AdSource::SESSIONSTART: return Location::sessionStart;
    case AdSource::SCENETRANSITION: return Location::sceneTransitions;
    default: return Location::interstitial;
    }
}

void AdService::OnCompleteInitialisation() {
    m_vantix = GlobalDirector::Service<VantixService>();
    m_statService = GlobalDirector::Service<StatService>();
    // m_vantix is already set here, so direct requests still work, except SHARE and SELFIE, which
    // need a met condition.
    if (m_statService == nullptr) {
        engine::Log::Warning("AdService::OnCompleteInitialisation", "no StatService; ads come only when asked for");
        return;
    }
    AddCondition(k_sharesKey, "SharesPerAd", &AdService::QueueShareAd);
    AddCondition(k_selfiesKey, "SelfiesPerAd", &AdService::QueueSelfieAd);
    AddCondition(k_sceneChangesKey, "SceneChangesPerAd", &AdService::QueueSceneChangeAd);
}

void AdService::AddCondition(const char* in_key, const char* in_setting, void (AdService::*in_queue)()) {
    const int target = GameSettingsBank::GetInstance().GetValue<int>(in_setting);
    // A target of 0 would hold on every event: an ad at every scene change. No condition instead.
    if (target <= 0) {
        engine::Log::Warning("AdService::AddCondition", "game setting '{}' is {}; no '{}' ads are queued", in_setting,
                             GameSettingsBank::GetInstance().DoesSettingExist(in_setting) ? "not above 0" : "missing", in_key);
        return;
    }
    // The condition is created under the key before a listener is attached to that key.
    m_statService->CreateCondition(in_key, target);
    auto listener = std::make_shared<const std::function<void()>>([this, in_queue] { (this->*in_queue)(); });
    m_statService->AddConditionListener(in_key, listener);
    m_listeners.push_back(std::move(listener));
}

bool AdService::ShowImmediateAd(AdSource in_source) {
    if (m_vantix == nullptr) return false;
    switch (in_source) {
    case AdSource::GENERIC_REWARDED: return m_vantix->ShowRewardedAd();
    case AdSource::SHARE:
    case AdSource::SELFIE: {
        // Share and selfie ads start only while their condition is met; the queue is neither read
        // nor changed here.
        const char* condition = in_source == AdSource::SHARE ? k_sharesKey : k_selfiesKey;
        const bool met = m_statService != nullptr && m_statService->IsConditionMet(condition);
        return met && m_vantix->ShowLocationAd(Location::inScene);
    }
    default: return m_vantix->ShowLocationAd(SourceToLocation(in_source));
    }
}

bool AdService::AdTransitionTriggerPoint(std::unique_ptr<IFlowActionCommand> in_flowAction) {
    if (m_vantix != nullptr) m_vantix->ReportLocation(Location::sceneTransitions);
    if (m_adQueue.empty()) return false;
    // Taken by value because DeQueueAd erases the front element. The entry is used up even if no
    // ad can be shown afterwards.
    const AdSource source = m_adQueue.front();
    DeQueueAd(source);
    if (m_vantix == nullptr) return false;
    if (source == AdSource::GENERIC_REWARDED) return m_vantix->ShowRewardedAd();
    return m_vantix->ShowLocationAd(SourceToLocation(source), std::move(in_flowAction));
}

bool AdService::DeQueueAd(AdSource in_source) {
    const auto found = std::find(m_adQueue.begin(), m_adQueue.end(), in_source);
    if (found == m_adQueue.end()) return false;
    m_adQueue.erase(found);
    return true;
}

} // namespace game
