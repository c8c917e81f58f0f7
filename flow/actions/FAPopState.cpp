/*
 * Asks a ready flow service to pop its top state. The state passed in is ignored, so the pop is
 * not tied to the caller, and the component has no fields to describe.
 */
#include "flow/actions/FAPopState.h"

#include "engine/serial/Fields.h"
#include "flow/FlowService.h"
#include "flow/actions/FlowActionSupport.h"

namespace game {

FlowActionResult FAPopStateStatic::Execute(FlowState&) {
    FlowService* service = detail::ReadyService("FAPopStateStatic::Execute");
    if (service == nullptr) return FlowActionResult::NOT_EXECUTED;
    service->PopState();
    return FlowActionResult::EXECUTED;
}

void FAPopState::DescribeFields(engine::FieldList<FAPopState>&) {}
FlowActionResult FAPopState::Execute(FlowState& in_state) { return FAPopStateStatic::Execute(in_state); }

} // namespace game
