/*
 * Drives the publisher SDK for the game and feeds its events back into cameras, locks and sound.
 * Initialisation subscribes to the SDK's events, sets up its services and loads the rate-us state
 * from the preferences. Banner changes start a tween that ServiceUpdate applies to the cameras
 * frame by frame. Location ads are either shown directly or pushed as flow states. The player's
 * age lives in the save game, while the rate-us counter and flags live in the preferences. Banner
 * and rewarded calls depend on m_vantixReady, which the ready event raises.
 */
#include "publisher/VantixService.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "flow/FlowService.h"
#include "flow/actions/FlowActionSupport.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/SceneObjectUtils.h"
#include "framework/core/Time.h"
#include "framework/tween/FloatTween.h"
#include "progress/GameService.h"
#include "progress/banks/LockBank.h"
#include "progress/game/Game.h"
#include "publisher/FSAd.h"
#include "publisher/sdk/VantixAppLifeCycleMgrStub.h"
#include "publisher/sdk/VantixBannersService.h"
#include "publisher/sdk/VantixLocationManagerService.h"
#include "publisher/sdk/VantixMgr.h"
#include "publisher/sdk/VantixRewardedAds.h"

#include <array>
#include <chrono>
#include <ctime>

namespace game {

namespace {

constexpr const char* k_rateCountKey = "RateSatisCount";
constexpr const char* k_rateNeverKey = "RateNeverShow";
constexpr const char* k_rateShownKey = "RateShown";
// Indexed by the enum's numeric value, so the order must match VantixLocation: inScene is 4 and
// finds the fifth name. A new location needs an entry at the same position.
constexpr std::array<std::string_view, 14> k_locationNames{
    "sessionStart",      "moreApps",          "moreAppsInThisSeries", "perLevel",          "inScene",
    "sceneTransitions",  "xmlMarketingHook1", "xmlMarketingHook2",    "xmlMarketingHook3", "xmlMarketingHook4",
    "xmlMarketingHook5", "postLevel",         "replayLevel",          "interstitial"};
constexpr std::array<const char*, 3> k_adjustableCameraNames{"BackgroundUICamera", "CharacterCamera", "ForegroundUICamera"};

// Today's local year and day of the year (1 to 366) on the World's clock.
std::pair<int, int> LocalToday(engine::World& io_world) {
    const std::time_t now = std::chrono::system_clock::to_time_t(io_world.GetClock().GetUtcNow());
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_yday from 0: 1 February 2024 arrives as 124 and 31 and
    // leaves as 2024 and 32.
    return {local.tm_year + 1900, local.tm_yday + 1};
}

VantixLocationManagerService* Locations() {
    engine::World* world = engine::World::Current();
    return world != nullptr ? VantixMgr::Instance(*world).GetLocationManagerService() : nullptr;
}

} // namespace

VantixService::VantixService() = default;
VantixService::~VantixService() = default;

std::string_view VantixService::LocationName(VantixLocation in_location) {
    const auto index = static_cast<std::size_t>(in_location);
    // A value outside the table falls back to "interstitial" instead of reading past its end.
    return index < k_locationNames.size() ? k_locationNames[index] : "interstitial";
}

void VantixService::OnCompleteInitialisation() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return;
    VantixEventSystem& events = VantixEventSystem::Instance(*world);
    // Added before the manager's Setup, so a resume raised during that call would already find its
    // listener.
    events.onResumeEvent.AddListener([this](AppLifeCycleResumeState in_state) { OnVantixResume(in_state); });
    VantixMgr& manager = VantixMgr::Instance(*world);
    manager.Setup("", "");
    manager.GetAppLifecycleManager().SetConfigParams(300, 3600, 10);
    // A loaded location is reported back to the location manager.
    events.onLocationLoadedEvent.AddListener([](const std::string& in_location, long) {
        if (VantixLocationManagerService* locations = Locations()) locations->ReportLocation(in_location);
    });
    // An interstitial covered the banner's room: make it again, when a banner shows at all.
    events.onClosedEvent.AddListener([this](const std::string&, long) {
        engine::World* current = engine::World::Current();
        VantixBannersService* banners = current != nullptr ? VantixMgr::Instance(*current).GetBannersService() : nullptr;
        if (m_vantixReady && banners != nullptr && banners->IsActive()) OnBannerShown();
    });
    events.onPlaySoundEvent.AddListener([this](const std::shared_ptr<engine::AudioClip>& in_clip) { OnPlaySound(in_clip); });
    if (VantixLocationManagerService* locations = manager.GetLocationManagerService()) locations->Setup();
    events.onBannerShownEvent.AddListener([this] { OnBannerShown(); });
    events.onBannerHiddenEvent.AddListener([this] {
        RefreshAdjustableCameras();
        TweenCamerasTo(1.0f);
    });
    if (VantixBannersService* banners = manager.GetBannersService()) banners->Setup();
    if (VantixRewardedAds* rewarded = manager.GetRewardedAdsService()) rewarded->Setup();
    // Both readiness events move the lock bank's generation on, so a change either way is
    // signalled, not just a video becoming available.
    events.onRewardedAdIsReadyEvent.AddListener([] { LockBank::GetInstance().IncreaseGeneration(); });
    events.onRewardedAdIsNotReadyEvent.AddListener([] { LockBank::GetInstance().IncreaseGeneration(); });
    engine::Preferences& preferences = world->GetPreferences();
    // Keys that were never written read as 0: no satisfaction points, not refused, not yet rated.
    m_rateUsSatisfactionCount = preferences.GetInt(k_rateCountKey, 0);
    m_neverShowRateUs = preferences.GetInt(k_rateNeverKey, 0) > 0;
    m_rateUsShown = preferences.GetInt(k_rateShownKey, 0) > 0;
    events.onVantixReady.AddListener([this] { OnVantixReady(); });
}

