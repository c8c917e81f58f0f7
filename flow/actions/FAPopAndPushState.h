#pragma once
// FAPopAndPushState: pops the state, then its opener pushes the key's state.
// Its forms: the logic (FAPopAndPushStateStatic) and the component placed beside a
// widget's controller (FAPopAndPushState, whose "m_pushState" names the state key,
// parsed once in OnCreate by exact name; text that names no key is logged and the action then
// answers NOT_EXECUTED). Main thread only.

#include "engine/core/Component.h"
#include "flow/FlowTypes.h"
#include "flow/IFlowAction.h"

#include <string>

namespace engine {
template <class T> class FieldList;
}

namespace game {

struct FAPopAndPushStateStatic {
    // Pops in_state; its opener then pushes the key's state with a transaction of its own.
    static FlowActionResult Execute(FlowState& in_state, FlowStateType in_type);
};

class FAPopAndPushState final : public engine::Component, public IFlowActionMono {
public:
    std::string m_pushState;
    FlowStateType m_pushStateParsed = FlowStateType::NONE;
    static void DescribeFields(engine::FieldList<FAPopAndPushState>& out_fields);
    FlowActionResult Execute(FlowState& in_state) override;

protected:
    void OnCreate() override;
};

} // namespace game
