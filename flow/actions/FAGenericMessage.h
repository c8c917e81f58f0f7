#pragma once
// FAGenericMessage: hands a message to the state. Its forms: the logic (FAGenericMessageStatic), the command built in
// code (FAGenericMessageCommand) and the component placed beside a widget's controller (FAGenericMessage,
// with "m_message"). Main thread only.

#include "engine/core/Component.h"
#include "flow/FlowTypes.h"
#include "flow/actions/FlowActionCommand.h"

#include <string>

namespace engine {
template <class T> class FieldList;
}

namespace game {

struct FAGenericMessageStatic {
    static FlowActionResult Execute(FlowState& in_state, const std::string& in_message);
};

using FAGenericMessageCommand = FlowActionCommand<FAGenericMessageStatic, std::string>;

class FAGenericMessage final : public engine::Component, public IFlowActionMono {
public:
    std::string m_message;
    static void DescribeFields(engine::FieldList<FAGenericMessage>& out_fields);
    FlowActionResult Execute(FlowState& in_state) override;
};

} // namespace game
