#pragma once
// The director of the "MovieTest" scene, a developer's check of the movie player: plays the
// intro movie through a VideoService of its own, as the splash does, and drives the service
// each frame. Lives on the scene's "Director" object. Main thread only.

#include "engine/core/Component.h"

#include <memory>

namespace game {

class VideoService;

class MovieTestDirector final : public engine::Component {
public:
    static constexpr const char* k_movie = "IntroVideo3Small.mp4";
    static constexpr float k_duration = 16.0f;

    MovieTestDirector();
    ~MovieTestDirector() override;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    std::unique_ptr<VideoService> m_video;
};

} // namespace game
