#pragma once
// Stand-in until the publisher services are built: registers as a global service and reports ready.
// Owned by the global director's registry for the whole run. Main thread only.

#include "framework/core/Service.h"

namespace game {

class AnalyticsService final : public Service {};

} // namespace game
