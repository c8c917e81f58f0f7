/*
 * Runs the screen flow: a stack of states of which the top one is active, a separate list of
 * global states, and one transition at a time between stack states. A request is checked,
 * StartTransition records the two sides and fires the machine, and UpdateTransitioningState then
 * repeats the life-cycle requests each frame until the curtain and both states are done.
 * CompleteTransition commits the stack and returns the machine to READY, where the top state is
 * activated. A scene change takes the third path, EXITING_SCENE, which has no way back.
 * ServiceUpdate drives all of this, and requests are accepted only in READY.
 */
#include "flow/FlowService.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "flow/FlowStateSet.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/SceneService.h"

#include <algorithm>

namespace game {

namespace {

using Progress = FlowStateProgress;
constexpr Progress k_complete = Progress::COMPLETE;

// Compares addresses, so two separate states of the same class count as different entries.
bool Contains(const std::vector<std::shared_ptr<FlowState>>& in_list, const FlowState* in_state) {
    return std::any_of(in_list.begin(), in_list.end(), [in_state](const auto& in_entry) { return in_entry.get() == in_state; });
}

} // namespace

FlowService::FlowService() {
    // Reserved room only, not a limit: both lists can grow past it.
    m_stateStack.reserve(8);
    m_globalStates.reserve(4);
}

FlowService::~FlowService() { OnUnregister(); }

// ---------------------------------------------------------------------------------------------
// Service hooks

void FlowService::OnCompleteInitialisation() {
    // The machine exists only from here on. Before this GetFSMState answers NONE, so requests are
    // refused and ServiceUpdate does nothing.
    m_fsm.emplace("FlowService", true);
    m_fsm->AddStateBinding(static_cast<int>(FlowFSM::State::READY), [this] { StartReadyState(); },
                           [this] { UpdateReadyState(); }, true);
    m_fsm->AddStateBinding(static_cast<int>(FlowFSM::State::TRANSITIONING), [this] { StartTransitioningState(); },
                           [this] { UpdateTransitioningState(); }, false);
    m_fsm->AddStateBinding(static_cast<int>(FlowFSM::State::EXITING_SCENE), [this] { StartExitingSceneState(); },
                           [this] { UpdateExitingSceneState(); }, false);
    // Started last, so that the start and update operations of all three states are bound before
    // READY is entered.
    m_fsm->Start();
}

// Also run by the destructor. A second run finds the lists empty and the transition state null, so
// it has nothing left to unlink.
void FlowService::OnUnregister() {
    // States may outlive the service (the registry holds them): their links must not dangle.
    for (const std::shared_ptr<FlowState>& state : m_stateStack) state->SetFlowService(nullptr);
    for (const std::shared_ptr<FlowState>& state : m_globalStates) state->SetFlowService(nullptr);
    if (m_transitionState != nullptr) m_transitionState->SetFlowService(nullptr);
    // The references are dropped only after the links are cut, since the service could not reach
    // the states afterwards.
    m_stateStack.clear();
    m_globalStates.clear();
    m_transitionState.reset();
    m_listeners.clear();
    m_backCommandIntercept = {};
    m_externalEngage = {};
}

void FlowService::ServiceUpdate() {
    if (m_fsm) m_fsm->UpdateFSM();
}

void FlowService::Fire(FlowFSM::Action in_action) {
    if (m_fsm) m_fsm->ExecuteAction(static_cast<int>(in_action));
}

FlowFSM::State FlowService::GetFSMState() const {
    return m_fsm ? static_cast<FlowFSM::State>(m_fsm->GetCurrentState()) : FlowFSM::State::NONE;
}

// ---------------------------------------------------------------------------------------------
// Requests

bool FlowService::CheckReady(const char* in_where) const {
    if (IsReadyForStateChange()) return true;
    engine::Log::Warning(in_where, "the flow is {} (running {}); request refused, nothing changed",
                         engine::EnumToName(GetFSMState()), engine::EnumToName(m_transitionType));
    return false;
}

void FlowService::ChangeState(std::shared_ptr<FlowState> in_state) {
    if (!CheckReady("FlowService::ChangeState")) return;
    // READY has already been checked, so a failure here comes from the argument or the stack. A
    // change needs a state to replace, which is why an empty stack is refused; the first state has
    // to arrive by PushState.
    if (!IsReadyForStateChange(in_state.get())) {
        engine::Log::Error("FlowService::ChangeState", "{}; request refused",
                           in_state == nullptr ? "no state given" : m_stateStack.empty() ? "the stack is empty" : "the state is already on the stack");
        return;
    }
    StartTransition(TransitionType::CHANGE, std::move(in_state));
}

void FlowService::PushState(std::shared_ptr<FlowState> in_state) {
    if (!CheckReady("FlowService::PushState")) return;
    if (!IsReadyForStatePush(in_state.get())) {
        engine::Log::Error("FlowService::PushState", "{}; request refused",
                           in_state == nullptr ? "no state given" : "the state is already on the stack");
        return;
    }
    StartTransition(TransitionType::PUSH, std::move(in_state));
}

void FlowService::PopState() {
    if (!CheckReady("FlowService::PopState")) return;
    // Popping the only state would leave nothing to bring forward and the flow would stall.
    if (!IsReadyForStatePop()) {
        // With one state on the stack the pop is refused; with two it goes ahead and leaves one.
        engine::Log::Warning("FlowService::PopState", "{} state(s) on the stack; the last state is never popped",
                             m_stateStack.size());
        return;
    }
    StartTransition(TransitionType::POP, nullptr);
}

void FlowService::Transition(std::shared_ptr<FlowState> in_state, TransitionType in_type) {
    switch (in_type) {
        case TransitionType::CHANGE: ChangeState(std::move(in_state)); break;
        case TransitionType::PUSH: PushState(std::move(in_state)); break;
        // A POP ignores in_state, because the state that leaves is always the top of the stack.
        case TransitionType::POP: PopState(); break;
        default: break;
    }
}

void FlowService::ChangeScene(const std::string& in_scene) {
    if (!CheckReady("FlowService::ChangeScene")) return;
    ForceExternalDisengage();
    // Set before the action fires, because StartExitingSceneState passes this name to the
    // listeners. An empty name asks the application to quit.
    m_nextScene = in_scene;
    Fire(FlowFSM::Action::EXIT_SCENE);
}

bool FlowService::IsReadyForStateChange() const { return GetFSMState() == FlowFSM::State::READY; }

bool FlowService::IsReadyForStateChange(const FlowState* in_state) const {
    return in_state != nullptr && !m_stateStack.empty() && !Contains(m_stateStack, in_state) && IsReadyForStateChange();
}

bool FlowService::IsReadyForStatePush(const FlowState* in_state) const {
    return in_state != nullptr && !Contains(m_stateStack, in_state) && IsReadyForStateChange();
}

bool FlowService::IsReadyForStatePop() const { return m_stateStack.size() >= 2 && IsReadyForStateChange(); }

// ---------------------------------------------------------------------------------------------
// Queries

FlowState* FlowService::GetStateInStack(FlowStateLayer in_layer) const {
    // Searches from the top down, while GetLayerIndexInStack searches from the bottom up. If
    // entries 0 and 2 share a layer, this returns the state at 2 and the other returns index 0.
    for (auto it = m_stateStack.rbegin(); it != m_stateStack.rend(); ++it) {
        if ((*it)->GetFlowStateLayer() == in_layer) return it->get();
    }
    return nullptr;
}

int FlowService::GetLayerIndexInStack(FlowStateLayer in_layer) const {
    for (std::size_t i = 0; i < m_stateStack.size(); ++i) {
        if (m_stateStack[i]->GetFlowStateLayer() == in_layer) return static_cast<int>(i);
    }
    return -1;
}

bool FlowService::CanStateExecute(const FlowState* in_state) const {
    // States covered by another stack state may not execute, while a global state may whatever the
    // stack holds.
    return in_state != nullptr && (in_state == GetActiveStackState() || Contains(m_globalStates, in_state));
}

// ---------------------------------------------------------------------------------------------
// Global states, listeners, engagement

void FlowService::AddGlobalState(std::shared_ptr<FlowState> in_state) {
    if (in_state == nullptr) return;
    // The link is set before Present so the state can reach the service while it presents. Present
    // follows at once because UpdateAllFlowStates removes a global state it finds DISMISSED.
    in_state->SetFlowService(this);
    m_globalStates.push_back(in_state);
    in_state->Present();
}

// Only asks for the dismissal. The entry stays in the list until UpdateAllFlowStates finds the
// state DISMISSED, so it goes on being updated while it closes.
void FlowService::RemoveGlobalState(FlowState& in_state) { in_state.Dismiss(); }

void FlowService::AddListener(IFlowServiceListener* in_listener) {
    if (in_listener != nullptr) m_listeners.emplace_back(in_listener);
}

void FlowService::RemoveListener(IFlowServiceListener* in_listener) {
    std::erase_if(m_listeners, [in_listener](const FlowServiceClientRef<IFlowServiceListener>& in_held) {
        // Entries whose listener no longer exists are swept out along with the named one.
        return in_held.Names(in_listener) || in_held.Get() == nullptr;
    });
}

template <class Call> void FlowService::NotifyListeners(Call in_call) {
    std::erase_if(m_listeners, [](const FlowServiceClientRef<IFlowServiceListener>& in_held) { return in_held.Get() == nullptr; });
    // By index: a listener may add or remove listeners while it is told.
    for (std::size_t i = 0; i < m_listeners.size(); ++i) {
        // The size is read again on each round, so a listener added during the calls is told in
        // the same pass.
        if (IFlowServiceListener* listener = m_listeners[i].Get()) in_call(*listener);
    }
}

bool FlowService::TryExternalEngage(IFlowServiceExternalEngage* in_engage) {
    // There is one holder at a time, and a second request fails even from the current holder. A
    // holder that no longer exists reads as null and leaves the slot free.
    if (m_externalEngage.Get() != nullptr || in_engage == nullptr) return false;
    m_externalEngage = in_engage;
    return true;
}

void FlowService::ExternalDisengage(IFlowServiceExternalEngage* in_engage) {
    // Only the current holder can release the slot; a call from anyone else changes nothing.
    if (m_externalEngage.Names(in_engage)) m_externalEngage = {};
}

void FlowService::ForceExternalDisengage() {
    IFlowServiceExternalEngage* holder = m_externalEngage.Get();
    // Cleared before the holder is told, so the slot is already free while OnForcedDisengage runs.
    m_externalEngage = {};
    if (holder != nullptr) holder->OnForcedDisengage();
}

// ---------------------------------------------------------------------------------------------
// READY

void FlowService::StartReadyState() {
    FlowState* top = GetActiveStackState();
    // Present and Foreground both end in PRESENTED, so this is the step that makes the new top
    // state ACTIVE. With an empty stack the listeners are told of a null state.
    if (top != nullptr) top->Activate();
    NotifyListeners([top](IFlowServiceListener& io_listener) { io_listener.OnReady(top); });
}

void FlowService::UpdateReadyState() {
    UpdateAllFlowStates();
    if (BackKeyWentDown()) RouteBackCommand();
}

void FlowService::RouteBackCommand() {
    // The intercept comes first, then the top state, then the global states. The command stops at
    // an intercept that returns true or at a top state that answers anything but NO_ACTION.
    IFlowServiceBackCommandIntercept* intercept = m_backCommandIntercept.Get();
    if (intercept != nullptr && intercept->HandleBackCommand()) return;
    // A state may have started a transition during the updates above.
    if (!m_stateStack.empty() && IsReadyForStateChange()) {
        // Held by a shared pointer so the state survives its own handler, which may start a
        // transition that takes it off the stack.
        std::shared_ptr<FlowState> top = m_stateStack.back();
        if (top->HandleBackCommand() != FlowActionResult::NO_ACTION) return;
    }
    for (std::size_t i = 0; i < m_globalStates.size(); ++i) {
        std::shared_ptr<FlowState> global = m_globalStates[i];
        // The answer is not looked at, so one global state handling the command does not keep it
        // from the next.
        global->HandleBackCommand();
    }
}

void FlowService::UpdateAllFlowStates() {
    // Each state is held while it updates: a transition it starts may drop it from the lists.
    for (std::size_t i = 0; i < m_stateStack.size(); ++i) {
        std::shared_ptr<FlowState> state = m_stateStack[i];
        // Covered states are updated too, not only the top one.
        state->Update();
    }
    if (m_transitionState != nullptr) {
        std::shared_ptr<FlowState> state = m_transitionState;
        state->Update();
    }
    for (std::size_t i = m_globalStates.size(); i-- > 0;) {
        // The update of a later entry may have shortened the list, so the index is checked again
        // before use.
        if (i >= m_globalStates.size()) continue;
        std::shared_ptr<FlowState> state = m_globalStates[i];
        state->Update();
        if (state->GetCurrentState() == FlowStateFSM::State::DISMISSED) {
            // Looked up again by pointer, because the state's own update may have shifted its
            // position or already removed it.
            auto found = std::find(m_globalStates.begin(), m_globalStates.end(), state);
            if (found != m_globalStates.end()) m_globalStates.erase(found);
            state->SetFlowService(nullptr);
        } else if (state->GetCurrentState() == FlowStateFSM::State::PRESENTED) {
            // Stack states are activated on entry to READY. Global states take no part in
            // transitions, so their activation happens here once they are presented.
            state->Activate();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// TRANSITIONING

void FlowService::StartTransition(TransitionType in_type, std::shared_ptr<FlowState> in_state) {
    ForceExternalDisengage();
    if (in_type == TransitionType::POP) {
        // A POP takes its state off the stack now, while CHANGE and PUSH leave the stack alone
        // until CompleteTransition. With Menu and Shop stacked, a POP holds Shop as the transition
        // state and Menu becomes the top. A CHANGE to Map keeps Shop on top until the end, when
        // the stack becomes Menu, Map.
        m_transitionState = m_stateStack.back();
        m_transitionState->SetFlowService(nullptr);
        m_stateStack.pop_back();
    } else {
        m_transitionState = std::move(in_state);
        m_transitionState->SetFlowService(this);
    }
    // Must be set before GetOutgoingState is called below, since that function picks the side by
    // transition type.
    m_transitionType = in_type;

    FlowState* top = GetActiveStackState();
    FlowState& state = *m_transitionState;
    switch (in_type) {
        case TransitionType::CHANGE:
            // The top is not null here, because a CHANGE is refused while the stack is empty. A
            // PUSH has no such guarantee and tests for it.
            m_presentCurtainForTransition = top->RequireCurtainClosedForDismiss() || state.RequireCurtainClosedForPresent();
            break;
        case TransitionType::PUSH:
            m_presentCurtainForTransition = (top != nullptr && top->RequireCurtainClosedForBackground()) ||
                                            state.RequireCurtainClosedForPresent();
            break;
        default:  // POP: the popped state and the new top
            m_presentCurtainForTransition = state.RequireCurtainClosedForDismiss() ||
                                            (top != nullptr && top->RequireCurtainClosedForPresent());
            break;
    }
    // Each transition starts with the curtain counted as not yet closed, whatever the last one
    // left behind.
    m_curtainPresented = false;

    // Dismiss and Background both begin from DEACTIVATED, so the outgoing state must leave ACTIVE
    // before the transition updates make those requests.
    if (FlowState* outgoing = GetOutgoingState()) outgoing->Deactivate();
    Fire(FlowFSM::Action::TRANSITION);
}

void FlowService::StartTransitioningState() {
    FlowState* from = GetOutgoingState();
    FlowState* to = GetIncomingState();
    NotifyListeners([from, to](IFlowServiceListener& io_listener) { io_listener.OnTransition(from, to); });
}

FlowState* FlowService::GetOutgoingState() const {
    // A popped state is held in m_transitionState and leaves, while in a CHANGE or PUSH the held
    // state is the one arriving. GetIncomingState is the mirror image.
    return m_transitionType == TransitionType::POP ? m_transitionState.get() : GetActiveStackState();
}

FlowState* FlowService::GetIncomingState() const {
    return m_transitionType == TransitionType::POP ? GetActiveStackState() : m_transitionState.get();
}

FlowStateProgress FlowService::CloseCurtain() {
    // Once phase 2 starts opening the curtain, Present would no longer describe the earlier close
    // and could even close it again. The flag keeps the answer at COMPLETE for the rest of the
    // transition.
    if (m_curtainPresented) return k_complete;
    IFlowUI* curtain = m_curtainUI.Get();
    return curtain != nullptr ? curtain->Present() : k_complete;
}

FlowStateProgress FlowService::OutgoingRequest(FlowState& io_outgoing) {
    // A pushed-over state stays on the stack and is only backgrounded, so a later POP can bring it
    // back with Foreground. In the other kinds the outgoing state is dismissed.
    return m_transitionType == TransitionType::PUSH ? io_outgoing.Background() : io_outgoing.Dismiss();
}

FlowStateProgress FlowService::IncomingRequest(FlowState* io_incoming) {
    if (io_incoming == nullptr) return k_complete;
    return m_transitionType == TransitionType::POP ? io_incoming->Foreground() : io_incoming->Present();
}

void FlowService::UpdateTransitioningState() {
    // All four results below are worked out afresh each frame. This works because a request that
    // has reached its target keeps answering COMPLETE when repeated.
    const bool knownKind = m_transitionType == TransitionType::CHANGE || m_transitionType == TransitionType::PUSH ||
                           m_transitionType == TransitionType::POP;
    if (knownKind) {
        IFlowUI* curtain = m_curtainUI.Get();
        FlowState* outgoing = GetOutgoingState();
        FlowState* incoming = GetIncomingState();
        const bool pushOntoEmpty = outgoing == nullptr;
        Progress a = Progress::NONE;  // the curtain has closed
        Progress b = Progress::NONE;  // the outgoing side is done
        Progress c = Progress::NONE;  // the curtain has opened
        Progress d = Progress::NONE;  // the incoming side is done

        // Phase 1: the outgoing side against the curtain close.
        if (pushOntoEmpty) {
            b = k_complete;
            // With nobody leaving, the first push waits only for the curtain, and only if the new
            // state requires it closed.
            a = m_presentCurtainForTransition && curtain != nullptr ? CloseCurtain() : k_complete;
        } else if (!m_presentCurtainForTransition || curtain == nullptr) {
            b = OutgoingRequest(*outgoing);
            a = k_complete;
        } else {
            // The outgoing state chooses the order: it leaves after the curtain has closed, while
            // it closes, or before it starts to close.
            switch (outgoing->GetCurtainBehaviourForDismiss()) {
                case CurtainBehaviour::CHANGE_BEFORE:
                    a = CloseCurtain();
                    if (a == k_complete) b = OutgoingRequest(*outgoing);
                    break;
                case CurtainBehaviour::CHANGE_DURING:
                    a = CloseCurtain();
                    b = OutgoingRequest(*outgoing);
                    break;
                case CurtainBehaviour::CHANGE_AFTER:
                    b = OutgoingRequest(*outgoing);
                    if (b == k_complete) a = CloseCurtain();
                    break;
            }
        }

        // Phase 2: the curtain open against the incoming side.
        const bool outgoingDone = pushOntoEmpty || b == k_complete || outgoing->AllowOtherStatesToPresentDuringDismissal();
        // A state that allows others to present during its dismissal lets the incoming side start
        // early. The transition still cannot complete until the outgoing side is done.
        if (a == k_complete && outgoingDone) {
            if (curtain == nullptr) {
                d = IncomingRequest(incoming);
                c = k_complete;
            } else {
                // The close counts as done from the frame the curtain is first seen closed.
                if (curtain->GetFSMState() == FlowStateFSM::State::PRESENTED) {
                    // The life cycle allows DISMISS only from DEACTIVATED, which is reached only
                    // through ACTIVE. The curtain is therefore stepped through both at once so
                    // that it can be dismissed below.
                    curtain->Activate();
                    curtain->Deactivate();
                    m_curtainPresented = true;
                }
                const CurtainBehaviour behaviour = incoming != nullptr ? incoming->GetCurtainBehaviourForPresent()
                                                                       : CurtainBehaviour::CHANGE_DURING;
                // Here the incoming state chooses the order. A curtain that was never closed is
                // asked to dismiss too; under the life-cycle rule a machine already in DISMISSED
                // answers COMPLETE.
                switch (behaviour) {
                    case CurtainBehaviour::CHANGE_BEFORE:
                        c = curtain->Dismiss();
                        if (c == k_complete) d = IncomingRequest(incoming);
                        break;
                    case CurtainBehaviour::CHANGE_DURING:
                        c = curtain->Dismiss();
                        d = IncomingRequest(incoming);
                        break;
                    case CurtainBehaviour::CHANGE_AFTER:
                        d = IncomingRequest(incoming);
                        if (d == k_complete) c = curtain->Dismiss();
                        break;
                }
            }
        }
        // A result not requested yet is still NONE, so a skipped step holds the transition open.
        // An ERROR does the same.
        if (a == k_complete && b == k_complete && c == k_complete && d == k_complete) CompleteTransition();
    }
    UpdateAllFlowStates();
}

void FlowService::CompleteTransition() {
    switch (m_transitionType) {
        case TransitionType::CHANGE:
            // The replaced state loses its link as it leaves the stack. A popped state was already
            // unlinked in StartTransition.
            m_stateStack.back()->SetFlowService(nullptr);
            m_stateStack.back() = m_transitionState;
            break;
        case TransitionType::PUSH: m_stateStack.push_back(m_transitionState); break;
        default: break;
    }
    // Released once the stack holds the state and before the action fires. Otherwise
    // UpdateAllFlowStates would update it twice, as a stack entry and as the transition state.
    m_transitionState.reset();
    Fire(FlowFSM::Action::COMPLETE_TRANSITION);
}

// ---------------------------------------------------------------------------------------------
// EXITING_SCENE

void FlowService::StartExitingSceneState() {
    if (FlowState* top = GetActiveStackState()) top->Deactivate();
    NotifyListeners([this](IFlowServiceListener& io_listener) { io_listener.OnSceneTransition(m_nextScene); });
    // Checked on entry so that the error is logged once; the update runs every frame and returns
    // silently in this case.
    if (GlobalDirector::Service<SceneService>() == nullptr) {
        engine::Log::Error("FlowService::StartExitingSceneState", "no scene service; the flow stays in '{}'",
                           engine::World::Current() != nullptr ? engine::World::Current()->GetActiveSceneName() : "");
    }
}

void FlowService::UpdateExitingSceneState() {
    IFlowUI* curtain = m_curtainUI.Get();
    // Only IN_PROGRESS holds the exit back. A curtain that answers ERROR does not keep the scene
    // from changing.
    if (curtain != nullptr && m_closeCurtainOnSceneExit && curtain->Present() == Progress::IN_PROGRESS) return;
    SceneService* scenes = GlobalDirector::Service<SceneService>();
    if (scenes == nullptr) return;  // logged on entry
    // Repeated each frame until the scene goes; the scene service keeps the first request.
    if (m_nextScene.empty()) {
        scenes->QuitApplication();
    } else {
        // The static states are cleared before a scene load is requested, and left alone when the
        // application quits.
        FlowStateSet::ClearStaticStates();
        scenes->LoadScene(m_nextScene);
    }
}

bool FlowService::BackKeyWentDown() const {
    const engine::Input* input = engine::Input::Current();
    // Without a current input object the key counts as not pressed.
    return input != nullptr && input->IsBackPressed();
}

} // namespace game
