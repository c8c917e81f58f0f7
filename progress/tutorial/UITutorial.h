#pragma once
// The UI of FSTutorial: below its container "UI", the hand "Tutorial_Hand", which nudges
// sideways and back on the GAME_UNSCALED clock while active, and the bubble
// "Tutorial_SpeechBubble" with its label. A scene component ("Prefabs/UI/TutorialUI"); main
// thread only.

#include "flow/UIBase.h"

#include "engine/core/Ref.h"
#include "framework/tween/FloatTween.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {
class SceneObject;
class Text;
}

namespace game {

class UITutorial final : public UIBase {
public:
    static constexpr float k_handTweenDuration = 0.5f;
    static constexpr float k_handTweenDistance = 1.0f;

    static void DescribeFields(engine::FieldList<UITutorial>& out_fields);

    // The hand at the point, shown, its nudge started afresh.
    void EnablePointer(glm::vec2 in_position);
    void SetTutorialText(const std::string& in_text);
    float GetHandX() const;

protected:
    void StartInitializationState() override;
    void StartPresentingState() override;
    void UpdateActiveState() override;

private:
    engine::Ref<engine::SceneObject> m_hand;
    engine::Ref<engine::SceneObject> m_speechBubble;
    engine::Ref<engine::Text> m_tutorialText;
    FloatTween m_handTween;
};

} // namespace game
