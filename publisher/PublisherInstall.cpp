#include "publisher/PublisherInstall.h"

#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"
#include "framework/core/GlobalDirector.h"
#include "progress/locks/RewardedVideoResponder.h"
#include "publisher/AnalyticsService.h"
#include "publisher/FAChangeSceneWithAd.h"
#include "publisher/FSAd.h"
#include "publisher/OBBDownloaderSceneController.h"
#include "publisher/PolicyScreen.h"
#include "publisher/RateScreens.h"
#include "publisher/SettingsDialog.h"
#include "publisher/VantixService.h"
#include "publisher/testscene/PublisherTestScene.h"

namespace game {

void RegisterPublisherComponents(engine::ComponentRegistry& io_registry) {
    io_registry.Register<FAChangeSceneWithAd>("FAChangeSceneWithAd");
    io_registry.Register<FAOpenPolicyText>("FAOpenPolicyText");
    io_registry.Register<OBBDownloaderSceneController>("OBBDownloaderSceneController");
    io_registry.Register<SettingsDialog>("SettingsDialog");
    io_registry.Register<UILobbyMoreApps>("UILobbyMoreApps");
    io_registry.Register<UILobbyRate>("UILobbyRate");
    RegisterPublisherTestScene(io_registry);
}

void InstallPublisher(engine::World& io_world) {
    RegisterPublisherComponents(io_world.GetComponentRegistry());
    GlobalDirector::SetServiceRegistration<AnalyticsService>(io_world, GlobalDirector::ServiceSlot::ANALYTICS);
    RewardedVideoResponder& responder = io_world.GetContext().Get<RewardedVideoResponder>();
    responder.m_isReady = [] {
        const VantixService* vantix = GlobalDirector::Service<VantixService>();
        return vantix != nullptr && vantix->IsAdReady();
    };
    responder.m_makeState = [](const std::string& in_lockName, const std::string& in_itemCategory) -> std::shared_ptr<FlowState> {
        return std::make_shared<FSAd>(FlowStateType::AD_REWARDVIDEO, in_lockName, in_itemCategory);
    };
}

} // namespace game
