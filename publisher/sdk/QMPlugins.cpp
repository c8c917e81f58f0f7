/*
 * Carries calls from the game to the native SDK and turns the native side's messages back into
 * events and callbacks. One instance lives in each World's context, created on first use. Setup
 * must run before messages can arrive, since it registers Receive with the native message queue.
 * Showing an interstitial or a rewarded video parks the caller's action in a member; the matching
 * closed message takes it out and runs it. A refused show runs it at once.
 */
#include "publisher/sdk/QMPlugins.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "platform/DeviceMedia.h"
#include "platform/sdk/NativeMessageQueue.h"
#include "platform/sdk/StandInSdk.h"
#include "publisher/sdk/VantixJson.h"

#include <utility>

namespace game {

QMPlugins::QMPlugins(engine::World& io_world) : m_world(io_world) {}

QMPlugins& QMPlugins::Of(engine::World& io_world) {
    engine::WorldContext& context = io_world.GetContext();
    // An instance already in the context is reused, so all callers in one World share its events,
    // waiting actions and breadcrumbs.
    if (QMPlugins* plugins = context.Find<QMPlugins>()) return *plugins;
    return context.Emplace<QMPlugins>(io_world);
}

platform::StandInSdk& QMPlugins::Native() const { return platform::StandInSdk::Of(m_world); }

void QMPlugins::Setup() {
    // A second call only warns and leaves the first registration in place.
    if (m_setup) {
        engine::Log::Warning("QMPCore::Setup", "QMPCore::Setup:: was called already in this lifecycle.");
        return;
    }
    m_setup = true;
    m_world.GetContext().Get<platform::NativeMessageQueue>().SetReceiver(
        platform::StandInSdk::k_hostObject,
        [this](std::string_view in_method, std::string_view in_argument) { Receive(in_method, in_argument); });
}

int QMPlugins::GetSessionNumber() const { return Native().GetSessionNumber(); }
std::string_view QMPlugins::GetConsentText() const { return Native().GetConsent(); }
bool QMPlugins::IsConnectedToTheInternet() const { return Native().IsConnectedToTheInternet(); }

bool QMPlugins::ShowInterstitial(std::string_view in_location, ContinueAction in_continue) {
    // Stored before the native call, so it is already in place if the closed message comes while
    // that call is still running.
    m_interstitialContinue = std::move(in_continue);
    if (Native().ShowInterstitial(in_location)) return true;
    // On a refusal no closed message is relied on: the action is taken back and run here, so the
    // caller's flow goes on. The false return tells the caller that nothing was shown, not that
    // the action is still waiting.
    ContinueAction action = std::exchange(m_interstitialContinue, {});
    if (action) action();
    return false;
}

bool QMPlugins::IsInterstitialReady() const { return Native().IsInterstitialReady(); }

bool QMPlugins::ShowRewarded(std::string_view in_location, ResultAction in_result) {
    m_rewardedResult = std::move(in_result);
    if (Native().ShowRewarded(in_location)) return true;
    ResultAction action = std::exchange(m_rewardedResult, {});
    // A refused video reports false, so the caller hears an answer but grants no reward.
    if (action) action(false);
    return false;
}

bool QMPlugins::IsRewardedReady() const { return Native().IsRewardedReady(); }

bool QMPlugins::ShowPromotionStand(std::string_view /*in_location*/, ContinueAction in_continue) {
    // The stand-in has no promotion: the native side refuses.
    if (in_continue) in_continue();
    return false;
}

bool QMPlugins::ShowCrossPromotion(std::string_view /*in_location*/, ContinueAction in_continue) {
    if (in_continue) in_continue();
    return false;
}

bool QMPlugins::ShowBanner() { return Native().ShowBanner(); }
void QMPlugins::HideBanner() { Native().HideBanner(); }

float QMPlugins::GetBannerHeight() const { return Native().GetBannerHeight(); }

void QMPlugins::AddBreadCrumb(std::string_view in_crumb) {
    // Makes room by dropping the oldest entry, so the list never grows past k_maxBreadCrumbs and
    // holds the most recent ones.
    if (m_breadCrumbs.size() >= k_maxBreadCrumbs) m_breadCrumbs.pop_front();
    m_breadCrumbs.emplace_back(in_crumb);
}

bool QMPlugins::ShareImage(const std::filesystem::path& in_path) {
    engine::Log::Info("QMPShare::ShareImage", "QMPShare::ShareImage:pathToImage={}", in_path.string());
    // An empty result from the device's share call counts as failure.
    return !platform::DeviceMedia::Share(m_world, in_path).empty();
}

bool QMPlugins::ShareVideo(const std::filesystem::path& in_path) {
    engine::Log::Info("QMPShare::ShareVideo", "QMPShare::ShareVideo:pathToVideo={}", in_path.string());
    return !platform::DeviceMedia::Share(m_world, in_path).empty();
}

void QMPlugins::ShareLink(std::string_view in_link) {
    engine::Log::Info("QMPShare::ShareLink", "link '{}' not shared: no link leaves the game without a parental gate", in_link);
}

void QMPlugins::Receive(std::string_view in_method, std::string_view in_argument) {
    // Parsed only in the branches that call it, as several messages are handled without their
    // argument. A missing "loaded" reads as false.
    const auto loaded = [&] { return VantixJson::GetBool(VantixJson::Parse(in_argument, "QMPlugins::Receive"), "loaded", false); };
    if (in_method == "OnInterstitialLoaded") {
        m_interstitialReadyEvent.Invoke(loaded());
    } else if (in_method == "OnRewardedAdsReady") {
        m_rewardedReadyEvent.Invoke(loaded());
    } else if (in_method == "OnPromotionLoaded") {
        m_promotionReadyEvent.Invoke(loaded());
    } else if (in_method == "OnCrossPromotionReady") {
        m_crossPromotionReadyEvent.Invoke(loaded());
    } else if (in_method == "OnBannersReady") {
        m_bannersReadyEvent.Invoke();
    } else if (in_method == "OnBannersStatusChange") {
        const nlohmann::ordered_json json = VantixJson::Parse(in_argument, "QMPlugins::Receive");
        const auto height = json.find("adHeight");
        // A height that is absent or not a number is reported as 0 instead of dropping the event,
        // so listeners still learn of the change.
        m_bannerStatusChangeEvent.Invoke(height != json.end() && height->is_number() ? height->get<float>() : 0.0f);
    } else if (in_method == "OnConsentProcessDone") {
        m_consentProcessDoneEvent.Invoke();
    } else if (in_method == "OnInterstitialShown" || in_method == "OnRewardedAdsShown") {
        // Both kinds of full-screen ad pause the music when shown; their closed messages below
        // resume it.
        m_pauseGameMusicEvent.Invoke(true);
    } else if (in_method == "OnInterstitialClosed") {
        m_pauseGameMusicEvent.Invoke(false);
        // The music resumes first. The member is then emptied before the action runs, so an action
        // that shows another interstitial can store its own follow-up without it being wiped or
        // called twice.
        ContinueAction action = std::exchange(m_interstitialContinue, {});
        if (action) action();
    } else if (in_method == "OnRewardedAdsClosed") {
        m_pauseGameMusicEvent.Invoke(false);
        // The reward depends on the message saying so: without "shouldReward" the result is false,
        // as for a video closed without one.
        const bool shouldReward = VantixJson::GetBool(VantixJson::Parse(in_argument, "QMPlugins::Receive"), "shouldReward", false);
        ResultAction action = std::exchange(m_rewardedResult, {});
        if (action) action(shouldReward);
    } else {
        // An unknown message is only logged and changes nothing.
        engine::Log::Info("QMPlugins::Receive", "'{}' not handled", in_method);
    }
}

} // namespace game
