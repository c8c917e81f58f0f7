#include "publisher/PublisherInstall.h"

#include "framework/core/GlobalDirector.h"
#include "publisher/AnalyticsService.h"

namespace game {

void InstallPublisher(engine::World& io_world) {
    GlobalDirector::SetServiceRegistration<AnalyticsService>(io_world, GlobalDirector::ServiceSlot::ANALYTICS);
}

} // namespace game
