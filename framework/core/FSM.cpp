/*
 * Fills and searches a state machine's tables: states keyed by id, transitions in a list. States
 * must be added before the transitions that name them, since a transition with an undeclared end
 * is dropped.
 */
#include "framework/core/FSM.h"

namespace game {

void FSMDescriptor::AddStateInfo(int in_stateId, std::string in_stateName) {
    m_states.try_emplace(in_stateId, StateInfo{in_stateId, std::move(in_stateName)});
}

void FSMDescriptor::AddTransitionInfo(int in_actionId, std::string in_actionName, int in_fromStateId, int in_toStateId) {
    if (!m_states.contains(in_fromStateId) || !m_states.contains(in_toStateId)) return;
    // The first entry wins: after action 1 from 0 to 2, adding action 1 from 0 to 3 changes
    // nothing.
    if (GetTransition(in_actionId, in_fromStateId) != nullptr) return;
    m_transitions.push_back({in_actionId, in_fromStateId, in_toStateId, std::move(in_actionName)});
}

const FSMDescriptor::TransitionInfo* FSMDescriptor::GetTransition(int in_actionId, int in_fromStateId) const {
    if (!m_states.contains(in_fromStateId)) return nullptr;
    for (const TransitionInfo& transition : m_transitions) {
        if (transition.m_actionId == in_actionId && transition.m_fromState == in_fromStateId) return &transition;
    }
    return nullptr;
}

const FSMDescriptor::StateInfo* FSMDescriptor::GetState(int in_stateId) const {
    auto found = m_states.find(in_stateId);
    return found != m_states.end() ? &found->second : nullptr;
}

} // namespace game
