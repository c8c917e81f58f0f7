// VideoService: the stated interval in real time, whatever the movie and the game clock do.

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"
#include "engine/video/MoviePlayer.h"
#include "framework/media/VideoService.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace game {
namespace {

constexpr const char* k_movie = "Movies/Test/TestMovie.mp4";

TEST(VideoServiceTests, TheIntervalRunsInRealTime) {
    struct Case {
        const char* m_name;
        const char* m_path;
        float m_duration;
        float m_timeScale;
        int m_touchAtStep;    // -1: no touch
        int m_replayAtStep;   // PlayVideo again while on (-1: not)
        int m_stepsOn;        // updates after PlayVideo before it reads off
    };
    const Case k_cases[] = {
        {"duration 0", k_movie, 0.0f, 1.0f, -1, -1, 1},
        {"plain", k_movie, 0.95f, 1.0f, -1, -1, 10},
        {"paused game", k_movie, 0.95f, 0.0f, -1, -1, 10},
        {"fast game", k_movie, 0.95f, 4.0f, -1, -1, 10},
        {"cancelled early", k_movie, 0.95f, 1.0f, 2, -1, 10},
        {"played again while on", k_movie, 0.95f, 1.0f, -1, 4, 10},
        {"movie missing", "Movies/Missing.mp4", 0.95f, 1.0f, -1, -1, 10},
    };
    // The environment variable must be set before this runs. The movie is read once and then
    // written into the fresh world of each case.
    std::ifstream file(std::string(std::getenv("MAKEOVER_DATA_DIR")) + "/" + k_movie, std::ios::binary);
    const std::string movie{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // A file that cannot be opened reads as an empty string, so the test stops here.
    ASSERT_FALSE(movie.empty());
    for (const Case& c : k_cases) {
        engine::testing::TestWorld test(0.1);
        engine::Input input(test.GetWorld());
        test.WriteData(k_movie, movie);
        test->GetClock().SetTimeScale(c.m_timeScale);
        engine::ScopedLogCapture log;
        VideoService service;
        EXPECT_FALSE(service.IsVideoPlaying());
        service.PlayVideo(c.m_path, c.m_duration, engine::MovieControlMode::CANCEL_ON_TOUCH);
        EXPECT_TRUE(service.IsVideoPlaying()) << c.m_name;
        // The movie (or its background) is up as soon as the service is on.
        EXPECT_TRUE(engine::MoviePlayer::Get(test.GetWorld()).IsPlaying()) << c.m_name;
        int steps = 0;
        // The cap of 100 turns a service that never ends into a wrong count instead of a hang.
        while (service.IsVideoPlaying() && steps < 100) {
            if (steps == c.m_touchAtStep) input.PressFinger(1, {5, 5});
            // The second call asks for 5 s, about 50 steps, yet the case still expects 10: a call
            // while playing does not extend the interval.
            if (steps == c.m_replayAtStep) service.PlayVideo(k_movie, 5.0f, engine::MovieControlMode::NO_CONTROLS);
            test.Step();
            service.ServiceUpdate();
            ++steps;
            // Without a touch the right side is 0, which steps has already passed, so the check is
            // skipped. A touch at step 2 is checked when steps is 3: the movie has stopped while
            // the service stays on.
            if (steps == c.m_touchAtStep + 1) {
                EXPECT_FALSE(engine::MoviePlayer::Get(test.GetWorld()).IsPlaying()) << c.m_name;
            }
        }
        EXPECT_EQ(steps, c.m_stepsOn) << c.m_name;
        // This compares pointers, not text. It works because the cases that have a movie pass
        // k_movie itself; a new case should do the same.
        EXPECT_EQ(log.Contains("does not play", engine::LogLevel::WARNING), c.m_path != k_movie) << c.m_name;
    }
}

} // namespace
} // namespace game
