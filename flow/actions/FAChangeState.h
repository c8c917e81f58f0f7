#pragma once
// FAChangeState: changes the top state to the key's state.
// Its forms: the logic (FAChangeStateStatic), the command built in code (FAChangeStateCommand)
// and the component placed beside a widget's controller (FAChangeState, whose "m_changeToState" names the state key,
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

struct FAChangeStateStatic {
    // Sidelines the state's invocation transaction, then changes the top to the key's state.
    static FlowActionResult Execute(FlowState& in_state, FlowStateType in_type);
};

using FAChangeStateCommand = FlowActionCommand<FAChangeStateStatic, FlowStateType>;

class FAChangeState final : public engine::Component, public IFlowActionMono {
public:
    std::string m_changeToState;
    FlowStateType m_changeToStateParsed = FlowStateType::NONE;
    static void DescribeFields(engine::FieldList<FAChangeState>& out_fields);
    // Sets the key and its text.
    void SetChangeState(FlowStateType in_type);
    FlowActionResult Execute(FlowState& in_state) override;

protected:
    void OnCreate() override;
};

} // namespace game
