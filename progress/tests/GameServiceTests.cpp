/*
 * Starts a director with the game service and checks what that service leaves in the save folder
 * and what it makes of the files it finds there. The fixture writes the packaged banks; Start then
 * registers the components, creates the director and steps the world, after which the game has
 * been loaded or created. Tests that need a particular save folder fill it before Start, and a
 * second run restarts the world over the same folders.
 */
#include "progress/GameService.h"

#include "progress/ProgressInstall.h"
#include "progress/tests/ProgressFixture.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "engine/serial/ComponentRegistry.h"
#include "flow/actions/FAChangeScene.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/data/EncryptionUtils.h"

#include <fstream>
#include <functional>
#include <iterator>

namespace game::testing {
namespace {

// The framework's global services followed by GameService.
class ProgressGlobalDirector final : public GlobalDirector {
protected:
    void OnStartAddServicesState() override {
        GlobalDirector::OnStartAddServicesState();
        m_serviceProvider->RegisterService<GameService>();
    }
};

class GameServiceTest : public ProgressTest {
protected:
    GameServiceTest() {
        WritePackaged("Metadata/Customers", R"({"Customers": ["LUPETTA"], "Requests": [{"Activities": ["NAILS"]}]})");
        WritePackaged("Metadata/Locks", R"([{"Name": "Activity_nails", "Locked": false}])");
        WritePackaged("Metadata/Rewards", R"({"Rewards": [{"Name": "ValidateActivity_Nails", "Category": "Nails", "LevelTarget": [10]}]})");
        WritePackaged("Tutorial/Tutorials", R"([{"Name": "LobbyWelcome", "StartTriggers": {"Full": ["FSLobbyStart"]}}])");
        m_world.WriteData("GlobalDirector.json", R"({"components": [{"type": "ProgressGlobalDirector"}]})");
    }

    // Starts the game as the application does (a fresh run over the same folders when asked)
    // and answers the service once the global director is ON.
    GameService* Start(bool in_restart = false) {
        // The component registry belongs to the world, so the registrations below have to be
        // repeated after a restart.
        if (in_restart) m_world.Restart();
        RegisterFrameworkComponents(m_world->GetComponentRegistry());
        m_world->GetComponentRegistry().Register<ProgressGlobalDirector>("ProgressGlobalDirector");
        GlobalDirector* director = GlobalDirector::GetInstance();
        m_world.Step();
        EXPECT_TRUE(director != nullptr && director->IsReady());
        return GlobalDirector::Service<GameService>();
    }

