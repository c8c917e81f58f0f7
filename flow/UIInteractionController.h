#pragma once
// Connects one widget to the screen flow: registers with the nearest UIBase above it, keeps the
// widget interactable only while its own flag and the UI-wide flag both allow it, and relays
// presses to that UI, which queues them on its flow state. The flow state then runs the flow
// actions placed beside the controller. A scene component; main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"
#include "flow/UIBase.h"
#include "framework/core/MessageHandler.h"

#include <memory>

namespace game {

class UIInteractionController : public engine::Component {
public:
    engine::Ref<UIBase> m_base;  // serialised; found above the object when not set

    static void DescribeFields(engine::FieldList<UIInteractionController>& out_fields);

    bool IsGlobalInteractable() const { return m_globalInteractable; }
    bool ShouldInteract() const { return m_localInteractable && m_globalInteractable; }
    void SetLocalInteractable(bool in_interactable);
    // Pushed by the UI with its life cycle.
    void SetGlobalInteractable(bool in_interactable);
    void RegisterWithBase();
    // The first ancestor, from the parent up, that carries a UIBase.
    void FindBase();
    // Moves the controller to another UI (widgets made at run time).
    void SetBase(UIBase* in_base);
    void RelayInteractionToBase();

protected:
    void OnCreate() override;
    // The variant's widget lookup and subscription.
    virtual void FindComponents() {}
    // Applies the flags to the widget.
    virtual void UpdateUIInteractability() {}

private:
    bool m_localInteractable = true;
    // The controller's inbox, made on creation under its object's name; nothing subscribes yet.
    std::unique_ptr<MessageHandler> m_messageHandler;
    bool m_globalInteractable = false;
};

// A press made from code (services that need a tap without a touch).
class UIExternalInteractionController final : public UIInteractionController {
public:
    static void DescribeFields(engine::FieldList<UIExternalInteractionController>& out_fields);
    void Trigger() { RelayInteractionToBase(); }
};

} // namespace game
