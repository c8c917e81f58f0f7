#pragma once
// Stand-in until input dispatch is built: registers as a global service and reports ready.
// Owned by the global director's registry for the whole run. Main thread only.

#include "framework/core/Service.h"

namespace game {

class InputService final : public Service {};

} // namespace game
