/*
 * Runs one state's life cycle, UI, queued presses and transactions from a per-frame Update.
 * Requests only move the state machine; the waiting happens in the per-state update hooks, which
 * ask the UI again each frame until it is done and then fire the completion action. While ACTIVE,
 * a frame first advances the owned transactions and then runs the actions behind each queued
 * press. Presses and transactions share ProcessActions, whose combined result decides whether
 * later presses still run and whether an approved transaction completes.
 */
#include "flow/FlowState.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "flow/FlowService.h"
#include "flow/FlowTransaction.h"
#include "flow/IFlowAction.h"
#include "flow/UIInteractionController.h"
#include "framework/core/SceneObjectUtils.h"

#include <algorithm>

namespace game {

using S = FlowStateFSM::State;
using A = FlowStateFSM::Action;

// The machine takes its name from in_name before m_name moves it away. This holds because m_fsm is
// declared before m_name in the class, and members are initialised in declaration order.
FlowState::FlowState(std::string in_name, UIAcquisitionMethod in_method)
    : m_fsm(in_name, false), m_name(std::move(in_name)), m_uiAcquisitionMethod(in_method) {
    // Bound in state order; the machine binds member operations, so a state is never copied.
    const std::pair<void (FlowState::*)(), void (FlowState::*)()> bindings[] = {
        {&FlowState::StartInitializationState, &FlowState::UpdateInitializationState},
        {&FlowState::StartDismissedState, &FlowState::UpdateDismissedState},
        {&FlowState::StartPresentingState, &FlowState::UpdatePresentingState},
        {&FlowState::StartPresentedState, &FlowState::UpdatePresentedState},
        {&FlowState::StartActiveState, &FlowState::UpdateActiveState},
        {&FlowState::StartDeactivatedState, &FlowState::UpdateDeactivatedState},
        {&FlowState::StartDismissingState, &FlowState::UpdateDismissingState},
        {&FlowState::StartBackgroundingState, &FlowState::UpdateBackgroundingState},
        {&FlowState::StartBackgroundedState, &FlowState::UpdateBackgroundedState},
        {&FlowState::StartForegroundingState, &FlowState::UpdateForegroundingState},
        {&FlowState::StartBusyState, &FlowState::UpdateBusyState},
    };
    FlowStateFSM::BindLifeCycle(m_fsm, *this, bindings, S::DISMISSED);
    m_interactions.reserve(4);
    // The derived part does not exist yet, so any hook the machine calls from here runs
    // FlowState's own version, not an override.
    m_fsm.Start();
}

FlowState::~FlowState() = default;

// ---------------------------------------------------------------------------------------------
// Life-cycle requests

FlowStateProgress FlowState::Present() { return FlowStateFSM::Present(m_fsm); }
FlowStateProgress FlowState::Dismiss() { return FlowStateFSM::Dismiss(m_fsm); }
FlowStateProgress FlowState::Background() { return FlowStateFSM::Background(m_fsm); }
FlowStateProgress FlowState::Foreground() { return FlowStateFSM::Foreground(m_fsm); }
FlowStateProgress FlowState::Busy() { return FlowStateFSM::Busy(m_fsm); }
FlowStateProgress FlowState::Ready() { return FlowStateFSM::Ready(m_fsm); }
void FlowState::Activate() { Fire(A::ACTIVATE); }
void FlowState::Deactivate() { Fire(A::DEACTIVATE); }

// A press queued by UniversalUpdate can still be processed in this same frame, while one queued by
// UniversalLateUpdate comes after the clear and waits for the next Update.
void FlowState::Update() {
    UniversalUpdate();
    m_fsm.UpdateFSM();
    // Presses that arrived while not ACTIVE, or were left unprocessed, are dropped here.
    m_interactions.clear();
    UniversalLateUpdate();
}

// ---------------------------------------------------------------------------------------------
// Life-cycle states

void FlowState::StartPresentingState() {
    // A UI kept from an earlier presentation is reused. The result of AcquireUI is ignored:
    // without a UI, IsUIDone answers true and presenting completes anyway.
    if (m_ui.Get() == nullptr && m_uiAcquisitionMethod != UIAcquisitionMethod::NONE) AcquireUI();
}

// The request both starts the UI's work and polls it, so callers repeat it every frame. A missing
// UI counts as done; otherwise a state whose UI was destroyed midway would wait for ever.
bool FlowState::IsUIDone(FlowStateProgress (IFlowUI::*in_request)()) {
    IFlowUI* ui = m_ui.Get();
    if (ui == nullptr) return true;
    const FlowStateProgress progress = (ui->*in_request)();
    return progress == FlowStateProgress::NONE || progress == FlowStateProgress::COMPLETE;
}

void FlowState::UpdatePresentingState() {
    if (IsUIDone(&IFlowUI::Present)) Fire(A::PRESENT_COMPLETE);
}

// ACTIVE, DEACTIVATED and BUSY tell the UI once on entry and wait for no answer, unlike the four
// moving states that poll through IsUIDone.
void FlowState::StartActiveState() {
    if (IFlowUI* ui = m_ui.Get()) ui->Activate();
}

// A transaction added while a press is processed is first updated in the next ACTIVE frame,
// because transactions have already had their turn.
void FlowState::UpdateActiveState() {
    UpdateTransactions();
    ProcessInteractions();
}

void FlowState::StartDeactivatedState() {
    if (IFlowUI* ui = m_ui.Get()) ui->Deactivate();
}

void FlowState::UpdateDismissingState() {
    if (!IsUIDone(&IFlowUI::Dismiss)) return;
    // The UI is let go before the completion fires, so an instantiated UI is no longer referenced
    // when the state becomes DISMISSED.
    ManageUIOnDismiss();
    Fire(A::DISMISS_COMPLETE);
}

void FlowState::UpdateBackgroundingState() {
    if (IsUIDone(&IFlowUI::Background)) Fire(A::BACKGROUND_COMPLETE);
}

void FlowState::UpdateForegroundingState() {
    if (IsUIDone(&IFlowUI::Foreground)) Fire(A::FOREGROUND_COMPLETE);
}

void FlowState::StartBusyState() {
    if (IFlowUI* ui = m_ui.Get()) ui->Busy();
}

// ---------------------------------------------------------------------------------------------
// The UI

bool FlowState::AcquireUI() {
    switch (m_uiAcquisitionMethod) {
        case UIAcquisitionMethod::IN_SCENE: return AcquireUIFromScene();
        case UIAcquisitionMethod::INSTANTIATE: return InstantiateUI();
        case UIAcquisitionMethod::NONE: break;
    }
    return true;
}

bool FlowState::InstantiateUI() {
    if (m_ui.Get() != nullptr) return true;
    const std::string path = GetUITemplatePath();
    engine::SceneObject* object = SceneObjectUtils::InstantiateFromTemplatePath(path, false);
    if (object == nullptr) return false;
    IFlowUI* ui = object->GetComponentInChildren<IFlowUI>(true);
    if (ui == nullptr) {
        // Without its UI the copy would stay in the scene for ever.
        engine::Log::Error("FlowState::InstantiateUI", "template '{}' of state '{}' holds no UI; copy destroyed, state goes on without a UI",
                           path, m_name);
        object->GetWorld().Destroy(*object);
        return false;
    }
    // The reference is set before Initialize so that GetUI already answers if the UI asks its
    // state during the call.
    m_ui = ui;
    ui->Initialize(this);
    return true;
}

// Only an instantiated UI is destroyed, and the next presentation creates a new one. A UI found in
// the scene stays referenced for reuse.
bool FlowState::ManageUIOnDismiss() {
    if (m_uiAcquisitionMethod == UIAcquisitionMethod::INSTANTIATE) ReleaseUIReferenceAndDestroySceneObject();
    return true;
}

bool FlowState::ReleaseUIReferenceOnly() {
    m_ui.Reset();
    return true;
}

bool FlowState::ReleaseUIReferenceAndDestroySceneObject() {
    if (IFlowUI* ui = m_ui.Get()) ui->GetSceneObject().GetWorld().Destroy(ui->GetSceneObject());
    m_ui.Reset();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Presses and actions

void FlowState::AddInteraction(UIInteractionController& in_controller) { m_interactions.emplace_back(&in_controller); }

void FlowState::ProcessInteractions() {
    // Presses held back by exclusive input are not kept for later; Update clears the queue right
    // after.
    if (m_flowService != nullptr && !m_flowService->ShouldStatesProcessInteractions()) return;
    // Index loop: an action may queue further presses while we walk.
    for (std::size_t i = 0; i < m_interactions.size(); ++i) {
        UIInteractionController* controller = m_interactions[i].Get();
        // The controller may have been destroyed since its press was queued.
        if (controller == nullptr) continue;
        if (ProcessInteraction(*controller) == FlowActionResult::EXECUTED_EXCLUSIVE) return;
    }
}

// The custom handler runs even when an action answered EXECUTED_EXCLUSIVE. The larger enumerator
// wins, so the order of values in FlowActionResult is part of the behaviour.
FlowActionResult FlowState::ProcessInteraction(UIInteractionController& in_controller) {
    std::vector<IFlowActionMono*> monos;
    in_controller.GetObject().GetComponents<IFlowActionMono>(monos);
    // A span of base pointers cannot view a vector of derived pointers, so they are converted one
    // by one.
    std::vector<IFlowAction*> actions(monos.begin(), monos.end());
    const FlowActionResult fromActions = ProcessActions(actions);
    const FlowActionResult custom = HandleCustomInteraction(in_controller);
    return std::max(fromActions, custom);
}

// Results EXECUTED and NOT_EXECUTED give executed 1 of counted 2, hence EXECUTED_PARTIAL; EXECUTED
// and NO_ACTION give 1 of 1, hence EXECUTED. A list with only nulls or uncounted results ends as
// NOT_EXECUTED.
FlowActionResult FlowState::ProcessActions(FlowState& in_state, std::span<IFlowAction* const> in_actions) {
    if (in_actions.empty()) return FlowActionResult::NOT_EXECUTED;
    int counted = 0;
    int executed = 0;
    for (IFlowAction* action : in_actions) {
        if (action == nullptr) continue;
        switch (action->Execute(in_state)) {
            case FlowActionResult::EXECUTED_EXCLUSIVE: return FlowActionResult::EXECUTED_EXCLUSIVE;
            case FlowActionResult::EXECUTED: ++counted; ++executed; break;
            case FlowActionResult::NOT_EXECUTED: ++counted; break;
            default: break;  // NO_ACTION and EXECUTED_PARTIAL are not counted
        }
    }
    if (executed == 0) return FlowActionResult::NOT_EXECUTED;
    return executed >= counted ? FlowActionResult::EXECUTED : FlowActionResult::EXECUTED_PARTIAL;
}

FlowActionResult FlowState::HandleBackCommand() {
    if (m_flowService == nullptr || !m_flowService->IsReadyForStatePop()) return FlowActionResult::NO_ACTION;
    // This pops whatever is on top of the stack, so the default suits a state that is itself the
    // top.
    m_flowService->PopState();
    return FlowActionResult::EXECUTED;
}

// ---------------------------------------------------------------------------------------------
// Transactions

void FlowState::AddTransaction(std::shared_ptr<FlowTransaction> in_transaction) {
    // Null is refused here because UpdateTransactions dereferences every entry unchecked.
    if (in_transaction != nullptr) m_transactions.push_back(std::move(in_transaction));
}

void FlowState::UpdateTransactions() {
    if (FlowTransaction* invocation = GetInvocationTransaction();
        invocation != nullptr && invocation->GetState() == FlowTransaction::State::SIDELINED) {
        invocation->Resume();  // the modal is active again
    }
    // A removed GARBAGE entry lets the next one take its index, so none is skipped.
    for (std::size_t i = 0; i < m_transactions.size();) {
        // The copied pointer keeps the transaction alive and the reference valid even if a hook
        // adds a transaction and the vector reallocates.
        std::shared_ptr<FlowTransaction> transaction = m_transactions[i];
        UpdateTransaction(*transaction);
        if (transaction->GetState() == FlowTransaction::State::GARBAGE) {
            m_transactions.erase(m_transactions.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// The state is read afresh at each step, so one call can carry a transaction from PENDING through
// APPROVED and COMPLETED to GARBAGE. One that stays PENDING or APPROVED is simply tried again in
// the next ACTIVE frame. Garbage comes last, after the commands and the hook have seen the
// outcome.
void FlowState::UpdateTransaction(FlowTransaction& io_transaction) {
    using T = FlowTransaction::State;
    bool handled = false;
    if (io_transaction.GetState() == T::PENDING) TryApproveTransaction(io_transaction);
    if (io_transaction.GetState() == T::APPROVED) TryCompleteTransaction(io_transaction);
    if (io_transaction.GetState() == T::DENIED) {
        ProcessTransactionStateActions(io_transaction);
        OnTransactionDenied(io_transaction);
        handled = true;
    }
    if (io_transaction.GetState() == T::CANCELLED) {
        ProcessTransactionStateActions(io_transaction);
        OnTransactionCancelled(io_transaction);
        handled = true;
    } else if (io_transaction.GetState() == T::SIDELINED) {
        // Finding the transaction still sidelined while its owner is updating counts as a
        // cancellation. Cancel comes first, so the commands are fetched after it.
        io_transaction.Cancel();
        ProcessTransactionStateActions(io_transaction);
        OnTransactionCancelled(io_transaction);
        handled = true;
    }
    if (io_transaction.GetState() == T::COMPLETED) {
        ProcessTransactionStateActions(io_transaction);
        OnTransactionCompleted(io_transaction);
        io_transaction.Garbage();
    } else if (handled) {
        io_transaction.Garbage();
    }
}

void FlowState::TryCompleteTransaction(FlowTransaction& io_transaction) {
    // Only a full EXECUTED completes. With any other result, such as EXECUTED_PARTIAL, the
    // transaction stays APPROVED and its whole command list runs again next time, including
    // commands that already executed.
    if (ProcessTransactionStateActions(io_transaction) == FlowActionResult::EXECUTED) io_transaction.Complete();
}

FlowActionResult FlowState::ProcessTransactionStateActions(FlowTransaction& in_transaction) {
    std::vector<IFlowAction*> commands;
    if (!in_transaction.GetStateCommands(commands)) return FlowActionResult::NO_ACTION;
    return ProcessActions(commands);
}

} // namespace game
