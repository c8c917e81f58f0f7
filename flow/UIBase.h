#pragma once
// Base component of every screen UI and the implementation of IFlowUI. Runs its own life cycle
// over FlowStateFSM and mirrors its flow state in lock-step: the state (or, for the curtain, the
// flow service) asks one request per step every frame and moves on once the UI answers
// COMPLETE. Shows and hides one container object, switches its interaction controllers with
// the life cycle and relays their presses to the state. Lives on a scene object found in the
// scene or made from a template by its state. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"
#include "flow/FlowFSM.h"
#include "flow/IFlowUI.h"

#include <memory>
#include <optional>
#include <vector>

namespace game {

class UIInteractionController;

class UIBase : public engine::Component, public IFlowUI {
public:
    engine::Ref<engine::SceneObject> m_UIContainer;  // serialised; or set by a subclass on initialisation
    bool m_activeAfterInitialization = false;        // serialised

    static void DescribeFields(engine::FieldList<UIBase>& out_fields);

    // --- IFlowUI
    void Initialize(FlowState* in_state) override;
    FlowStateProgress Present() override;
    FlowStateProgress Activate() override;
    FlowStateProgress Deactivate() override;
    FlowStateProgress Dismiss() override;
    FlowStateProgress Background() override;
    FlowStateProgress Foreground() override;
    FlowStateProgress Busy() override;
    FlowStateProgress Ready() override;
    FlowState* GetFlowState() const override { return m_flowState.lock().get(); }
    engine::SceneObject& GetSceneObject() const override { return GetObject(); }
    FlowStateFSM::State GetFSMState() const override;

    // Places the UI under the main canvas (default); called by Initialize for a UI without parent.
    virtual void AttachToParent() { StandardAttachToParent(); }
    void StandardAttachToParent();
    void LinkToFlowState(FlowState* in_state);

    // --- Interaction controllers
    bool IsInteractionEnabled() const { return m_interactionEnabled; }
    void EnableInteraction(bool in_enable);
    void AddInteractionController(UIInteractionController& in_controller);
    void RemoveInteractionController(UIInteractionController& in_controller);
    void UpdateInteractionControllers();
    // Queues the press on the flow state; a UI without a state drops it.
    void RelayInteraction(UIInteractionController& in_controller);

protected:
    void OnFrame() override;

    void Fire(FlowStateFSM::Action in_action);
    void ShowContainer(bool in_show);
    void InteractionOn() { EnableInteraction(true); }
    void InteractionOff() { EnableInteraction(false); }

    virtual void StartInitializationState() {}
    virtual void UpdateInitializationState();
    virtual void StartDismissedState() {}
    virtual void UpdateDismissedState() {}
    virtual void StartPresentingState() { ShowContainer(true); }
    virtual void UpdatePresentingState() { Fire(FlowStateFSM::Action::PRESENT_COMPLETE); }
    virtual void StartPresentedState() {}
    virtual void UpdatePresentedState() {}
    virtual void StartActiveState() { InteractionOn(); }
    virtual void UpdateActiveState() {}
    virtual void StartDeactivatedState() { InteractionOff(); }
    virtual void UpdateDeactivatedState() {}
    virtual void StartDismissingState() { InteractionOff(); }
    virtual void UpdateDismissingState();
    virtual void StartBackgroundingState() { InteractionOff(); }
    virtual void UpdateBackgroundingState() { Fire(FlowStateFSM::Action::BACKGROUND_COMPLETE); }
    virtual void StartBackgroundedState() { InteractionOff(); }
    virtual void UpdateBackgroundedState() {}
    virtual void StartForegroundingState() {}
    virtual void UpdateForegroundingState();
    virtual void StartBusyState() { InteractionOff(); }
    virtual void UpdateBusyState() {}

    // The machine; only valid after Initialize.
    FlowStateFSM::Machine* GetMachine() { return m_fsm ? &*m_fsm : nullptr; }

private:
    std::optional<FlowStateFSM::Machine> m_fsm;
    std::vector<engine::Ref<UIInteractionController>> m_interactionControllers;
    bool m_interactionEnabled = false;
    std::weak_ptr<FlowState> m_flowState;
};

// The component that marks the main UI canvas, under which UIs and overlays place themselves.
class UICanvasController final : public engine::Component {
public:
    // The running World's main canvas controller (the first one created), or null.
    static UICanvasController* GetMain();

protected:
    void OnCreate() override;
};

// A UI whose container is its own object: a dismissed background switches itself off.
class UIBackground final : public UIBase {
public:
    static void DescribeFields(engine::FieldList<UIBackground>& out_fields);

protected:
    void StartInitializationState() override { m_UIContainer = &GetObject(); }
    void StartDismissedState() override { ShowContainer(false); }
};

// The UI of a global state.
class UIGlobalBase final : public UIBase {
public:
    static void DescribeFields(engine::FieldList<UIGlobalBase>& out_fields);
};

} // namespace game