void VantixService::OnVantixResume(AppLifeCycleResumeState in_state) {
    // Temporary locks close again only when the resume counts as a new session or an app restart;
    // other resumes leave them open.
    if (in_state != AppLifeCycleResumeState::ALCRS_NEW_SESSION && in_state != AppLifeCycleResumeState::ALCRS_RESTART_APP) {
        return;
    }
    LockBank& locks = LockBank::GetInstance();
    locks.RelockAllTempLocks();
    locks.IncreaseGeneration();
}

void VantixService::OnVantixReady() {
    m_vantixReady = true;  // raised again after every resume: the request is shown once
    if (!m_showBanner) return;
    // Cleared before the call, and after m_vantixReady is raised: ShowBannerAds would otherwise
    // just queue the request again.
    m_showBanner = false;
    ShowBannerAds();
}

void VantixService::ShowBannerAds() {
    engine::World* world = engine::World::Current();
    if (!m_vantixReady || world == nullptr) {
        // The request is kept for OnVantixReady to carry out. Repeated early requests collapse
        // into this one flag.
        m_showBanner = true;
        return;
    }
    if (VantixBannersService* banners = VantixMgr::Instance(*world).GetBannersService()) {
        // The cameras start to make room before the banner itself is asked to show.
        OnBannerShown();
        banners->Show();
    }
}

void VantixService::HideBannerAds() {
    // Dropped ahead of the checks below, so hiding before the SDK is ready cancels a waiting show
    // request.
    m_showBanner = false;
    engine::World* world = engine::World::Current();
    if (world == nullptr || !m_vantixReady) return;
    VantixBannersService* banners = VantixMgr::Instance(*world).GetBannersService();
    // With no active banner the cameras are left as they are.
    if (banners == nullptr || !banners->IsActive()) return;
    RefreshAdjustableCameras();
    for (const engine::Ref<engine::Camera>& camera : m_adjustableCameras) {
        // The height is written straight to full here, without going through the tween.
        if (engine::Camera* live = camera.Get()) live->m_rect.w = 1.0f;
    }
    banners->Hide();
}

