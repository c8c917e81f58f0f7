#pragma once
// The transition cover of the whole run: two panels slide in from the left and right edges
// until they overlap in the middle (Present closes it) and slide out again (Dismiss opens it).
// Initialised once, with no flow state, by the first scene; its root object is kept across scene
// loads and every scene's director hands the same curtain to its flow service. Moves on the APP
// clock, so it runs while the game is paused. Main thread only.

#include "flow/UIBase.h"
#include "framework/tween/FloatTween.h"

#include <string_view>

namespace engine { class RectTransform; }

namespace game {

class UICurtain final : public UIBase {
public:
    static constexpr std::string_view k_name = "UICurtain";
    static constexpr float k_duration = 0.6f;  // one close or open, in seconds
    static constexpr float k_maxPos = 0.8f;    // the closed position
    static constexpr float k_openPos = k_maxPos - 1.0f;

    static void DescribeFields(engine::FieldList<UICurtain>& out_fields);

    // The run's curtain (kept across scene loads), or null.
    static UICurtain* Find();

    // Closes the curtain within the call; used where a scene must start behind a closed curtain.
    void CloseImmediately();
    // Places both panels for position p (-0.2 open, 0.8 closed).
    void SetCurtainPositions(float in_position);
    float GetCurtainPosition() const { return m_position; }

protected:
    void StartInitializationState() override;
    void StartDismissedState() override;
    void StartPresentingState() override;
    void UpdatePresentingState() override;
    void StartDismissingState() override;
    void UpdateDismissingState() override;

private:
    // Advances the tween on the APP clock and places the panels; true once it has finished.
    bool StepTween();
    static void PlaySound(std::string_view in_soundId);

    engine::Ref<engine::SceneObject> m_leftContainer;
    engine::Ref<engine::SceneObject> m_rightContainer;
    FloatTween m_tween;
    float m_position = k_openPos;
};

} // namespace game
