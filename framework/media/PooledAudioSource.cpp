/*
 * Drives an engine source it does not own and that may vanish while this wrapper lives, so each
 * operation fetches the pointer from m_audioSource anew and gives up when it is null.
 * AssignAudioSource has to come first. Play then activates and starts the source, and
 * OnPooledItemReset takes back each setting Play made, so nothing of the last sound carries over.
 */
#include "framework/media/PooledAudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

namespace game {

void PooledAudioSource::AssignAudioSource(engine::AudioSource* in_source) { m_audioSource = in_source; }

void PooledAudioSource::Play(std::shared_ptr<engine::AudioClip> in_audioClip, bool /*in_is3D*/,
                             const glm::vec3& in_position, float in_volume, bool in_isLooped, float in_pitch,
                             int64_t in_samples) {
    engine::AudioSource* source = m_audioSource.Get();
    if (source == nullptr) return;
    source->GetObject().SetActive(true);
    source->GetTransform().SetPosition(in_position);
    // Read before the clip is moved into the source, since in_audioClip is empty afterwards. A
    // null clip counts as 0 samples.
    const int64_t sampleCount = in_audioClip != nullptr ? in_audioClip->GetSampleCount() : 0;
    source->SetClip(std::move(in_audioClip));
    source->SetVolume(in_volume);
    source->SetLoop(in_isLooped);
    source->SetPitch(in_pitch);
    source->Play();
    // The comparison is strict: in a clip of 96000 samples a start at 95999 is applied, while
    // 96000 or more leaves playback at the beginning.
    if (in_samples < sampleCount) source->SetTimeSamples(in_samples);
}

float PooledAudioSource::GetVolume() const {
    const engine::AudioSource* source = m_audioSource.Get();
    return source != nullptr ? source->GetVolume() : 0.0f;
}

void PooledAudioSource::SetVolume(float in_volume) {
    if (engine::AudioSource* source = m_audioSource.Get()) source->SetVolume(in_volume);
}

void PooledAudioSource::SetPosition(const glm::vec3& in_position) {
    if (engine::AudioSource* source = m_audioSource.Get()) source->GetTransform().SetPosition(in_position);
}

bool PooledAudioSource::IsPlaying() const {
    const engine::AudioSource* source = m_audioSource.Get();
    return source != nullptr && source->IsPlaying();
}

int64_t PooledAudioSource::GetTimeSample() const {
    const engine::AudioSource* source = m_audioSource.Get();
    return source != nullptr ? source->GetTimeSamples() : 0;
}

void PooledAudioSource::OnPooledItemReset() {
    engine::AudioSource* source = m_audioSource.Get();
    if (source == nullptr) return;
    source->Stop();
    source->SetClip(nullptr);
    source->SetVolume(0.0f);
    source->SetLoop(false);
    source->SetPitch(0.0f);
    source->GetTransform().SetPosition(glm::vec3(0.0f));
    source->GetObject().SetActive(false);
}

} // namespace game
