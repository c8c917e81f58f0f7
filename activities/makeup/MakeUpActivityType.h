#pragma once
// The make-up modes of the make-up scene. The member name is also part of sub-task ids, sound
// ids, tutorial messages and analytics values.

#include "engine/serial/EnumNames.h"

#include <string>

namespace game {

enum class MakeUpActivityType {
    EYESHADOW = 0, EYELASHES = 1, EYELINER = 2, CONTACTS = 3, EYEBROWS = 4, LIPSTICK_COLOUR = 5, LIPSTICK_PATTERN = 6,
    STICKERS = 7
};

// The member name ("LIPSTICK_COLOUR"), and in lower case ("lipstick_colour") for tutorial messages.
std::string MakeUpActivityTypeName(MakeUpActivityType in_type);
std::string MakeUpActivityTypeLowerName(MakeUpActivityType in_type);

} // namespace game

ENGINE_ENUM_NAMES(game::MakeUpActivityType, EYESHADOW, EYELASHES, EYELINER, CONTACTS, EYEBROWS, LIPSTICK_COLOUR,
                  LIPSTICK_PATTERN, STICKERS);
