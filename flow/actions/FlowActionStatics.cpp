/*
 * Carries out the flow actions, mostly through the scene's FlowService. Actions on the stack first
 * need a ready service, and those that use their target at once look it up before changing
 * anything. Plain state and scene changes sideline the caller's invocation transaction, while pops
 * that continue on the opener cancel it and attach a command, which may repeat the step there.
 * EXECUTED means the request was made, not that its effect is complete.
 */
#include "flow/actions/FlowActionStatics.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "flow/FlowService.h"
#include "flow/FlowStateSet.h"
#include "flow/FlowTransaction.h"
#include "flow/UIInteractionController.h"
#include "flow/actions/FlowActionCommands.h"
#include "framework/core/LocalDirector.h"

#include <memory>

namespace game {
namespace {

using R = FlowActionResult;

// The scene's flow service when it is READY, else null.
FlowService* ReadyService(const char* in_where) {
    // A missing service is logged by the lookup; one that is merely not ready gives null without a
    // log line from here.
    FlowService* service = FindSceneFlowService(in_where);
    return service != nullptr && service->IsReadyForStateChange() ? service : nullptr;
}

// A state that was not opened through a transaction has none, and nothing is done.
void SidelineInvocation(FlowState& io_state) {
    if (FlowTransaction* invocation = io_state.GetInvocationTransaction()) invocation->Sideline();
}

// Cancels the modal's invocation transaction with in_command to run on its opener, then pops.
// Without a transaction the pop alone ends the chain.
void PopHandingOn(FlowService& io_service, FlowState& io_state, std::unique_ptr<IFlowActionCommand> in_command) {
    if (FlowTransaction* invocation = io_state.GetInvocationTransaction()) {
        invocation->Cancel();
        // The command is filed under CANCELLED to match the Cancel above, and before the pop so
        // that it is in place when the modal leaves. Without a transaction it is destroyed unused
        // on return.
        invocation->AddStateCommand(FlowTransaction::State::CANCELLED, std::move(in_command));
    }
    io_service.PopState();
}

void ChangeUnlessTop(FlowService& io_service, std::shared_ptr<FlowState> in_target) {
    // Compares addresses, so it relies on the lookup giving the same object as the one on the
    // stack. If the target is already on top nothing happens, and callers still answer EXECUTED.
    if (io_service.GetActiveStackState() != in_target.get()) io_service.ChangeState(std::move(in_target));
}

} // namespace

// A missing director and a missing service are treated alike: one error is logged under in_where
// and null returned. Readiness is not tested here.
FlowService* FindSceneFlowService(const char* in_where) {
    LocalDirector* director = LocalDirector::GetInstance();
    FlowService* service = director != nullptr ? director->GetService<FlowService>() : nullptr;
    if (service == nullptr) engine::Log::Error(in_where, "the scene has no flow service; action ignored");
    return service;
}

FlowActionResult FAChangeStateStatic::Execute(FlowState& in_state, FlowStateType in_toType) {
    FlowService* service = ReadyService("FAChangeStateStatic::Execute");
    if (service == nullptr) return R::NOT_EXECUTED;
    std::shared_ptr<FlowState> target = FlowStateSet::GetStaticState(in_toType);
    if (target == nullptr) return R::NOT_EXECUTED;
    // Comes after both checks, so a refused change leaves the transaction as it was.
    SidelineInvocation(in_state);
    service->ChangeState(std::move(target));
    return R::EXECUTED;
}

FlowActionResult FAPushModalStatic::Execute(FlowState& in_state, FlowStateType in_pushType) {
    FlowService* service = ReadyService("FAPushModalStatic::Execute");
    if (service == nullptr) return R::NOT_EXECUTED;
    std::shared_ptr<FlowState> target = FlowStateSet::GetStaticState(in_pushType);
    if (target == nullptr) return R::NOT_EXECUTED;
    // Shared by opener and modal: the opener keeps it in its list, the modal as its invocation,
    // where the popping actions look for it.
    auto transaction = std::make_shared<FlowTransaction>();
    in_state.AddTransaction(transaction);
    target->SetInvocationTransaction(transaction);
    // Tested while target still holds the state; PushState then takes the pointer over.
    if (!service->IsReadyForStatePush(target.get())) return R::NOT_EXECUTED;
    service->PushState(std::move(target));
    return R::EXECUTED;
}

// Pops whatever is on top, not necessarily the given state, and leaves the invocation transaction
// alone.
FlowActionResult FAPopStateStatic::Execute(FlowState&) {
    FlowService* service = ReadyService("FAPopStateStatic::Execute");
    if (service == nullptr) return R::NOT_EXECUTED;
    service->PopState();
    return R::EXECUTED;
}

FlowActionResult FAPopAndChangeStateStatic::Execute(FlowState& in_state, FlowStateType in_toType) {
    std::shared_ptr<FlowState> target = FlowStateSet::GetStaticState(in_toType);
    FlowService* service = ReadyService("FAPopAndChangeStateStatic::Execute");
    if (service == nullptr || target == nullptr) return R::NOT_EXECUTED;
    // A modal with a MAIN target pops and its opener decides again: a MAIN opener has the target's
    // layer and changes, a modal one pops too.
    if (target->GetFlowStateLayer() != in_state.GetFlowStateLayer()) {
        PopHandingOn(*service, in_state, std::make_unique<FAPopAndChangeStateCommand>(in_toType));
    } else {
        ChangeUnlessTop(*service, std::move(target));
    }
    return R::EXECUTED;
}

FlowActionResult FAPopAllAndChangeStateStatic::Execute(FlowState& in_state, FlowStateType in_toType) {
    FlowService* service = ReadyService("FAPopAllAndChangeStateStatic::Execute");
    if (service == nullptr) return R::NOT_EXECUTED;
    std::shared_ptr<FlowState> target = FlowStateSet::GetStaticState(in_toType);
    if (target == nullptr) return R::NOT_EXECUTED;
    // The test looks at the caller's layer, not the target's, so unwinding goes on to MAIN
    // whatever the key. With two modals above MAIN, runs one and two pop and run three changes.
    if (in_state.GetFlowStateLayer() != FlowStateLayer::MAIN) {
        PopHandingOn(*service, in_state, std::make_unique<FAPopAllAndChangeStateCommand>(in_toType));
    } else {
        ChangeUnlessTop(*service, std::move(target));
    }
    return R::EXECUTED;
}

FlowActionResult FAPopAndPushStateStatic::Execute(FlowState& in_state, FlowStateType in_pushType) {
    FlowService* service = ReadyService("FAPopAndPushStateStatic::Execute");
    if (service == nullptr) return R::NOT_EXECUTED;
    // The push runs as a command on the opener, so the new modal belongs to that state and not to
    // the one being popped. With no transaction the state is popped and nothing is pushed.
    if (FlowTransaction* invocation = in_state.GetInvocationTransaction()) {
        invocation->Cancel();
        invocation->AddStateCommand(FlowTransaction::State::CANCELLED, std::make_unique<FAPushModalCommand>(in_pushType));
    }
    service->PopState();
    return R::EXECUTED;
}

FlowActionResult FAChangeSceneStatic::Execute(FlowState& in_state, const std::string& in_scene) {
    FlowService* service = ReadyService("FAChangeSceneStatic::Execute");
    if (service == nullptr) return R::NOT_EXECUTED;
    // The counter is optional: without an entry or a function the scene still changes. It is
    // called after the readiness check, so refused requests are not counted.
    if (auto* counter = engine::World::FindCurrent<FAChangeSceneStatic::Counter>(); counter != nullptr && counter->m_count) {
        counter->m_count();
    }
    SidelineInvocation(in_state);
    service->ChangeScene(in_scene);
    return R::EXECUTED;
}

// The one action here whose answer is decided by the state itself; it needs no service.
FlowActionResult FAGenericMessageStatic::Execute(FlowState& in_state, const std::string& in_message) {
    return in_state.HandleGenericMessage(in_message);
}

// Works on the target it is given and does not check the service, so the press is added even while
// no state change is possible.
FlowActionResult FAAddInteractionControllerStatic::Execute(FlowState& in_target, UIInteractionController& in_controller) {
    in_target.AddInteraction(in_controller);
    return R::EXECUTED;
}

// Answers EXECUTED even when no opener is set; the warning is then the only sign.
FlowActionResult FAWeblinkStatic::Execute(FlowState&, const std::string& in_url) {
    if (auto* opener = engine::World::FindCurrent<FAWeblinkStatic::LinkOpener>(); opener != nullptr && opener->m_open) {
        opener->m_open(in_url);
    } else {
        engine::Log::Warning("FAWeblinkStatic::Execute", "no link opener is set; '{}' not opened", in_url);
    }
    return R::EXECUTED;
}

} // namespace game
