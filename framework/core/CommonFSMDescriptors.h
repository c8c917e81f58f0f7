#pragma once
// The small two-state life cycles shared across the framework: on/off widgets and playback
// (no self transitions), and event trackers (each action also re-enters its own state).

#include "framework/core/FSMDescriptor.h"

namespace game {

class OnOffFSM final : public FSMDescriptor {
public:
    enum class State { NONE = -1, ON = 0, OFF = 1, COUNT = 2 };
    enum class Action { NONE = -1, TURN_ON = 0, TURN_OFF = 1, COUNT = 2 };
    OnOffFSM();
};

class EventTrackerFSM final : public FSMDescriptor {
public:
    enum class State { NONE = -1, ON = 0, OFF = 1, COUNT = 2 };
    enum class Action { NONE = -1, TURN_ON = 0, TURN_OFF = 1, COUNT = 2 };
    EventTrackerFSM();
};

} // namespace game

ENGINE_ENUM_NAMES(game::OnOffFSM::State, ON, OFF);
ENGINE_ENUM_NAMES(game::OnOffFSM::Action, TURN_ON, TURN_OFF);
ENGINE_ENUM_NAMES(game::EventTrackerFSM::State, ON, OFF);
ENGINE_ENUM_NAMES(game::EventTrackerFSM::Action, TURN_ON, TURN_OFF);