    // Gives the file as it lies on disk, without decoding, where ReadSave gives parsed JSON. A
    // file that cannot be opened gives an empty string, so a missing copy shows up as a mismatch.
    std::string ReadBytes(const char* in_name) {
        std::ifstream file(SaveFolder() / in_name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    engine::ScopedLogCapture m_log;
};

TEST_F(GameServiceTest, FirstRunCreatesAndSavesEveryFileThenTheNextRunLoads) {
    GameService* service = Start();
    ASSERT_NE(service, nullptr);
    ASSERT_NE(service->GetGame(), nullptr);
    EXPECT_TRUE(m_log.Contains("created a new game"));
    // The raw bytes must begin with the encryption header, while ReadSave below still gets
    // readable JSON from the same Game.json.
    for (const char* file : {"Game.json", "Locks.json", "Rewards.json", "Tutorials.json"}) {
        EXPECT_TRUE(ReadBytes(file).starts_with(EncryptionUtils::k_encryptionHeader)) << file;
    }
    EXPECT_EQ(ReadSave("Game")["State"], "VACANT");

    Game& game = *service->GetGame();
    game.ActivateNextCustomer();
    game.SetPersistentFlag("preference_audio_mute", true);
    EXPECT_TRUE(service->SaveGame());

    GameService* reloaded = Start(true);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_TRUE(m_log.Contains("loaded the saved game"));
    // From here on only pointers from the second run are used; service and game belong to the run
    // that the restart ended.
    Game* again = reloaded->GetGame();
    ASSERT_NE(again->GetActiveCustomer(), nullptr);
    EXPECT_EQ(again->GetActiveCustomerType(), Characters::LUPETTA);
    EXPECT_EQ(again->GetActiveCustomer()->GetRequestedActivity(), ActivityType::NAILS);
    EXPECT_EQ(again->GetActiveCustomer()->GetTotalNumRequests(), 1);
    EXPECT_TRUE(again->GetPersistentFlag("preference_audio_mute"));
}

TEST_F(GameServiceTest, InstallCountsSceneChangesInTheSavedGame) {
    InstallProgress(m_world.GetWorld());
    GameService* service = Start();
    ASSERT_NE(service, nullptr);
    // The slot is found by its type in the world's context; calling its function twice must bring
    // the integer kept in the game to 2.
    auto* counter = m_world->GetContext().Find<FAChangeSceneStatic::Counter>();
    ASSERT_TRUE(counter != nullptr && counter->m_count);
    counter->m_count();
    counter->m_count();
    EXPECT_EQ(service->GetGame()->GetPersistentInt("totalSceneChanges"), 2);
}

TEST_F(GameServiceTest, UnreadableSaveBecomesANewGameAndIsKeptAside) {
    struct Case { const char* m_label; std::string m_bytes; };
    // Each case breaks at another point: the JSON parses but holds a state name the game does not
    // know, the text after the header does not decrypt, and the JSON stops midway. The
    // CustomersServed of 4 in the first must not survive; the new game starts at 0.
    const Case k_cases[] = {
        {"unknown enum name", R"({"State": "OPEN", "CustomersServed": 4})"},
        {"bad cipher body", std::string(EncryptionUtils::k_encryptionHeader) + "\x10" + std::string(16, 'v') + "not a cipher text"},
        {"not JSON", "{\"State\": "},
    };
    for (const Case& c : k_cases) {
        m_world.Restart();
        std::filesystem::remove_all(SaveFolder());
        ASSERT_TRUE(RuntimeFileUtils::SaveToFile(c.m_bytes, "Game.json", FileLocation::PERSISTENT)) << c.m_label;
        GameService* service = Start();
        ASSERT_NE(service, nullptr) << c.m_label;
        EXPECT_EQ(service->GetGame()->GetCustomersServed(), 0) << c.m_label;
        // The copy must match byte for byte, so the old data is still there once Game.json holds
        // the new game.
        EXPECT_EQ(ReadBytes("Game.json.bad"), c.m_bytes) << c.m_label;
        EXPECT_EQ(ReadSave("Game")["State"], "VACANT") << c.m_label;
    }
}

TEST_F(GameServiceTest, ASaveThatCannotBeUsedIsDescribedAsItIsAndNeverLost) {
    namespace fs = std::filesystem;
    const auto write = [](const fs::path& in_path, std::string_view in_bytes) {
        ASSERT_TRUE(engine::Files::WriteAtomic(in_path, in_bytes));
    };
    struct Case {
        const char* m_label;
        std::function<void(const fs::path& in_game)> m_make;
        const char* m_logged;
        bool m_newGameSaved;  // the new game goes into "Game.json"
    };
    // In "damaged again" the newest bad file goes to .bad and the earlier copy moves on to .bad.1.
    // In the next case .bad.2 is a folder with content, which a file cannot replace by renaming,
    // so the copies cannot move up and Game.json must stay as it is.
    const Case k_cases[] = {
        {"empty", [&](const fs::path& in_game) { write(in_game, ""); }, "the saved game is empty", true},
        {"damaged again", [&](const fs::path& in_game) { write(in_game.string() + ".bad", "{first"); write(in_game, "{second"); },
         "the saved game is damaged and was kept aside", true},
        {"damaged, no room for a copy",
         [&](const fs::path& in_game) {
             write(in_game, "{second");
             write(in_game.string() + ".bad", "{first");
             write(in_game.string() + ".bad.1", "{older");
             fs::create_directories(in_game.string() + ".bad.2/full");
         },
         "not saved this run", false},
        {"a folder", [](const fs::path& in_game) { fs::create_directories(in_game / "inside"); }, "not saved this run", false},
        {"an I/O error", [](const fs::path& in_game) { fs::create_symlink("/proc/self/mem", in_game); }, "not saved this run", false},
    };
    for (const Case& c : k_cases) {
        m_world.Restart();
        fs::remove_all(SaveFolder());
        fs::create_directories(SaveFolder());
        const fs::path game = SaveFolder() / "Game.json";
        c.m_make(game);
        // symlink_status describes the link itself rather than its target, so the later comparison
        // shows that the same kind of entry is still there.
        const fs::file_type made = fs::symlink_status(game).type();
        // A capture for each case keeps messages from earlier cases out of the checks.
        engine::ScopedLogCapture log;
        GameService* service = Start();
        ASSERT_NE(service, nullptr) << c.m_label;
        EXPECT_EQ(service->GetGame()->GetCustomersServed(), 0) << c.m_label;
        EXPECT_TRUE(log.Contains(c.m_logged, engine::LogLevel::WARNING)) << c.m_label;
        EXPECT_EQ(log.Contains("was kept aside"), std::string(c.m_label) == "damaged again") << c.m_label;
        // When the old save could not be set aside, saving has to fail; success would mean that
        // the old content was overwritten.
        EXPECT_EQ(service->SaveGame(), c.m_newGameSaved) << c.m_label;
        if (c.m_newGameSaved) {
            EXPECT_EQ(ReadSave("Game")["State"], "VACANT") << c.m_label;
        } else {
            EXPECT_EQ(fs::symlink_status(game).type(), made) << c.m_label;
            EXPECT_TRUE(log.Contains("could not write the game; the previous file stays", engine::LogLevel::ERROR)) << c.m_label;
        }
        // Of the cases above, the one without room for a copy gets here: the folder and the link
        // are not regular files, and the other regular files are replaced by the new game.
        if (made == fs::file_type::regular && !c.m_newGameSaved) {
            EXPECT_EQ(ReadBytes("Game.json"), "{second") << c.m_label;
        }
        if (std::string(c.m_label).starts_with("damaged")) {
            const bool keptAside = c.m_newGameSaved;
            EXPECT_EQ(ReadBytes("Game.json.bad"), keptAside ? "{second" : "{first") << c.m_label;
            EXPECT_EQ(ReadBytes("Game.json.bad.1"), keptAside ? "{first" : "{older") << c.m_label;
        }
    }
}

TEST_F(GameServiceTest, SaveAnswersWhetherEveryFileWasWritten) {
    GameService* service = Start();
    // Armed after Start, so the writes of the start itself do not use it up. It fails one write,
    // and the second SaveGame goes through.
    engine::Files::FailNextWriteForTesting();
    EXPECT_FALSE(service->SaveGame());
    EXPECT_TRUE(m_log.Contains("GameService::SaveGame", engine::LogLevel::ERROR));
    EXPECT_TRUE(service->SaveGame());
}

TEST_F(GameServiceTest, PlayTimeCountsWholeMinutesBetweenPauses) {
    GameService* service = Start();
    engine::Preferences& preferences = m_world->GetPreferences();
    m_world.GetClock().Advance(59.0);
    EXPECT_EQ(service->GetTotalPlayTimeMins(), 0);
    // 59 + 91 = 150 s gives 2 whole minutes. The 150 s in the background and 30 more make 330 s,
    // which gives 5; without the background time it would be 180 s and 3.
    m_world.GetClock().Advance(91.0);  // 150 s after start
    m_world->SendAppPause(true);
    EXPECT_EQ(preferences.GetInt(GameService::k_totalPlayTimeKey), 2);
    m_world.GetClock().Advance(150.0);  // in the background: still counted
    m_world->SendAppPause(false);
    m_world.GetClock().Advance(30.0);
    m_world->SendAppPause(true);
    EXPECT_EQ(preferences.GetInt(GameService::k_totalPlayTimeKey), 5);
}

} // namespace
} // namespace game::testing
