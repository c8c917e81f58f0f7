#pragma once
// The runtime record of one sound id: its clip variants, channel, play mode, pitch variation,
// base volume, instance limit, the banks that list it, and the counters the audio service keeps
// while it plays. Created and changed only by AudioService, which owns it; lives from the first
// bank that lists the id until the last such bank is unloaded. Main thread only.

#include "framework/media/AudioChannels.h"

#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace engine { class AudioClip; }

namespace game {

class AudioClipData {
public:
    enum class PitchMode { UNCHANGED = 0, SMALL_VARIANCE = 1, LARGE_VARIANCE = 2 };

    AudioClipData(std::vector<std::string> in_audioClipPaths, std::vector<std::shared_ptr<engine::AudioClip>> in_audioClips,
                  const std::string& in_bankIdentifier, int in_maxPlayingInstances, AudioChannels in_channel,
                  AudioPlayMode in_playMode, PitchMode in_pitchMode, float in_baseVolume);

    void AddBankReference(const std::string& in_identifier) { m_bankReferences.insert(in_identifier); }
    void RemoveReference(const std::string& in_identifier) { m_bankReferences.erase(in_identifier); }
    bool HasBankReference(const std::string& in_identifier) const { return m_bankReferences.contains(in_identifier); }
    int GetNumberReferences() const { return static_cast<int>(m_bankReferences.size()); }

    // A uniformly drawn clip that is never the one chosen last (and, as the last index starts at
    // 0, never clip 0 on the first play of a multi-clip sound). Null when no clip loaded.
    std::shared_ptr<engine::AudioClip> GetRandomClip(std::mt19937& io_random);

    std::vector<std::string> m_audioClipPaths;                     // as the bank lists them
    std::vector<std::shared_ptr<engine::AudioClip>> m_audioClip;   // the ones that loaded
    AudioChannels m_channel;
    AudioPlayMode m_playMode;
    PitchMode m_pitchMode;
    float m_baseVolume;
    std::set<std::string> m_bankReferences;
    int m_maxPlayingInstances;
    float m_lastPlayedTime = 0.0f;       // unscaled time of the last accepted play
    int m_lastSelectionIndex = 0;
    int m_currentPlayingInstances = 0;
};

} // namespace game

ENGINE_ENUM_NAMES(game::AudioClipData::PitchMode, UNCHANGED, SMALL_VARIANCE, LARGE_VARIANCE);
