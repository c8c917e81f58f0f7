/*
 * Answers ad, banner and analytics calls locally and reports the results as messages to one host
 * object. HostStart sets the ready flags, and until then both kinds of show are refused. Show
 * creates the card and Tick removes it and posts the closing message; m_showing and m_card change
 * together, so one ad at most is up at a time. Analytics calls go to a log that is created on
 * first use.
 */
#include "platform/sdk/StandInSdk.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/NativeMessageQueue.h"
#include "platform/sdk/StandInAdCard.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace platform {

namespace {

// The ordered JSON type keeps the members in the order written here, so a failure reads
// {"loaded":false,"error":"not available"}.
std::string LoadedMessage(bool in_loaded) {
    return nlohmann::ordered_json{{"loaded", in_loaded}, {"error", in_loaded ? "" : "not available"}}.dump();
}

} // namespace

StandInSdk::StandInSdk(engine::World& io_world, StandInSdkSettings in_settings)
    : m_world(io_world), m_queue(io_world.GetContext().Get<NativeMessageQueue>()),
      m_settings(std::move(in_settings)) {}

// Defined here, where AnalyticsLog and StandInAdCard are complete types; the header only declares
// them, and unique_ptr needs the full type to delete its object.
StandInSdk::~StandInSdk() = default;

StandInSdk& StandInSdk::Of(engine::World& io_world) {
    engine::WorldContext& context = io_world.GetContext();
    if (StandInSdk* sdk = context.Find<StandInSdk>()) return *sdk;
    return context.Emplace<StandInSdk>(io_world, StandInSdkSettings::Load(io_world.GetResources()));
}

void StandInSdk::HostStart(std::string_view in_configuration) {
    if (m_started) {
        engine::Log::Warning("StandInSdk::HostStart", "already started; ignoring the second start");
        return;
    }
    m_started = true;
    m_configuration = in_configuration;
    engine::Preferences& preferences = m_world.GetPreferences();
    // The first run has nothing stored and becomes session 1.
    m_sessionNumber = preferences.GetInt(k_sessionKey, 0) + 1;
    preferences.SetInt(k_sessionKey, m_sessionNumber);
    // Stored at once: a run that ends without a pause still counts as a session.
    preferences.Save();

    const bool adsLoad = m_settings.m_adsEnabled && !m_settings.m_neverReady;
    m_interstitialsReady = adsLoad;
    m_rewardedReady = adsLoad;
    // Each message posted takes the next delay, which spreads the reports over successive drains.
    // With ads loading, the delays run from 0 for interstitials to 5 for consent; without them,
    // promotion starts at 0 and consent has 2.
    int frame = 0;
    if (adsLoad) {
        m_queue.Post(k_hostObject, "OnInterstitialLoaded", LoadedMessage(true), frame++);
        m_queue.Post(k_hostObject, "OnRewardedAdsReady", LoadedMessage(true), frame++);
        m_queue.Post(k_hostObject, "OnBannersReady", {}, frame++);
    }
    m_queue.Post(k_hostObject, "OnPromotionLoaded", LoadedMessage(false), frame++);
    m_queue.Post(k_hostObject, "OnCrossPromotionReady", LoadedMessage(false), frame++);
    if (!m_settings.m_noConsent) m_queue.Post(k_hostObject, "OnConsentProcessDone", {}, frame);
}

bool StandInSdk::ShowInterstitial(std::string_view /*in_location*/) {
    // The ready flag is tested first, so a show before HostStart creates no card and posts
    // nothing. The flag stays set after a show, so another can follow once this one has closed.
    return m_interstitialsReady && Show(Showing::INTERSTITIAL, "OnInterstitialShown");
}

bool StandInSdk::ShowRewarded(std::string_view /*in_location*/) {
    return m_rewardedReady && Show(Showing::REWARDED, "OnRewardedAdsShown");
}

bool StandInSdk::Show(Showing in_kind, std::string_view in_shownMessage) {
    // Tick resets m_showing when the card ends; until then a second show of either kind is
    // refused.
    if (m_settings.m_refuseShow || m_showing != Showing::NONE) return false;
    m_showing = in_kind;
    const bool isBreak = in_kind == Showing::INTERSTITIAL;
    const float seconds = isBreak ? m_settings.m_interstitialSeconds : m_settings.m_rewardedSeconds;
    m_card = std::make_unique<StandInAdCard>(m_world, isBreak ? StandInAdCard::Kind::BREAK : StandInAdCard::Kind::REWARDED,
                                             m_world.GetClock().GetRealtimeSinceStartupAsDouble(), seconds);
    // Posted before Tick can post the closing message, so the host object hears of the show first.
    m_queue.Post(k_hostObject, in_shownMessage);
    return true;
}

bool StandInSdk::ShowBanner() {
    if (!m_started || !m_settings.m_adsEnabled) return false;
    m_queue.Post(k_hostObject, "OnBannersStatusChange", nlohmann::ordered_json{{"adHeight", GetBannerHeight()}}.dump());
    return true;
}

void StandInSdk::HideBanner() {
    m_queue.Post(k_hostObject, "OnBannersStatusChange", nlohmann::ordered_json{{"adHeight", 0.0f}}.dump());
}

AnalyticsLog& StandInSdk::Analytics() {
    // The log's constructor starts a thread, so a run without events never starts one.
    if (!m_analytics) m_analytics = std::make_unique<AnalyticsLog>(m_world.GetRoots().m_cache / "analytics" / "events.jsonl");
    return *m_analytics;
}

void StandInSdk::LogEvent(std::string_view in_name, std::string_view in_paramsJson, bool in_timed) {
    Analytics().Write(in_timed ? "timedStart" : "event", in_name, in_paramsJson);
}

void StandInSdk::EndLogEvent(std::string_view in_name, std::string_view in_paramsJson) {
    // Start and end are separate lines; no duration is worked out here, and a reader has to pair
    // them by name.
    Analytics().Write("timedEnd", in_name, in_paramsJson);
}

void StandInSdk::FlushAnalytics() {
    // Does not go through Analytics(), which would create a log just to flush it.
    if (m_analytics) m_analytics->Flush();
}

void StandInSdk::Tick(double in_now) {
    // The test for NONE must come first, because m_card is null while no ad shows.
    if (m_showing == Showing::NONE || !m_card->Update(in_now)) return;
    m_card.reset();
    // m_showing still names the ad that ended and picks the message, so it is cleared only
    // afterwards.
    if (m_showing == Showing::INTERSTITIAL) {
        m_queue.Post(k_hostObject, "OnInterstitialClosed");
    } else {
        m_queue.Post(k_hostObject, "OnRewardedAdsClosed",
                     nlohmann::ordered_json{{"shouldReward", m_settings.m_grantReward}}.dump());
    }
    m_showing = Showing::NONE;
}

} // namespace platform
