/*
 * Plays one movie from the first frame, services it each frame and logs when playback stops.
 */
#include "app/testscenes/MovieTestDirector.h"

#include "engine/core/Log.h"
#include "framework/media/VideoService.h"

namespace game {

MovieTestDirector::MovieTestDirector() : m_video(std::make_unique<VideoService>()) {}
// Defined here, where VideoService is a complete type, because the unique_ptr has to delete it.
MovieTestDirector::~MovieTestDirector() = default;

void MovieTestDirector::OnFirstFrame() {
    m_video->PlayVideo(k_movie, k_duration, engine::MovieControlMode::CANCEL_ON_TOUCH);
}

void MovieTestDirector::OnFrame() {
    // Read before ServiceUpdate, so the change from playing to stopped is caught in the frame
    // where it happens and logged once.
    const bool wasPlaying = m_video->IsVideoPlaying();
    m_video->ServiceUpdate();
    if (wasPlaying && !m_video->IsVideoPlaying()) {
        engine::Log::Info("MovieTestDirector::OnFrame", "the intro's {} s have passed", k_duration);
    }
}

} // namespace game
