#pragma once
// Stand-in for the framework's state-machine kit (replaced when the framework module lands):
// a shared descriptor of states and transitions per descriptor type, and a machine per owner
// that binds each state to a start and an update callback. Changes take effect inside the
// request. Main thread only.

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class FSMDescriptor {
public:
    static constexpr int k_invalidState = INT_MIN;
    static constexpr int k_invalidAction = INT_MIN;

    struct StateInfo {
        int m_stateId = k_invalidState;
        std::string m_stateName;
    };
    struct TransitionInfo {
        int m_actionId = k_invalidAction;
        int m_fromState = k_invalidState;
        int m_toState = k_invalidState;
        std::string m_actionName;
    };

    virtual ~FSMDescriptor() = default;

    template <class T> static T& GetInstance() {
        static T s_instance;
        return s_instance;
    }

    void AddStateInfo(int in_stateId, std::string in_stateName);
    void AddTransitionInfo(int in_actionId, std::string in_actionName, int in_fromStateId, int in_toStateId);
    const TransitionInfo* GetTransition(int in_actionId, int in_fromStateId) const;
    const StateInfo* GetState(int in_stateId) const;
    int GetStatesCount() const { return static_cast<int>(m_states.size()); }

private:
    std::map<int, StateInfo> m_states;
    std::vector<TransitionInfo> m_transitions;
};

template <class T> class FSM {
public:
    using Callback = std::function<void()>;

    FSM(std::string in_name, bool in_debugPrint)
        : m_name(std::move(in_name)), m_debugPrint(in_debugPrint), m_fsmDescriptor(FSMDescriptor::GetInstance<T>()) {}

    void AddStateBinding(int in_stateId, Callback in_init, Callback in_update, bool in_startingState) {
        if (m_fsmDescriptor.GetState(in_stateId) == nullptr || m_stateBindings.contains(in_stateId)) return;
        m_stateBindings[in_stateId] = {in_stateId, std::move(in_init), std::move(in_update)};
        if (in_startingState && m_startingStateId == FSMDescriptor::k_invalidState) m_startingStateId = in_stateId;
    }
    void Start() {
        if (!HasStarted() && m_startingStateId != FSMDescriptor::k_invalidState) SetNextState(m_startingStateId);
    }
    void Stop() { m_currentState = nullptr; }
    void ExecuteAction(int in_actionId) {
        if (!HasStarted()) return;
        const FSMDescriptor::TransitionInfo* transition = m_fsmDescriptor.GetTransition(in_actionId, m_currentState->m_id);
        if (transition != nullptr) SetNextState(transition->m_toState);
    }
    void UpdateFSM() {
        if (m_currentState != nullptr && m_currentState->m_update) m_currentState->m_update();
    }
    bool HasStarted() const { return m_currentState != nullptr; }
    int GetCurrentState() const { return HasStarted() ? m_currentState->m_id : FSMDescriptor::k_invalidState; }
    const std::string& GetName() const { return m_name; }

private:
    struct StateBinding {
        int m_id = FSMDescriptor::k_invalidState;
        Callback m_init;
        Callback m_update;
    };
    void SetNextState(int in_stateId) {
        auto found = m_stateBindings.find(in_stateId);
        if (found == m_stateBindings.end()) return;
        m_currentState = &found->second;
        if (m_currentState->m_init) m_currentState->m_init();
    }

    std::string m_name;
    bool m_debugPrint;
    T& m_fsmDescriptor;
    std::map<int, StateBinding> m_stateBindings;
    StateBinding* m_currentState = nullptr;
    int m_startingStateId = FSMDescriptor::k_invalidState;
};

} // namespace game
