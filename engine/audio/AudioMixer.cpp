/*
 * Mixes up to k_maxVoices sounds into one stereo stream. Callers hold a voice by its index:
 * AcquireVoice reserves a slot, the setters and Play change it, and ReleaseVoice resets it. Mix
 * adds each playing voice to the output through MixVoice, called either by the device callback or
 * by AdvanceWithoutDevice. Calls with an index that is out of range or not in use do nothing, and
 * the queries then return false or 0.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

// --- Voices

int AudioMixer::AcquireVoice() {
    std::lock_guard lock(m_mutex);
    for (int i = 0; i < k_maxVoices; ++i) {
        if (!m_voices[i].m_inUse) {
            // Starts from defaults, so volume, pitch and loop have to be set again by the new
            // holder.
            m_voices[i] = Voice{};
            m_voices[i].m_inUse = true;
            return i;
        }
    }
    Log::Error("AudioMixer::AcquireVoice", "all {} voices are taken; the source stays silent", k_maxVoices);
    return k_noVoice;
}

void AudioMixer::ReleaseVoice(int in_voice) {
    // Moved out so the samples are freed after the lock, on this thread.
    std::shared_ptr<const AudioSamples> samples;
    std::lock_guard lock(m_mutex);
    if (!IsValid(in_voice)) return;
    // Taken out before the reset below, which would otherwise drop the reference while the lock is
    // held.
    samples = std::move(m_voices[in_voice].m_samples);
    m_voices[in_voice] = Voice{};
}

void AudioMixer::SetSamples(int in_voice, std::shared_ptr<const AudioSamples> in_samples) {
    std::lock_guard lock(m_mutex);
    if (!IsValid(in_voice)) return;
    Voice& voice = m_voices[in_voice];
    voice.m_samples.swap(in_samples);  // the old samples leave with in_samples, off the audio thread
    voice.m_playing = false;
    voice.m_position = 0.0;
}

void AudioMixer::SetVolume(int in_voice, float in_volume) {
    std::lock_guard lock(m_mutex);
    if (IsValid(in_voice)) m_voices[in_voice].m_volume = in_volume;
}

void AudioMixer::SetPitch(int in_voice, float in_pitch) {
    std::lock_guard lock(m_mutex);
    if (IsValid(in_voice)) m_voices[in_voice].m_pitch = in_pitch;
}

void AudioMixer::SetLoop(int in_voice, bool in_loop) {
    std::lock_guard lock(m_mutex);
    if (IsValid(in_voice)) m_voices[in_voice].m_loop = in_loop;
}

void AudioMixer::Play(int in_voice) {
    std::lock_guard lock(m_mutex);
    if (!IsValid(in_voice)) return;
    Voice& voice = m_voices[in_voice];
    voice.m_position = 0.0;
    // MixVoice relies on this check: a playing voice has samples and at least one frame, so it
    // never dereferences null or wraps by a length of zero.
    voice.m_playing = voice.m_samples != nullptr && voice.m_samples->m_frames > 0;
}

void AudioMixer::Stop(int in_voice) {
    std::lock_guard lock(m_mutex);
    if (!IsValid(in_voice)) return;
    m_voices[in_voice].m_playing = false;
    m_voices[in_voice].m_position = 0.0;
}

bool AudioMixer::IsPlaying(int in_voice) const {
    std::lock_guard lock(m_mutex);
    return IsValid(in_voice) && m_voices[in_voice].m_playing;
}

int64_t AudioMixer::GetPosition(int in_voice) const {
    std::lock_guard lock(m_mutex);
    return IsValid(in_voice) ? static_cast<int64_t>(m_voices[in_voice].m_position) : 0;
}

void AudioMixer::SetPosition(int in_voice, int64_t in_frame) {
    std::lock_guard lock(m_mutex);
    if (!IsValid(in_voice)) return;
    Voice& voice = m_voices[in_voice];
    // With 100 frames, a request for 500 lands on 99; with no samples or an empty clip the
    // position is 0.
    const int64_t last = voice.m_samples != nullptr ? std::max<int64_t>(voice.m_samples->m_frames - 1, 0) : 0;
    voice.m_position = static_cast<double>(std::clamp<int64_t>(in_frame, 0, last));
}

// --- Output

void AudioMixer::MixVoice(Voice& io_voice, float* io_out, int in_frames) {
    const AudioSamples& samples = *io_voice.m_samples;
    const int64_t frames = samples.m_frames;
    const int16_t* data = samples.m_data.data();
    const bool stereo = samples.m_channels == 2;
    const double step = io_voice.m_pitch;
    // Folds the scaling to [-1, 1] into the volume: at volume 0.5 a sample of 16384 comes out as
    // 0.25.
    const float volume = io_voice.m_volume / AudioSamples::k_fullScale;
    double position = io_voice.m_position;
    for (int f = 0; f < in_frames; ++f) {
        // Tested before reading, not after stepping, so a clip that ends exactly with the block
        // still counts as playing until the next Mix.
        if (position >= static_cast<double>(frames)) {
            if (!io_voice.m_loop) {
                io_voice.m_playing = false;
                position = 0.0;
                break;
            }
            // Keeps the overshoot so the loop stays in time: in a 100-frame clip at pitch 3, 98.5
            // steps to 101.5 and wraps to 1.5.
            position = std::fmod(position, static_cast<double>(frames));
        }
        // Linear interpolation between the two frames around the position.
        const int64_t i0 = static_cast<int64_t>(position);
        const float t = static_cast<float>(position - static_cast<double>(i0));
        int64_t i1 = i0 + 1;
        // The last frame has no successor: a loop blends towards frame 0 for a smooth seam, a
        // one-shot holds its last value.
        if (i1 >= frames) i1 = io_voice.m_loop ? 0 : i0;
        float* out = io_out + static_cast<std::ptrdiff_t>(f) * k_outputChannels;
        if (stereo) {
            const int16_t* a = data + i0 * 2;
            const int16_t* b = data + i1 * 2;
            // Between 100 and 200 at t = 0.25 this gives 125 before volume. The subtraction is
            // done in int, so opposite extremes do not overflow 16 bits.
            out[0] += (a[0] + static_cast<float>(b[0] - a[0]) * t) * volume;
            out[1] += (a[1] + static_cast<float>(b[1] - a[1]) * t) * volume;
        } else {
            const float value = (data[i0] + static_cast<float>(data[i1] - data[i0]) * t) * volume;
            out[0] += value;
            out[1] += value;
        }
        position += step;
    }
    io_voice.m_position = position;
}

void AudioMixer::Mix(float* out_interleaved, int in_frames) {
    const std::size_t count = static_cast<std::size_t>(in_frames) * k_outputChannels;
    // Voices add to the buffer, so it has to start at zero; this also gives silence when nothing
    // plays.
    std::fill(out_interleaved, out_interleaved + count, 0.0f);
    std::lock_guard lock(m_mutex);
    for (Voice& voice : m_voices) {
        if (voice.m_playing) MixVoice(voice, out_interleaved, in_frames);
    }
    // Voices can sum past full scale: two at 0.8 make 1.6, which is cut to 1.
    for (std::size_t i = 0; i < count; ++i) out_interleaved[i] = std::clamp(out_interleaved[i], -1.0f, 1.0f);
}

void AudioMixer::AdvanceWithoutDevice(double in_seconds) {
    if (m_deviceAttached || in_seconds <= 0.0) return;
    // A frame's delta arrives as a float; the small tolerance keeps 0.02 s at 960 frames.
    m_pendingFrames += in_seconds * k_sampleRate;
    // 0.02f times 48000 is just under 960 and would truncate to 959. Rounding up leaves a tiny
    // negative remainder, which the next call absorbs.
    int64_t due = static_cast<int64_t>(m_pendingFrames + 1e-3);
    m_pendingFrames -= static_cast<double>(due);
    while (due > 0) {
        // The scratch buffer holds 512 frames, so 960 due frames are mixed as 512 and then 448.
        const int frames = static_cast<int>(std::min<int64_t>(due, k_scratchFrames));
        Mix(m_scratch.data(), frames);
        due -= frames;
    }
}

} // namespace engine
