#pragma once
// Stand-in until the audio service is built: registers as a global service, reports ready and
// only remembers the banks it is asked to load, the mute mode it is given and the sounds it is
// asked to play (one instance id per play, none of them sounding).
// Owned by the global director's registry for the whole run. Main thread only.

#include "framework/core/Service.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

enum class AudioMuteMode { UNMUTED = 0, MUTED = 1, TOTAL = 2 };

class AudioService final : public Service {
public:
    void LoadAudioBank(std::string_view in_bankFilepath) { m_loadedBanks.emplace_back(in_bankFilepath); }
    void SetMuteMode(AudioMuteMode in_muteMode) { m_muteMode = in_muteMode; }
    AudioMuteMode GetMuteMode() const { return m_muteMode; }
    int Play2DSound(std::string_view in_soundId, int64_t /*in_timeSamples*/ = 0) {
        m_played.emplace_back(in_soundId);
        return static_cast<int>(m_played.size());
    }
    // The instances started for the sound, newest first.
    std::vector<int> GetAudioInstanceIds(std::string_view in_soundId) const {
        std::vector<int> ids;
        for (std::size_t i = m_played.size(); i-- > 0;) {
            if (m_played[i] == in_soundId) ids.push_back(static_cast<int>(i + 1));
        }
        return ids;
    }
    const std::vector<std::string>& GetLoadedBanks() const { return m_loadedBanks; }

private:
    std::vector<std::string> m_loadedBanks;
    std::vector<std::string> m_played;
    AudioMuteMode m_muteMode = AudioMuteMode::UNMUTED;
};

} // namespace game
