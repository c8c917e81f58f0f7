#pragma once
// The enumerations of the save game, apart from Game itself so that the customer script and
// the banks can name activity types without the whole model.

#include "engine/serial/EnumNames.h"

namespace game {

enum class GameState { VACANT = 0, CUSTOMER = 1, COUNT = 2 };
enum class CustomerState { UNINTRODUCED = 0, ACTIVE = 1, COMPLETE = 2, COUNT = 3 };
// COUNT also means "no activity requested".
enum class ActivityType { SALON = 0, MAKEUP = 1, NAILS = 2, DRESSUP = 3, SELFIE = 4, EVENT = 5, COUNT = 6 };
enum class ActivityState { UNAVAILABLE = 0, AVAILABLE = 1, COMPLETED = 2, COUNT = 3 };

} // namespace game

ENGINE_ENUM_NAMES(game::GameState, VACANT, CUSTOMER, COUNT);
ENGINE_ENUM_NAMES(game::CustomerState, UNINTRODUCED, ACTIVE, COMPLETE, COUNT);
ENGINE_ENUM_NAMES(game::ActivityType, SALON, MAKEUP, NAILS, DRESSUP, SELFIE, EVENT, COUNT);
ENGINE_ENUM_NAMES(game::ActivityState, UNAVAILABLE, AVAILABLE, COMPLETED, COUNT);