void VantixService::RefreshAdjustableCameras() {
    // Cleared before the lookup, so a scene without a "Cameras" object leaves an empty list and
    // the tween then has nothing to start from.
    m_adjustableCameras.clear();
    engine::World* world = engine::World::Current();
    engine::SceneObject* cameras = world != nullptr ? world->FindObject("Cameras") : nullptr;
    if (cameras == nullptr) return;
    for (const char* name : k_adjustableCameraNames) {
        engine::Camera* camera = SceneObjectUtils::FindComponentFromChildObject<engine::Camera>(*cameras, name);
        // A camera missing from the scene is skipped, so the list can hold fewer entries than
        // there are names.
        if (camera != nullptr) m_adjustableCameras.emplace_back(camera);
    }
}

void VantixService::TweenCamerasTo(float in_height) {
    // The first camera found stands for all of them: its height is the tween's start, and
    // ServiceUpdate gives every listed camera the same value. Without a live first camera no new
    // tween is made.
    engine::Camera* first = m_adjustableCameras.empty() ? nullptr : m_adjustableCameras.front().Get();
    if (first == nullptr) return;
    // Starting from the present height means that a new tween replacing a running one carries on
    // from where the camera stands, without a jump.
    m_cameraScaleTween = std::make_unique<FloatTween>(0.0f, k_cameraTweenTime, first->m_rect.w, in_height,
                                                      EasingType::LINEAR, EasingOption::NORMAL, 1);
}

void VantixService::OnBannerShown() {
    RefreshAdjustableCameras();
    engine::World* world = engine::World::Current();
    VantixBannersService* banners = world != nullptr ? VantixMgr::Instance(*world).GetBannersService() : nullptr;
    // The banner's part of the screen height: a banner 120 high on a screen of 2400 gives 0.05, so
    // the cameras shrink to 0.95. Without a banner service the share is 0 and the target is full
    // height.
    const float share = banners != nullptr ? banners->GetAdHeight() / static_cast<float>(engine::Screen::GetHeight()) : 0.0f;
    TweenCamerasTo(1.0f - share);
}

void VantixService::ServiceUpdate() {
    if (!m_cameraScaleTween) return;
    m_cameraScaleTween->UpdateWithDeltaX(Time::GetDeltaTime(TimeChannel::APP));
    const bool finished = m_cameraScaleTween->IsFinished();
    // The last step takes the end value itself, so the cameras land exactly on the target whatever
    // the final frame's length.
    const float height = finished ? m_cameraScaleTween->GetEndValue() : m_cameraScaleTween->GetValue();
    for (const engine::Ref<engine::Camera>& camera : m_adjustableCameras) {
        engine::Camera* live = camera.Get();
        // A camera destroyed during the tween is passed over, and the others keep moving.
        if (live == nullptr) continue;
        // m_rect.w is the viewport's height here. Raising y by what the height loses keeps the top
        // edge at 1: height 0.95 gives y 0.05, which frees the strip at the bottom.
        live->m_rect.y = 1.0f - height;
        live->m_rect.w = height;
    }
    // Dropping the finished tween lets later updates return at once and leaves the cameras alone
    // until the next banner change.
    if (finished) m_cameraScaleTween.reset();
}

void VantixService::OnPlaySound(const std::shared_ptr<engine::AudioClip>& in_clip) {
    // The source is found on the first sound and that sound is played too.
    if (m_vantixAudioSource.Get() == nullptr) {
        engine::World* world = engine::World::Current();
        engine::AudioSource* found = world != nullptr ? world->FindComponent<engine::AudioSource>() : nullptr;
        if (found == nullptr) {
            engine::Log::Warning("VantixService::OnPlaySound", "no audio source in the scene; the SDK sound is not played");
            return;
        }
        m_vantixAudioSource = found;
    }
    engine::AudioSource* source = m_vantixAudioSource.Get();
    source->SetClip(in_clip);
    source->Play();
}

