#pragma once
// The two state-machine descriptors of the screen flow: FlowFSM, the flow service's own
// READY / TRANSITIONING / EXITING_SCENE machine, and FlowStateFSM, the eleven-state life cycle
// shared by flow states and their UIs, with the life-cycle requests as static operations.
// Descriptors are built once per run and shared.

#include "flow/FlowTypes.h"
#include "framework/core/FSM.h"
#include "framework/core/FSMDescriptor.h"

#include <utility>

namespace game {

class FlowFSM final : public FSMDescriptor {
public:
    enum class State { NONE = -1, READY = 0, TRANSITIONING = 1, EXITING_SCENE = 2, COUNT = 3 };
    enum class Action { NONE = -1, TRANSITION = 0, COMPLETE_TRANSITION = 1, EXIT_SCENE = 2, COUNT = 3 };

    FlowFSM();
};

class FlowStateFSM final : public FSMDescriptor {
public:
    enum class State {
        NONE = -1, INITIALIZATION = 0, DISMISSED = 1, PRESENTING = 2, PRESENTED = 3, ACTIVE = 4, DEACTIVATED = 5,
        DISMISSING = 6, BACKGROUNDING = 7, BACKGROUNDED = 8, FOREGROUNDING = 9, BUSY = 10, COUNT = 11
    };
    enum class Action {
        NONE = -1, INITIALIZATION_COMPLETE = 0, PRESENT = 1, PRESENT_COMPLETE = 2, ACTIVATE = 3, DEACTIVATE = 4,
        DISMISS = 5, DISMISS_COMPLETE = 6, BACKGROUND = 7, BACKGROUND_COMPLETE = 8, FOREGROUND = 9,
        FOREGROUND_COMPLETE = 10, BUSY = 11, READY = 12, COUNT = 13
    };
    using Machine = FSM<FlowStateFSM>;

    FlowStateFSM();

    // The current life-cycle state of a machine (NONE-like k_invalidState when not started).
    static State GetMachineState(const Machine& in_fsm) { return static_cast<State>(in_fsm.GetCurrentState()); }
    static void Fire(Machine& io_fsm, Action in_action) { io_fsm.ExecuteAction(static_cast<int>(in_action)); }

    // Runs in_action when the machine is in in_start; then answers IN_PROGRESS in in_intermediate,
    // COMPLETE in in_target, else ERROR. COUNT serves as the intermediate where there is none.
    static FlowStateProgress ChangeState(Machine& io_fsm, Action in_action, State in_start, State in_intermediate,
                                         State in_target);
    static FlowStateProgress Present(Machine& io_fsm);
    static FlowStateProgress Dismiss(Machine& io_fsm);
    static FlowStateProgress Background(Machine& io_fsm);
    static FlowStateProgress Foreground(Machine& io_fsm);
    static FlowStateProgress Busy(Machine& io_fsm);
    static FlowStateProgress Ready(Machine& io_fsm);
    static FlowStateProgress Activate(Machine& io_fsm);
    static FlowStateProgress Deactivate(Machine& io_fsm);

    // Binds the eleven states, in state order, to their owner's start and update operations.
    template <class Owner>
    static void BindLifeCycle(Machine& io_fsm, Owner& io_owner,
                              const std::pair<void (Owner::*)(), void (Owner::*)()> (&in_bindings)[static_cast<int>(State::COUNT)],
                              State in_starting) {
        for (int state = 0; state < static_cast<int>(State::COUNT); ++state) {
            auto [start, update] = in_bindings[state];
            io_fsm.AddStateBinding(state, [&io_owner, start] { (io_owner.*start)(); },
                                   [&io_owner, update] { (io_owner.*update)(); }, state == static_cast<int>(in_starting));
        }
    }
};

} // namespace game

ENGINE_ENUM_NAMES(game::FlowFSM::State, NONE, READY, TRANSITIONING, EXITING_SCENE);
ENGINE_ENUM_NAMES(game::FlowFSM::Action, NONE, TRANSITION, COMPLETE_TRANSITION, EXIT_SCENE);
ENGINE_ENUM_NAMES(game::FlowStateFSM::State, NONE, INITIALIZATION, DISMISSED, PRESENTING, PRESENTED, ACTIVE,
                  DEACTIVATED, DISMISSING, BACKGROUNDING, BACKGROUNDED, FOREGROUNDING, BUSY, COUNT);
ENGINE_ENUM_NAMES(game::FlowStateFSM::Action, NONE, INITIALIZATION_COMPLETE, PRESENT, PRESENT_COMPLETE, ACTIVATE,
                  DEACTIVATE, DISMISS, DISMISS_COMPLETE, BACKGROUND, BACKGROUND_COMPLETE, FOREGROUND,
                  FOREGROUND_COMPLETE, BUSY, READY);
