#pragma once
// The publisher's native SDK, answered locally: no network, no real ads. After HostStart it
// reports to the plug-in host object "QMPluginsHostObject", one report a frame: interstitials
// ready, rewarded videos ready, banners ready, promotion and cross promotion not loaded, then
// "OnConsentProcessDone". Consent is "npa", there is never an internet connection, and every
// start is a new session (a stored counter). Shows answer at once and report their end through
// the queue; every answer to the game arrives in a later frame. Owned by the World's context.
// Main thread only.

#include "platform/sdk/StandInSdkSettings.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace platform {

class AnalyticsLog;
class NativeMessageQueue;
class StandInAdCard;

class StandInSdk {
public:
    static constexpr std::string_view k_hostObject = "QMPluginsHostObject";
    static constexpr std::string_view k_sessionKey = "standInSdkSessionNumber";

    StandInSdk(engine::World& io_world, StandInSdkSettings in_settings);
    ~StandInSdk();
    // The running World's SDK, made with the packaged settings on first request.
    static StandInSdk& Of(engine::World& io_world);

    // Starts the SDK with its configuration text (kept, not interpreted further).
    void HostStart(std::string_view in_configuration);
    bool IsStarted() const { return m_started; }
    const StandInSdkSettings& GetSettings() const { return m_settings; }

    int GetSessionNumber() const { return m_sessionNumber; }
    std::string_view GetConsent() const { return "npa"; }
    bool IsConnectedToTheInternet() const { return false; }

    bool IsInterstitialReady() const { return m_interstitialsReady; }
    bool IsRewardedReady() const { return m_rewardedReady; }
    // False (and nothing reported) when refused or not ready; otherwise the break card shows,
    // "OnInterstitialShown" comes next frame and "OnInterstitialClosed" once the card is over.
    bool ShowInterstitial(std::string_view in_location);
    // The same with the rewarded card, closing with "OnRewardedAdsClosed" {"shouldReward": ...}.
    bool ShowRewarded(std::string_view in_location);
    bool IsShowing() const { return m_showing != Showing::NONE; }
    float GetBannerHeight() const { return m_settings.m_adsEnabled ? m_settings.m_bannerHeight : 0.0f; }
    // Report "OnBannersStatusChange" {"adHeight": ...} next frame: the height, 0 once hidden.
    bool ShowBanner();
    void HideBanner();

    // Analytics, appended to "analytics/events.jsonl" under the cache root by a writer thread.
    // in_paramsJson is a JSON object's text from a JSON writer.
    void LogEvent(std::string_view in_name, std::string_view in_paramsJson, bool in_timed);
    void EndLogEvent(std::string_view in_name, std::string_view in_paramsJson);
    // Blocks until the logged events are in the file (pause, quit).
    void FlushAnalytics();

    // Called at the start of every frame after the queue drained: ends a card that is over.
    void Tick(double in_now);

private:
    enum class Showing { NONE, INTERSTITIAL, REWARDED };
    bool Show(Showing in_kind, std::string_view in_shownMessage);
    AnalyticsLog& Analytics();

    engine::World& m_world;
    NativeMessageQueue& m_queue;
    StandInSdkSettings m_settings;
    std::string m_configuration;
    bool m_started = false;
    int m_sessionNumber = 0;
    bool m_interstitialsReady = false;
    bool m_rewardedReady = false;
    Showing m_showing = Showing::NONE;
    std::unique_ptr<StandInAdCard> m_card;  // while an ad shows
    std::unique_ptr<AnalyticsLog> m_analytics;  // made by the first event
};

} // namespace platform