bool VantixService::ShowLocationAd(VantixLocation in_location) {
    switch (in_location) {
    case VantixLocation::moreApps:
    case VantixLocation::inScene: {
        VantixLocationManagerService* locations = Locations();
        // The location manager's Show answers with a number; anything but 0 counts as shown.
        return locations != nullptr && locations->Show(LocationName(in_location)) != 0;
    }
    case VantixLocation::sessionStart:
    // No follow-up action is given, so the ad state simply ends.
    case VantixLocation::sceneTransitions: return PushAdState(in_location, nullptr);
    default: return false;
    }
}

bool VantixService::ShowLocationAd(VantixLocation in_location, std::unique_ptr<IFlowActionCommand> in_nextAction) {
    switch (in_location) {
    case VantixLocation::moreApps:
    case VantixLocation::sessionStart:
    case VantixLocation::inScene:
    // moreApps and inScene also go through an ad state here, unlike in the overload above, because
    // the follow-up action needs a state to run it.
    case VantixLocation::sceneTransitions: return PushAdState(in_location, std::move(in_nextAction));
    default: return false;
    }
}

bool VantixService::PushAdState(VantixLocation in_location, std::unique_ptr<IFlowActionCommand> in_nextAction) {
    VantixLocationManagerService* locations = Locations();
    // Readiness is checked before anything is built, so a location with no ad leaves the flow
    // untouched.
    if (locations == nullptr || !locations->IsLocationReady(LocationName(in_location))) return false;
    FlowService* flow = FindSceneFlowService("VantixService::ShowLocationAd");
    if (flow == nullptr) return false;
    // The scene-transition type is the default; the three checks below replace it for the other
    // locations that the callers let through.
    FlowStateType type = FlowStateType::AD_SCENETRANSITIONS;
    if (in_location == VantixLocation::sessionStart) type = FlowStateType::AD_SESSIONSTART;
    if (in_location == VantixLocation::inScene) type = FlowStateType::AD_INSCENE;
    if (in_location == VantixLocation::moreApps) type = FlowStateType::AD_MOREAPPS;
    auto state = std::make_shared<FSAd>(type, std::move(in_nextAction));
    // The flow is asked about the finished state object, which by then owns the action. On a
    // refusal both are destroyed here and the action does not run.
    if (!flow->IsReadyForStatePush(state.get())) return false;
    flow->PushState(std::move(state));
    return true;
}

void VantixService::ReportLocation(VantixLocation in_location) {
    if (VantixLocationManagerService* locations = Locations()) locations->ReportLocation(LocationName(in_location));
}

bool VantixService::ShowRewardedAd() {
    engine::World* world = engine::World::Current();
    VantixRewardedAds* rewarded = world != nullptr && m_vantixReady ? VantixMgr::Instance(*world).GetRewardedAdsService() : nullptr;
    // The show's own answer: a video the SDK refuses must not leave an ad state waiting.
    return rewarded != nullptr && rewarded->IsAdReady() && rewarded->ShowAd();
}

bool VantixService::IsAdReady() const {
    engine::World* world = engine::World::Current();
    VantixRewardedAds* rewarded = world != nullptr && m_vantixReady ? VantixMgr::Instance(*world).GetRewardedAdsService() : nullptr;
    // Before the SDK is ready the service pointer stays null, so the answer is false without
    // asking the SDK.
    return rewarded != nullptr && rewarded->IsAdReady();
}

VantixService::AgeStamp VantixService::GrowAge(AgeStamp in_stored, int in_year, int in_dayOfYear) {
    // Each date becomes one day count with 365-day years. Stored age 10 with stamp 2020, day 100,
    // read in 2022 on day 50, gives 680 days.
    const int days = (in_year * 365 + in_dayOfYear) - (in_stored.m_yearStamp * 365 + in_stored.m_dayStamp);
    if (days < 365) return in_stored;
    const int years = days / 365;
    // Those 680 days hold one whole year, so the result is age 11 with stamp 2021, day 100. The
    // 315 days left over stay counted, and a second reading on the same day finds fewer than 365
    // and changes nothing.
    return {in_stored.m_age + years, in_stored.m_yearStamp + years, in_stored.m_dayStamp};
}

