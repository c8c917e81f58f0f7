#pragma once
// The interaction controller of a button: the button on the same object is interactable only
// while the controller's own flag and its UI's flag allow it, and a click (with one finger at
// most) plays the click sound, if one is set, and relays the press to the UI.

#include "flow/UIInteractionController.h"

#include <string>

namespace engine { class Button; }

namespace game {

class UIButtonInteractionController final : public UIInteractionController {
public:
    std::string m_onClickSfxId;  // serialised; empty: no click sound

    static void DescribeFields(engine::FieldList<UIButtonInteractionController>& out_fields);

    void OnPress();

protected:
    void FindComponents() override;
    void UpdateUIInteractability() override;
    void OnDestroyed() override;

private:
    engine::Ref<engine::Button> m_button;
    int m_clickListener = 0;
};

} // namespace game
