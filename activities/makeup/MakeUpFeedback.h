#pragma once
// Where the make-up modes report: sounds, scores, tutorial messages and analytics events.
// SceneMakeUpFeedback sends them to the run's audio, analytics and tutorial services and to the
// scene's validation service; tests record them. Lives as long as the scene's state. Main thread.

#include <glm/vec3.hpp>

#include <string_view>

namespace game {

class IMakeUpFeedback {
public:
    virtual ~IMakeUpFeedback() = default;

    // A 2D sound; its instance id, or AudioService::k_invalidAudioId when refused.
    virtual int PlaySound(std::string_view in_soundId) = 0;
    virtual void StopSound(int in_instanceId) = 0;
    // Progress on the activity's sub-task; the sparkles fly from in_origin.
    virtual void AddScore(float in_score, std::string_view in_subTask, const glm::vec3& in_origin) = 0;
    virtual void SendTutorialMessage(std::string_view in_message) = 0;
    // The analytics event named the active scene's name + in_suffix, with one pair.
    virtual void LogSceneEvent(std::string_view in_suffix, std::string_view in_key, std::string_view in_value) = 0;
};

class SceneMakeUpFeedback final : public IMakeUpFeedback {
public:
    int PlaySound(std::string_view in_soundId) override;
    void StopSound(int in_instanceId) override;
    void AddScore(float in_score, std::string_view in_subTask, const glm::vec3& in_origin) override;
    void SendTutorialMessage(std::string_view in_message) override;
    void LogSceneEvent(std::string_view in_suffix, std::string_view in_key, std::string_view in_value) override;
};

} // namespace game
