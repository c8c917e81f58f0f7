#pragma once
// The three clocks game code reads frame time from: APP (UI, curtain, timers that run while the
// game is paused), GAME_UNSCALED (stopped only by the game pause) and GAME (slowed or stopped
// by every non-normal time profile).

#include "engine/serial/EnumNames.h"

namespace game {

enum class TimeChannel { APP = 0, GAME_UNSCALED = 1, GAME = 2, TOTAL = 3 };

} // namespace game

ENGINE_ENUM_NAMES(game::TimeChannel, APP, GAME_UNSCALED, GAME);
