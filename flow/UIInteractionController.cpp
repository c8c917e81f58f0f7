/*
 * Links a widget to the UI that owns it, so that flags flow down to the widget and presses flow up
 * to the UI. Each flag setter stores its value and calls the virtual UpdateUIInteractability,
 * where a variant applies the combined result.
 */
#include "flow/UIInteractionController.h"

#include "engine/core/SceneObject.h"
#include "engine/serial/Fields.h"
#include "flow/UIBase.h"

namespace game {

void UIExternalInteractionController::DescribeFields(engine::FieldList<UIExternalInteractionController>& out_fields) {
    out_fields.Inherit<UIInteractionController>();
}

void UIInteractionController::DescribeFields(engine::FieldList<UIInteractionController>& out_fields) {
    out_fields.Add("m_base", &UIInteractionController::m_base);
}

void UIInteractionController::OnCreate() {
    m_messageHandler = std::make_unique<MessageHandler>(GetObject().GetName(), true);
    // The widget lookup comes first, so a flag pushed during registration would already have a
    // widget to act on.
    FindComponents();
    RegisterWithBase();
}

void UIInteractionController::SetLocalInteractable(bool in_interactable) {
    m_localInteractable = in_interactable;
    UpdateUIInteractability();
}

void UIInteractionController::SetGlobalInteractable(bool in_interactable) {
    m_globalInteractable = in_interactable;
    UpdateUIInteractability();
}

void UIInteractionController::RegisterWithBase() {
    // A base that is already set wins; the search upwards is only the fallback.
    if (m_base.Get() == nullptr) FindBase();
    if (UIBase* base = m_base.Get()) base->AddInteractionController(*this);
}

void UIInteractionController::FindBase() {
    for (engine::SceneObject* object = GetObject().GetParent(); object != nullptr; object = object->GetParent()) {
        if (UIBase* base = object->GetComponent<UIBase>()) {
            m_base = base;
            return;
        }
    }
}

void UIInteractionController::SetBase(UIBase* in_base) {
    // Leaving the current UI first avoids being registered with two. Passing null detaches the
    // controller, and its presses then go nowhere.
    if (UIBase* current = m_base.Get()) current->RemoveInteractionController(*this);
    m_base = in_base;
    if (in_base != nullptr) in_base->AddInteractionController(*this);
}

void UIInteractionController::RelayInteractionToBase() {
    if (UIBase* base = m_base.Get()) base->RelayInteraction(*this);
}

} // namespace game
