#pragma once
// Two developer scenes for capturing the customers' animations, opened directly with "--scene".
// "AnimationRecording" plays every animation of every customer's look in turn while its camera
// eases to the framing of the animation (for video capture); "AnimationRender" shows one
// customer frozen at a chosen moment of a chosen animation (for stills). Each director lives on
// its scene's camera object, with the labels "CharacterLabel" and "AnimationLabel" in the scene.
// Main thread only.

#include "framework/core/LocalDirector.h"

#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"
#include "progress/game/Characters.h"

#include <glm/vec3.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine { class Text; }

namespace game {

class CharacterAvatar;

class AnimationRecording final : public LocalDirector {
public:
    struct CameraSetup {
        std::string filter;  // animation-name prefix
        float orthographicSize = 5.0f;
        glm::vec3 position{0.0f};
        static void DescribeFields(engine::FieldList<CameraSetup>& out_fields);
    };
    static constexpr float k_settleSeconds = 1.0f;

    float m_timeScale = 1.0f;                // serialised
    std::vector<CameraSetup> m_cameraSetups;  // serialised; entry 0 is the default

    static void DescribeFields(engine::FieldList<AnimationRecording>& out_fields);
    std::string GetDirectorName() const override { return "AnimationRecording"; }
    // Whether the routine plays this animation for the character (asset name in_character).
    static bool ShouldPlay(const std::string& in_animation, const std::string& in_character);
    // The framing for an animation (none playing: entry 0).
    const CameraSetup* FindCameraSetup(const std::optional<std::string>& in_animation) const;
    const std::optional<std::string>& GetAnimationName() const { return m_animationName; }
    bool IsDone() const { return m_done; }

protected:
    void OnRegisteringLocalServices() override;
    void StartOnState() override;
    void UpdateOnState() override;

private:
    void ShowCharacter();
    // Starts the next animation to play; false when none is left.
    bool PlayNext();
    void EaseCamera();

    std::optional<std::string> m_animationName;
    int m_character = -1;
    std::size_t m_nextAnimation = 0;
    float m_wait = 0.0f;
    bool m_done = false;
    CharacterAvatar* m_avatar = nullptr;  // the avatar service's; replaced with each character
};

class AnimationRender final : public LocalDirector {
public:
    std::string m_animation;      // serialised: the animation to show (empty: the first)
    float m_animationTime = 0.0f;  // serialised: fraction of its length

    static void DescribeFields(engine::FieldList<AnimationRender>& out_fields);
    std::string GetDirectorName() const override { return "AnimationRecording"; }
    // Rebuilds the customer's avatar frozen at m_animationTime of the animation.
    void SetCharacter(Characters in_characterType);
    Characters GetCharacterType() const { return m_characterType; }
    CharacterAvatar* GetAvatar() const { return m_avatar; }
    const std::string& GetAnimation() const { return m_shown; }

protected:
    void OnRegisteringLocalServices() override;
    void StartOnState() override;
    void UpdateOnState() override;

private:
    Characters m_characterType = Characters::NONE;
    std::string m_shown;
    CharacterAvatar* m_avatar = nullptr;  // the avatar service's; replaced with each character
};

} // namespace game
