/*
 * Brings up the SDK layer once per World and hands out its services from cached slots. Setup
 * raises its flag first, because the service lookups refuse to work without it, then lets the
 * services subscribe before it starts the plug-ins they listen to. After that it hooks the
 * per-frame ticks into the INPUT stage and ends with StartNative, which passes on the
 * configuration and delivers the first resume. Later Setup calls return at once.
 */
#include "publisher/sdk/VantixMgr.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "platform/sdk/StandInSdk.h"
#include "publisher/sdk/QMPlugins.h"
#include "publisher/sdk/VantixAnalyticsService.h"
#include "publisher/sdk/VantixAppLifeCycleMgrStub.h"
#include "publisher/sdk/VantixBannersService.h"
#include "publisher/sdk/VantixConsent.h"
#include "publisher/sdk/VantixCrashToolService.h"
#include "publisher/sdk/VantixEventSystem.h"
#include "publisher/sdk/VantixLocationManagerService.h"
#include "publisher/sdk/VantixRewardedAds.h"
#include "publisher/sdk/VantixShareService.h"
#include "publisher/sdk/VantixUtils.h"

#include <nlohmann/json.hpp>

namespace game {

VantixMgr::VantixMgr(engine::World& io_world) : m_world(io_world) {}
// Defined here because the unique_ptr members need the complete service types, which the header
// only forward-declares.
VantixMgr::~VantixMgr() = default;

VantixMgr& VantixMgr::Instance(engine::World& io_world) {
    engine::WorldContext& context = io_world.GetContext();
    // Looks in the World's context before creating, so repeated calls with the same World share
    // one manager.
    if (VantixMgr* manager = context.Find<VantixMgr>()) return *manager;
    return context.Emplace<VantixMgr>(io_world);
}

// Creates the service in the caller's slot on first use and returns the same object afterwards.
// The slot keeps ownership, so callers must not delete the pointer, and they must expect null
// before Setup.
template <class T> T* VantixMgr::GetService(std::unique_ptr<T>& io_cached) {
    if (!m_vantixSetup) {
        engine::Log::Error("VantixMgr::GetService", "vantix setup was not finished yet, vantix services are not registered !");
        return nullptr;
    }
    if (!io_cached) io_cached = std::make_unique<T>(m_world);
    return io_cached.get();
}

VantixLocationManagerService* VantixMgr::GetLocationManagerService() { return GetService(m_locationsMgrService); }
VantixBannersService* VantixMgr::GetBannersService() { return GetService(m_bannersService); }
VantixRewardedAds* VantixMgr::GetRewardedAdsService() { return GetService(m_rewardedAdsService); }
VantixAnalyticsService* VantixMgr::GetAnalyticsService() { return GetService(m_analyticsService); }
VantixConsent* VantixMgr::GetConsentService() { return GetService(m_consentService); }
VantixCrashToolService* VantixMgr::GetCrashMonitoringToolService() { return GetService(m_crashToolService); }
VantixShareService* VantixMgr::GetShare() { return GetService(m_shareService); }

// Unlike the service lookups, this one does not check for Setup, so it can return a reference in
// every state.
VantixAppLifeCycleMgrStub& VantixMgr::GetAppLifecycleManager() {
    if (!m_appLifeCycleMgr) m_appLifeCycleMgr = std::make_unique<VantixAppLifeCycleMgrStub>(m_world);
    return *m_appLifeCycleMgr;
}

bool VantixMgr::Setup(std::string_view /*in_language*/, std::string_view /*in_configJson*/) {
    if (m_vantixSetup) return true;
    // Must precede the lookups below: with the flag still false they would return null and the
    // services' own Setup calls would be skipped.
    m_vantixSetup = true;
    VantixEventSystem& events = VantixEventSystem::Instance(m_world);

    // The build record is only logged; its absence does not stop the start.
    if (const auto build = m_world.GetResources().Load<engine::JsonAsset>("VantixSerializedData")) {
        engine::Log::Info("VantixMgr::Setup", "{}", build->m_json.dump());
    } else {
        engine::Log::Info("VantixMgr::Setup", "LogVantixVersions:: null");
    }
    m_nativeVantixStarted = true;

    if (VantixLocationManagerService* locations = GetLocationManagerService()) locations->Setup();
    if (VantixBannersService* banners = GetBannersService()) banners->Setup();
    if (VantixRewardedAds* rewarded = GetRewardedAdsService()) rewarded->Setup();
    if (VantixAnalyticsService* analytics = GetAnalyticsService()) analytics->Setup();

    VantixAppLifeCycleMgrStub& lifeCycle = GetAppLifecycleManager();
    lifeCycle.Init();
    QMPlugins& plugins = QMPlugins::Of(m_world);
    // Added before the plug-ins' Setup so that a consent result raised during it is passed on too.
    plugins.m_consentProcessDoneEvent.AddListener([this] { ConsentProcessDoneEvent.Invoke(); });
    // Fires inside Setup, so a listener must be attached before Setup is called to hear this one.
    OpenAdsFinishedEvent.Invoke();
    plugins.Setup();
    // The event system's timed steps: the deferred resume and the readiness checks.
    m_world.AddStageHandler(engine::World::Stage::INPUT, [this, &events, &lifeCycle] {
        // Both captured references outlive this call: the event system is looked up per World, and
        // the life-cycle object stays in its slot once made.
        events.Tick();
        lifeCycle.Tick(m_world.GetClock().GetRealtimeSinceStartupAsDouble());
    });
    StartNative();
    return true;
}

void VantixMgr::StartNative() {
    const std::optional<std::string> configuration = VantixUtils::ReadStreamingAssetsFile(m_world, VantixUtils::k_configFile);
    // A missing file and an empty one are treated alike: the native start is skipped, but the
    // resume below is still delivered.
    if (!configuration || configuration->empty()) {
        engine::Log::Error("VantixMgr::StartNative", "no configuration text in '{}'; the native SDK does not start",
                           VantixUtils::k_configFile);
    } else {
        platform::StandInSdk::Of(m_world).HostStart(*configuration);
    }
    VantixAppLifeCycleMgrStub& lifeCycle = GetAppLifecycleManager();
    // The start counts as a first resume: the life-cycle object's answer is handed straight to the
    // event system.
    VantixEventSystem::Instance(m_world).OnResumeEvent(lifeCycle.OnResume());
}

std::string VantixMgr::BundleIdentifier(engine::World& io_world) { return VantixUtils::BundleIdentifier(io_world); }

} // namespace game
