#pragma once
// Stand-in until background music is built: registers as a global service and reports ready.
// Owned by the global director's registry for the whole run. Main thread only.

#include "framework/core/Service.h"

namespace game {

class MusicService final : public Service {};

} // namespace game
