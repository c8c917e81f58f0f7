/*
 * Opens the key's state over the caller and links the two by a new transaction, through which the
 * modal's outcome can reach its opener. Service and target are checked before the transaction is
 * made, so a missing one leaves the caller untouched.
 */
#include "flow/actions/FAPushModal.h"

#include "engine/serial/Fields.h"
#include "flow/FlowService.h"
#include "flow/FlowStateSet.h"
#include "flow/FlowTransaction.h"
#include "flow/actions/FlowActionSupport.h"

namespace game {

using R = FlowActionResult;

FlowActionResult FAPushModalStatic::Execute(FlowState& in_state, FlowStateType in_type) {
    FlowService* service = detail::ReadyService("FAPushModalStatic::Execute");
    if (service == nullptr) return R::NOT_EXECUTED;
    std::shared_ptr<FlowState> target = FlowStateSet::GetStaticState(in_type);
    if (target == nullptr) return R::NOT_EXECUTED;
    auto transaction = std::make_shared<FlowTransaction>();
    in_state.AddTransaction(transaction);
    // Opener and modal share this one object; the popping actions find it again through
    // GetInvocationTransaction.
    target->SetInvocationTransaction(transaction);
    // The check needs the pointer, so it comes before the move below empties target.
    if (!service->IsReadyForStatePush(target.get())) return R::NOT_EXECUTED;
    service->PushState(std::move(target));
    return R::EXECUTED;
}

void FAPushModal::DescribeFields(engine::FieldList<FAPushModal>& out_fields) { out_fields.Add("m_pushState", &FAPushModal::m_pushState); }
void FAPushModal::OnCreate() { m_pushStateParsed = ParseFlowStateKey(m_pushState, "FAPushModal::OnCreate"); }
FlowActionResult FAPushModal::Execute(FlowState& in_state) { return FAPushModalStatic::Execute(in_state, m_pushStateParsed); }

} // namespace game
