#include "character/CharacterInstall.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/testing/TestWorld.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/media/AudioService.h"
#include "framework/media/AudioUtils.h"
#include "lobby/LobbyComponents.h"
#include "lobby/ShriekGlobalDirector.h"
#include "progress/GameService.h"
#include "publisher/PublisherInstall.h"
#include "lobby/tests/LobbyTestSupport.h"

#include <gtest/gtest.h>


namespace game {
namespace {

using testing::CopyPackagedData;

// Registers what the executable registers and loads the packaged boot scene.
void LoadBoot(engine::testing::TestWorld& io_test) {
    RegisterFrameworkComponents(io_test->GetComponentRegistry());
    RegisterLobbyComponents(io_test->GetComponentRegistry());
    InstallPublisher(io_test.GetWorld());
    InstallCharacter(io_test.GetWorld());
    ASSERT_TRUE(io_test->LoadSceneNow("Boot"));
}

// The packaged template and boot scene, as the game starts them.
TEST(ShriekGlobalDirectorTests, BootStartsEveryGlobalServiceInOrderAndGoesOn) {
    engine::ScopedLogCapture log;
    engine::testing::TestWorld test(0.0);
    engine::Input input(test.GetWorld());
    CopyPackagedData(test);
    LoadBoot(test);
    ASSERT_TRUE(input.IsMultiTouchEnabled());

    // The starter asks in its first frame; the new director starts in the same frame and, its
    // services all ready at once, goes ON in it.
    test.Step();
    GlobalDirector* global = GlobalDirector::GetInstance();
    ASSERT_NE(dynamic_cast<ShriekGlobalDirector*>(global), nullptr);
    EXPECT_TRUE(global->IsReady());
    EXPECT_TRUE(log.Contains("'GlobalDirector' is ON with 16 services: AnalyticsService, SceneService, "
                             "TimeScaleService, TaggedResourceLoadService, InputService, AudioService, "
                             "AssetBundleService, MessageService, LocalisationService, CustomisableTextureService, "
                             "GameService, PlayerInventory, VantixService, StatService, AdService, MusicService"));
    EXPECT_EQ(log.Count(engine::LogLevel::WARNING), 0) << log.GetText();

    // Going ON loaded the four banks, with the sounds the framework names, and applied the
    // saved mute flag (unset in a new game).
    const AudioService* audio = GlobalDirector::Service<AudioService>();
    ASSERT_NE(audio, nullptr);
    for (std::string_view bank : ShriekGlobalDirector::k_audioBanks) {
        EXPECT_TRUE(log.Contains(fmt::format("bank '{}'", bank))) << bank;
    }
    for (const char* sound : {"Music_MainTheme", "Music_SalonTheme", "Music_EventTheme", "UI_Transition",
                              "UI_TransitionOut", "UI_Sparkle", "SFX_Tool_Use_STICKERS"}) {
        const AudioClipData* data = audio->GetAudioClipData(sound);
        ASSERT_NE(data, nullptr) << sound;
        EXPECT_FALSE(data->m_audioClip.empty()) << sound;
    }
    EXPECT_EQ(audio->GetMuteMode(), AudioMuteMode::UNMUTED);
    EXPECT_TRUE(log.Contains("sound UNMUTED"));
    // The game follows one finger only.
    EXPECT_FALSE(input.IsMultiTouchEnabled());
}

// The mute choice saved in the game is applied when the next run's global director goes ON.
TEST(ShriekGlobalDirectorTests, TheSavedMuteFlagMutesEveryChannelAtStart) {
    engine::ScopedLogCapture log;
    engine::testing::TestWorld test(0.0);
    CopyPackagedData(test);
    LoadBoot(test);
    test.Step();
    GameService* gameService = GlobalDirector::Service<GameService>();
    ASSERT_NE(gameService, nullptr);
    gameService->GetGame()->SetPersistentFlag(AudioUtils::k_persistentFlagMuteID, true);
    ASSERT_TRUE(gameService->SaveGame());

    test.Restart();
    LoadBoot(test);
    test.Step();
    const AudioService* audio = GlobalDirector::Service<AudioService>();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->GetMuteMode(), AudioMuteMode::MUTED);
    for (AudioChannels channel : {AudioChannels::UI, AudioChannels::MUSIC, AudioChannels::SFX, AudioChannels::AMBIENT}) {
        EXPECT_FLOAT_EQ(audio->GetChannelVolume(channel), 0.0f);
    }
    EXPECT_TRUE(log.Contains("saved mute flag 'preference_audio_mute' is set: sound MUTED"));
}

} // namespace
} // namespace game
