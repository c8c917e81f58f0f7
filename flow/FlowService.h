#pragma once
// The scene's screen flow: a stack of flow states whose top is the one active screen, global
// states beside it, transitions (CHANGE, PUSH, POP) covered by the curtain where a state asks
// for it, the exit from the scene, the back key and exclusive input for one outside object.
// A scene service: registered by the scene's director, which sets it up once in its ON state;
// lives as long as that director. Main thread only.
//
// Requests (ChangeState, PushState, PopState, ChangeScene) are made only while the service is
// READY; a request made otherwise is refused with a log line and changes nothing.

#include "engine/core/Ref.h"
#include "flow/FlowFSM.h"
#include "flow/FlowServiceInterfaces.h"
#include "flow/FlowState.h"
#include "flow/FlowTypes.h"
#include "flow/IFlowUI.h"
#include "framework/core/Service.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class FlowService : public Service {
public:
    enum class TransitionType { NONE = 0, CHANGE = 1, PUSH = 2, POP = 3, POP_AND_CHANGE = 4, COUNT = 5 };

    FlowService();
    ~FlowService() override;

    // --- Transitions
    // Replaces the top (the stack must not be empty).
    void ChangeState(std::shared_ptr<FlowState> in_state);
    void PushState(std::shared_ptr<FlowState> in_state);
    // The top leaves the stack at once; refused unless a state lies under it.
    void PopState();
    // CHANGE, PUSH or POP (state ignored); other kinds do nothing.
    void Transition(std::shared_ptr<FlowState> in_state, TransitionType in_type);
    // Leaves the scene behind the curtain; an empty name quits the application.
    void ChangeScene(const std::string& in_scene);

    bool IsReadyForStateChange() const;
    bool IsReadyForStateChange(const FlowState* in_state) const;
    bool IsReadyForStatePush(const FlowState* in_state) const;
    bool IsReadyForStatePop() const;

    FlowFSM::State GetFSMState() const;
    TransitionType GetTransitionType() const { return m_transitionType; }
    FlowState* GetActiveStackState() const { return m_stateStack.empty() ? nullptr : m_stateStack.back().get(); }
    // From the top down, the first state of that layer; null when none.
    FlowState* GetStateInStack(FlowStateLayer in_layer) const;
    // From the bottom up, the index of the first state of that layer; -1 when none.
    int GetLayerIndexInStack(FlowStateLayer in_layer) const;
    // Bottom first. The list changes with every transition; copy what you keep.
    const std::vector<std::shared_ptr<FlowState>>& GetStateStack() const { return m_stateStack; }

    // --- Global states
    // Links the state, appends it and requests PRESENT at once.
    void AddGlobalState(std::shared_ptr<FlowState> in_state);
    // Requests DISMISS (effective from DEACTIVATED); the state leaves the list once DISMISSED.
    void RemoveGlobalState(FlowState& in_state);
    // In order of addition; changes as global states come and go.
    const std::vector<std::shared_ptr<FlowState>>& GetGlobalStates() const { return m_globalStates; }
    // The top of the stack or a global state.
    bool CanStateExecute(const FlowState* in_state) const;

    // --- Curtain, back key, listeners
    void SetCurtainUI(IFlowUI* in_curtain) { m_curtainUI = in_curtain; }
    IFlowUI* GetCurtainUI() const { return m_curtainUI.Get(); }
    void SetBackCommandIntercept(IFlowServiceBackCommandIntercept* in_intercept) { m_backCommandIntercept = in_intercept; }
    void AddListener(IFlowServiceListener* in_listener);
    void RemoveListener(IFlowServiceListener* in_listener);

    // --- Exclusive input
    // The argument takes the engagement when nobody holds it.
    bool TryExternalEngage(IFlowServiceExternalEngage* in_engage);
    void ExternalDisengage(IFlowServiceExternalEngage* in_engage);
    // Clears the holder first, then tells it.
    void ForceExternalDisengage();
    // A holder that went without releasing no longer holds.
    bool ShouldStatesProcessInteractions() const { return m_externalEngage.Get() == nullptr; }

protected:
    void OnCompleteInitialisation() override;
    void OnUnregister() override;
    void ServiceUpdate() override;
    bool IsServiceReady() override { return true; }

private:
    void StartReadyState();
    void UpdateReadyState();
    void StartTransitioningState();
    void UpdateTransitioningState();
    void StartExitingSceneState();
    void UpdateExitingSceneState();

    // False (with a log line naming in_request) when the service is not READY.
    bool CheckReady(const char* in_where) const;
    void StartTransition(TransitionType in_type, std::shared_ptr<FlowState> in_state);
    FlowState* GetOutgoingState() const;
    FlowState* GetIncomingState() const;
    FlowStateProgress CloseCurtain();
    FlowStateProgress OutgoingRequest(FlowState& io_outgoing);
    FlowStateProgress IncomingRequest(FlowState* io_incoming);
    void CompleteTransition();
    void UpdateAllFlowStates();
    void RouteBackCommand();
    bool BackKeyWentDown() const;
    void Fire(FlowFSM::Action in_action);
    // Calls in_call on every live listener (the gone ones are dropped first).
    template <class Call> void NotifyListeners(Call in_call);

    std::optional<FSM<FlowFSM>> m_fsm;
    std::vector<std::shared_ptr<FlowState>> m_stateStack;
    std::shared_ptr<FlowState> m_transitionState;
    bool m_closeCurtainOnSceneExit = true;
    bool m_presentCurtainForTransition = false;
    bool m_curtainPresented = false;
    TransitionType m_transitionType = TransitionType::NONE;
    std::vector<std::shared_ptr<FlowState>> m_globalStates;
    engine::Ref<IFlowUI> m_curtainUI;
    FlowServiceClientRef<IFlowServiceBackCommandIntercept> m_backCommandIntercept;
    std::vector<FlowServiceClientRef<IFlowServiceListener>> m_listeners;
    FlowServiceClientRef<IFlowServiceExternalEngage> m_externalEngage;
    std::string m_nextScene;
};

} // namespace game

ENGINE_ENUM_NAMES(game::FlowService::TransitionType, NONE, CHANGE, PUSH, POP, POP_AND_CHANGE);
