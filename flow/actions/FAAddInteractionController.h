#pragma once
// FAAddInteractionController: queues a press again on a state, processed in its next ACTIVE
// update. Its forms: the logic (FAAddInteractionControllerStatic) and the command built in code
// (FAAddInteractionControllerCommand), which keeps its target state and controller weakly.
// Main thread only.

#include "engine/core/Ref.h"
#include "flow/FlowTypes.h"
#include "flow/IFlowAction.h"

#include <memory>

namespace game {

class UIInteractionController;

struct FAAddInteractionControllerStatic {
    static FlowActionResult Execute(FlowState& in_target, UIInteractionController& in_controller);
};

// Queues a press again on m_targetState, whatever state runs the command.
class FAAddInteractionControllerCommand final : public IFlowActionCommand {
public:
    FAAddInteractionControllerCommand(std::weak_ptr<FlowState> in_targetState, UIInteractionController& in_controller);
    // NOT_EXECUTED (with a log line) when the target state or the controller is gone.
    FlowActionResult Execute(FlowState& in_state) override;
    std::weak_ptr<FlowState> m_targetState;
    engine::Ref<UIInteractionController> m_interactionController;
};

} // namespace game
