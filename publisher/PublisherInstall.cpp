#include "publisher/PublisherInstall.h"

#include "engine/core/World.h"
#include "framework/core/GlobalDirector.h"
#include "progress/activity/ActivityPublisherHooks.h"
#include "publisher/AnalyticsService.h"
#include "publisher/VantixService.h"

namespace game {

void InstallPublisher(engine::World& io_world) {
    GlobalDirector::SetServiceRegistration<AnalyticsService>(io_world, GlobalDirector::ServiceSlot::ANALYTICS);

    // The activity scenes' banner and analytics.
    ActivityPublisherHooks& activity = io_world.GetContext().Get<ActivityPublisherHooks>();
    activity.m_showBannerAds = [] {
        if (VantixService* sdk = GlobalDirector::Service<VantixService>()) sdk->ShowBannerAds();
    };
    activity.m_logEvent = [](std::string_view in_name) {
        if (AnalyticsService* a = GlobalDirector::Service<AnalyticsService>()) a->LogEvent(in_name);
    };
    activity.m_startSplitEvent = [](std::string_view in_name, std::string_view in_key, std::string_view in_value) {
        if (AnalyticsService* a = GlobalDirector::Service<AnalyticsService>()) a->StartSplitEvent(in_name, {{in_key, in_value}});
    };
    activity.m_logEventPair = [](std::string_view in_name, std::string_view in_key, std::string_view in_value) {
        if (AnalyticsService* a = GlobalDirector::Service<AnalyticsService>()) a->LogEvent(in_name, {{in_key, in_value}});
    };
    activity.m_startTimedEvent = [](std::string_view in_name) {
        if (AnalyticsService* a = GlobalDirector::Service<AnalyticsService>()) a->StartTimedEvent(in_name);
    };
    activity.m_endTimedEvent = [](std::string_view in_name) {
        if (AnalyticsService* a = GlobalDirector::Service<AnalyticsService>()) a->EndTimedEvent(in_name);
    };
    activity.m_logActivityEntered = [](ActivityType in_type) {
        if (AnalyticsService* a = GlobalDirector::Service<AnalyticsService>()) a->LogLoopStepActivityEnteredEvent(in_type);
    };
    activity.m_logActivityCompleted = [](ActivityType in_type) {
        if (AnalyticsService* a = GlobalDirector::Service<AnalyticsService>()) a->LogLoopStepActivityCompletedEvent(in_type);
    };
}

} // namespace game
