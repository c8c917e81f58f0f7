#include "flow/FlowFSM.h"

#include <string>

namespace game {

namespace {

// Declares every state and action of the enumerations by their member names.
template <class S> void AddStates(FSMDescriptor& io_descriptor) {
    for (const engine::EnumEntry<S>& entry : engine::EnumEntries<S>()) {
        if (entry.m_value != S::NONE && entry.m_value != S::COUNT) {
            io_descriptor.AddStateInfo(static_cast<int>(entry.m_value), std::string(entry.m_name));
        }
    }
}

template <class A, class S> void AddTransition(FSMDescriptor& io_descriptor, A in_action, S in_from, S in_to) {
    io_descriptor.AddTransitionInfo(static_cast<int>(in_action), std::string(engine::EnumToName(in_action)),
                                    static_cast<int>(in_from), static_cast<int>(in_to));
}

} // namespace

FlowFSM::FlowFSM() {
    AddStates<State>(*this);
    AddTransition(*this, Action::TRANSITION, State::READY, State::TRANSITIONING);
    AddTransition(*this, Action::COMPLETE_TRANSITION, State::TRANSITIONING, State::READY);
    AddTransition(*this, Action::EXIT_SCENE, State::READY, State::EXITING_SCENE);
}

FlowStateFSM::FlowStateFSM() {
    using A = Action;
    using S = State;
    AddStates<S>(*this);
    AddTransition(*this, A::INITIALIZATION_COMPLETE, S::INITIALIZATION, S::DISMISSED);
    AddTransition(*this, A::PRESENT, S::DISMISSED, S::PRESENTING);
    AddTransition(*this, A::PRESENT_COMPLETE, S::PRESENTING, S::PRESENTED);
    AddTransition(*this, A::ACTIVATE, S::PRESENTED, S::ACTIVE);
    AddTransition(*this, A::DEACTIVATE, S::ACTIVE, S::DEACTIVATED);
    AddTransition(*this, A::DISMISS, S::DEACTIVATED, S::DISMISSING);
    AddTransition(*this, A::DISMISS_COMPLETE, S::DISMISSING, S::DISMISSED);
    AddTransition(*this, A::BACKGROUND, S::DEACTIVATED, S::BACKGROUNDING);
    AddTransition(*this, A::BACKGROUND_COMPLETE, S::BACKGROUNDING, S::BACKGROUNDED);
    AddTransition(*this, A::FOREGROUND, S::BACKGROUNDED, S::FOREGROUNDING);
    AddTransition(*this, A::FOREGROUND_COMPLETE, S::FOREGROUNDING, S::PRESENTED);
    AddTransition(*this, A::BUSY, S::ACTIVE, S::BUSY);
    AddTransition(*this, A::READY, S::BUSY, S::ACTIVE);
}

FlowStateProgress FlowStateFSM::ChangeState(Machine& io_fsm, Action in_action, State in_start, State in_intermediate,
                                            State in_target) {
    if (GetMachineState(io_fsm) == in_start) Fire(io_fsm, in_action);
    const State current = GetMachineState(io_fsm);
    if (current == in_intermediate) return FlowStateProgress::IN_PROGRESS;
    if (current == in_target) return FlowStateProgress::COMPLETE;
    return FlowStateProgress::ERROR;
}

FlowStateProgress FlowStateFSM::Present(Machine& io_fsm) {
    return ChangeState(io_fsm, Action::PRESENT, State::DISMISSED, State::PRESENTING, State::PRESENTED);
}
FlowStateProgress FlowStateFSM::Dismiss(Machine& io_fsm) {
    return ChangeState(io_fsm, Action::DISMISS, State::DEACTIVATED, State::DISMISSING, State::DISMISSED);
}
FlowStateProgress FlowStateFSM::Background(Machine& io_fsm) {
    return ChangeState(io_fsm, Action::BACKGROUND, State::DEACTIVATED, State::BACKGROUNDING, State::BACKGROUNDED);
}
FlowStateProgress FlowStateFSM::Foreground(Machine& io_fsm) {
    return ChangeState(io_fsm, Action::FOREGROUND, State::BACKGROUNDED, State::FOREGROUNDING, State::PRESENTED);
}
FlowStateProgress FlowStateFSM::Busy(Machine& io_fsm) {
    return ChangeState(io_fsm, Action::BUSY, State::ACTIVE, State::COUNT, State::BUSY);
}
FlowStateProgress FlowStateFSM::Ready(Machine& io_fsm) {
    return ChangeState(io_fsm, Action::READY, State::BUSY, State::COUNT, State::ACTIVE);
}
FlowStateProgress FlowStateFSM::Activate(Machine& io_fsm) {
    return ChangeState(io_fsm, Action::ACTIVATE, State::PRESENTED, State::COUNT, State::ACTIVE);
}
FlowStateProgress FlowStateFSM::Deactivate(Machine& io_fsm) {
    return ChangeState(io_fsm, Action::DEACTIVATE, State::ACTIVE, State::COUNT, State::DEACTIVATED);
}

} // namespace game
