/*
 * Turns WAV files and in-memory float samples into clips that all share one sample format and
 * rate. Both ways in, LoadWav and FromSamples, end in Convert, which has SDL resample a working
 * copy and then moves the result into a new AudioSamples. The clip holds that block through a
 * pointer to const, so nothing edits it after the constructor. A failure at any step is logged and
 * comes back as a null pointer.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

#include <SDL_audio.h>
#include <SDL_rwops.h>

#include <algorithm>
#include <cstring>

namespace engine {

// Members initialise in declaration order, so m_channels is read from in_samples before m_samples
// moves it away. Declaring m_samples first would dereference a null pointer here.
AudioClip::AudioClip(std::string in_name, std::shared_ptr<const AudioSamples> in_samples)
    : m_name(std::move(in_name)), m_channels(in_samples->m_channels), m_samples(std::move(in_samples)) {}

// The same for every clip, whatever rate the source had, because Convert has already resampled it.
int AudioClip::GetFrequency() const { return AudioMixer::k_sampleRate; }

float AudioClip::GetLength() const {
    return static_cast<float>(static_cast<double>(GetSampleCount()) / AudioMixer::k_sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::Convert(const void* in_data, int in_bytes, uint16_t in_format, int in_channels,
                                              int in_rate, std::string in_name) {
    // Mono stays mono (the mixer spreads it over both sides); anything wider becomes stereo.
    const int outChannels = in_channels <= 1 ? 1 : 2;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, in_format, static_cast<Uint8>(in_channels), in_rate, AUDIO_S16SYS,
                          static_cast<Uint8>(outChannels), AudioMixer::k_sampleRate) < 0) {
        Log::Error("AudioClip::Convert", "cannot convert '{}' ({} channels at {} Hz): {}; clip not loaded", in_name,
                   in_channels, in_rate, SDL_GetError());
        return nullptr;
    }
    // SDL converts in place in a buffer len_mult times the input.
    std::vector<uint8_t> buffer(static_cast<std::size_t>(in_bytes) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    if (in_bytes > 0) std::memcpy(buffer.data(), in_data, static_cast<std::size_t>(in_bytes));
    cvt.buf = buffer.data();
    cvt.len = in_bytes;
    // needed is 0 when the input already has the target format, channels and rate; the copied
    // bytes are then used as they are, and the size is in_bytes rather than len_cvt.
    if (cvt.needed != 0 && in_bytes > 0 && SDL_ConvertAudio(&cvt) != 0) {
        Log::Error("AudioClip::Convert", "cannot convert '{}': {}; clip not loaded", in_name, SDL_GetError());
        return nullptr;
    }
    const int outBytes = cvt.needed != 0 ? cvt.len_cvt : in_bytes;
    auto samples = std::make_shared<AudioSamples>();
    samples->m_channels = outChannels;
    samples->m_data.resize(static_cast<std::size_t>(outBytes) / sizeof(int16_t));
    if (!samples->m_data.empty()) std::memcpy(samples->m_data.data(), buffer.data(), samples->m_data.size() * sizeof(int16_t));
    // A frame is one sample per channel: 192000 bytes of stereo give 96000 samples and 48000
    // frames, one second of sound.
    samples->m_frames = static_cast<int64_t>(samples->m_data.size()) / outChannels;
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(in_name), std::move(samples)));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& in_file) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The argument 1 hands the stream to SDL, which closes it whether or not the load succeeds.
    if (SDL_LoadWAV_RW(SDL_RWFromFile(in_file.c_str(), "rb"), 1, &spec, &buffer, &length) == nullptr) {
        Log::Error("AudioClip::LoadWav", "cannot read '{}' as WAV ({}); clip not loaded", in_file.string(),
                   SDL_GetError());
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip = Convert(buffer, static_cast<int>(length), spec.format, spec.channels, spec.freq,
                                              in_file.stem().string());
    // Convert works on its own copy, so SDL's buffer can go here even when the conversion failed.
    SDL_FreeWAV(buffer);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::span<const float> in_interleaved, int in_channels, int in_rate,
                                                  std::string in_name) {
    // Checked before Convert narrows the channel count to 8 bits, where 258 would pass as 2.
    if (in_channels < 1 || in_channels > 8 || in_rate <= 0) {
        Log::Error("AudioClip::FromSamples", "'{}' has {} channels at {} Hz; clip not built", in_name, in_channels,
                   in_rate);
        return nullptr;
    }
    return Convert(in_interleaved.data(), static_cast<int>(in_interleaved.size_bytes()), AUDIO_F32SYS, in_channels,
                   in_rate, std::move(in_name));
}

std::shared_ptr<AudioClip> ResourceType<AudioClip>::Load(const std::filesystem::path& in_file, Resources&) {
    return AudioClip::LoadWav(in_file);
}

} // namespace engine
