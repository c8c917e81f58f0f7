#pragma once
// A sound's samples, decoded once into the mixing format (16-bit at the mixer's rate, mono or
// stereo as the file was: half the memory of floats, and what the files hold) so the mixer only
// scales them while it plays. Loaded from WAV
// files through Resources (ResourceType<AudioClip>, ".wav") or built from samples in memory.
// Shared by every source that plays it; the samples themselves are shared with the mixer so
// unloading a clip never pulls data from under the audio thread. Created on the main thread.

#include "engine/io/Resources.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Interleaved 16-bit frames in the mixing format (full scale at k_fullScale); immutable once built.
struct AudioSamples {
    static constexpr float k_fullScale = 32768.0f;
    std::vector<int16_t> m_data;
    int m_channels = 1;
    int64_t m_frames = 0;
};

class AudioClip {
public:
    // Decodes a WAV file. Null (logged) when it cannot be read or converted.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& in_file);
    // Converts interleaved float samples at any rate (generated sounds, tests). Null (logged)
    // for a channel count or rate the converter refuses.
    static std::shared_ptr<AudioClip> FromSamples(std::span<const float> in_interleaved, int in_channels, int in_rate,
                                                  std::string in_name);

    const std::string& GetName() const { return m_name; }
    // Frames per channel at GetFrequency(); 0 once unloaded.
    int64_t GetSampleCount() const { return m_samples != nullptr ? m_samples->m_frames : 0; }
    int GetChannels() const { return m_channels; }
    int GetFrequency() const;
    // Seconds of sound; 0 once unloaded.
    float GetLength() const;
    bool IsLoaded() const { return m_samples != nullptr; }
    // Frees the samples; sources playing the clip keep theirs until they stop or change clip.
    void Unload() { m_samples.reset(); }
    // The samples for the mixer (null once unloaded).
    const std::shared_ptr<const AudioSamples>& GetSamples() const { return m_samples; }

private:
    AudioClip(std::string in_name, std::shared_ptr<const AudioSamples> in_samples);
    static std::shared_ptr<AudioClip> Convert(const void* in_data, int in_bytes, uint16_t in_format, int in_channels,
                                              int in_rate, std::string in_name);

    std::string m_name;
    int m_channels = 1;
    std::shared_ptr<const AudioSamples> m_samples;
};

template <> struct ResourceType<AudioClip> {
    static constexpr std::array<std::string_view, 1> k_extensions{".wav"};
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& in_file, Resources& in_resources);
};

} // namespace engine
