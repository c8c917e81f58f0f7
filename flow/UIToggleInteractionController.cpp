/*
 * Works in two directions: a value change on the toggle becomes a press through the base class's
 * relay, and the result of ShouldInteract is pushed onto the toggle. OnDestroyed removes the
 * listener by the id stored in FindComponents, because its lambda captures this.
 */
#include "flow/UIToggleInteractionController.h"

#include "engine/serial/Fields.h"
#include "engine/ui/Selectable.h"

namespace game {

void UIToggleInteractionController::DescribeFields(engine::FieldList<UIToggleInteractionController>& out_fields) {
    out_fields.Inherit<UIInteractionController>();
}

void UIToggleInteractionController::FindComponents() {
    engine::Toggle* toggle = GetComponent<engine::Toggle>();
    m_toggle = toggle;
    if (toggle != nullptr) m_valueListener = toggle->GetOnValueChanged().AddListener([this](bool in_value) { OnPress(in_value); });
    // Applies the flags at once; otherwise the toggle would keep its own setting until the next
    // update.
    UpdateUIInteractability();
}

void UIToggleInteractionController::UpdateUIInteractability() {
    if (engine::Toggle* toggle = m_toggle.Get()) toggle->SetInteractable(ShouldInteract());
}

void UIToggleInteractionController::OnPress(bool /*in_value*/) { RelayInteractionToBase(); }

void UIToggleInteractionController::OnDestroyed() {
    if (engine::Toggle* toggle = m_toggle.Get()) toggle->GetOnValueChanged().RemoveListener(m_valueListener);
}

} // namespace game
