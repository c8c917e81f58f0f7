/*
 * Builds the state and transition tables that machines look up by id. Both add methods keep the
 * first declaration and silently skip a repeat, and a transition is accepted only once its two
 * states exist.
 */
#include "framework/core/FSMDescriptor.h"

namespace game {

void FSMDescriptor::AddStateInfo(int32_t in_stateId, std::string_view in_stateName) {
    m_states.try_emplace(in_stateId, StateInfo{in_stateId, std::string(in_stateName)});
}

void FSMDescriptor::AddTransitionInfo(int32_t in_actionId, std::string_view in_actionName, int32_t in_fromStateId,
                                      int32_t in_toStateId) {
    if (GetState(in_fromStateId) == nullptr || GetState(in_toStateId) == nullptr) return;
    if (GetTransition(in_actionId, in_fromStateId) != nullptr) return;
    m_transitions.push_back({in_actionId, in_fromStateId, in_toStateId, std::string(in_actionName)});
}

// The result points into the transition vector, so adding another transition can invalidate it;
// descriptors therefore need to be complete before machines use them.
const FSMDescriptor::TransitionInfo* FSMDescriptor::GetTransition(int32_t in_actionId, int32_t in_fromStateId) const {
    if (GetState(in_fromStateId) == nullptr) return nullptr;
    for (const TransitionInfo& transition : m_transitions) {
        if (transition.m_actionId == in_actionId && transition.m_fromState == in_fromStateId) return &transition;
    }
    return nullptr;
}

const FSMDescriptor::StateInfo* FSMDescriptor::GetState(int32_t in_stateId) const {
    auto found = m_states.find(in_stateId);
    return found != m_states.end() ? &found->second : nullptr;
}

} // namespace game
