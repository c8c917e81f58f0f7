/*
 * Ties an engine button to the flags and the press relay of its base class. FindComponents
 * subscribes OnPress to the button's click, and OnDestroyed ends that subscription with the
 * listener id kept in between.
 */
#include "flow/UIButtonInteractionController.h"

#include "engine/input/Input.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Selectable.h"
#include "framework/core/GlobalDirector.h"
#include "framework/media/AudioService.h"

namespace game {

void UIButtonInteractionController::DescribeFields(engine::FieldList<UIButtonInteractionController>& out_fields) {
    out_fields.Inherit<UIInteractionController>().Add("m_onClickSfxId", &UIButtonInteractionController::m_onClickSfxId);
}

void UIButtonInteractionController::FindComponents() {
    engine::Button* button = GetComponent<engine::Button>();
    m_button = button;
    // The listener captures this, so it has to be removed before the controller goes away;
    // otherwise a later click would call into a destroyed object.
    if (button != nullptr) m_clickListener = button->GetOnClick().AddListener([this] { OnPress(); });
    // The global flag starts as false, so a new button stays non-interactable until its UI pushes
    // true.
    UpdateUIInteractability();
}

void UIButtonInteractionController::UpdateUIInteractability() {
    if (engine::Button* button = m_button.Get()) button->SetInteractable(ShouldInteract());
}

void UIButtonInteractionController::OnPress() {
    // A press made with two fingers or more is not a tap.
    if (const engine::Input* input = engine::Input::Current(); input != nullptr && input->GetTouchCount() >= 2) return;
    if (!m_onClickSfxId.empty()) {
        if (AudioService* audio = GlobalDirector::Service<AudioService>()) audio->Play2DSound(m_onClickSfxId, 0);
    }
    RelayInteractionToBase();
}

void UIButtonInteractionController::OnDestroyed() {
    if (engine::Button* button = m_button.Get()) button->GetOnClick().RemoveListener(m_clickListener);
}

} // namespace game
