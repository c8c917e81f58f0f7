#pragma once
// The activity's validate button: invisible until it receives progress, then a bar that fills
// (never faster than one width per second) under a breathing icon that pulses when a sparkle
// lands; when the bar is full it turns into the finished button with turning rays and becomes
// pressable. It tells the validation service where the sparkles should fly. Its press sends its
// message through the flow actions placed on it. Lives with its UI; main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/EnumNames.h"

#include <vector>

namespace engine {
class Image;
class SceneObject;
}

namespace game {

class UIButtonAnimation;
class UIButtonInteractionController;

class UIValidateButton final : public engine::Component {
public:
    enum class AnimationState { FILLING = 0, CHANGING_TO_FILLED = 1, FILLED = 2 };

    static constexpr float k_pulseInitialMagnitude = 0.25f;
    static constexpr float k_pulseInitialGravity = 0.5f;
    static constexpr float k_pulseGravityRate = 20.0f;
    static constexpr float k_changeToFilledTime = 0.6f;
    static constexpr float k_raysTurnRate = 30.0f;  // degrees per second
    static constexpr const char* k_filledSound = "UI_Sparkle";
    static constexpr const char* k_validatedMessage = "ActivityValidated";

    // False before creation; the first call shows the button.
    bool SetValidationProgress(float in_progress);
    // A landing sparkle: a short swell of the icon, only while filling.
    void Pulse();

    AnimationState GetAnimState() const { return m_animState; }
    bool IsInitialised() const { return m_initialised; }
    float GetPulseFactor() const { return m_pulseFactor; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void Initialise();
    void UpdateFilling(float in_dt);
    void UpdateChangingToFilled(float in_dt);
    void UpdateFilled(float in_dt);
    void ShowImages(bool in_show);
    void SetFill(float in_width);
    void SetInteractive(bool in_attract, bool in_interactive);

    engine::Ref<UIButtonAnimation> m_animation;
    engine::Ref<UIButtonInteractionController> m_interactionController;
    float m_progress = 0.0f;
    float m_progressIconAnimTimer = 0.0f;
    engine::Ref<engine::Image> m_progressFill;
    engine::Ref<engine::Image> m_progressIcon;
    engine::Ref<engine::SceneObject> m_doneContainer;
    engine::Ref<engine::SceneObject> m_doneRays1;
    engine::Ref<engine::SceneObject> m_doneRays2;
    bool m_awakened = false;
    bool m_initialised = false;
    float m_pulseFactor = 0.0f;
    float m_pulseGravity = 0.0f;
    AnimationState m_animState = AnimationState::FILLING;
    std::vector<engine::Ref<engine::Image>> m_images;  // every image below the button
};

} // namespace game

ENGINE_ENUM_NAMES(game::UIValidateButton::AnimationState, FILLING, CHANGING_TO_FILLED, FILLED);
