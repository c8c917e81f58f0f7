#pragma once
// The salon asks for its music through this World entry: the run's music lives in the shell
// above this module, which fills the entry at start-up. Without it the salon plays no music
// (logged once per request).

#include <functional>
#include <string_view>

namespace game {

struct SalonMusicSlot {
    std::function<void(std::string_view in_trackId)> m_play;
};

// Asks the current World's music for the track.
void PlaySalonMusic(std::string_view in_trackId);

} // namespace game
