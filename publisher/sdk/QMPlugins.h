#pragma once
// The publisher's plug-in set over the native SDK: one facade per native service (interstitials,
// rewarded videos, banners, promotion, cross promotion, privacy settings, core) and the host
// object "QMPluginsHostObject" whose messages turn into the facades' events and completion
// actions. The show contract: a show stores its completion action first; when the native side
// refuses, the action runs at once (a result action with false) and the show answers false.
// Owned by the World's context. Main thread only.

#include "engine/core/Signal.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace platform {
class StandInSdk;
}

namespace game {

class QMPlugins {
public:
    using ContinueAction = std::function<void()>;
    using ResultAction = std::function<void(bool)>;

    explicit QMPlugins(engine::World& io_world);
    static QMPlugins& Of(engine::World& io_world);

    // Once per run: receives the host object's messages. A second call only logs.
    void Setup();
    bool IsSetup() const { return m_setup; }
    // The plug-in session number (0 before the native side started).
    int GetSessionNumber() const;
    // The stored consent text of the privacy settings ("npa", "pa", ...).
    std::string_view GetConsentText() const;
    bool IsConnectedToTheInternet() const;

    bool ShowInterstitial(std::string_view in_location, ContinueAction in_continue);
    bool IsInterstitialReady() const;
    bool ShowRewarded(std::string_view in_location, ResultAction in_result);
    bool IsRewardedReady() const;
    bool ShowPromotionStand(std::string_view in_location, ContinueAction in_continue);
    bool IsPromotionReady() const { return false; }
    bool ShowCrossPromotion(std::string_view in_location, ContinueAction in_continue);
    bool IsCrossPromotionReady() const { return false; }
    bool ShowBanner();
    void HideBanner();
    float GetBannerHeight() const;

    // Crash-report breadcrumbs: the latest k_maxBreadCrumbs, oldest first.
    static constexpr std::size_t k_maxBreadCrumbs = 64;
    void AddBreadCrumb(std::string_view in_crumb);
    void ClearAllBreadCrumbs() { m_breadCrumbs.clear(); }
    const std::deque<std::string>& GetBreadCrumbs() const { return m_breadCrumbs; }

    // The share sheet: a file goes to the outbox; no link leaves the game (logged only).
    bool ShareImage(const std::filesystem::path& in_path);
    bool ShareVideo(const std::filesystem::path& in_path);
    void ShareLink(std::string_view in_link);

    engine::Signal<bool> m_interstitialReadyEvent;
    engine::Signal<bool> m_rewardedReadyEvent;
    engine::Signal<bool> m_promotionReadyEvent;
    engine::Signal<bool> m_crossPromotionReadyEvent;
    engine::Signal<float> m_bannerStatusChangeEvent;
    engine::Signal<> m_bannersReadyEvent;
    engine::Signal<> m_consentProcessDoneEvent;
    engine::Signal<bool> m_pauseGameMusicEvent;

    // The host object's message entry.
    void Receive(std::string_view in_method, std::string_view in_argument);

private:
    platform::StandInSdk& Native() const;

    engine::World& m_world;
    bool m_setup = false;
    std::deque<std::string> m_breadCrumbs;
    ContinueAction m_interstitialContinue;
    ResultAction m_rewardedResult;
};

} // namespace game
