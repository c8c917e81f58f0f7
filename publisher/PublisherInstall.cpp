/*
 * Connects the publisher module to a World at start-up. Component types are registered by name,
 * the analytics service gets its director slot, and two structures from the World's context are
 * filled with functions through which activities and lock buttons reach ads and analytics. The
 * lambdas capture nothing and look their service up on each call, so they hold no pointer that
 * could go stale, and a missing service turns the call into a no-op or a "not ready".
 */
#include "publisher/PublisherInstall.h"

#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"
#include "framework/core/GlobalDirector.h"
#include "progress/activity/ActivityPublisherHooks.h"
#include "progress/locks/RewardedVideoResponder.h"
#include "publisher/AnalyticsService.h"
#include "publisher/FAChangeSceneWithAd.h"
#include "publisher/FSAd.h"
#include "publisher/OBBDownloaderSceneController.h"
#include "publisher/PolicyScreen.h"
#include "publisher/RateScreens.h"
#include "publisher/SdkFlowHooks.h"
#include "publisher/SettingsDialog.h"
#include "publisher/VantixService.h"
#include "publisher/testscene/PublisherTestScene.h"

namespace game {

// Templates find a component by the quoted name, so registration has to come before the first
// scene load and the names must stay in step with the templates.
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

    // The activity scenes' SDK hooks, banner, analytics and ad-aware scene change.
    ActivityPublisherHooks& activity = io_world.GetContext().Get<ActivityPublisherHooks>();
    // A factory rather than an instance: each call gives the caller a new object of its own. The
    // breadcrumbs hook below works the same way.
    activity.m_makeBackCommandIntercept = [] { return std::make_unique<VantixBackCommandIntercept>(); };
    activity.m_makeCrashBreadcrumbsListener = [] { return std::make_unique<VantixCrashBreadcrumbsFlowServiceListener>(); };
    // Bound directly to the static logic, so the caller receives its result, including
    // NOT_EXECUTED while the flow is busy.
    activity.m_changeSceneWithAd = &FAChangeSceneWithAdStatic::Execute;
    activity.m_showBannerAds = [] {
        if (VantixService* sdk = GlobalDirector::Service<VantixService>()) sdk->ShowBannerAds();
    };
    activity.m_logEvent = [](std::string_view in_name) {
        if (AnalyticsService* a = GlobalDirector::Service<AnalyticsService>()) a->LogEvent(in_name);
    };
    // The single key and value are wrapped into a one-entry parameter list; the pair hook below
    // does the same.
    activity.m_startSplitEvent = [](std::string_view in_name, std::string_view in_key, std::string_view in_value) {
        if (AnalyticsService* a = GlobalDirector::Service<AnalyticsService>()) a->StartSplitEvent(in_name, {{in_key, in_value}});
    };
    activity.m_logEventPair = [](std::string_view in_name, std::string_view in_key, std::string_view in_value) {
        if (AnalyticsService* a = GlobalDirector::Service<AnalyticsService>()) a->LogEvent(in_name, {{in_key, in_value}});
    };
    activity.m_startTimedEvent = [](std::string_view in_name) {
        if (AnalyticsService* a = GlobalDirector::Service<AnalyticsService>()) a->StartTimedEvent(in_name);
    };
    // Only a name is passed, so the caller has to give the one it used to start the timed event.
    activity.m_endTimedEvent = [](std::string_view in_name) {
        if (AnalyticsService* a = GlobalDirector::Service<AnalyticsService>()) a->EndTimedEvent(in_name);
    };
    activity.m_logActivityEntered = [](ActivityType in_type) {
        if (AnalyticsService* a = GlobalDirector::Service<AnalyticsService>()) a->LogLoopStepActivityEnteredEvent(in_type);
    };
    activity.m_logActivityCompleted = [](ActivityType in_type) {
        if (AnalyticsService* a = GlobalDirector::Service<AnalyticsService>()) a->LogLoopStepActivityCompletedEvent(in_type);
    };

    RewardedVideoResponder& responder = io_world.GetContext().Get<RewardedVideoResponder>();
    // A first answer for the button only: FSAd checks readiness again when it starts presenting,
    // so a state made after a true here can still end without a video.
    responder.m_isReady = [] {
        const VantixService* vantix = GlobalDirector::Service<VantixService>();
        return vantix != nullptr && vantix->IsAdReady();
    };
    // Makes a new state per request, with no follow-up, so it pops itself after the video. The two
    // names are kept in the state until the close report decides on the reward.
    responder.m_makeState = [](const std::string& in_lockName, const std::string& in_itemCategory) -> std::shared_ptr<FlowState> {
        return std::make_shared<FSAd>(FlowStateType::AD_REWARDVIDEO, in_lockName, in_itemCategory);
    };
}

} // namespace game