void VantixService::SaveAge(int in_age, int in_year, int in_dayOfYear) {
    GameService* gameService = GlobalDirector::Service<GameService>();
    Game* game = gameService != nullptr ? gameService->GetGame() : nullptr;
    if (game == nullptr) {
        engine::Log::Warning("VantixService::SaveAge", "no save game; the age {} is not kept", in_age);
        return;
    }
    // The age and its two stamps belong together, since GrowAge measures from the stamps; all
    // three are set before the one save.
    game->SetPersistentInt(k_ageKey, in_age);
    game->SetPersistentInt(k_ageYearStamp, in_year);
    game->SetPersistentInt(k_ageDayStamp, in_dayOfYear);
    gameService->SaveGame();
}

void VantixService::SetUserAge(int in_age) {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return;
    // Today becomes the stamp, so the age next grows 365 counted days from now.
    const auto [year, day] = LocalToday(*world);
    SaveAge(in_age, year, day);
}

int VantixService::GetUserAge() {
    GameService* gameService = GlobalDirector::Service<GameService>();
    Game* game = gameService != nullptr ? gameService->GetGame() : nullptr;
    engine::World* world = engine::World::Current();
    if (game == nullptr || world == nullptr) return 0;
    const AgeStamp stored{game->GetPersistentInt(k_ageKey), game->GetPersistentInt(k_ageYearStamp),
                          game->GetPersistentInt(k_ageDayStamp)};
    // An age of zero or less counts as never set: it is neither grown nor written back.
    if (stored.m_age <= 0) return 0;
    const auto [year, day] = LocalToday(*world);
    const AgeStamp grown = GrowAge(stored, year, day);
    // Writes only when a year was added, so ordinary readings do not save the game. A reading can
    // therefore have the side effect of a save.
    if (grown != stored) SaveAge(grown.m_age, grown.m_yearStamp, grown.m_dayStamp);
    return grown.m_age;
}

void VantixService::OnRateUsSmallSatisfactionPointReached() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return;
    ++m_rateUsSatisfactionCount;
    // Stored at each point, so the count carries over between runs.
    world->GetPreferences().SetInt(k_rateCountKey, m_rateUsSatisfactionCount);
    world->GetPreferences().Save();
}

bool VantixService::ShouldAskToRateUs() {
    engine::World* world = engine::World::Current();
    // Any one of these blocks the question: already rated, refused for good, or fewer points than
    // the limit of 2.
    if (world == nullptr || m_rateUsShown || m_neverShowRateUs || m_rateUsSatisfactionCount < k_showRateUsSatisfactionCount) {
        return false;
    }
    // A positive answer uses up the points, so calling this is not a mere query: a second call
    // right after it returns false until two more points are earned.
    m_rateUsSatisfactionCount = 0;
    world->GetPreferences().SetInt(k_rateCountKey, 0);
    world->GetPreferences().Save();
    return true;
}

void VantixService::Rate() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return;
    engine::Log::Info("VantixService::Rate", "store page market://details?id={} (not opened: no parental gate)",
                      VantixMgr::BundleIdentifier(*world));
    // Set once the player chooses to rate, and stored, so ShouldAskToRateUs stays false in later
    // runs too.
    m_rateUsShown = true;
    world->GetPreferences().SetInt(k_rateShownKey, 1);
    world->GetPreferences().Save();
}

void VantixService::NeverAskToRateUsAgain() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return;
    // The member stops the question in this run and the stored value in the following ones.
    m_neverShowRateUs = true;
    world->GetPreferences().SetInt(k_rateNeverKey, 1);
    world->GetPreferences().Save();
}

} // namespace game
