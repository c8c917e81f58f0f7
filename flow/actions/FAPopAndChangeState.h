#pragma once
// FAPopAndChangeState: pops a modal towards another layer, or changes within its own.
// Its forms: the logic (FAPopAndChangeStateStatic), the command built in code (FAPopAndChangeStateCommand)
// and the component placed beside a widget's controller (FAPopAndChangeState, whose "m_changeToState" names the state key,
// parsed once in OnCreate by exact name; text that names no key is logged and the action then
// answers NOT_EXECUTED). Main thread only.

#include "engine/core/Component.h"
#include "flow/FlowTypes.h"
#include "flow/actions/FlowActionCommand.h"

#include <string>

namespace engine {
template <class T> class FieldList;
}

namespace game {

struct FAPopAndChangeStateStatic {
    // From a modal towards another layer: pops, and the opener changes to the key once active.
    static FlowActionResult Execute(FlowState& in_state, FlowStateType in_type);
};

using FAPopAndChangeStateCommand = FlowActionCommand<FAPopAndChangeStateStatic, FlowStateType>;

class FAPopAndChangeState final : public engine::Component, public IFlowActionMono {
public:
    std::string m_changeToState;
    FlowStateType m_changeToStateParsed = FlowStateType::NONE;
    static void DescribeFields(engine::FieldList<FAPopAndChangeState>& out_fields);
    FlowActionResult Execute(FlowState& in_state) override;

protected:
    void OnCreate() override;
};

} // namespace game
