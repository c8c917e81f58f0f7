/*
 * Replaces a modal by another one opened from the same opener. The push is not made here: it is
 * left as a command on the invocation transaction, and the pop follows.
 */
#include "flow/actions/FAPopAndPushState.h"

#include "engine/serial/Fields.h"
#include "flow/FlowService.h"
#include "flow/FlowTransaction.h"
#include "flow/actions/FAPushModal.h"
#include "flow/actions/FlowActionSupport.h"

namespace game {

using R = FlowActionResult;

FlowActionResult FAPopAndPushStateStatic::Execute(FlowState& in_state, FlowStateType in_type) {
    FlowService* service = detail::ReadyService("FAPopAndPushStateStatic::Execute");
    if (service == nullptr) return R::NOT_EXECUTED;
    // A state without an invocation transaction has no opener to hand the push to, so it is only
    // popped. The key is looked up when the command runs, so EXECUTED tells of the pop, not of the
    // push.
    if (FlowTransaction* invocation = in_state.GetInvocationTransaction()) {
        invocation->Cancel();
        invocation->AddStateCommand(FlowTransaction::State::CANCELLED, std::make_unique<FAPushModalCommand>(in_type));
    }
    service->PopState();
    return R::EXECUTED;
}

void FAPopAndPushState::DescribeFields(engine::FieldList<FAPopAndPushState>& out_fields) { out_fields.Add("m_pushState", &FAPopAndPushState::m_pushState); }
void FAPopAndPushState::OnCreate() { m_pushStateParsed = ParseFlowStateKey(m_pushState, "FAPopAndPushState::OnCreate"); }
FlowActionResult FAPopAndPushState::Execute(FlowState& in_state) { return FAPopAndPushStateStatic::Execute(in_state, m_pushStateParsed); }

} // namespace game
