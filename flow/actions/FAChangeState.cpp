/*
 * Looks up the state for a key and has the flow service change to it. Service and target are both
 * checked before the invocation is sidelined, so a NOT_EXECUTED answer leaves the calling state's
 * invocation alone.
 */
#include "flow/actions/FAChangeState.h"

#include "engine/serial/Fields.h"
#include "flow/FlowService.h"
#include "flow/FlowStateSet.h"
#include "flow/actions/FlowActionSupport.h"

namespace game {

using R = FlowActionResult;

FlowActionResult FAChangeStateStatic::Execute(FlowState& in_state, FlowStateType in_type) {
    FlowService* service = detail::ReadyService("FAChangeStateStatic::Execute");
    if (service == nullptr) return R::NOT_EXECUTED;
    std::shared_ptr<FlowState> target = FlowStateSet::GetStaticState(in_type);
    if (target == nullptr) return R::NOT_EXECUTED;
    detail::SidelineInvocation(in_state);
    service->ChangeState(std::move(target));
    return R::EXECUTED;
}

void FAChangeState::DescribeFields(engine::FieldList<FAChangeState>& out_fields) { out_fields.Add("m_changeToState", &FAChangeState::m_changeToState); }
// Execute reads only the parsed key, while the text is the serialised form; writing
// m_changeToState alone after OnCreate would not change the target.
void FAChangeState::SetChangeState(FlowStateType in_type) {
    m_changeToStateParsed = in_type;
    m_changeToState = std::string(engine::EnumToName(in_type));
}
void FAChangeState::OnCreate() { m_changeToStateParsed = ParseFlowStateKey(m_changeToState, "FAChangeState::OnCreate"); }
FlowActionResult FAChangeState::Execute(FlowState& in_state) { return FAChangeStateStatic::Execute(in_state, m_changeToStateParsed); }

} // namespace game
