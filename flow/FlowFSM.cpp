/*
 * Builds the two transition tables the flow runs on and answers life-cycle requests against them.
 * Each constructor adds its states first and then the permitted moves between them. The request
 * functions work on a machine the caller owns, and a caller can repeat one each frame: it fires
 * its action only from the start state and otherwise just reports progress.
 */
#include "flow/FlowFSM.h"


namespace game {

namespace {

// Every member of a state enumeration but the sentinels.
template <class S> bool IsState(S in_state) { return in_state != S::NONE && in_state != S::COUNT; }

} // namespace

FlowFSM::FlowFSM() {
    for (const engine::EnumEntry<State>& entry : engine::EnumEntries<State>()) {
        if (IsState(entry.m_value)) AddState(entry.m_value);
    }
    AddTransition(Action::TRANSITION, State::READY, State::TRANSITIONING);
    AddTransition(Action::COMPLETE_TRANSITION, State::TRANSITIONING, State::READY);
    // No transition leaves EXITING_SCENE, so once a scene exit has begun the service's READY check
    // refuses further requests.
    AddTransition(Action::EXIT_SCENE, State::READY, State::EXITING_SCENE);
}

FlowStateFSM::FlowStateFSM() {
    using A = Action;
    using S = State;
    for (const engine::EnumEntry<S>& entry : engine::EnumEntries<S>()) {
        // The name list of this enumeration holds NONE (-1) and COUNT (11). COUNT must not become
        // a state, because ChangeState relies on it matching no machine.
        if (IsState(entry.m_value)) AddState(entry.m_value);
    }
    AddTransition(A::INITIALIZATION_COMPLETE, S::INITIALIZATION, S::DISMISSED);
    AddTransition(A::PRESENT, S::DISMISSED, S::PRESENTING);
    AddTransition(A::PRESENT_COMPLETE, S::PRESENTING, S::PRESENTED);
    AddTransition(A::ACTIVATE, S::PRESENTED, S::ACTIVE);
    AddTransition(A::DEACTIVATE, S::ACTIVE, S::DEACTIVATED);
    // DISMISS and BACKGROUND both start from DEACTIVATED, so an ACTIVE state must be deactivated
    // before either can begin.
    AddTransition(A::DISMISS, S::DEACTIVATED, S::DISMISSING);
    AddTransition(A::DISMISS_COMPLETE, S::DISMISSING, S::DISMISSED);
    AddTransition(A::BACKGROUND, S::DEACTIVATED, S::BACKGROUNDING);
    AddTransition(A::BACKGROUND_COMPLETE, S::BACKGROUNDING, S::BACKGROUNDED);
    AddTransition(A::FOREGROUND, S::BACKGROUNDED, S::FOREGROUNDING);
    // Foregrounding ends in PRESENTED, as presenting does, so the state needs Activate again.
    AddTransition(A::FOREGROUND_COMPLETE, S::FOREGROUNDING, S::PRESENTED);
    AddTransition(A::BUSY, S::ACTIVE, S::BUSY);
    AddTransition(A::READY, S::BUSY, S::ACTIVE);
}

FlowStateProgress FlowStateFSM::ChangeState(Machine& io_fsm, Action in_action, State in_start, State in_intermediate,
                                            State in_target) {
    if (GetMachineState(io_fsm) == in_start) Fire(io_fsm, in_action);
    // Read again because the action may have moved the machine. Present on a DISMISSED machine
    // that moves to PRESENTING answers IN_PROGRESS; the same call in PRESENTED fires nothing and
    // answers COMPLETE; in ACTIVE it answers ERROR.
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
