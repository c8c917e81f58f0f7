#pragma once
// Flow actions: what a press, a transaction answer or a message makes a flow state do.
// IFlowActionMono marks an action that is a component placed beside a widget's interaction
// controller; IFlowActionCommand marks an action built in code (owned by a transaction).

#include "flow/FlowTypes.h"

namespace game {

class FlowState;

class IFlowAction {
public:
    virtual ~IFlowAction() = default;
    virtual FlowActionResult Execute(FlowState& in_state) = 0;
};

class IFlowActionMono : public IFlowAction {};

class IFlowActionCommand : public IFlowAction {};

} // namespace game
