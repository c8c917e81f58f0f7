/*
 * Runs stored actions later: a command keeps the arguments of its action and passes them, with the
 * state it is given, to the static logic, whose answer it returns. Service and target checks
 * happen at that moment, not when the command is built. The interaction command is the exception,
 * as it ignores the given state and works on the one it remembered.
 */
#include "flow/actions/FlowActionCommands.h"

#include "engine/core/Log.h"
#include "flow/FlowState.h"
#include "flow/UIInteractionController.h"
#include "flow/actions/FlowActionStatics.h"

namespace game {

FlowActionResult FAChangeStateCommand::Execute(FlowState& in_state) { return FAChangeStateStatic::Execute(in_state, m_toType); }
FlowActionResult FAPushModalCommand::Execute(FlowState& in_state) { return FAPushModalStatic::Execute(in_state, m_pushType); }
FlowActionResult FAPopStateCommand::Execute(FlowState& in_state) { return FAPopStateStatic::Execute(in_state); }
FlowActionResult FAPopAndChangeStateCommand::Execute(FlowState& in_state) {
    return FAPopAndChangeStateStatic::Execute(in_state, m_toType);
}
FlowActionResult FAPopAllAndChangeStateCommand::Execute(FlowState& in_state) {
    return FAPopAllAndChangeStateStatic::Execute(in_state, m_toType);
}
FlowActionResult FAChangeSceneCommand::Execute(FlowState& in_state) { return FAChangeSceneStatic::Execute(in_state, m_scene); }
FlowActionResult FAGenericMessageCommand::Execute(FlowState& in_state) { return FAGenericMessageStatic::Execute(in_state, m_message); }
FlowActionResult FAWeblinkCommand::Execute(FlowState& in_state) { return FAWeblinkStatic::Execute(in_state, m_url); }

// Neither reference keeps its object alive, since state and controller may go before the command
// runs.
FAAddInteractionControllerCommand::FAAddInteractionControllerCommand(std::weak_ptr<FlowState> in_targetState,
                                                                     UIInteractionController& in_controller)
    : m_targetState(std::move(in_targetState)), m_interactionController(&in_controller) {}

FlowActionResult FAAddInteractionControllerCommand::Execute(FlowState&) {
    // The locked pointer keeps the state alive until the call below returns.
    std::shared_ptr<FlowState> target = m_targetState.lock();
    UIInteractionController* controller = m_interactionController.Get();
    // Both are needed: a live state with a lost controller also drops the press.
    if (target == nullptr || controller == nullptr) {
        engine::Log::Warning("FAAddInteractionControllerCommand::Execute", "target state or controller is gone; press dropped");
        return FlowActionResult::NOT_EXECUTED;
    }
    return FAAddInteractionControllerStatic::Execute(*target, *controller);
}

} // namespace game
