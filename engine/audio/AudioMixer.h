#pragma once
// Our mixer: a fixed table of voices, each playing one clip's samples with its own volume,
// pitch (by resampling) and loop flag, summed into interleaved stereo float at k_sampleRate.
// Two things pull samples out of it: the SDL audio device from its own thread (AudioDevice),
// or, while no device is attached (headless runs, tests), the World once a frame for the
// frame's unscaled delta, so voices advance in real sample time either way.
//
// Owned by the World. Voice calls come from the main thread; Mix runs on the audio thread.
// One mutex guards the voice table; Mix allocates and frees nothing while it holds it.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

namespace engine {

struct AudioSamples;

class AudioMixer {
public:
    static constexpr int k_sampleRate = 48000;
    static constexpr int k_outputChannels = 2;
    static constexpr int k_maxVoices = 64;
    static constexpr int k_noVoice = -1;

    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // --- Voices (main thread)
    // A free voice, stopped and silent, or k_noVoice (logged) when all are taken.
    int AcquireVoice();
    void ReleaseVoice(int in_voice);
    // Stops the voice and gives it these samples (null: nothing to play).
    void SetSamples(int in_voice, std::shared_ptr<const AudioSamples> in_samples);
    void SetVolume(int in_voice, float in_volume);
    void SetPitch(int in_voice, float in_pitch);
    void SetLoop(int in_voice, bool in_loop);
    // Starts from the first frame; does nothing without samples.
    void Play(int in_voice);
    // Stops and rewinds.
    void Stop(int in_voice);
    bool IsPlaying(int in_voice) const;
    // Play position in frames of the voice's samples.
    int64_t GetPosition(int in_voice) const;
    // Clamped to the voice's samples (first to last frame).
    void SetPosition(int in_voice, int64_t in_frame);

    // --- Output
    // Writes in_frames interleaved stereo frames (overwriting out_interleaved) and advances
    // every playing voice. Audio thread, or main thread through AdvanceWithoutDevice.
    void Mix(float* out_interleaved, int in_frames);
    // Called by the World each frame: while no device is attached, mixes in_seconds of sound
    // into a scratch buffer that nobody hears, so positions and "is playing" keep real time.
    void AdvanceWithoutDevice(double in_seconds);
    // Set by AudioDevice while the SDL device pulls samples.
    void SetDeviceAttached(bool in_attached) { m_deviceAttached = in_attached; }
    bool IsDeviceAttached() const { return m_deviceAttached; }

private:
    struct Voice {
        std::shared_ptr<const AudioSamples> m_samples;
        double m_position = 0.0;   // fractional frame: pitch steps between frames
        float m_volume = 1.0f;
        float m_pitch = 1.0f;
        bool m_loop = false;
        bool m_playing = false;
        bool m_inUse = false;
    };

    static void MixVoice(Voice& io_voice, float* io_out, int in_frames);
    bool IsValid(int in_voice) const { return in_voice >= 0 && in_voice < k_maxVoices && m_voices[in_voice].m_inUse; }

    static constexpr int k_scratchFrames = 512;

    mutable std::mutex m_mutex;
    std::array<Voice, k_maxVoices> m_voices;
    std::array<float, k_scratchFrames * k_outputChannels> m_scratch{};
    double m_pendingFrames = 0.0;  // fraction of a frame carried to the next AdvanceWithoutDevice
    bool m_deviceAttached = false;
};

} // namespace engine
