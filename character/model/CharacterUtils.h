#pragma once
// The fixed tables of the eight customer characters: asset name, localised display names and
// default hair colour gradient. Static; main thread only.

#include "progress/game/Characters.h"

#include <string>

namespace game {

class CharacterUtils {
public:
    // "sylphine" … "umbrine"; empty (logged: "'{0}' is not a supported Character") for NONE,
    // COUNT or a value out of range.
    static std::string CharacterToName(Characters in_character);
    // The localised name of "TEXT_CHARACTER_…"; empty (logged) for an unsupported value.
    static std::string CharacterToDisplayName(Characters in_character);
    // The localised name of "TEXT_CHARACTER_…_SHORT"; empty (logged) for an unsupported value.
    static std::string CharacterToShortDisplayName(Characters in_character);
    // A colour gradient bank key; "Black" for an unsupported value.
    static std::string CharacterToDefaultColourGradientName(Characters in_character);
};

} // namespace game
