#pragma once
// Shared declaration of a state machine: its states (integer ids from an enumeration) and its
// transitions (action, from state, to state). One instance per descriptor type, built on first
// request and shared by every machine of that type for the whole run. Main thread only.

#include "engine/serial/EnumNames.h"

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class FSMDescriptor {
public:
    static constexpr int32_t k_invalidState = std::numeric_limits<int32_t>::min();
    static constexpr int32_t k_invalidAction = std::numeric_limits<int32_t>::min();

    struct StateInfo {
        int32_t m_stateId = k_invalidState;
        std::string m_stateName;
    };

    struct TransitionInfo {
        int32_t m_actionId = k_invalidAction;
        int32_t m_fromState = k_invalidState;
        int32_t m_toState = k_invalidState;
        std::string m_actionName;
    };

    virtual ~FSMDescriptor() = default;
    FSMDescriptor(const FSMDescriptor&) = delete;
    FSMDescriptor& operator=(const FSMDescriptor&) = delete;

    // The shared instance of descriptor type T, built by its default constructor on first use.
    template <class T> static const T& GetInstance() {
        static const T s_instance;
        return s_instance;
    }

    // First transition of (action, from state) in declaration order; null when there is none.
    const TransitionInfo* GetTransition(int32_t in_actionId, int32_t in_fromStateId) const;
    const StateInfo* GetState(int32_t in_stateId) const;
    int32_t GetStatesCount() const { return static_cast<int32_t>(m_states.size()); }

protected:
    FSMDescriptor() = default;

    // Ignored when the id is already declared.
    void AddStateInfo(int32_t in_stateId, std::string_view in_stateName);
    // Ignored unless both states are declared and (action, from state) has no transition yet.
    void AddTransitionInfo(int32_t in_actionId, std::string_view in_actionName, int32_t in_fromStateId,
                           int32_t in_toStateId);

    // The same, for enumerations named with ENGINE_ENUM_NAMES.
    template <engine::NamedEnum S> void AddState(S in_state) {
        AddStateInfo(static_cast<int32_t>(in_state), engine::EnumToName(in_state));
    }
    template <engine::NamedEnum A, class S> void AddTransition(A in_action, S in_from, S in_to) {
        AddTransitionInfo(static_cast<int32_t>(in_action), engine::EnumToName(in_action), static_cast<int32_t>(in_from),
                          static_cast<int32_t>(in_to));
    }

private:
    std::map<int32_t, StateInfo> m_states;
    std::vector<TransitionInfo> m_transitions;
};

} // namespace game
