/*
 * Puts a press back into a flow state's queue. The command resolves its weakly held target and
 * controller each time it runs and hands the live objects to the static form, which does the
 * queuing.
 */
#include "flow/actions/FAAddInteractionController.h"

#include "engine/core/Log.h"
#include "flow/FlowState.h"
#include "flow/UIInteractionController.h"

namespace game {

FlowActionResult FAAddInteractionControllerStatic::Execute(FlowState& in_target, UIInteractionController& in_controller) {
    in_target.AddInteraction(in_controller);
    return FlowActionResult::EXECUTED;
}

FAAddInteractionControllerCommand::FAAddInteractionControllerCommand(std::weak_ptr<FlowState> in_targetState,
                                                                     UIInteractionController& in_controller)
    : m_targetState(std::move(in_targetState)), m_interactionController(&in_controller) {}

FlowActionResult FAAddInteractionControllerCommand::Execute(FlowState&) {
    // The lock keeps the target state alive until the press has been queued. Either object may
    // have gone since the command was built, hence the check of both.
    std::shared_ptr<FlowState> target = m_targetState.lock();
    UIInteractionController* controller = m_interactionController.Get();
    if (target == nullptr || controller == nullptr) {
        engine::Log::Warning("FAAddInteractionControllerCommand::Execute", "target state or controller is gone; press dropped");
        return FlowActionResult::NOT_EXECUTED;
    }
    return FAAddInteractionControllerStatic::Execute(*target, *controller);
}

} // namespace game
