#pragma once
// The interaction controller of a toggle: the toggle on the same object is interactable only
// while the controller's own flag and its UI's flag allow it, and every change of its value,
// on or off, relays a press to the UI.

#include "flow/UIInteractionController.h"

namespace engine { class Toggle; }

namespace game {

class UIToggleInteractionController final : public UIInteractionController {
public:
    static void DescribeFields(engine::FieldList<UIToggleInteractionController>& out_fields);

    // The new value is not looked at: switching off is a press as switching on is.
    void OnPress(bool in_value);

protected:
    void FindComponents() override;
    void UpdateUIInteractability() override;
    void OnDestroyed() override;

private:
    engine::Ref<engine::Toggle> m_toggle;
    int m_valueListener = 0;
};

} // namespace game
