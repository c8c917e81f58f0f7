#pragma once
// Feeds a button's press and attract state to the animator on its object: "isPressed" while a
// finger is down on it (only while its interaction controller lets it interact), "attract" while
// the button is on and set to attract. A scene component; main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"
#include "engine/ui/EventInterfaces.h"

namespace engine { class Animator; }

namespace game {

class UIInteractionController;

class UIButtonAnimation final : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    static void DescribeFields(engine::FieldList<UIButtonAnimation>& out_fields);

    bool GetAttract() const { return m_attract; }
    void SetAttract(bool in_attract);

    void OnPointerDown(engine::PointerEventData& io_event) override;
    void OnPointerUp(engine::PointerEventData& io_event) override;

protected:
    void OnCreate() override;
    void OnFirstFrame() override { ApplyAttract(); }
    void OnEnabled() override { ApplyAttract(); }
    // The attract look goes with the button; m_attract is kept for its return.
    void OnDisabled() override;

private:
    void ApplyAttract();
    // Ignored while the controller on the object exists and forbids interaction.
    void SetPressed(bool in_pressed);

    engine::Ref<UIInteractionController> m_interactionController;
    engine::Ref<engine::Animator> animator;
    bool m_attract = false;  // serialised
};

} // namespace game
