#include "publisher/VantixService.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "framework/core/GlobalDirector.h"
#include "progress/GameService.h"
#include "progress/banks/LockBank.h"
#include "progress/game/Game.h"
#include "publisher/sdk/VantixAppLifeCycleMgrStub.h"
#include "publisher/sdk/VantixBannersService.h"
#include "publisher/sdk/VantixMgr.h"
#include "publisher/sdk/VantixRewardedAds.h"

#include <chrono>
#include <ctime>

namespace game {

namespace {

constexpr const char* k_rateCountKey = "RateSatisCount";
constexpr const char* k_rateNeverKey = "RateNeverShow";
constexpr const char* k_rateShownKey = "RateShown";
constexpr const char* k_bundleIdentifier = "com.makeover.salon";

// Today's local year and day of the year (1 to 366) on the World's clock.
std::pair<int, int> LocalToday(engine::World& io_world) {
    const std::time_t now = std::chrono::system_clock::to_time_t(io_world.GetClock().GetUtcNow());
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_yday + 1};
}

} // namespace

void VantixService::OnCompleteInitialisation() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return;
    VantixEventSystem& events = VantixEventSystem::Instance(*world);
    events.onResumeEvent.AddListener([this](AppLifeCycleResumeState in_state) { OnVantixResume(in_state); });
    VantixMgr& manager = VantixMgr::Instance(*world);
    manager.Setup("", "");
    manager.GetAppLifecycleManager().SetConfigParams(300, 3600, 10);
    events.onRewardedAdIsReadyEvent.AddListener([] { LockBank::GetInstance().IncreaseGeneration(); });
    events.onRewardedAdIsNotReadyEvent.AddListener([] { LockBank::GetInstance().IncreaseGeneration(); });
    engine::Preferences& preferences = world->GetPreferences();
    m_rateUsSatisfactionCount = preferences.GetInt(k_rateCountKey, 0);
    m_neverShowRateUs = preferences.GetInt(k_rateNeverKey, 0) > 0;
    m_rateUsShown = preferences.GetInt(k_rateShownKey, 0) > 0;
    events.onVantixReady.AddListener([this] { OnVantixReady(); });
}

void VantixService::OnVantixResume(AppLifeCycleResumeState in_state) {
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
    m_showBanner = false;
    ShowBannerAds();
}

void VantixService::ShowBannerAds() {
    engine::World* world = engine::World::Current();
    if (!m_vantixReady || world == nullptr) {
        m_showBanner = true;
        return;
    }
    if (VantixBannersService* banners = VantixMgr::Instance(*world).GetBannersService()) banners->Show();
}

void VantixService::HideBannerAds() {
    m_showBanner = false;
    engine::World* world = engine::World::Current();
    if (world == nullptr || !m_vantixReady) return;
    VantixBannersService* banners = VantixMgr::Instance(*world).GetBannersService();
    if (banners != nullptr && banners->IsActive()) banners->Hide();
}

bool VantixService::ShowRewardedAd() {
    engine::World* world = engine::World::Current();
    VantixRewardedAds* rewarded = world != nullptr && m_vantixReady ? VantixMgr::Instance(*world).GetRewardedAdsService() : nullptr;
    if (rewarded == nullptr || !rewarded->IsAdReady()) return false;
    rewarded->ShowAd();
    return true;
}

bool VantixService::IsAdReady() const {
    engine::World* world = engine::World::Current();
    VantixRewardedAds* rewarded = world != nullptr && m_vantixReady ? VantixMgr::Instance(*world).GetRewardedAdsService() : nullptr;
    return rewarded != nullptr && rewarded->IsAdReady();
}

VantixService::AgeStamp VantixService::GrowAge(AgeStamp in_stored, int in_year, int in_dayOfYear) {
    const int days = (in_year * 365 + in_dayOfYear) - (in_stored.m_yearStamp * 365 + in_stored.m_dayStamp);
    if (days < 365) return in_stored;
    const int years = days / 365;
    return {in_stored.m_age + years, in_stored.m_yearStamp + years, in_stored.m_dayStamp};
}

void VantixService::SaveAge(int in_age, int in_year, int in_dayOfYear) {
    GameService* gameService = GlobalDirector::Service<GameService>();
    Game* game = gameService != nullptr ? gameService->GetGame() : nullptr;
    if (game == nullptr) {
        engine::Log::Warning("VantixService::SaveAge", "no save game; the age {} is not kept", in_age);
        return;
    }
    game->SetPersistentInt(k_ageKey, in_age);
    game->SetPersistentInt(k_ageYearStamp, in_year);
    game->SetPersistentInt(k_ageDayStamp, in_dayOfYear);
    gameService->SaveGame();
}

void VantixService::SetUserAge(int in_age) {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return;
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
    if (stored.m_age <= 0) return 0;
    const auto [year, day] = LocalToday(*world);
    const AgeStamp grown = GrowAge(stored, year, day);
    if (grown != stored) SaveAge(grown.m_age, grown.m_yearStamp, grown.m_dayStamp);
    return grown.m_age;
}

void VantixService::OnRateUsSmallSatisfactionPointReached() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return;
    ++m_rateUsSatisfactionCount;
    world->GetPreferences().SetInt(k_rateCountKey, m_rateUsSatisfactionCount);
    world->GetPreferences().Save();
}

bool VantixService::ShouldAskToRateUs() {
    engine::World* world = engine::World::Current();
    if (world == nullptr || m_rateUsShown || m_neverShowRateUs || m_rateUsSatisfactionCount < k_showRateUsSatisfactionCount) {
        return false;
    }
    m_rateUsSatisfactionCount = 0;
    world->GetPreferences().SetInt(k_rateCountKey, 0);
    world->GetPreferences().Save();
    return true;
}

void VantixService::Rate() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return;
    engine::Log::Info("VantixService::Rate", "store page market://details?id={} (not opened: no parental gate)",
                      k_bundleIdentifier);
    m_rateUsShown = true;
    world->GetPreferences().SetInt(k_rateShownKey, 1);
    world->GetPreferences().Save();
}

void VantixService::NeverAskToRateUsAgain() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return;
    m_neverShowRateUs = true;
    world->GetPreferences().SetInt(k_rateNeverKey, 1);
    world->GetPreferences().Save();
}

} // namespace game
