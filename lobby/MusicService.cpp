/*
 * Keeps one track playing by starting the new sound first and touching the old one only once the
 * audio service has accepted the new. PlayMusic and StopAllMusic both go by m_currentTrack, which
 * is empty until a first track starts.
 */
#include "lobby/MusicService.h"

#include "engine/core/Log.h"
#include "framework/core/GlobalDirector.h"
#include "framework/media/AudioService.h"

namespace game {

void MusicService::OnCompleteInitialisation() { m_audioService = GlobalDirector::Service<AudioService>(); }

void MusicService::PlayMusic(std::string_view in_trackID) {
    if (m_currentTrack && m_currentTrack->TrackID == in_trackID) return;
    if (m_audioService == nullptr) {
        engine::Log::Warning("MusicService::PlayMusic", "no audio service; '{}' is not played", in_trackID);
        return;
    }
    const int instance = m_audioService->Play2DSound(in_trackID);
    if (instance == AudioService::k_invalidAudioId) {
        engine::Log::Warning("MusicService::PlayMusic", "the audio service refused '{}'; the current music keeps playing",
                             in_trackID);
        return;
    }
    // The first track has nothing to fade from and simply starts. Afterwards the new instance
    // replaces the old id, which is no longer tracked here.
    if (m_currentTrack) m_audioService->CrossFade(m_currentTrack->InstanceID, instance, k_crossFadeSeconds, -1.0f);
    m_currentTrack = MusicTrack{std::string(in_trackID), instance};
}

void MusicService::StopAllMusic() {
    if (!m_currentTrack) return;
    if (m_audioService != nullptr) m_audioService->StopSound(m_currentTrack->InstanceID);
    m_currentTrack.reset();
}

} // namespace game
