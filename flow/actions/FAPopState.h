#pragma once
// FAPopState: pops the top state. Its forms: the logic (FAPopStateStatic), the command built in
// code (FAPopStateCommand) and the component placed beside a widget's controller (FAPopState).
// Main thread only.

#include "engine/core/Component.h"
#include "flow/FlowTypes.h"
#include "flow/actions/FlowActionCommand.h"

namespace engine {
template <class T> class FieldList;
}

namespace game {

struct FAPopStateStatic {
    static FlowActionResult Execute(FlowState& in_state);
};

using FAPopStateCommand = FlowActionCommand<FAPopStateStatic>;

class FAPopState final : public engine::Component, public IFlowActionMono {
public:
    static void DescribeFields(engine::FieldList<FAPopState>& out_fields);
    FlowActionResult Execute(FlowState& in_state) override;
};

} // namespace game
