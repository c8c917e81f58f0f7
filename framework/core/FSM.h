#pragma once
// A state machine over the shared descriptor T: binds each state to a start callback (run on
// entry) and an update callback (run by UpdateFSM), and keeps the current state. A requested
// change takes effect inside the call that requests it, so a start callback may itself fire
// the next action. One machine per owner, which it calls back; main thread only.

#include "framework/core/FSMDescriptor.h"

#include <functional>
#include <map>
#include <string>
#include <type_traits>

namespace game {

template <class T> class FSM {
    static_assert(std::is_base_of_v<FSMDescriptor, T>);

public:
    using Callback = std::function<void()>;

    FSM(std::string in_name, bool in_debugPrint)
        : m_name(std::move(in_name)), m_debugPrint(in_debugPrint), m_fsmDescriptor(&FSMDescriptor::GetInstance<T>()) {}
    FSM(const FSM&) = delete;
    FSM& operator=(const FSM&) = delete;

    // Ignored for a state the descriptor does not declare or one already bound. The first
    // binding flagged as starting gives the state Start enters.
    void AddStateBinding(int32_t in_stateId, Callback in_initStateFunc, Callback in_updateStateFunc,
                         bool in_startingState) {
        const FSMDescriptor::StateInfo* state = m_fsmDescriptor->GetState(in_stateId);
        if (state == nullptr || m_stateBindings.contains(in_stateId)) return;
        m_stateBindings.emplace(in_stateId, StateBinding{state, std::move(in_initStateFunc), std::move(in_updateStateFunc)});
        if (in_startingState && m_startingStateId == FSMDescriptor::k_invalidState) m_startingStateId = in_stateId;
    }
    template <class E> requires std::is_enum_v<E>
    void AddStateBinding(E in_state, Callback in_init, Callback in_update, bool in_startingState = false) {
        AddStateBinding(static_cast<int32_t>(in_state), std::move(in_init), std::move(in_update), in_startingState);
    }

    // Enters the starting state, unless already started or no starting state is bound.
    void Start() {
        if (HasStarted() || m_startingStateId == FSMDescriptor::k_invalidState) return;
        SetNextState(m_startingStateId);
    }
    // No current state from here on; Start enters the starting state again.
    void Stop() {
        m_currentState = nullptr;
        m_nextState = nullptr;
    }

    // Follows the transition of (action, current state); silently ignored when there is none,
    // when not started, or when the target state is not bound.
    void ExecuteAction(int32_t in_actionId) {
        if (!HasStarted()) return;
        const FSMDescriptor::TransitionInfo* transition = m_fsmDescriptor->GetTransition(in_actionId, GetCurrentState());
        if (transition != nullptr) SetNextState(transition->m_toState);
    }
    template <class E> requires std::is_enum_v<E> void ExecuteAction(E in_action) {
        ExecuteAction(static_cast<int32_t>(in_action));
    }

    // Applies a pending change, then runs the current state's update callback.
    void UpdateFSM() {
        if (m_nextState != nullptr) ChangeState();
        if (m_currentState != nullptr && m_currentState->m_updateStateFunc) m_currentState->m_updateStateFunc();
    }

    void SetNextState(int32_t in_stateId) {
        auto found = m_stateBindings.find(in_stateId);
        if (found == m_stateBindings.end()) return;
        m_nextState = &found->second;
        if (!m_deferred) ChangeState();
    }

    bool HasStarted() const { return m_currentState != nullptr; }
    // The current state's id; k_invalidState when not started.
    int32_t GetCurrentState() const {
        return m_currentState != nullptr ? m_currentState->m_stateDesc->m_stateId : FSMDescriptor::k_invalidState;
    }
    const std::string& GetName() const { return m_name; }

private:
    struct StateBinding {
        const FSMDescriptor::StateInfo* m_stateDesc;
        Callback m_initStateFunc;
        Callback m_updateStateFunc;
    };

    // The switch happens before the start callback, which may request the next change.
    void ChangeState() {
        m_currentState = m_nextState;
        m_nextState = nullptr;
        if (m_currentState->m_initStateFunc) m_currentState->m_initStateFunc();
    }

    std::string m_name;
    bool m_deferred = false;  // no machine defers; a change is applied at once
    bool m_debugPrint;
    const T* m_fsmDescriptor;
    std::map<int32_t, StateBinding> m_stateBindings;  // node-based: bindings keep their address
    StateBinding* m_currentState = nullptr;
    StateBinding* m_nextState = nullptr;
    int32_t m_startingStateId = FSMDescriptor::k_invalidState;
};

} // namespace game
