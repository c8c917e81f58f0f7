#pragma once
// FAPushModal: opens the key's state as a modal.
// Its forms: the logic (FAPushModalStatic), the command built in code (FAPushModalCommand)
// and the component placed beside a widget's controller (FAPushModal, whose "m_pushState" names the state key,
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

struct FAPushModalStatic {
    // Opens the key's state as a modal of in_state with a fresh transaction. The transaction is
    // attached before the push check, so a target already stacked answers NOT_EXECUTED with the
    // opener holding a transaction nobody answers.
    static FlowActionResult Execute(FlowState& in_state, FlowStateType in_type);
};

using FAPushModalCommand = FlowActionCommand<FAPushModalStatic, FlowStateType>;

class FAPushModal final : public engine::Component, public IFlowActionMono {
public:
    std::string m_pushState;
    FlowStateType m_pushStateParsed = FlowStateType::NONE;
    static void DescribeFields(engine::FieldList<FAPushModal>& out_fields);
    FlowActionResult Execute(FlowState& in_state) override;

protected:
    void OnCreate() override;
};

} // namespace game
