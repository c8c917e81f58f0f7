/*
 * Names AnalyticsService as the type behind the global director's ANALYTICS slot, for the director
 * to register.
 */
#include "publisher/PublisherServices.h"

#include "framework/core/GlobalDirector.h"
#include "publisher/AnalyticsService.h"

namespace game {

void RegisterPublisherServices() {
    GlobalDirector::SetServiceRegistration<AnalyticsService>(GlobalDirector::ServiceSlot::ANALYTICS);
}

} // namespace game
