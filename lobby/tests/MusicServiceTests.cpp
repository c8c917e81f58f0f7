#include "engine/core/Log.h"
#include "framework/core/GlobalDirector.h"
#include "framework/media/AudioService.h"
#include "lobby/MusicService.h"
#include "lobby/tests/LobbyTestSupport.h"
#include "progress/activity/ActivityMusic.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class MusicServiceTest : public ::testing::Test {
protected:
    MusicServiceTest() : m_test(0.1) {
        testing::CopyPackagedData(m_test);
        m_test.WriteData("Scenes/Blank.json", R"({"objects": []})");
        testing::StartGlobalDirector(m_test);
        m_music = GlobalDirector::Service<MusicService>();
        m_audio = GlobalDirector::Service<AudioService>();
        // Banks loaded in this frame: a sound started in it would count as a repeat.
        m_test.Step(2);
    }

    int CurrentInstance() const { return m_music->GetCurrentTrack() ? m_music->GetCurrentTrack()->InstanceID : 0; }

    engine::testing::TestWorld m_test;
    MusicService* m_music = nullptr;
    AudioService* m_audio = nullptr;
};

// Two scenes that both ask for the main theme: the one instance plays on through the change.
TEST_F(MusicServiceTest, TheSameTrackKeepsPlayingAcrossASceneChange) {
    ASSERT_NE(m_music, nullptr);
    m_music->PlayMusic("Music_MainTheme");
    const int first = CurrentInstance();
    ASSERT_NE(first, AudioService::k_invalidAudioId);
    m_test.Step(3);
    ASSERT_TRUE(m_test->LoadSceneNow("Blank"));
    m_test.Step();
    m_music->PlayMusic("Music_MainTheme");
    EXPECT_EQ(CurrentInstance(), first);
    EXPECT_TRUE(m_audio->IsSoundPlaying(first));
    EXPECT_EQ(m_audio->GetAudioInstanceIds("Music_MainTheme").size(), 1u);
}

// An activity below the shell asks through its World slot and reaches the run's music.
TEST_F(MusicServiceTest, AnActivityAsksForItsTrackThroughTheWorld) {
    PlayActivityMusic("Music_SalonTheme");
    ASSERT_TRUE(m_music->GetCurrentTrack());
    EXPECT_EQ(m_music->GetCurrentTrack()->TrackID, "Music_SalonTheme");
    EXPECT_TRUE(m_audio->IsSoundPlaying(CurrentInstance()));
}

// A second track fades in over 3 s while the first fades out and then stops.
TEST_F(MusicServiceTest, ANewTrackCrossFadesOverThreeSeconds) {
    m_music->PlayMusic("Music_MainTheme");
    m_test.Step(2);
    const int first = CurrentInstance();
    const float fullVolume = m_audio->GetSoundVolume(first);
    m_music->PlayMusic("Music_SalonTheme");
    const int second = CurrentInstance();
    ASSERT_NE(second, first);
    EXPECT_EQ(m_music->GetCurrentTrack()->TrackID, "Music_SalonTheme");
    m_test.Step(15);  // half way
    EXPECT_TRUE(m_audio->IsSoundPlaying(first));
    EXPECT_LT(m_audio->GetSoundVolume(first), fullVolume);
    EXPECT_GT(m_audio->GetSoundVolume(second), 0.0f);
    m_test.Step(17);
    EXPECT_FALSE(m_audio->IsSoundPlaying(first));
    EXPECT_TRUE(m_audio->IsSoundPlaying(second));
}

// An id no bank defines keeps the music; after StopAllMusic the same id starts again.
TEST_F(MusicServiceTest, AnUnknownTrackKeepsTheMusicAndStopAllForgetsIt) {
    engine::ScopedLogCapture log;
    m_music->PlayMusic("Music_MainTheme");
    const int first = CurrentInstance();
    m_music->PlayMusic("Music_NoSuchTheme");
    EXPECT_EQ(CurrentInstance(), first);
    EXPECT_TRUE(m_audio->IsSoundPlaying(first));
    EXPECT_TRUE(log.Contains("MusicService::PlayMusic: the audio service refused 'Music_NoSuchTheme'")) << log.GetText();

    m_music->StopAllMusic();
    EXPECT_FALSE(m_music->GetCurrentTrack().has_value());
    EXPECT_FALSE(m_audio->IsSoundPlaying(first));
    m_test.Step();  // a sound is not started twice in one frame
    m_music->PlayMusic("Music_MainTheme");
    ASSERT_TRUE(m_music->GetCurrentTrack().has_value());
    EXPECT_NE(CurrentInstance(), first);
    EXPECT_TRUE(m_audio->IsSoundPlaying(CurrentInstance()));
}

} // namespace
} // namespace game
