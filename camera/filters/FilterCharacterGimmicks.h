#pragma once
// The character filters with an animated gimmick: fangs that grow while the mouth is open, a
// microphone that swings to a singing mouth, a moon with a howl, and ears, feathers, horns
// and gems that wiggle and sparkle. Each is a FilterCharacter with its template's parts.
// Main thread.

#include "camera/filters/FilterCharacter.h"
#include "framework/tween/FloatTween.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class SpriteRenderer;
}

namespace game {

// Fangs whose height follows a curve over the time the mouth has been open.
class FilterMorvella final : public FilterCharacter {
public:
    static constexpr const char* k_growSound = "SFX_Selfie_FangsGrow";
    static constexpr const char* k_retractSound = "SFX_Selfie_FangsRetract";

    // Serialised.
    engine::Ref<engine::SceneObject> m_leftFang;
    engine::Ref<engine::SceneObject> m_rightFang;
    std::vector<glm::vec2> m_fangAnimation;  // (time, height) keys

    static void DescribeFields(engine::FieldList<FilterMorvella>& out_fields);
    void Deactivate() override;
    void UpdateFilter(const FaceInfo& in_info) override;
    float GetTime() const { return m_time; }

private:
    float m_time = 0.0f;
    bool m_previousMouthOpen = false;
};

// Keeps the fang timer as FilterMorvella does; its fangs keep the template's scale.
class FilterGlacette final : public FilterCharacter {
public:
    // Serialised.
    engine::Ref<engine::SceneObject> m_leftFang;
    engine::Ref<engine::SceneObject> m_rightFang;
    std::vector<glm::vec2> m_fangAnimation;

    static void DescribeFields(engine::FieldList<FilterGlacette>& out_fields);
    void Deactivate() override;
    void UpdateFilter(const FaceInfo& in_info) override;

private:
    float m_time = 0.0f;
    bool m_previousMouthOpen = false;
};

// A microphone that swings to the mouth while it sings, with rising notes and a song that
// fades with the microphone's distance.
class FilterSylphine final : public FilterCharacter {
public:
    static constexpr const char* k_song = "Music_Selfie_SylphineTheme";

    // Serialised.
    glm::vec3 m_microphoneOffset{0.0f};
    engine::Ref<engine::SceneObject> m_microphone;
    std::vector<engine::Ref<engine::SceneObject>> m_notes;

    static void DescribeFields(engine::FieldList<FilterSylphine>& out_fields);
    void OnCreate() override;
    void UpdateFilter(const FaceInfo& in_info) override;

private:
    float m_time = 0.0f;
    glm::vec3 m_previousMicrophonePosition{0.0f};
};

// A moon circling the head, glowing eyes and a howl when the mouth opens.
class FilterRavinia final : public FilterCharacter {
public:
    static constexpr float k_moonRadius = 10.0f;
    static constexpr float k_moonSpeed = 25.0f;

    // Serialised.
    engine::Ref<engine::SceneObject> m_moon;
    engine::Ref<engine::SpriteRenderer> m_leftEye;
    engine::Ref<engine::SpriteRenderer> m_rightEye;
    std::vector<glm::vec2> m_eyeAlphaAnimation;  // (time, alpha) keys
    std::string m_howlSfxId;

    static void DescribeFields(engine::FieldList<FilterRavinia>& out_fields);
    void UpdateFilter(const FaceInfo& in_info) override;

private:
    float m_time = 0.0f;
    int m_mouthAudioInstanceID = std::numeric_limits<int>::min();
};

// Ears that wiggle on a ping-pong tween (the deer also swings a feather and sparkles a gem).
class FilterFawnette final : public FilterCharacter {
public:
    // Serialised.
    engine::Ref<engine::SceneObject> m_earLeft;
    engine::Ref<engine::SceneObject> m_earRight;
    engine::Ref<engine::SceneObject> m_feather;
    engine::Ref<engine::SpriteRenderer> m_gemSparkle;
    float m_earRotateBy = 10.0f;
    float m_earAnimDuration = 1.0f;
    float m_featherRotateBy = 6.0f;
    float m_featherAnimDuration = 1.0f;
    float m_gemSparkleInterval = 3.0f;
    float m_gemSparkleDuration = 2.0f;

    static void DescribeFields(engine::FieldList<FilterFawnette>& out_fields);
    void Initialize() override;
    void Render(const FaceMesh& in_faceMesh, const glm::mat4& in_matrix) override;

private:
    void StartGemSparkle();

    float m_baseFeatherRotation = 0.0f;
    float m_baseEarRotation = 0.0f;
    FloatTween m_earAnimTween;
    FloatTween m_featherAnimTween;
    FloatTween m_gemSparkleAnimTween;
    float m_gemIntervalTimer = 0.0f;
};

class FilterFrostel final : public FilterCharacter {
public:
    // Serialised.
    engine::Ref<engine::SceneObject> m_earLeft;
    engine::Ref<engine::SceneObject> m_earRight;
    float m_earRotateBy = 10.0f;
    float m_earAnimDuration = 1.0f;

    static void DescribeFields(engine::FieldList<FilterFrostel>& out_fields);
    void Initialize() override;
    void Render(const FaceMesh& in_faceMesh, const glm::mat4& in_matrix) override;

private:
    float m_baseEarRotation = 0.0f;
    FloatTween m_earAnimTween;
};

// Cat ears that twitch in world space.
class FilterCat final : public FilterCharacter {
public:
    // Serialised.
    engine::Ref<engine::SceneObject> m_earLeft;
    engine::Ref<engine::SceneObject> m_earRight;
    float m_animationDuration = 1.0f;

    static void DescribeFields(engine::FieldList<FilterCat>& out_fields);
    void Initialize() override;
    void Render(const FaceMesh& in_faceMesh, const glm::mat4& in_matrix) override;

private:
    float m_baseEarRotation = 0.0f;
    FloatTween m_animTween;
};

// The cat's ears and a horn that stretches and shines.
class FilterUnicorn final : public FilterCharacter {
public:
    // Serialised.
    engine::Ref<engine::SceneObject> m_earLeft;
    engine::Ref<engine::SceneObject> m_earRight;
    engine::Ref<engine::SceneObject> m_horn;
    engine::Ref<engine::SpriteRenderer> m_hornOverlay;
    float m_animationDuration = 1.0f;
    glm::vec3 m_baseHornScale{1.0f};

    static void DescribeFields(engine::FieldList<FilterUnicorn>& out_fields);
    void Initialize() override;
    void Render(const FaceMesh& in_faceMesh, const glm::mat4& in_matrix) override;

private:
    float m_baseEarRotation = 0.0f;
    FloatTween m_animTween;
};

} // namespace game
