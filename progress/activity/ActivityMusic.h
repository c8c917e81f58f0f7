#pragma once
// The activity scenes ask for their background music through this World entry: the run's music
// service lives in the shell above the activities, which fills the entry when it installs.
// Without it an activity plays no music (logged). Main thread only.

#include <functional>
#include <string_view>

namespace game {

struct ActivityMusicSlot {
    std::function<void(std::string_view in_trackId)> m_play;
};

// Asks the current World's music for the track (cross-faded by the shell's music service).
void PlayActivityMusic(std::string_view in_trackId);

} // namespace game
