#pragma once
// Stand-in until the audio service is built: registers as a global service, reports ready and
// only remembers the banks it is asked to load and the mute mode it is given.
// Owned by the global director's registry for the whole run. Main thread only.

#include "framework/core/Service.h"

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
    const std::vector<std::string>& GetLoadedBanks() const { return m_loadedBanks; }

private:
    std::vector<std::string> m_loadedBanks;
    AudioMuteMode m_muteMode = AudioMuteMode::UNMUTED;
};

} // namespace game
