/*
 * Passes each analytics call on to the World's native SDK object, which is looked up afresh every
 * time, so the service keeps no events of its own.
 */
#include "publisher/sdk/VantixAnalyticsService.h"

#include "platform/sdk/StandInSdk.h"

namespace game {

VantixAnalyticsService::VantixAnalyticsService(engine::World& io_world) : m_world(io_world) {}

void VantixAnalyticsService::LogEvent(long /*in_targets*/, std::string_view in_eventName, std::string_view in_paramsJson,
                                      bool in_timed) {
    // The target mask is dropped here, so events that differ only in their targets reach the SDK
    // as the same call.
    platform::StandInSdk::Of(m_world).LogEvent(in_eventName, in_paramsJson, in_timed);
}

void VantixAnalyticsService::EndLogEvent(std::string_view in_eventName, std::string_view in_paramsJson) {
    platform::StandInSdk::Of(m_world).EndLogEvent(in_eventName, in_paramsJson);
}

void VantixAnalyticsService::Flush() { platform::StandInSdk::Of(m_world).FlushAnalytics(); }

} // namespace game
