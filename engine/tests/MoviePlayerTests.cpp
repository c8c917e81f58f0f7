// The full-screen movie player on the build's test movie (six pictures at ten a second, with a
// tone), stepped by a hand-driven clock: pictures in their time, the end, cancelling, and
// files that do not play.

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"
#include "engine/video/MoviePlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

constexpr const char* k_testMovie = "Movies/Test/TestMovie.mp4";
constexpr int k_testMovieFrames = 6;
constexpr double k_testMovieRate = 10.0;

// Reads the whole file as raw bytes. A file that cannot be opened yields an empty string, which
// the first test asserts against.
std::string ReadTestMovie() {
    std::ifstream file(std::string(std::getenv("MAKEOVER_DATA_DIR")) + "/" + k_testMovie, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class MoviePlayerTests : public ::testing::Test {
protected:
    // Steps of 35 ms never land on a picture's time, so "due" is never a rounding question.
    MoviePlayerTests() : m_test(0.035), m_input(m_test.GetWorld()) {
        m_movie = ReadTestMovie();
        // The movie is copied into the test world's own data, where Play finds it by the same
        // relative path. The bytes stay in m_movie so that a test can cut them short.
        m_test.WriteData(k_testMovie, m_movie);
    }
    MoviePlayer& Player() { return MoviePlayer::Get(m_test.GetWorld()); }

    // The world must be declared before the input, which is constructed from it and has to be
    // destroyed first.
    testing::TestWorld m_test;
    Input m_input;
    std::string m_movie;
};

TEST_F(MoviePlayerTests, ShowsEveryPictureInItsTimeThenEnds) {
    ASSERT_FALSE(m_movie.empty());
    ASSERT_TRUE(Player().Play(k_testMovie, {}));
    int steps = 0;
    // The limit of 100 steps, 3.5 s of movie time, turns a movie that never ends into a failed
    // check instead of a hang.
    while (Player().IsPlaying() && steps < 100) {
        m_test.Step();
        ++steps;
        if (!Player().IsPlaying()) break;
        const double seconds = Player().GetPlaySeconds();
        // Picture n is due from n / 10 s on: at 0.105 s the index is 1, at 0.595 s it is 5. The
        // minimum holds the index at the last picture.
        const int64_t expected = std::min<int64_t>(static_cast<int64_t>(seconds * k_testMovieRate), k_testMovieFrames - 1);
        EXPECT_EQ(Player().GetShownFrameIndex(), expected) << seconds << " s";
    }
    // A step is shorter than a picture's tenth of a second, so none may be skipped.
    EXPECT_EQ(Player().GetShownFrameCount(), k_testMovieFrames);
    // The last picture stays for its own tenth of a second: the movie ends at 0.6 s.
    EXPECT_EQ(steps, static_cast<int>(std::ceil(k_testMovieFrames / k_testMovieRate / 0.035)));
}

TEST_F(MoviePlayerTests, ControlModesDecideWhatATouchDoes) {
    struct Case {
        MovieControlMode m_mode;
        bool m_touchStops;
        bool m_backStops;
    };
    // Each row gives the mode, whether a touch stops the movie and whether the back key (ESCAPE)
    // does.
    const Case k_cases[] = {{MovieControlMode::CANCEL_ON_TOUCH, true, true},
                            {MovieControlMode::NO_CONTROLS, false, false},
                            {MovieControlMode::FULL, false, true},
                            {MovieControlMode::MINIMAL, false, true}};
    for (const Case& c : k_cases) {
        for (const bool touch : {true, false}) {
            MovieSettings settings;
            settings.m_controlMode = c.m_mode;
            ASSERT_TRUE(Player().Play(k_testMovie, settings));
            // The movie runs for one step before the input arrives, so the press meets a movie
            // already under way.
            m_test.Step();
            if (touch) {
                m_input.PressFinger(1, {10, 10});
            } else {
                m_input.Key(KeyCode::ESCAPE, true);
            }
            m_test.Step();
            EXPECT_EQ(Player().IsPlaying(), !(touch ? c.m_touchStops : c.m_backStops))
                << static_cast<int>(c.m_mode) << (touch ? " touch" : " back");
            if (touch) {
                m_input.ReleaseFinger(1, {10, 10});
            } else {
                m_input.Key(KeyCode::ESCAPE, false);
            }
            // The release gets a step of its own, so no finger or key is still down in the next
            // case. Stop then ends the movie in the modes that ignored the input.
            m_test.Step();
            Player().Stop();
        }
    }
}

TEST_F(MoviePlayerTests, AFileThatDoesNotPlayShowsTheBackgroundForTheFallbackTime) {
    m_test.WriteData("Movies/Garbage.mp4", "not a movie at all");
    m_test.WriteData("Movies/Cut.mp4", std::string_view(m_movie).substr(0, m_movie.size() / 2));
    for (const char* path : {"Movies/Missing.mp4", "Movies/Garbage.mp4", "Movies/Cut.mp4", "../outside.mp4"}) {
        ScopedLogCapture log;
        MovieSettings settings;
        settings.m_fallbackSeconds = 0.5f;
        // Play reports failure, yet IsPlaying stays true until the fallback time is over: 0.5 /
        // 0.035 is about 14.3, hence 15 steps.
        EXPECT_FALSE(Player().Play(path, settings)) << path;
        // Each failure must be logged exactly once, as either a warning or an error.
        EXPECT_EQ(log.Count(LogLevel::WARNING) + log.Count(LogLevel::ERROR), 1) << path << log.GetText();
        int steps = 0;
        while (Player().IsPlaying() && steps < 100) {
            m_test.Step();
            ++steps;
        }
        EXPECT_EQ(steps, static_cast<int>(std::ceil(0.5 / 0.035))) << path;
        EXPECT_EQ(Player().GetShownFrameCount(), 0);
    }
    ScopedLogCapture log;
    // With default settings there is no fallback time, so a failed Play leaves nothing playing.
    EXPECT_FALSE(Player().Play("Movies/Missing.mp4", {}));
    EXPECT_FALSE(Player().IsPlaying());
}

} // namespace
} // namespace engine
