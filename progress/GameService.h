#pragma once
// Stand-in until the save game is built: registers as a global service and reports ready. It
// holds no game yet, so every persistent flag reads as unset (the real service answers from
// its saved game).
// Owned by the global director's registry for the whole run. Main thread only.

#include "framework/core/Service.h"

#include <string_view>

namespace game {

class GameService final : public Service {
public:
    bool GetPersistentFlag(std::string_view /*in_key*/) const { return false; }
};

} // namespace game
