#pragma once
// The generic messages of the single-nail view: its tab messages and the activity each opens.

#include "activities/nails/NailsActivity.h"

#include <array>
#include <string_view>

namespace game::NailsMessages {

inline constexpr std::string_view k_hand = "hand";
inline constexpr std::string_view k_copyToAll = "copy_to_all";
inline constexpr std::string_view k_previousNail = "prev_nail";
inline constexpr std::string_view k_nextNail = "next_nail";
inline constexpr std::array<std::string_view, 6> k_activityMessages{"colourthick", "colourthin", "nailtips", "nailshape", "stickers", "accessories"};

inline bool IsActivityMessage(std::string_view in_message) {
    for (std::string_view message : k_activityMessages) {
        if (message == in_message) return true;
    }
    return false;
}

// The activity a tab message opens; COLOUR_THICK for anything else.
inline NailsActivityType ParseActivity(std::string_view in_message) {
    if (in_message == "colourthin") return NailsActivityType::COLOUR_THIN;
    if (in_message == "nailtips") return NailsActivityType::NAIL_TIPS;
    if (in_message == "nailshape") return NailsActivityType::NAIL_SHAPE;
    if (in_message == "stickers" || in_message == "accessories") return NailsActivityType::STICKERS;
    return NailsActivityType::COLOUR_THICK;
}

} // namespace game::NailsMessages
