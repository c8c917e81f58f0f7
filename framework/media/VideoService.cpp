/*
 * Runs a two-state machine that stays on for a timed interval. PlayVideo stores the request and
 * fires TURN_ON, StartVideo fixes the finish time and starts the movie, and UpdateOn fires
 * TURN_OFF once that time is reached. PlayVideo has to store its values before firing, because
 * StartVideo reads them from the members.
 */
#include "framework/media/VideoService.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/Time.h"

namespace game {

VideoService::VideoService() {
    m_fsm.AddStateBinding(OnOffFSM::State::ON, [this] { StartVideo(); }, [this] { UpdateOn(); });
    m_fsm.AddStateBinding(OnOffFSM::State::OFF, nullptr, nullptr, true);
    m_fsm.Start();
}

void VideoService::PlayVideo(std::string in_path, float in_duration, engine::MovieControlMode in_controlMode) {
    m_videoName = std::move(in_path);
    m_duration = in_duration;
    m_controlMode = in_controlMode;
    m_fsm.ExecuteAction(OnOffFSM::Action::TURN_ON);
}

bool VideoService::IsVideoPlaying() const { return m_fsm.GetCurrentState() == static_cast<int32_t>(OnOffFSM::State::ON); }

void VideoService::StartVideo() {
    // Set before the world check, so the interval runs even without a world: started at 12 s with
    // a duration of 5, it ends at 17 s.
    m_finishTime = Time::GetRealtimeSinceStartup() + m_duration;
    engine::World* world = engine::World::Current();
    if (world == nullptr) {
        engine::Log::Error("VideoService::StartVideo", "no World runs; '{}' is not shown, the interval still runs",
                           m_videoName);
        return;
    }
    // Black behind the movie, fitted with its aspect kept; the background stays for the
    // interval when the movie cannot play.
    engine::MovieSettings settings;
    settings.m_controlMode = m_controlMode;
    settings.m_fallbackSeconds = m_duration;
    engine::MoviePlayer::Get(*world).Play(m_videoName, settings);
}

void VideoService::UpdateOn() {
    if (Time::GetRealtimeSinceStartup() >= m_finishTime) m_fsm.ExecuteAction(OnOffFSM::Action::TURN_OFF);
}

} // namespace game
