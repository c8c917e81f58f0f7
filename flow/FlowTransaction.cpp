/*
 * Collects the commands a transaction owns, dropping null ones, and hands out those filed under
 * its current state.
 */
#include "flow/FlowTransaction.h"

namespace game {

void FlowTransaction::AddCommand(std::unique_ptr<IFlowActionCommand> in_command) {
    if (in_command != nullptr) m_commands.push_back(std::move(in_command));
}

void FlowTransaction::AddStateCommand(State in_state, std::unique_ptr<IFlowActionCommand> in_command) {
    if (in_command != nullptr) m_stateCommands[in_state].push_back(std::move(in_command));
}

// The appended pointers are borrowed: they dangle once the transaction is destroyed. Entries
// already in out_commands stay.
bool FlowTransaction::GetStateCommands(std::vector<IFlowAction*>& out_commands) const {
    auto found = m_stateCommands.find(m_state);
    if (found == m_stateCommands.end()) return false;
    for (const std::unique_ptr<IFlowActionCommand>& command : found->second) out_commands.push_back(command.get());
    return true;
}

} // namespace game
