/*
 * Runs the overlay's fade and spinner as a small state machine stepped by OnUpdate, with alpha and
 * input blocking written together to one CanvasGroup. Used as a flow UI, the Start hooks call Show
 * and Hide, and the Update hooks watch the alpha and fire the completion action at the end of each
 * fade. The alpha moves only through OnUpdate, so without those calls the hooks wait on.
 */
#include "flow/UIWaitingController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/serial/Fields.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace game {

void UIWaitingController::DescribeFields(engine::FieldList<UIWaitingController>& out_fields) {
    out_fields.Inherit<UIBase>().Add("m_spinner", &UIWaitingController::m_spinner).Add("m_group", &UIWaitingController::m_group);
}

void UIWaitingController::OnCreate() {
    // Matches the initial DISMISSED state: invisible, and input passes through.
    SetGroup(0.0f, false);
    if (engine::Transform* panel = GetTransform().Find("Panel")) m_UIContainer = &panel->GetObject();
}

void UIWaitingController::OnFirstFrame() {
    // The static_cast below is valid only for an object that has a RectTransform.
    if (!GetObject().HasRectTransform()) return;
    auto& rect = static_cast<engine::RectTransform&>(GetTransform());
    // Anchors on the parent's opposite corners with zero offsets make the overlay fill its parent
    // at whatever size.
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetOffsetMin({0.0f, 0.0f});
    rect.SetOffsetMax({0.0f, 0.0f});
}

void UIWaitingController::Show() {
    // Restarts from transparent even when called during a fade-out; Hide likewise jumps to full
    // alpha first.
    SetGroup(0.0f, true);
    m_state = State::PRESENTING;
    m_stateTimer = 0.0f;
    GetTransform().SetAsLastSibling();
}

void UIWaitingController::Hide() {
    SetGroup(1.0f, true);
    m_state = State::DISMISSING;
    m_stateTimer = 0.0f;
}

void UIWaitingController::OnUpdate() {
    const float dt = GetWorld().GetClock().GetDeltaTime();
    switch (m_state) {
        case State::PRESENTING:
            m_stateTimer += dt;
            // After 0.3 s of the 0.6 s the alpha is 0.5. The clamp turns a long frame's overshoot
            // into exactly 1, the value UpdatePresentingState waits for.
            SetGroup(std::clamp(m_stateTimer / k_animDuration, 0.0f, 1.0f), true);
            if (m_stateTimer >= k_animDuration) m_state = State::PRESENTED;
            break;
        case State::PRESENTED:
            if (engine::SceneObject* spinner = m_spinner.Get()) {
                engine::Transform& transform = spinner->GetTransform();
                glm::vec3 angles = transform.GetLocalEulerAngles();
                // Scaled by frame time, so the speed does not depend on frame rate: a 0.25 s frame
                // turns the spinner by -90 degrees.
                angles.z += dt * k_spinnerDegressPerSecond;
                transform.SetLocalEulerAngles(angles);
            }
            break;
        case State::DISMISSING: {
            m_stateTimer += dt;
            const bool done = m_stateTimer >= k_animDuration;
            if (done) m_state = State::DISMISSED;
            // Input is released in the same step that brings the alpha to 0, not before.
            SetGroup(1.0f - std::clamp(m_stateTimer / k_animDuration, 0.0f, 1.0f), !done);
            break;
        }
        case State::DISMISSED: break;
    }
}

void UIWaitingController::StartPresentingState() {
    // The container has to be visible before the fade starts; StartDismissedState hides it again.
    ShowContainer(true);
    Show();
}

void UIWaitingController::UpdatePresentingState() {
    if (GetAlpha() >= 1.0f) Fire(FlowStateFSM::Action::PRESENT_COMPLETE);
}

void UIWaitingController::UpdateDismissingState() {
    if (GetAlpha() <= 0.0f) Fire(FlowStateFSM::Action::DISMISS_COMPLETE);
}

void UIWaitingController::SetGroup(float in_alpha, bool in_blocksRaycasts) {
    engine::CanvasGroup* group = m_group.Get();
    if (group == nullptr) return;
    group->SetAlpha(in_alpha);
    group->m_blocksRaycasts = in_blocksRaycasts;
}

float UIWaitingController::GetAlpha() const {
    const engine::CanvasGroup* group = m_group.Get();
    return group != nullptr ? group->GetAlpha() : 0.0f;
}

} // namespace game
