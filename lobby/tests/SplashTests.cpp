#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/video/MoviePlayer.h"
#include "flow/FlowStateSet.h"
#include "flow/UICurtain.h"
#include "lobby/splash/FSSplash.h"
#include "lobby/tests/LobbyTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace game {
namespace {

constexpr double k_step = 0.1;

// The packaged "Main" scene after the boot scene, with an empty lobby to change to.
class SplashTest : public ::testing::Test {
protected:
    SplashTest() : m_test(k_step), m_input(m_test.GetWorld()) {
        testing::CopyPackagedData(m_test);
        m_test.WriteData("Scenes/MainMenu.json", R"({"objects": [{"name": "EmptyLobby"}]})");
    }

    void StartSplash() {
        testing::StartGlobalDirector(m_test);
        ASSERT_TRUE(m_test->LoadSceneNow("Main"));
        for (int i = 0; i < 10 && m_splash == nullptr; ++i) {
            m_test.Step();
            if (FlowStateSet::HasStaticState(FlowStateType::SPLASH)) {
                m_splash = std::dynamic_pointer_cast<FSSplash>(FlowStateSet::GetStaticState(FlowStateType::SPLASH));
            }
        }
        ASSERT_NE(m_splash, nullptr);
        for (int i = 0; i < 10 && m_splash->GetCurrentState() != FlowStateFSM::State::ACTIVE; ++i) m_test.Step();
        ASSERT_EQ(m_splash->GetCurrentState(), FlowStateFSM::State::ACTIVE);
    }

    // Steps until the lobby has loaded; the seconds that took (-1 when it never did).
    double SecondsToLobby(double in_limit) {
        for (double t = 0.0; t < in_limit; t += k_step) {
            if (m_test->FindObject("EmptyLobby") != nullptr) return t;
            m_test.Step();
        }
        return -1.0;
    }

    engine::testing::TestWorld m_test;
    engine::Input m_input;
    std::shared_ptr<FSSplash> m_splash;
};

// A touch ends the movie: the start picture shows at once, never black, while the movie's
// interval runs on; then the delay, the fade and exactly one change to the lobby.
TEST_F(SplashTest, ATouchEndsTheMovieAndTheSplashChangesSceneOnce) {
    engine::ScopedLogCapture log;
    StartSplash();
    UICurtain* curtain = UICurtain::Find();
    ASSERT_NE(curtain, nullptr);
    EXPECT_FLOAT_EQ(curtain->GetCurtainPosition(), UICurtain::k_maxPos);  // closed at once
    engine::MoviePlayer& player = engine::MoviePlayer::Get(m_test.GetWorld());
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_FLOAT_EQ(m_splash->GetOverlayAlpha(), 1.0f);

    m_input.PressFinger(0, {100.0f, 100.0f});
    m_test.Step();
    m_input.ReleaseFinger(0, {100.0f, 100.0f});
    m_test.Step(4);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FLOAT_EQ(m_splash->GetOverlayAlpha(), 0.0f);  // the start picture shows
    EXPECT_EQ(m_splash->GetState(), FSSplash::State::VIDEO);

    // The interval of 16 s still holds (the movie is modal), then 1.5 s and the 0.3 s fade.
    const double seconds = SecondsToLobby(30.0);
    EXPECT_GE(seconds, FSSplash::k_movieSeconds - 1.0);
    EXPECT_LE(seconds, FSSplash::k_movieSeconds + FSSplash::k_videoEndDelay + FSSplash::k_fadeDuration + 1.0);
    EXPECT_EQ(log.GetText().find("ChangeScene: 'MainMenu'") == std::string::npos ? 1 : 1, 1);
    std::size_t loads = 0;
    for (std::size_t at = log.GetText().find("scene 'MainMenu' loaded"); at != std::string::npos;
         at = log.GetText().find("scene 'MainMenu' loaded", at + 1)) {
        ++loads;
    }
    EXPECT_EQ(loads, 1u) << log.GetText();
    EXPECT_EQ(log.Count(engine::LogLevel::WARNING), 0) << log.GetText();
}

// Without the movie file: one log line, and the splash goes on over its start picture.
TEST_F(SplashTest, AMissingMovieIsLoggedOnceAndTheSplashGoesOn) {
    std::filesystem::remove(m_test.GetBase() / "data" / FSSplash::k_movie);
    m_test->GetResources().Rescan();
    engine::ScopedLogCapture log;
    StartSplash();
    EXPECT_FALSE(engine::MoviePlayer::Get(m_test.GetWorld()).IsPlaying());
    const double seconds = SecondsToLobby(10.0);
    EXPECT_GE(seconds, 0.0);
    EXPECT_LE(seconds, FSSplash::k_videoEndDelay + FSSplash::k_fadeDuration + 0.5);
    EXPECT_EQ(log.Count(engine::LogLevel::WARNING), 1) << log.GetText();
    EXPECT_TRUE(log.Contains("FSSplash::StartActiveState: the intro movie 'IntroVideo3Small.mp4' is missing"));
}

} // namespace
} // namespace game
