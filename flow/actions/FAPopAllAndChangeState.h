#pragma once
// FAPopAllAndChangeState: unwinds the modals down to the first MAIN state, which changes.
// Its forms: the logic (FAPopAllAndChangeStateStatic), the command built in code (FAPopAllAndChangeStateCommand)
// and the component placed beside a widget's controller (FAPopAllAndChangeState, whose "m_changeToState" names the state key,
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

struct FAPopAllAndChangeStateStatic {
    // Unwinds the modals one opener at a time down to the first MAIN state, which changes.
    static FlowActionResult Execute(FlowState& in_state, FlowStateType in_type);
};

using FAPopAllAndChangeStateCommand = FlowActionCommand<FAPopAllAndChangeStateStatic, FlowStateType>;

class FAPopAllAndChangeState final : public engine::Component, public IFlowActionMono {
public:
    std::string m_changeToState;
    FlowStateType m_changeToStateParsed = FlowStateType::NONE;
    static void DescribeFields(engine::FieldList<FAPopAllAndChangeState>& out_fields);
    FlowActionResult Execute(FlowState& in_state) override;

protected:
    void OnCreate() override;
};

} // namespace game
