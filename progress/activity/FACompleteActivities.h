#pragma once
// A flow action that marks every activity of the active customer validated (a developer
// shortcut placed on a button). It saves nothing. Main thread only.

#include "engine/core/Component.h"
#include "flow/IFlowAction.h"

namespace game {

class FACompleteActivities final : public engine::Component, public IFlowActionMono {
public:
    FlowActionResult Execute(FlowState& in_state) override;
};

} // namespace game
