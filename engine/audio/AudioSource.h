#pragma once
// Plays one clip through the mixer: volume, pitch (the clip is resampled, so pitch 2 plays it
// an octave up in half the time), loop, play, stop, is playing and the play position in
// samples. Sound is 2D only: the object's position does not change what is heard.
// A component owned by its scene object; it takes a mixer voice on its first Play and gives it
// back when destroyed. Disabling it (or its object) stops it. Main thread only.

#include "engine/core/Component.h"
#include "engine/serial/FieldsFwd.h"

#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

class AudioSource final : public Component {
public:
    static constexpr float k_maxPitch = 3.0f;

    static void DescribeFields(FieldList<AudioSource>& out_fields);

    // Changing the clip stops the source.
    void SetClip(std::shared_ptr<AudioClip> in_clip);
    const std::shared_ptr<AudioClip>& GetClip() const { return m_clip; }
    float GetVolume() const { return m_volume; }
    // Clamped to [0, 1].
    void SetVolume(float in_volume);
    float GetPitch() const { return m_pitch; }
    // Clamped to [0, k_maxPitch]; 0 holds the position still.
    void SetPitch(float in_pitch);
    bool IsLooping() const { return m_loop; }
    void SetLoop(bool in_loop);

    // Starts the clip from its first sample. Nothing without a clip or on an inactive source.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Play position in samples of the clip (frames per channel); setting it before the first
    // Play does nothing, as Play starts from the first sample.
    int64_t GetTimeSamples() const;
    void SetTimeSamples(int64_t in_samples);

protected:
    void OnDisabled() override { Stop(); }
    void OnDestroyed() override;

private:
    // The voice with the current settings, taken from the mixer on first use.
    int EnsureVoice();

    float m_volume = 1.0f;  // serialised
    float m_pitch = 1.0f;   // serialised
    bool m_loop = false;    // serialised
    std::shared_ptr<AudioClip> m_clip;
    int m_voice = -1;
};

} // namespace engine
