#pragma once
// The eight fixed customer characters of the salon. NONE means that no customer is active.

#include "engine/serial/EnumNames.h"

namespace game {

enum class Characters { NONE = -1, SYLPHINE = 0, RAVINIA, ZENOBE, MORVELLA, SEAMORA, CORALIND, LUPETTA, UMBRINE, COUNT };

} // namespace game

ENGINE_ENUM_NAMES(game::Characters, NONE, SYLPHINE, RAVINIA, ZENOBE, MORVELLA, SEAMORA, CORALIND, LUPETTA, UMBRINE, COUNT);
