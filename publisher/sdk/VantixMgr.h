#pragma once
// The single entry to the publisher SDK's managed layer: Setup starts the layer in a fixed order
// and starts the native SDK with its configuration file; the lookups hand out the SDK service
// adapters, made on first use after Setup (before it they answer null and log). Owned by the
// World's context for the whole run. Main thread only.

#include "engine/core/Signal.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace game {

class VantixAnalyticsService;
class VantixAppLifeCycleMgrStub;
class VantixBannersService;
class VantixConsent;
class VantixCrashToolService;
class VantixShareService;
class VantixLocationManagerService;
class VantixRewardedAds;

class VantixMgr {
public:
    explicit VantixMgr(engine::World& io_world);
    ~VantixMgr();
    static VantixMgr& Instance(engine::World& io_world);

    // The start sequence; the arguments are not used. A second call does nothing. Answers true.
    bool Setup(std::string_view in_language, std::string_view in_configJson);
    bool NativeVantixStarted() const { return m_nativeVantixStarted; }

    VantixLocationManagerService* GetLocationManagerService();
    VantixBannersService* GetBannersService();
    VantixRewardedAds* GetRewardedAdsService();
    VantixAnalyticsService* GetAnalyticsService();
    VantixConsent* GetConsentService();
    VantixCrashToolService* GetCrashMonitoringToolService();
    VantixShareService* GetShare();
    VantixAppLifeCycleMgrStub& GetAppLifecycleManager();
    // The location manager when one was made, without making it or logging.
    const VantixLocationManagerService* FindLocationManagerService() const { return m_locationsMgrService.get(); }

    // True when the SDK consumed the back key; the stand-in SDK never does.
    bool OnBackPressed() { return false; }
    std::string_view GetStore() const { return "Android"; }
    // The application's package identifier (the packaged build data).
    static std::string BundleIdentifier(engine::World& io_world);

    engine::Signal<> ConsentProcessDoneEvent;
    engine::Signal<> OpenAdsFinishedEvent;

private:
    template <class T> T* GetService(std::unique_ptr<T>& io_cached);
    void StartNative();

    engine::World& m_world;
    bool m_vantixSetup = false;
    bool m_nativeVantixStarted = false;
    std::unique_ptr<VantixLocationManagerService> m_locationsMgrService;
    std::unique_ptr<VantixBannersService> m_bannersService;
    std::unique_ptr<VantixRewardedAds> m_rewardedAdsService;
    std::unique_ptr<VantixAnalyticsService> m_analyticsService;
    std::unique_ptr<VantixConsent> m_consentService;
    std::unique_ptr<VantixCrashToolService> m_crashToolService;
    std::unique_ptr<VantixShareService> m_shareService;
    std::unique_ptr<VantixAppLifeCycleMgrStub> m_appLifeCycleMgr;
};

} // namespace game
