/*
 * Turns pointer events and a stored attract flag into animator parameters. OnCreate looks up both
 * components once; later calls go through those refs and do nothing when the animator is absent.
 */
#include "flow/UIButtonAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/serial/Fields.h"
#include "flow/UIInteractionController.h"

namespace game {

void UIButtonAnimation::DescribeFields(engine::FieldList<UIButtonAnimation>& out_fields) {
    out_fields.Add("m_attract", &UIButtonAnimation::m_attract);
}

void UIButtonAnimation::OnCreate() {
    animator = GetComponent<engine::Animator>();
    m_interactionController = GetComponent<UIInteractionController>();
}

void UIButtonAnimation::SetAttract(bool in_attract) {
    m_attract = in_attract;
    ApplyAttract();
}

void UIButtonAnimation::ApplyAttract() {
    if (engine::Animator* anim = animator.Get()) anim->SetBool("attract", m_attract);
}

void UIButtonAnimation::OnDisabled() {
    engine::Animator* anim = animator.Get();
    // Clears the animator parameter but not m_attract, so ApplyAttract can restore the look on the
    // next enable. An animator that is not initialised is left alone.
    if (anim != nullptr && anim->IsInitialized()) anim->SetBool("attract", false);
}

void UIButtonAnimation::SetPressed(bool in_pressed) {
    const UIInteractionController* controller = m_interactionController.Get();
    // An object without a controller counts as permitted; only one that is present can block the
    // change.
    if (controller != nullptr && !controller->ShouldInteract()) return;
    if (engine::Animator* anim = animator.Get()) anim->SetBool("isPressed", in_pressed);
}

void UIButtonAnimation::OnPointerDown(engine::PointerEventData& /*io_event*/) { SetPressed(true); }

void UIButtonAnimation::OnPointerUp(engine::PointerEventData& /*io_event*/) { SetPressed(false); }

} // namespace game
