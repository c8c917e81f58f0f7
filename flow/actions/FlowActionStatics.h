#pragma once
// The logic of every flow action: one static Execute per action, run on the state that processes
// the press or, for commands run by a transaction, on the opener. The component forms
// (FlowActionMonos.h) and the command forms (FlowActionCommands.h) only store the arguments and
// call these. Every action acts on the flow service of the current scene; READY means that service
// IsReadyForStateChange(), and an action that checks it answers NOT_EXECUTED and does nothing
// otherwise. Main thread only.

#include "flow/FlowTypes.h"

#include <functional>
#include <string>

namespace game {

class FlowService;
class FlowState;
class UIInteractionController;

// The scene's flow service, or null (with a log line naming in_where) when the scene has none.
FlowService* FindSceneFlowService(const char* in_where);

struct FAChangeStateStatic {
    // Sidelines the state's invocation transaction, then changes the top to the key's state.
    static FlowActionResult Execute(FlowState& in_state, FlowStateType in_toType);
};

struct FAPushModalStatic {
    // Opens the key's state as a modal of in_state with a fresh transaction. The transaction is
    // attached before the push check, so a target already stacked answers NOT_EXECUTED with the
    // opener holding a transaction nobody answers.
    static FlowActionResult Execute(FlowState& in_state, FlowStateType in_pushType);
};

struct FAPopStateStatic {
    static FlowActionResult Execute(FlowState& in_state);
};

struct FAPopAndChangeStateStatic {
    // From a modal towards another layer: pops, and the opener changes to the key once active.
    static FlowActionResult Execute(FlowState& in_state, FlowStateType in_toType);
};

struct FAPopAllAndChangeStateStatic {
    // Unwinds the modals one opener at a time down to the first MAIN state, which changes.
    static FlowActionResult Execute(FlowState& in_state, FlowStateType in_toType);
};

struct FAPopAndPushStateStatic {
    // Pops in_state; its opener then pushes the key's state with a transaction of its own.
    static FlowActionResult Execute(FlowState& in_state, FlowStateType in_pushType);
};

struct FAChangeSceneStatic {
    // The registration point the save-game owner fills at start-up (a World context entry).
    struct Counter {
        std::function<void()> m_count;
    };
    // Counts the change in the saved game (when a counter is set) and leaves the scene.
    static FlowActionResult Execute(FlowState& in_state, const std::string& in_scene);
};

struct FAGenericMessageStatic {
    static FlowActionResult Execute(FlowState& in_state, const std::string& in_message);
};

struct FAAddInteractionControllerStatic {
    // Queues the press again on in_target, processed in its next ACTIVE update.
    static FlowActionResult Execute(FlowState& in_target, UIInteractionController& in_controller);
};

struct FAWeblinkStatic {
    // The platform's link opener, filled at start-up (a World context entry).
    struct LinkOpener {
        std::function<void(const std::string&)> m_open;
    };
    static FlowActionResult Execute(FlowState& in_state, const std::string& in_url);
};

} // namespace game
