#pragma once
// Stand-in until the texture service is built: registers as a global service and reports ready.
// Owned by the global director's registry for the whole run. Main thread only.

#include "framework/core/Service.h"

namespace game {

class CustomisableTextureService final : public Service {};

} // namespace game
