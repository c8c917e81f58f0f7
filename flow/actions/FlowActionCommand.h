#pragma once
// The command form of a flow action, generated from its static logic: it stores the arguments
// and runs Static::Execute with them on the state it is given (for a transaction, the opener).
// Owned by whoever holds it (usually a FlowTransaction). Main thread only.

#include "flow/IFlowAction.h"

#include <tuple>
#include <utility>

namespace game {

template <class Static, class... Args> class FlowActionCommand final : public IFlowActionCommand {
public:
    explicit FlowActionCommand(Args... in_args) : m_args(std::move(in_args)...) {}
    FlowActionResult Execute(FlowState& in_state) override {
        return std::apply([&in_state](const Args&... in_stored) { return Static::Execute(in_state, in_stored...); }, m_args);
    }

private:
    std::tuple<Args...> m_args;
};

} // namespace game
