/*
 * Fills two transition tables over the same ON and OFF states; a repeated TURN_ON or TURN_OFF has
 * an entry in EventTrackerFSM but none in OnOffFSM.
 */
#include "framework/core/CommonFSMDescriptors.h"

namespace game {

OnOffFSM::OnOffFSM() {
    AddState(State::ON);
    AddState(State::OFF);
    AddTransition(Action::TURN_ON, State::OFF, State::ON);
    AddTransition(Action::TURN_OFF, State::ON, State::OFF);
}

EventTrackerFSM::EventTrackerFSM() {
    AddState(State::ON);
    AddState(State::OFF);
    AddTransition(Action::TURN_ON, State::OFF, State::ON);
    AddTransition(Action::TURN_ON, State::ON, State::ON);
    AddTransition(Action::TURN_OFF, State::ON, State::OFF);
    AddTransition(Action::TURN_OFF, State::OFF, State::OFF);
}

} // namespace game
