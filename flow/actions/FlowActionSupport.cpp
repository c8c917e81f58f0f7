/*
 * Gives the flow actions their common steps: finding the flow service, reading state keys from
 * text, and winding up the transaction through which a state was opened. A failed lookup is logged
 * and answered with null or NONE, so callers have to test the result before they use it. The
 * detail helpers test the transaction but take the service as given.
 */
#include "flow/actions/FlowActionSupport.h"

#include "engine/core/Log.h"
#include "flow/FlowService.h"
#include "flow/FlowTransaction.h"
#include "framework/core/LocalDirector.h"

namespace game {

FlowService* FindSceneFlowService(const char* in_where) {
    LocalDirector* director = LocalDirector::GetInstance();
    FlowService* service = director != nullptr ? director->GetService<FlowService>() : nullptr;
    if (service == nullptr) engine::Log::Error(in_where, "the scene has no flow service; action ignored");
    return service;
}

FlowStateType ParseFlowStateKey(const std::string& in_text, const char* in_where) {
    const std::optional<FlowStateType> type = engine::EnumFromName<FlowStateType>(in_text);
    // The text "NONE" may parse as a valid enumerator, yet it is refused like an unknown name, so
    // callers need a single test for failure.
    if (!type || *type == FlowStateType::NONE) {
        engine::Log::Error(in_where, "'{}' names no flow state key; the action will not run", in_text);
        return FlowStateType::NONE;
    }
    return *type;
}

namespace detail {

FlowService* ReadyService(const char* in_where) {
    FlowService* service = FindSceneFlowService(in_where);
    return service != nullptr && service->IsReadyForStateChange() ? service : nullptr;
}

void SidelineInvocation(FlowState& io_state) {
    if (FlowTransaction* invocation = io_state.GetInvocationTransaction()) invocation->Sideline();
}

// Takes ownership of in_command. When io_state has no invocation transaction, the command is
// destroyed on return without having run.
void PopHandingOn(FlowService& io_service, FlowState& io_state, std::unique_ptr<IFlowActionCommand> in_command) {
    if (FlowTransaction* invocation = io_state.GetInvocationTransaction()) {
        invocation->Cancel();
        invocation->AddStateCommand(FlowTransaction::State::CANCELLED, std::move(in_command));
    }
    io_service.PopState();
}

void ChangeUnlessTop(FlowService& io_service, std::shared_ptr<FlowState> in_target) {
    // States are compared by address, so another instance of the same state type still counts as a
    // change.
    if (io_service.GetActiveStackState() != in_target.get()) io_service.ChangeState(std::move(in_target));
}

} // namespace detail
} // namespace game
