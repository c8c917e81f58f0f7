#include "character/CharacterServices.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/testing/TestWorld.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/media/AudioService.h"
#include "lobby/LobbyComponents.h"
#include "lobby/ShriekGlobalDirector.h"
#include "publisher/PublisherServices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace game {
namespace {

std::string ReadPackaged(const std::string& in_relativePath) {
    std::ifstream file(std::string(std::getenv("MAKEOVER_DATA_DIR")) + "/" + in_relativePath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The audio-source template, the four banks and every clip they name.
void CopyPackagedAudio(engine::testing::TestWorld& io_test) {
    io_test.WriteData("AudioSourcePrefab.json", ReadPackaged("AudioSourcePrefab.json"));
    for (std::string_view bank : ShriekGlobalDirector::k_audioBanks) {
        const std::string file = std::string(bank) + ".json";
        const std::string text = ReadPackaged(file);
        io_test.WriteData(file, text);
        for (const engine::Json& entry : engine::Json::parse(text)) {
            for (const engine::Json& path : entry["ResourcePaths"]) {
                const std::string clip = path.get<std::string>() + ".wav";
                io_test.WriteData(clip, ReadPackaged(clip));
            }
        }
    }
}

// The packaged template and boot scene, as the game starts them.
TEST(ShriekGlobalDirectorTests, BootStartsEveryGlobalServiceInOrderAndGoesOn) {
    engine::ScopedLogCapture log;
    engine::testing::TestWorld test(0.0);
    RegisterFrameworkComponents(test->GetComponentRegistry());
    RegisterLobbyComponents(test->GetComponentRegistry());
    RegisterPublisherServices();
    RegisterCharacterServices();
    test.WriteData("GlobalDirector.json", ReadPackaged("GlobalDirector.json"));
    test.WriteData("Scenes/Boot.json", ReadPackaged("Scenes/Boot.json"));
    for (const char* art : {"UIAtlas/Boot.atlas", "UIAtlas/Boot.png"}) test.WriteData(art, ReadPackaged(art));
    CopyPackagedAudio(test);
    // The game service creates the first game from the packaged banks.
    for (const char* bank : {"Metadata/Locks.json", "Metadata/Rewards.json", "Metadata/Customers.json",
                             "Metadata/EventRewards.json", "Tutorial/Tutorials.json"}) {
        test.WriteData(bank, ReadPackaged(bank));
    }
    ASSERT_TRUE(test->LoadSceneNow("Boot"));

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
}

} // namespace
} // namespace game
