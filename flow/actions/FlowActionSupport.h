#pragma once
// What the flow actions share: the scene's flow service, state keys named as text, and the
// steps several actions take. Every action acts on the flow service of the current scene; READY
// means that service IsReadyForStateChange(), and an action that checks it answers NOT_EXECUTED
// and does nothing otherwise. Main thread only.

#include "flow/FlowTypes.h"

#include <memory>
#include <string>

namespace game {

class FlowService;
class FlowState;
class IFlowActionCommand;

// The scene's flow service, or null (with a log line naming in_where) when the scene has none.
FlowService* FindSceneFlowService(const char* in_where);
// The key named by in_text, or NONE (with a log line naming in_where) when it names none.
FlowStateType ParseFlowStateKey(const std::string& in_text, const char* in_where);

namespace detail {

// The scene's flow service when it is READY, else null.
FlowService* ReadyService(const char* in_where);
void SidelineInvocation(FlowState& io_state);
// Cancels the modal's invocation transaction with in_command to run on its opener, then pops.
// Without a transaction the pop alone ends the chain.
void PopHandingOn(FlowService& io_service, FlowState& io_state, std::unique_ptr<IFlowActionCommand> in_command);
void ChangeUnlessTop(FlowService& io_service, std::shared_ptr<FlowState> in_target);

} // namespace detail
} // namespace game
