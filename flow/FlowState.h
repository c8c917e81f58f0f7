#pragma once
// Base of every screen and mode of the game. A state has its own eleven-state life cycle driven
// by its flow service, optionally a UI that it finds in the scene or creates from a template, a
// queue of presses relayed from that UI, the transactions it owns (it opened a modal) and the
// transaction it was opened by. States are shared objects (std::make_shared): the flow service,
// the scene's registry and the director hold them; a state lives as long as its last holder.
// Main thread only.

#include "engine/core/Ref.h"
#include "flow/FlowFSM.h"
#include "flow/FlowTypes.h"
#include "flow/IFlowUI.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace game {

class FlowService;
class FlowTransaction;
class IFlowAction;
class UIInteractionController;

class FlowState : public std::enable_shared_from_this<FlowState> {
public:
    enum class UIAcquisitionMethod { NONE = 0, IN_SCENE = 1, INSTANTIATE = 2 };

    virtual ~FlowState();
    FlowState(const FlowState&) = delete;
    FlowState& operator=(const FlowState&) = delete;

    // --- Life-cycle requests (made by the flow service; asking again every frame is safe)
    FlowStateProgress Present();
    FlowStateProgress Dismiss();
    FlowStateProgress Background();
    FlowStateProgress Foreground();
    FlowStateProgress Busy();
    FlowStateProgress Ready();
    void Activate();
    void Deactivate();
    // Once per frame by the flow service: UniversalUpdate, the life cycle's update, the press
    // queue emptied, UniversalLateUpdate.
    void Update();

    FlowStateFSM::State GetCurrentState() const { return FlowStateFSM::GetMachineState(m_fsm); }
    const std::string& GetName() const { return m_name; }
    FlowService* GetFlowService() const { return m_flowService; }
    void SetFlowService(FlowService* in_service) { m_flowService = in_service; }
    IFlowUI* GetUI() const { return m_ui.Get(); }

    // --- Transactions (see FlowTransaction)
    FlowTransaction* GetInvocationTransaction() const { return m_invocationTransaction.lock().get(); }
    void SetInvocationTransaction(const std::shared_ptr<FlowTransaction>& in_transaction) { m_invocationTransaction = in_transaction; }
    void AddTransaction(std::shared_ptr<FlowTransaction> in_transaction);
    // The owned transactions; valid until the next transaction update or AddTransaction.
    std::span<const std::shared_ptr<FlowTransaction>> GetTransactions() const { return m_transactions; }

    bool ReleaseUIReferenceOnly();
    bool ReleaseUIReferenceAndDestroySceneObject();

    // Runs the actions in order on in_state: empty answers NOT_EXECUTED; EXECUTED_EXCLUSIVE stops
    // at once; else EXECUTED when every counted action executed, EXECUTED_PARTIAL when some did.
    static FlowActionResult ProcessActions(FlowState& in_state, std::span<IFlowAction* const> in_actions);
    FlowActionResult ProcessActions(std::span<IFlowAction* const> in_actions) { return ProcessActions(*this, in_actions); }

