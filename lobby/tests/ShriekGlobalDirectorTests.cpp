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

std::string ReadPackaged(const char* in_relativePath) {
    std::ifstream file(std::string(std::getenv("MAKEOVER_DATA_DIR")) + "/" + in_relativePath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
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

    const AudioService* audio = GlobalDirector::Service<AudioService>();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->GetLoadedBanks(), (std::vector<std::string>(ShriekGlobalDirector::k_audioBanks.begin(),
                                                                 ShriekGlobalDirector::k_audioBanks.end())));
    EXPECT_EQ(audio->GetMuteMode(), AudioMuteMode::UNMUTED);
}

} // namespace
} // namespace game
