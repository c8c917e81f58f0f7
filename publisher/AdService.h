#pragma once
// Decides when the game shows an interstitial or a rewarded video: counts shares, selfies and
// scene changes against the game settings "SharesPerAd", "SelfiesPerAd" and "SceneChangesPerAd"
// (each met target queues an ad, oldest first) and puts the due ad in front of the next scene
// change. A setting of 0 or missing sets no condition. A global service registered after
// VantixService and StatService, alive for the whole run; the queue lives in memory only.
// Main thread only.

#include "framework/core/Service.h"
#include "progress/StatService.h"
#include "publisher/VantixService.h"

#include <deque>
#include <memory>
#include <vector>

namespace game {

class IFlowActionCommand;

class AdService final : public Service {
public:
    enum class AdSource { GENERIC = 0, GENERIC_REWARDED = 1, SELFIE = 2, SHARE = 3, MOREAPPS = 4, SESSIONSTART = 5, SCENETRANSITION = 6, COUNT = 7 };
    static constexpr const char* k_sharesKey = "shares";
    static constexpr const char* k_selfiesKey = "selfies";
    static constexpr const char* k_sceneChangesKey = "sceneChanges";

    static VantixService::VantixLocation SourceToLocation(AdSource in_source);

    // Shows an ad now; whether one was started or an ad state pushed.
    bool ShowImmediateAd(AdSource in_source);
    // Called at every scene change: true when an ad state took over in_flowAction (it runs it
    // when the ad ends); false leaves the change to the caller (in_flowAction not run).
    bool AdTransitionTriggerPoint(std::unique_ptr<IFlowActionCommand> in_flowAction);
    // Removes the oldest entry equal to in_source; whether there was one.
    bool DeQueueAd(AdSource in_source);
    void QueueShareAd() { m_adQueue.push_back(AdSource::SHARE); }
    void QueueSelfieAd() { m_adQueue.push_back(AdSource::SELFIE); }
    void QueueSceneChangeAd() { m_adQueue.push_back(AdSource::SCENETRANSITION); }
    // Due ads, oldest first.
    const std::deque<AdSource>& GetAdQueue() const { return m_adQueue; }

protected:
    void OnCompleteInitialisation() override;

private:
    void AddCondition(const char* in_key, const char* in_setting, void (AdService::*in_queue)());

    StatService* m_statService = nullptr;
    VantixService* m_vantix = nullptr;
    std::deque<AdSource> m_adQueue;
    std::vector<StatService::Listener> m_listeners;  // kept to stay subscribed
};

} // namespace game

