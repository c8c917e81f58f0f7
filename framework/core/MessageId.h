#pragma once
// Ids of the messages on the bus.

#include "engine/serial/EnumNames.h"

#include <string_view>

namespace game {

enum class MessageId {
    MSG_NONE = -1,
    MSG_SIMULATION_EVENT = 0,
    MSG_WANDERKIN_ASSIGNED_TO_TEAM = 1,
    MSG_TEAM_STATUS_CHANGED = 2,
    MSG_COUNT = 3,
};

struct MessageIdUtils {
    // The id whose member name equals the text ignoring case; MSG_COUNT when none does.
    static MessageId Parse(std::string_view in_text);
};

} // namespace game

ENGINE_ENUM_NAMES(game::MessageId, MSG_NONE, MSG_SIMULATION_EVENT, MSG_WANDERKIN_ASSIGNED_TO_TEAM,
                  MSG_TEAM_STATUS_CHANGED, MSG_COUNT);
