/*
 * Relays rewarded-video readiness and results from the plug-in to the event system, keeping a
 * playing flag between a successful show and its close.
 */
#include "publisher/sdk/VantixRewardedAds.h"

#include "publisher/sdk/QMPlugins.h"
#include "publisher/sdk/VantixEventSystem.h"

namespace game {

VantixRewardedAds::VantixRewardedAds(engine::World& io_world) : m_world(io_world) {}

bool VantixRewardedAds::Setup() {
    if (m_setup) return true;
    m_setup = true;
    QMPlugins::Of(m_world).m_rewardedReadyEvent.AddListener([this](bool in_ready) {
        VantixEventSystem::Instance(m_world).Call(in_ready ? "OnRewardedAdIsReady" : "OnRewardedAdIsNotReady");
    });
    return true;
}

bool VantixRewardedAds::IsAdReady() const { return QMPlugins::Of(m_world).IsRewardedReady(); }

bool VantixRewardedAds::ShowAd() {
    VantixEventSystem& events = VantixEventSystem::Instance(m_world);
    // The music is paused before the plug-in is asked, so a refused show has to undo it in the
    // else branch below.
    events.PauseGameMusicEventNotification(0, true, VantixEventSystem::MUSIC_PAUSE_CALLER_REWARDED_ADS);
    m_isAdPlaying = QMPlugins::Of(m_world).ShowRewarded("vantix", [this](bool in_shouldReward) {
        VantixEventSystem& closedEvents = VantixEventSystem::Instance(m_world);
        closedEvents.Call("OnRewardedAdDidClose");
        // Cleared between the two events: a close handler still sees IsAdPlaying as true, while a
        // result handler sees false and finds the previous ad finished.
        m_isAdPlaying = false;
        closedEvents.Call(in_shouldReward ? "OnRewardedAdShouldReward" : "OnRewardedAdShouldNotReward");
    });
    if (m_isAdPlaying) {
        events.Call("OnRewardedAdWillShow");
    } else {
        events.PauseGameMusicEventNotification(0, false, VantixEventSystem::MUSIC_PAUSE_CALLER_REWARDED_ADS);
    }
    return m_isAdPlaying;
}

} // namespace game
