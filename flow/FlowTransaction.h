#pragma once
// Links a state to a modal state it opened. The opener creates the transaction, keeps it in its
// own list (FlowState::AddTransaction, which owns it) and hands it to the modal as the modal's
// invocation transaction. The modal approves, denies or cancels it, or sidelines it when it
// leaves by a change of state or scene; the opener, once ACTIVE again, runs the commands
// registered for that answer. Main thread only.

#include "flow/IFlowAction.h"
#include "framework/core/PooledItem.h"
#include "framework/data/InventoryReceipt.h"

#include <map>
#include <memory>
#include <span>
#include <vector>

namespace game {

class FlowTransaction {
public:
    enum class State { PENDING = 0, SIDELINED = 1, APPROVED = 2, DENIED = 3, CANCELLED = 4, COMPLETED = 5, GARBAGE = 6, COUNT = 7 };

    State GetState() const { return m_state; }

    // Unconditional state changes.
    void Sideline() { m_state = State::SIDELINED; }
    void Resume() { m_state = State::PENDING; }
    void Approve() { m_state = State::APPROVED; }
    void Deny() { m_state = State::DENIED; }
    void Cancel() { m_state = State::CANCELLED; }
    void Complete() { m_state = State::COMPLETED; }
    void Garbage() { m_state = State::GARBAGE; }

    // An inventory receipt the transaction may carry (none unless set).
    const PoolHandle<InventoryReceipt>& GetReceipt() const { return m_receipt; }
    void SetReceipt(PoolHandle<InventoryReceipt> in_receipt) { m_receipt = std::move(in_receipt); }

    void AddCommand(std::unique_ptr<IFlowActionCommand> in_command);
    std::span<const std::unique_ptr<IFlowActionCommand>> GetCommands() const { return m_commands; }
    // Registers a command to run (on the opener) when the transaction is processed in in_state.
    void AddStateCommand(State in_state, std::unique_ptr<IFlowActionCommand> in_command);
    // Appends the commands registered for the current state, in order; false when none are.
    bool GetStateCommands(std::vector<IFlowAction*>& out_commands) const;

private:
    State m_state = State::PENDING;
    PoolHandle<InventoryReceipt> m_receipt;
    std::vector<std::unique_ptr<IFlowActionCommand>> m_commands;
    std::map<State, std::vector<std::unique_ptr<IFlowActionCommand>>> m_stateCommands;
};

} // namespace game

ENGINE_ENUM_NAMES(game::FlowTransaction::State, PENDING, SIDELINED, APPROVED, DENIED, CANCELLED, COMPLETED, GARBAGE);
