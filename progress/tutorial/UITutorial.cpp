/*
 * Nudges a tutorial hand sideways and back, and shows it together with a speech bubble.
 * Initialisation looks the objects up by name, presenting switches them on, and the active state
 * advances m_handTween and copies its value to the hand's local x. EnablePointer restarts that
 * tween from a new point. An object that was not found leaves its reference empty, and the code
 * that uses it is skipped.
 */
#include "progress/tutorial/UITutorial.h"

#include "engine/core/SceneObject.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Text.h"
#include "framework/core/SceneObjectUtils.h"
#include "framework/core/Time.h"

namespace game {

// Adds no fields of its own: hand, bubble and label are found by name at start-up, so renaming
// those objects in the prefab disconnects them without an error.
void UITutorial::DescribeFields(engine::FieldList<UITutorial>& out_fields) { out_fields.Inherit<UIBase>(); }

void UITutorial::StartInitializationState() {
    m_UIContainer = SceneObjectUtils::FindChildByName(GetObject(), "UI");
    if (engine::SceneObject* container = m_UIContainer.Get()) {
        m_hand = SceneObjectUtils::FindChildByName(*container, "Tutorial_Hand");
        m_speechBubble = SceneObjectUtils::FindChildByName(*container, "Tutorial_SpeechBubble");
    }
    if (engine::SceneObject* bubble = m_speechBubble.Get()) {
        m_tutorialText = bubble->GetComponentInChildren<engine::Text>(true);
        bubble->SetActive(false);
    }
    if (engine::SceneObject* hand = m_hand.Get()) hand->SetActive(false);
    // Gives the tween a range at the origin, so UpdateActiveState has something valid to step
    // before another caller sets a point.
    EnablePointer(glm::vec2(0.0f));
}

void UITutorial::StartPresentingState() {
    UIBase::StartPresentingState();
    if (engine::SceneObject* hand = m_hand.Get()) hand->SetActive(true);
    if (engine::SceneObject* bubble = m_speechBubble.Get()) bubble->SetActive(true);
}

void UITutorial::UpdateActiveState() {
    engine::SceneObject* hand = m_hand.Get();
    if (hand == nullptr) return;
    m_handTween.UpdateWithDeltaX(Time::GetDeltaTime(TimeChannel::GAME_UNSCALED));
    if (m_handTween.IsFinished()) m_handTween.UpdateWithAbsX(0.0f);  // out and back done: again from the start
    glm::vec3 position = hand->GetTransform().GetLocalPosition();
    // Only x is replaced; y and z stay as EnablePointer set them. The tween's value is an absolute
    // x, not an offset, so an x written from elsewhere lasts only until the next update.
    position.x = m_handTween.GetValue();
    hand->GetTransform().SetLocalPosition(position);
}

void UITutorial::EnablePointer(glm::vec2 in_position) {
    engine::SceneObject* hand = m_hand.Get();
    if (hand == nullptr) return;
    hand->GetTransform().SetLocalPosition(glm::vec3(in_position, 0.0f));
    hand->SetActive(true);
    // The range is built from the given point: for x = 2 the hand moves between 2 and 3.
    m_handTween.Initialise(0.0f, k_handTweenDuration, in_position.x, in_position.x + k_handTweenDistance, EasingType::QUAD_EASE_OUT,
                           EasingOption::PINGPONG, 1);
}

void UITutorial::SetTutorialText(const std::string& in_text) {
    if (engine::Text* label = m_tutorialText.Get()) label->SetText(in_text);
}

// Local to the hand's parent; 0 also stands for a missing hand.
float UITutorial::GetHandX() const {
    const engine::SceneObject* hand = m_hand.Get();
    return hand != nullptr ? hand->GetTransform().GetLocalPosition().x : 0.0f;
}

} // namespace game
