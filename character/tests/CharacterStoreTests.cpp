#include "character/tests/CharacterFixture.h"
#include "progress/game/Game.h"

#include "engine/core/Log.h"

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace game::testing {
namespace {

using AT = ActivityType;
using AS = ActivityState;

// The save game over the character module's own store, as the game installs it.
class CharacterStoreTest : public CharacterTest {
protected:
    CharacterStoreTest() {
        WritePackaged("Metadata/Customers", R"({
          "Customers": ["SEAMORA", "MORVELLA", "CORALIND"], "CustomerLoopStart": 1,
          "Requests": [{"Activities": ["SALON", "NAILS"]}, {"Activities": []}, {"Activities": ["EVENT", "MAKEUP"]}],
          "RequestLoopStart": 1
        })");
    }
    static Game NewGame() {
        Game game;
        game.OnLoaded();
        return game;
    }
};

TEST_F(CharacterStoreTest, VisitsFollowTheScriptAndArchiveIntoTheRing) {
    Game game = NewGame();
    const std::vector<Characters> expected{Characters::SEAMORA, Characters::MORVELLA, Characters::CORALIND,
                                           Characters::MORVELLA, Characters::CORALIND};
    for (std::size_t visit = 0; visit < expected.size(); ++visit) {
        ASSERT_EQ(game.GetNextCustomerType(), expected[visit]) << visit;
        EXPECT_TRUE(game.ActivateNextCustomer());
        Game::Customer* customer = game.GetActiveCustomer();
        ASSERT_NE(customer, nullptr);
        EXPECT_EQ(customer->GetChar(), expected[visit]);
        EXPECT_EQ(customer->GetState(), CustomerState::ACTIVE);
        EXPECT_EQ(game.GetState(), GameState::CUSTOMER);
        EXPECT_EQ(customer->GetCharacter()->GetCustomerNumber(), static_cast<int>(visit));
        std::string workingCopy(engine::EnumToName(expected[visit]));
        for (char& c : workingCopy) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        workingCopy += "_customer.json";
        EXPECT_TRUE(SaveExists(workingCopy));

        EXPECT_TRUE(game.CompleteCustomer());
        EXPECT_EQ(customer->GetState(), CustomerState::COMPLETE);
        EXPECT_EQ(customer->GetActivity(AT::EVENT)->GetState(), AS::UNAVAILABLE);
        EXPECT_FALSE(SaveExists(workingCopy));
        EXPECT_TRUE(SaveExists("Archive" + std::to_string(visit) + ".json"));
        EXPECT_EQ(game.GetState(), GameState::VACANT);
        EXPECT_EQ(game.GetActiveCustomer(), nullptr);
        EXPECT_EQ(game.GetCustomersServed(), static_cast<int>(visit) + 1);
    }
    EXPECT_TRUE(game.IsCharacterSelectAllowed());
    EXPECT_EQ(game.GetPersistentInt("ArchiveIndex"), 5);

    // The tenth visit overwrites slot 0; the count of archives stays at nine.
    game.SetPersistentInt("ArchiveIndex", 9);
    std::filesystem::remove(SaveFolder() / "Archive0.json");
    game.ActivateCustomer(Characters::UMBRINE);
    game.CompleteCustomer();
    EXPECT_TRUE(SaveExists("Archive0.json"));
    EXPECT_EQ(game.GetPersistentInt("ArchiveIndex"), 10);
    EXPECT_EQ(game.GetNumArchivedCharacters(), 9);
}

} // namespace
} // namespace game::testing

namespace game::testing {
namespace {

TEST_F(CharacterStoreTest, AFailedArchiveKeepsTheWorkingFiles) {
    Game game = NewGame();
    ASSERT_TRUE(game.ActivateNextCustomer());
    ASSERT_TRUE(SaveExists("seamora_customer.json"));
    // A folder where the archive file should go: the write cannot replace it.
    std::filesystem::create_directory(SaveFolder() / "Archive0.json");
    engine::ScopedLogCapture log;
    EXPECT_TRUE(game.CompleteCustomer());
    EXPECT_TRUE(log.Contains("her working files are kept", engine::LogLevel::ERROR)) << log.GetText();
    EXPECT_TRUE(SaveExists("seamora_customer.json"));
}

} // namespace
} // namespace game::testing
