/*
 * Unwinds from the given state to a MAIN one and changes that to the key's state. One call does
 * one step: outside MAIN it pops and hands the same command on, in MAIN it changes, which ends the
 * chain. The component reuses the key that OnCreate parsed, so editing its text later has no
 * effect.
 */
#include "flow/actions/FAPopAllAndChangeState.h"

#include "engine/serial/Fields.h"
#include "flow/FlowService.h"
#include "flow/FlowStateSet.h"
#include "flow/actions/FlowActionSupport.h"

namespace game {

using R = FlowActionResult;

FlowActionResult FAPopAllAndChangeStateStatic::Execute(FlowState& in_state, FlowStateType in_type) {
    FlowService* service = detail::ReadyService("FAPopAllAndChangeStateStatic::Execute");
    if (service == nullptr) return R::NOT_EXECUTED;
    std::shared_ptr<FlowState> target = FlowStateSet::GetStaticState(in_type);
    if (target == nullptr) return R::NOT_EXECUTED;
    // Two modals over a MAIN state take three runs: the first two pop, the third changes.
    if (in_state.GetFlowStateLayer() != FlowStateLayer::MAIN) {
        detail::PopHandingOn(*service, in_state, std::make_unique<FAPopAllAndChangeStateCommand>(in_type));
    } else {
        detail::ChangeUnlessTop(*service, std::move(target));
    }
    return R::EXECUTED;
}

void FAPopAllAndChangeState::DescribeFields(engine::FieldList<FAPopAllAndChangeState>& out_fields) { out_fields.Add("m_changeToState", &FAPopAllAndChangeState::m_changeToState); }
void FAPopAllAndChangeState::OnCreate() { m_changeToStateParsed = ParseFlowStateKey(m_changeToState, "FAPopAllAndChangeState::OnCreate"); }
FlowActionResult FAPopAllAndChangeState::Execute(FlowState& in_state) { return FAPopAllAndChangeStateStatic::Execute(in_state, m_changeToStateParsed); }

} // namespace game
