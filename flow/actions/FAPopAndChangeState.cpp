/*
 * Moves to the key's state from whichever layer the caller is on. If the target is on the caller's
 * layer it is changed to directly, otherwise the caller pops and a command with the same key
 * repeats the decision on the opener. The component only supplies the key parsed in OnCreate.
 */
#include "flow/actions/FAPopAndChangeState.h"

#include "engine/serial/Fields.h"
#include "flow/FlowService.h"
#include "flow/FlowStateSet.h"
#include "flow/actions/FlowActionSupport.h"

namespace game {

using R = FlowActionResult;

FlowActionResult FAPopAndChangeStateStatic::Execute(FlowState& in_state, FlowStateType in_type) {
    std::shared_ptr<FlowState> target = FlowStateSet::GetStaticState(in_type);
    FlowService* service = detail::ReadyService("FAPopAndChangeStateStatic::Execute");
    if (service == nullptr || target == nullptr) return R::NOT_EXECUTED;
    // A modal with a MAIN target pops; its opener, if MAIN, then finds equal layers and changes. A
    // modal opener would pop in turn.
    if (target->GetFlowStateLayer() != in_state.GetFlowStateLayer()) {
        detail::PopHandingOn(*service, in_state, std::make_unique<FAPopAndChangeStateCommand>(in_type));
    } else {
        detail::ChangeUnlessTop(*service, std::move(target));
    }
    return R::EXECUTED;
}

void FAPopAndChangeState::DescribeFields(engine::FieldList<FAPopAndChangeState>& out_fields) { out_fields.Add("m_changeToState", &FAPopAndChangeState::m_changeToState); }
void FAPopAndChangeState::OnCreate() { m_changeToStateParsed = ParseFlowStateKey(m_changeToState, "FAPopAndChangeState::OnCreate"); }
FlowActionResult FAPopAndChangeState::Execute(FlowState& in_state) { return FAPopAndChangeStateStatic::Execute(in_state, m_changeToStateParsed); }

} // namespace game
