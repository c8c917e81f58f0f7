/*
 * Runs a screen UI through its life cycle on a state machine that Initialize creates. OnFrame
 * updates the machine, which calls the bound Start and Update handlers, and the default handlers
 * of passing steps fire the action that completes them. Requests such as Present and Dismiss go to
 * the same machine and answer ERROR until it exists. Handlers also switch m_interactionEnabled,
 * which is pushed to the registered controllers, while presses travel the other way through
 * RelayInteraction to the linked flow state. A main canvas, kept per World, is the default parent.
 */
#include "flow/UIBase.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/serial/Fields.h"
#include "flow/FlowState.h"
#include "flow/UIInteractionController.h"

#include <algorithm>

namespace game {

using S = FlowStateFSM::State;
using A = FlowStateFSM::Action;

namespace {

// The running World's main canvas (its context entry).
struct MainCanvas {
    engine::Ref<UICanvasController> m_controller;
};

} // namespace

UICanvasController* UICanvasController::GetMain() {
    MainCanvas* main = engine::World::FindCurrent<MainCanvas>();
    return main != nullptr ? main->m_controller.Get() : nullptr;
}

void UICanvasController::OnCreate() {
    MainCanvas& main = GetWorld().GetContext().Get<MainCanvas>();
    // The first controller keeps the place while its reference resolves; another canvas created
    // meanwhile is ignored.
    if (main.m_controller.Get() == nullptr) main.m_controller = this;
}

// ---------------------------------------------------------------------------------------------
// Initialisation and requests

void UIBase::DescribeFields(engine::FieldList<UIBase>& out_fields) {
    out_fields.Add("m_UIContainer", &UIBase::m_UIContainer)
        .Add("m_activeAfterInitialization", &UIBase::m_activeAfterInitialization);
}

void UIBase::Initialize(FlowState* in_state) {
    // The state is linked and parenting attempted before the machine starts, so the handlers can
    // use both. A repeated call replaces the machine and begins the life cycle again.
    LinkToFlowState(in_state);
    if (GetTransform().GetParent() == nullptr) AttachToParent();
    m_fsm.emplace(GetObject().GetName(), true);
    // These point to virtual members, so a call through them reaches a subclass's override and the
    // table needs no change for it.
    const std::pair<void (UIBase::*)(), void (UIBase::*)()> bindings[] = {
        {&UIBase::StartInitializationState, &UIBase::UpdateInitializationState},
        {&UIBase::StartDismissedState, &UIBase::UpdateDismissedState},
        {&UIBase::StartPresentingState, &UIBase::UpdatePresentingState},
        {&UIBase::StartPresentedState, &UIBase::UpdatePresentedState},
        {&UIBase::StartActiveState, &UIBase::UpdateActiveState},
        {&UIBase::StartDeactivatedState, &UIBase::UpdateDeactivatedState},
        {&UIBase::StartDismissingState, &UIBase::UpdateDismissingState},
        {&UIBase::StartBackgroundingState, &UIBase::UpdateBackgroundingState},
        {&UIBase::StartBackgroundedState, &UIBase::UpdateBackgroundedState},
        {&UIBase::StartForegroundingState, &UIBase::UpdateForegroundingState},
        {&UIBase::StartBusyState, &UIBase::UpdateBusyState},
    };
    FlowStateFSM::BindLifeCycle(*m_fsm, *this, bindings, S::INITIALIZATION);
    m_fsm->Start();
}

void UIBase::StandardAttachToParent() {
    UICanvasController* canvas = UICanvasController::GetMain();
    if (canvas == nullptr) {
        engine::Log::Warning("UIBase::StandardAttachToParent", "no main canvas for '{}'; the UI stays where it is",
                             GetObject().GetName());
        return;
    }
    GetTransform().SetParent(&canvas->GetTransform(), false);
}

void UIBase::LinkToFlowState(FlowState* in_state) {
    // Held weakly, so the UI does not keep its state alive and GetFlowState answers null once the
    // state is gone.
    m_flowState = in_state != nullptr ? in_state->weak_from_this() : std::weak_ptr<FlowState>();
}

// COUNT stands for having no machine yet; it matches none of the states the requests test for.
FlowStateFSM::State UIBase::GetFSMState() const { return m_fsm ? FlowStateFSM::GetMachineState(*m_fsm) : S::COUNT; }

FlowStateProgress UIBase::Present() {
    if (!m_fsm) return FlowStateProgress::ERROR;
    // Answers IN_PROGRESS without touching the machine, so the caller can ask again until
    // initialisation is done.
    if (GetFSMState() == S::INITIALIZATION) return FlowStateProgress::IN_PROGRESS;
    return FlowStateFSM::Present(*m_fsm);
}

FlowStateProgress UIBase::Activate() {
    if (!m_fsm) return FlowStateProgress::ERROR;
    // Activation covers two cases: a busy UI becomes ready again and a presented one becomes
    // active. In any other state, ACTIVE included, the answer is ERROR.
    switch (GetFSMState()) {
        case S::BUSY: return FlowStateFSM::Ready(*m_fsm);
        case S::PRESENTED: return FlowStateFSM::Activate(*m_fsm);
        default: return FlowStateProgress::ERROR;
    }
}

FlowStateProgress UIBase::Deactivate() {
    if (!m_fsm || GetFSMState() != S::ACTIVE) return FlowStateProgress::ERROR;
    return FlowStateFSM::Deactivate(*m_fsm);
}

FlowStateProgress UIBase::Dismiss() { return m_fsm ? FlowStateFSM::Dismiss(*m_fsm) : FlowStateProgress::ERROR; }
FlowStateProgress UIBase::Background() { return m_fsm ? FlowStateFSM::Background(*m_fsm) : FlowStateProgress::ERROR; }
FlowStateProgress UIBase::Foreground() { return m_fsm ? FlowStateFSM::Foreground(*m_fsm) : FlowStateProgress::ERROR; }
FlowStateProgress UIBase::Busy() { return m_fsm ? FlowStateFSM::Busy(*m_fsm) : FlowStateProgress::ERROR; }
FlowStateProgress UIBase::Ready() { return m_fsm ? FlowStateFSM::Ready(*m_fsm) : FlowStateProgress::ERROR; }

void UIBase::Fire(A in_action) {
    if (m_fsm) FlowStateFSM::Fire(*m_fsm, in_action);
}

void UIBase::OnFrame() {
    if (m_fsm) m_fsm->UpdateFSM();
}

void UIBase::ShowContainer(bool in_show) {
    if (engine::SceneObject* container = m_UIContainer.Get()) container->SetActive(in_show);
}

// ---------------------------------------------------------------------------------------------
// Life-cycle defaults

void UIBase::UpdateInitializationState() {
    engine::SceneObject* container = m_UIContainer.Get();
    if (container == nullptr) {
        engine::Log::Warning("UIBase::UpdateInitializationState", "'{}' has no container; it shows and hides nothing",
                             GetObject().GetName());
        // Completing without a container matters: a UI left in INITIALIZATION would answer
        // IN_PROGRESS to every Present.
        Fire(A::INITIALIZATION_COMPLETE);
        return;
    }
    // A container that starts off and is to end off is on for one frame (its children's
    // creation runs), then off: that UI reaches DISMISSED a frame later.
    if (!container->IsActiveSelf()) {
        container->SetActive(true);
        // If the container is to end off, nothing is fired yet; the next update finds it on,
        // switches it off and fires.
        if (m_activeAfterInitialization) Fire(A::INITIALIZATION_COMPLETE);
        return;
    }
    if (!m_activeAfterInitialization) container->SetActive(false);
    Fire(A::INITIALIZATION_COMPLETE);
}

void UIBase::UpdateDismissingState() {
    // The container goes off here rather than in the Start handler, so a subclass that overrides
    // this update can keep its content visible while it animates.
    ShowContainer(false);
    Fire(A::DISMISS_COMPLETE);
}

void UIBase::UpdateForegroundingState() {
    InteractionOn();
    Fire(A::FOREGROUND_COMPLETE);
}

// ---------------------------------------------------------------------------------------------
// Interaction controllers

void UIBase::EnableInteraction(bool in_enable) {
    // Successive handlers may ask for the same setting, as BACKGROUNDING and BACKGROUNDED both do
    // with off; the controllers are then left alone.
    if (in_enable == m_interactionEnabled) return;
    m_interactionEnabled = in_enable;
    UpdateInteractionControllers();
}

void UIBase::AddInteractionController(UIInteractionController& in_controller) {
    const bool known = std::any_of(m_interactionControllers.begin(), m_interactionControllers.end(),
                                   [&](const auto& in_entry) { return in_entry.Get() == &in_controller; });
    if (known) return;
    m_interactionControllers.emplace_back(&in_controller);
    // A newcomer gets the current setting now, since EnableInteraction pushes it only when it
    // changes.
    in_controller.SetGlobalInteractable(m_interactionEnabled);
}

void UIBase::RemoveInteractionController(UIInteractionController& in_controller) {
    std::erase_if(m_interactionControllers, [&](const auto& in_entry) { return in_entry.Get() == &in_controller; });
}

void UIBase::UpdateInteractionControllers() {
    // SetGlobalInteractable must not add or remove controllers on this UI, as that would
    // invalidate the iteration. References that no longer resolve are skipped but stay in the
    // list.
    for (const engine::Ref<UIInteractionController>& entry : m_interactionControllers) {
        if (UIInteractionController* controller = entry.Get()) controller->SetGlobalInteractable(m_interactionEnabled);
    }
}

void UIBase::RelayInteraction(UIInteractionController& in_controller) {
    if (FlowState* state = GetFlowState()) state->AddInteraction(in_controller);
}

void UIBackground::DescribeFields(engine::FieldList<UIBackground>& out_fields) {
    out_fields.Inherit<UIBase>();
}

void UIGlobalBase::DescribeFields(engine::FieldList<UIGlobalBase>& out_fields) {
    out_fields.Inherit<UIBase>();
}

} // namespace game
