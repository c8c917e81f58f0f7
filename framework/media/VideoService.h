#pragma once
// Plays one movie full screen through the engine's movie player and answers, for the duration
// the caller states, that a video is playing. The interval is measured in real time since
// start-up, so time scale and paused game channels never stretch it, and it does not follow
// the movie: a movie cancelled early still counts as playing until the interval has passed,
// and one that cannot play shows its background for the interval. A scene service (the splash
// registers it); main thread only.

#include "engine/video/MoviePlayer.h"
#include "framework/core/CommonFSMDescriptors.h"
#include "framework/core/FSM.h"
#include "framework/core/Service.h"

#include <string>

namespace game {

class VideoService final : public Service {
public:
    VideoService();

    // Stores the movie's path (under the packaged data), the interval and the control mode, and
    // turns the service on. While on, only the stored values change: the running interval
    // keeps its finish time.
    void PlayVideo(std::string in_path, float in_duration, engine::MovieControlMode in_controlMode);
    // On, from PlayVideo until the stated duration has passed.
    bool IsVideoPlaying() const;
    // Advances the machine; public so that an owner without a director may drive it.
    void ServiceUpdate() override { m_fsm.UpdateFSM(); }

private:
    void StartVideo();
    void UpdateOn();

    FSM<OnOffFSM> m_fsm{"VideoService", false};
    float m_finishTime = 0.0f;
    float m_duration = 0.0f;
    std::string m_videoName;
    engine::MovieControlMode m_controlMode = engine::MovieControlMode::CANCEL_ON_TOUCH;
};

} // namespace game
