#pragma once
// Keeps the avatars of a scene alive: a body idle chains into the next, an attract animation
// plays after a quiet spell, game events trigger reactions (a kind of reaction only every few
// events), the eyes follow the finger, the lobby's customer makes an entrance and the customer
// node scales smoothly. One entry per registered avatar; the avatar service removes the entry
// when it destroys the avatar. A scene service; lives as long as its director. Main thread.

#include "character/animation/CharacterAnimationSettings.h"
#include "framework/core/Service.h"
#include "framework/tween/FloatTween.h"

#include "engine/core/Ref.h"
#include "engine/serial/EnumNames.h"

#include <glm/vec3.hpp>

#include <array>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <vector>

namespace engine {
class SceneObject;
class TrackEntry;
} // namespace engine

namespace game {

class CharacterAnimationController;
class CharacterAvatar;

class CharacterAnimationService final : public Service {
public:
    enum class EventTrigger {
        SELECTION = 0, ACTIVATION = 1, SUCCESS = 2, FAIL = 3, INTRO = 4, TRANSITION_RIGHT = 5, TRANSITION_LEFT = 6, POSE = 7,
        POSENOMIX = 8, COUNT = 9
    };
    static constexpr std::size_t k_triggerCount = static_cast<std::size_t>(EventTrigger::COUNT);
    static constexpr float k_mixDuration = 0.2f;
    static constexpr float k_poseTimeScale = 0.8f;
    static constexpr std::string_view k_introAnimationName = "hairscene_entrance01";
    static constexpr std::string_view k_eyeTargetName = "EyeTracking-Input";
    static constexpr std::string_view k_customerNodeName = "CustomerNode";
    static constexpr glm::vec3 k_introOutOfView{13.0f, 0.0f, 0.0f};

    struct CharacterAnimation {
        std::shared_ptr<const CharacterAnimationSettings> Settings;
        CharacterAvatar* Avatar = nullptr;  // removed with its avatar
        CharacterAnimationController* Controller = nullptr;
        int PoseSequenceIndex = -1;
        std::vector<int> PoseSequence;
    };

    CharacterAnimationService();
    ~CharacterAnimationService() override;

    // Registers an avatar with in_settings, else the scene's CharacterAnimationSettingsMono
    // settings; false when an entry of the same character name exists.
    bool AddCharacter(CharacterAvatar& io_avatar, std::shared_ptr<const CharacterAnimationSettings> in_settings);
    // Unhooks and forgets the avatar's entry (its eyes stop, and it is no longer current);
    // false when it has none.
    bool RemoveCharacter(CharacterAvatar& io_avatar);
    void HandleEvent(EventTrigger in_event);
    void HandleAnimationComplete(engine::TrackEntry& in_entry, CharacterAnimationController& io_controller);
    void SetPoseMode(bool in_enabled);
    void FreezeAfterAnimation(bool in_toFreeze);
    // Scales "CustomerNode" linearly from in_from to in_to over in_seconds of GAME time.
    void ScaleCharacter(float in_fromScale, float in_toScale, float in_scaleDuration);
    bool IsScaling() const { return m_characterScaleTween.has_value(); }

    // The generator of every random draw (reseed for repeatable picks).
    void SetRandomSeed(uint32_t in_seed) { m_random.seed(in_seed); }
    // Entries in registration order; valid until the next AddCharacter or RemoveCharacter.
    std::span<const CharacterAnimation> GetCharacterAnimations() const { return m_characterAnimations; }
    CharacterAvatar* GetCurrentCharacter() const { return m_currentCharacter; }
    int GetEventTolerance(EventTrigger in_event) const { return m_eventTolerance[Index(in_event)]; }
    int GetEventCounter(EventTrigger in_event) const { return m_eventCounters[Index(in_event)]; }
    float GetAttractTimer() const { return m_attractTimer; }
    engine::SceneObject* GetEyeTarget() const { return m_eyeTracking.Get(); }
    glm::vec3 m_characterStartingPosition{0.0f, -1.5f, 0.0f};

protected:
    void OnCompleteInitialisation() override;
    void OnUnregister() override;
    void ServiceUpdate() override;

private:
    static std::size_t Index(EventTrigger in_event) { return static_cast<std::size_t>(in_event); }
    static const CharacterAnimationSettings::AnimationTolerance& ToleranceOf(const CharacterAnimationSettings& in_settings,
                                                                            EventTrigger in_event);
    bool PlayRandomAnimation(const CharacterAnimation& in_ani, std::span<const CharacterAnimationSettings::WeightedAnimation> in_list,
                             EventTrigger in_event);
    engine::TrackEntry* PlaySequencedAnimation(CharacterAnimation& io_ani);
    engine::TrackEntry* PlayRandomIdle(const CharacterAnimation& in_ani, bool in_queue);
    void CalculateEventTolerance(const CharacterAnimationSettings& in_settings, EventTrigger in_event);
    void HookComplete(CharacterAnimation& io_ani);
    void StartEyes(CharacterAnimation& io_ani);
    CharacterAnimation* FindEntry(const CharacterAnimationController& in_controller);
    void DoIntroAnimation();
    void IntroUpdate();
    void EyeTracking();
    void UpdateScale(float in_delta);

    std::vector<CharacterAnimation> m_characterAnimations;
    std::array<int, k_triggerCount> m_eventCounters{};
    std::array<int, k_triggerCount> m_eventTolerance{};
    float m_timeSinceLastTouch = 0.0f;
    float m_attractTimer = 0.0f;
    engine::Ref<engine::SceneObject> m_eyeTracking;
    engine::Ref<engine::SceneObject> m_customerNode;
    CharacterAvatar* m_currentCharacter = nullptr;  // cleared when its avatar is removed
    std::optional<FloatTween> m_characterScaleTween;
    std::shared_ptr<const CharacterAnimationSettings> m_emptySettings;
    std::mt19937 m_random;
    bool m_poseMode = false;
    int m_introFrameCount = 0;
    CharacterAvatar* m_introDampedAvatar = nullptr;  // her hair held still while she walks in
};

} // namespace game

ENGINE_ENUM_NAMES(game::CharacterAnimationService::EventTrigger, SELECTION, ACTIVATION, SUCCESS, FAIL, INTRO, TRANSITION_RIGHT,
                  TRANSITION_LEFT, POSE, POSENOMIX, COUNT);
