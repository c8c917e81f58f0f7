/*
 * Gives a scene object control of one mixer voice. The component keeps its own copy of volume,
 * pitch and loop, so they can be set before any voice exists; EnsureVoice hands them over when
 * Play first needs one. From then on each setter updates both the field and the voice. The voice
 * stays reserved while the source is stopped or disabled, until OnDestroyed returns it.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/serial/Fields.h"

#include <algorithm>

namespace engine {

void AudioSource::DescribeFields(FieldList<AudioSource>& out_fields) {
    // Registered through the setters, so a value written by way of these fields is clamped and
    // reaches the voice like any other change.
    out_fields.AddProperty<float>("m_volume", &AudioSource::GetVolume, &AudioSource::SetVolume)
        .AddProperty<float>("m_pitch", &AudioSource::GetPitch, &AudioSource::SetPitch)
        .AddProperty<bool>("m_loop", &AudioSource::IsLooping, &AudioSource::SetLoop);
}

int AudioSource::EnsureVoice() {
    if (m_voice != AudioMixer::k_noVoice) return m_voice;
    AudioMixer& mixer = GetWorld().GetAudio();
    m_voice = mixer.AcquireVoice();
    // m_voice stays at k_noVoice when the table is full, so the next Play tries again.
    if (m_voice == AudioMixer::k_noVoice) return m_voice;
    // A new voice has the mixer's defaults, so everything set on the source so far is passed on
    // here.
    mixer.SetSamples(m_voice, m_clip != nullptr ? m_clip->GetSamples() : nullptr);
    mixer.SetVolume(m_voice, m_volume);
    mixer.SetPitch(m_voice, m_pitch);
    mixer.SetLoop(m_voice, m_loop);
    return m_voice;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> in_clip) {
    m_clip = std::move(in_clip);
    if (m_voice != AudioMixer::k_noVoice) {
        GetWorld().GetAudio().SetSamples(m_voice, m_clip != nullptr ? m_clip->GetSamples() : nullptr);
    }
}

void AudioSource::SetVolume(float in_volume) {
    m_volume = std::clamp(in_volume, 0.0f, 1.0f);
    if (m_voice != AudioMixer::k_noVoice) GetWorld().GetAudio().SetVolume(m_voice, m_volume);
}

void AudioSource::SetPitch(float in_pitch) {
    m_pitch = std::clamp(in_pitch, 0.0f, k_maxPitch);
    if (m_voice != AudioMixer::k_noVoice) GetWorld().GetAudio().SetPitch(m_voice, m_pitch);
}

void AudioSource::SetLoop(bool in_loop) {
    m_loop = in_loop;
    if (m_voice != AudioMixer::k_noVoice) GetWorld().GetAudio().SetLoop(m_voice, m_loop);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource::Play", "'{}' is inactive or disabled; nothing plays", GetObject().GetName());
        return;
    }
    if (m_clip == nullptr) return;
    if (EnsureVoice() == AudioMixer::k_noVoice) return;
    AudioMixer& mixer = GetWorld().GetAudio();
    // The clip may have been unloaded and loaded again since it was set.
    mixer.SetSamples(m_voice, m_clip->GetSamples());
    mixer.Play(m_voice);
}

void AudioSource::Stop() {
    if (m_voice != AudioMixer::k_noVoice) GetWorld().GetAudio().Stop(m_voice);
}

bool AudioSource::IsPlaying() const {
    return m_voice != AudioMixer::k_noVoice && GetWorld().GetAudio().IsPlaying(m_voice);
}

int64_t AudioSource::GetTimeSamples() const {
    return m_voice != AudioMixer::k_noVoice ? GetWorld().GetAudio().GetPosition(m_voice) : 0;
}

void AudioSource::SetTimeSamples(int64_t in_samples) {
    // The mixer clamps the value to the clip, and a playing voice carries on from the new
    // position.
    if (m_voice != AudioMixer::k_noVoice) GetWorld().GetAudio().SetPosition(m_voice, in_samples);
}

void AudioSource::OnDestroyed() {
    if (m_voice == AudioMixer::k_noVoice) return;
    GetWorld().GetAudio().ReleaseVoice(m_voice);
    // The slot may soon belong to another source; forgetting the index keeps later calls here from
    // touching it.
    m_voice = AudioMixer::k_noVoice;
}

} // namespace engine
