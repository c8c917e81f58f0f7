/*
 * Passes what the make-up modes report on to the services that handle it. The class keeps no
 * pointers: each call looks its target up afresh, so a report made while a service is absent is
 * dropped quietly and the painting goes on.
 */
#include "activities/makeup/MakeUpFeedback.h"

#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/media/AudioService.h"
#include "progress/activity/ActivityPublisherHooks.h"
#include "progress/activity/ActivityValidationService.h"
#include "progress/tutorial/TutorialBank.h"

#include "engine/core/World.h"

#include <string>

namespace game {

int SceneMakeUpFeedback::PlaySound(std::string_view in_soundId) {
    AudioService* audio = GlobalDirector::Service<AudioService>();
    return audio != nullptr ? audio->Play2DSound(in_soundId) : AudioService::k_invalidAudioId;
}

void SceneMakeUpFeedback::StopSound(int in_instanceId) {
    if (AudioService* audio = GlobalDirector::Service<AudioService>()) audio->StopSound(in_instanceId);
}

// The validation service is taken from the current local director, not the global one, so the
// score goes to the scene that is running.
void SceneMakeUpFeedback::AddScore(float in_score, std::string_view in_subTask, const glm::vec3& in_origin) {
    LocalDirector* director = LocalDirector::GetInstance();
    ActivityValidationService* validation = director != nullptr ? director->GetService<ActivityValidationService>() : nullptr;
    if (validation != nullptr) validation->AddScoreToSubTask(in_score, in_subTask, in_origin);
}

void SceneMakeUpFeedback::SendTutorialMessage(std::string_view in_message) { TutorialBank::GetInstance().ProcessMessage(in_message); }

void SceneMakeUpFeedback::LogSceneEvent(std::string_view in_suffix, std::string_view in_key, std::string_view in_value) {
    const ActivityPublisherHooks* hooks = ActivityPublisherHooks::Find();
    const engine::World* world = engine::World::Current();
    if (hooks == nullptr || !hooks->m_logEventPair || world == nullptr) return;
    // The suffix is turned into a string because a string and a string_view cannot be joined with
    // +. In a scene named "Makeup", "_Tool_Start" is logged as "Makeup_Tool_Start".
    hooks->m_logEventPair(world->GetActiveSceneName() + std::string(in_suffix), in_key, in_value);
}

} // namespace game
