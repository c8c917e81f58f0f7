#pragma once
// The one background-music track of the run: a scene asks for its track when its main screen
// shows; the same track keeps playing across scene changes, another one cross-fades in over
// 3 s, and a track the audio service refuses leaves the music as it was. A global service
// registered last by the global director, living for the whole run. Main thread only.

#include "framework/core/Service.h"

#include <optional>
#include <string>
#include <string_view>

namespace game {

class AudioService;

class MusicService final : public Service {
public:
    static constexpr float k_crossFadeSeconds = 3.0f;

    struct MusicTrack {
        std::string TrackID;   // the sound id in the audio banks
        int InstanceID;        // the playing instance the audio service answered
    };

    // Starts in_trackID, cross-fading from the current track; nothing when it already plays.
    void PlayMusic(std::string_view in_trackID);
    // Stops the current track and forgets it.
    void StopAllMusic();
    // The track that plays, or none.
    const std::optional<MusicTrack>& GetCurrentTrack() const { return m_currentTrack; }

protected:
    void OnCompleteInitialisation() override;

private:
    AudioService* m_audioService = nullptr;
    std::optional<MusicTrack> m_currentTrack;
};

} // namespace game
