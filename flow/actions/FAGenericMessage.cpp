/*
 * Passes a text message to the state's own handler and returns the handler's answer unchanged. No
 * flow service is looked up, and the text goes through unparsed, even when empty.
 */
#include "flow/actions/FAGenericMessage.h"

#include "engine/serial/Fields.h"
#include "flow/FlowState.h"

namespace game {

FlowActionResult FAGenericMessageStatic::Execute(FlowState& in_state, const std::string& in_message) {
    return in_state.HandleGenericMessage(in_message);
}

void FAGenericMessage::DescribeFields(engine::FieldList<FAGenericMessage>& out_fields) { out_fields.Add("m_message", &FAGenericMessage::m_message); }
FlowActionResult FAGenericMessage::Execute(FlowState& in_state) { return FAGenericMessageStatic::Execute(in_state, m_message); }

} // namespace game