    // --- Overridable behaviour (defaults as documented)
    virtual bool AllowOtherStatesToPresentDuringDismissal() { return false; }
    virtual bool RequireCurtainClosedForPresent() { return false; }
    virtual bool RequireCurtainClosedForDismiss() { return false; }
    virtual bool RequireCurtainClosedForForeground() { return false; }
    virtual bool RequireCurtainClosedForBackground() { return false; }
    virtual CurtainBehaviour GetCurtainBehaviourForPresent() { return CurtainBehaviour::CHANGE_DURING; }
    virtual CurtainBehaviour GetCurtainBehaviourForDismiss() { return CurtainBehaviour::CHANGE_DURING; }
    virtual CurtainBehaviour GetCurtainBehaviourForForeground() { return CurtainBehaviour::CHANGE_DURING; }
    virtual CurtainBehaviour GetCurtainBehaviourForBackground() { return CurtainBehaviour::CHANGE_DURING; }
    virtual void UniversalUpdate() {}
    virtual void UniversalLateUpdate() {}
    // Queues a press for the next update; only an ACTIVE state processes it.
    virtual void AddInteraction(UIInteractionController& in_controller);
    virtual void ProcessInteractions();
    virtual FlowActionResult ProcessInteraction(UIInteractionController& in_controller);
    virtual void TryApproveTransaction(FlowTransaction&) {}
    virtual void TryCompleteTransaction(FlowTransaction& io_transaction);
    virtual void OnTransactionDenied(FlowTransaction&) {}
    virtual void OnTransactionCancelled(FlowTransaction&) {}
    virtual void OnTransactionCompleted(FlowTransaction&) {}
    virtual FlowActionResult HandleCustomInteraction(UIInteractionController&) { return FlowActionResult::NO_ACTION; }
    virtual FlowActionResult HandleGenericMessage(const std::string&) { return FlowActionResult::NO_ACTION; }
    // Default: pops this state when another lies under it, else NO_ACTION (the globals get the key).
    virtual FlowActionResult HandleBackCommand();
    virtual FlowStateType GetFlowStateType() const = 0;
    virtual FlowStateLayer GetFlowStateLayer() const = 0;

protected:
    // Builds the life cycle under in_name; the state starts DISMISSED.
    FlowState(std::string in_name, UIAcquisitionMethod in_method);

    void SetUI(IFlowUI* in_ui) { m_ui = in_ui; }
    UIAcquisitionMethod GetUIAcquisitionMethod() const { return m_uiAcquisitionMethod; }

    virtual bool AcquireUI();
    // Subclasses find their UI in the scene, call its Initialize(this) and SetUI.
    virtual bool AcquireUIFromScene() { return false; }
    virtual bool InstantiateUI();
    virtual std::string GetUITemplatePath() const { return {}; }
    virtual bool ManageUIOnDismiss();

    // Transactions, each frame while ACTIVE, before the presses.
    void UpdateTransactions();
    void UpdateTransaction(FlowTransaction& io_transaction);
    FlowActionResult ProcessTransactionStateActions(FlowTransaction& in_transaction);

    // Start (on entry) and update (each frame) of every life-cycle state.
    virtual void StartInitializationState() {}
    virtual void UpdateInitializationState() {}
    virtual void StartDismissedState() {}
    virtual void UpdateDismissedState() {}
    virtual void StartPresentingState();
    virtual void UpdatePresentingState();
    virtual void StartPresentedState() {}
    virtual void UpdatePresentedState() {}
    virtual void StartActiveState();
    virtual void UpdateActiveState();
    virtual void StartDeactivatedState();
    virtual void UpdateDeactivatedState() {}
    virtual void StartDismissingState() {}
    virtual void UpdateDismissingState();
    virtual void StartBackgroundingState() {}
    virtual void UpdateBackgroundingState();
    virtual void StartBackgroundedState() {}
    virtual void UpdateBackgroundedState() {}
    virtual void StartForegroundingState() {}
    virtual void UpdateForegroundingState();
    virtual void StartBusyState();
    virtual void UpdateBusyState() {}

    void Fire(FlowStateFSM::Action in_action) { FlowStateFSM::Fire(m_fsm, in_action); }
    // Whether the UI, when there is one, answers NONE or COMPLETE to the request.
    bool IsUIDone(FlowStateProgress (IFlowUI::*in_request)());

private:
    FlowStateFSM::Machine m_fsm;
    std::string m_name;
    engine::Ref<IFlowUI> m_ui;
    UIAcquisitionMethod m_uiAcquisitionMethod;
    std::vector<engine::Ref<UIInteractionController>> m_interactions;
    std::vector<std::shared_ptr<FlowTransaction>> m_transactions;
    std::weak_ptr<FlowTransaction> m_invocationTransaction;
    FlowService* m_flowService = nullptr;
};

} // namespace game

ENGINE_ENUM_NAMES(game::FlowState::UIAcquisitionMethod, NONE, IN_SCENE, INSTANTIATE);
