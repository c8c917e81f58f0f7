/*
 * Plays whole customer visits through the save game while the character module's real store writes
 * the files. A visit creates a working copy when a customer is activated; completing it moves her
 * record into a numbered archive and deletes that copy. The tests follow this path through
 * scripted visits, through saved games whose entries disagree about who a customer is, and through
 * an archive that cannot be written. They look at both the game's state and the save folder, since
 * the two must change together.
 */
#include "character/tests/CharacterFixture.h"
#include "progress/game/Game.h"

#include "engine/core/Log.h"

#include "engine/core/Log.h"
#include "engine/serial/Fields.h"

#include <cctype>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game::testing {
namespace {

using AT = ActivityType;
using AS = ActivityState;

// The save game over the character module's own store, as the game installs it.
class CharacterStoreTest : public CharacterTest {
protected:
    CharacterStoreTest() {
        // After the third customer the script goes back to index 1, not 0, so SEAMORA comes once
        // and MORVELLA and CORALIND then alternate.
        WritePackaged("Metadata/Customers", R"({
          "Customers": ["SEAMORA", "MORVELLA", "CORALIND"], "CustomerLoopStart": 1,
          "Requests": [{"Activities": ["SALON", "NAILS"]}, {"Activities": []}, {"Activities": ["EVENT", "MAKEUP"]}],
          "RequestLoopStart": 1
        })");
    }
    // Mirrors a fresh start: a default game has to go through OnLoaded before customers can be
    // asked for.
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
        // Numbering starts at 0: the first visit gives customer number 0 and Archive0.json, and
        // leaves one customer served.
        EXPECT_EQ(customer->GetCharacter()->GetCustomerNumber(), static_cast<int>(visit));
        std::string workingCopy(engine::EnumToName(expected[visit]));
        for (char& c : workingCopy) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        workingCopy += "_customer.json";
        EXPECT_TRUE(SaveExists(workingCopy));

        EXPECT_TRUE(game.CompleteCustomer());
        // The pointer is read after completion, when the game has no active customer any more, so
        // the customer must stay where she is in the game's collection.
        EXPECT_EQ(customer->GetState(), CustomerState::COMPLETE);
        EXPECT_EQ(customer->GetActivity(AT::EVENT)->GetState(), AS::UNAVAILABLE);
        EXPECT_FALSE(SaveExists(workingCopy));
        EXPECT_TRUE(SaveExists("Archive" + std::to_string(visit) + ".json"));
        EXPECT_EQ(game.GetState(), GameState::VACANT);
        EXPECT_EQ(game.GetActiveCustomer(), nullptr);
        EXPECT_EQ(game.GetCustomersServed(), static_cast<int>(visit) + 1);
    }
    EXPECT_TRUE(game.IsCharacterSelectAllowed());
    // The index counts visits and names the next slot: after archives 0 to 4 it stands at 5.
    EXPECT_EQ(game.GetPersistentInt("ArchiveIndex"), 5);

    // The tenth visit overwrites slot 0; the count of archives stays at nine.
    game.SetPersistentInt("ArchiveIndex", 9);
    // The first visit already left this file, so it is removed to make its presence below prove a
    // new write. Index 9 wraps to slot 0 of nine, while the stored index itself runs on to 10.
    std::filesystem::remove(SaveFolder() / "Archive0.json");
    game.ActivateCustomer(Characters::UMBRINE);
    game.CompleteCustomer();
    EXPECT_TRUE(SaveExists("Archive0.json"));
    EXPECT_EQ(game.GetPersistentInt("ArchiveIndex"), 10);
    EXPECT_EQ(game.GetNumArchivedCharacters(), 9);
}

// The key of a saved customer decides who she is, so finishing her visit touches only her own
// files; an entry whose key is no character is dropped and a fresh customer takes its place.
TEST_F(CharacterStoreTest, SavedCustomerKeyDecidesWhoSheIs) {
    struct Case { const char* m_label; const char* m_key; const char* m_member; bool m_warned; };
    const Case k_cases[] = {
        {"member agrees", "RAVINIA", R"("Character": "RAVINIA",)", false},
        {"member missing", "RAVINIA", "", false},
        {"member names another", "RAVINIA", R"("Character": "SEAMORA",)", true},
        {"key is no character", "NONE", R"("Character": "RAVINIA",)", true},
    };
    for (const Case& c : k_cases) {
        // Compared through a string_view, because == on two C strings would compare their
        // addresses.
        const bool dropped = std::string_view(c.m_key) == "NONE";
        const std::string record = std::string(R"({"State": "CUSTOMER", "ActiveCustomer": "RAVINIA", "Customers": {")") + c.m_key +
                                   R"(": {)" + c.m_member + R"( "State": "ACTIVE", "RequestedActivity": "SALON"}}})";
        Game::Data data;
        engine::ReadContext context;
        ASSERT_TRUE(engine::ReadRecord(engine::Json::parse(record), data, context)) << c.m_label << ": " << context.GetError();
        // The cases share one save folder, so working copies from the case before would make the
        // file checks below meaningless.
        for (const char* file : {"ravinia_customer.json", "seamora_customer.json"}) std::filesystem::remove(SaveFolder() / file);
        // Set up before the game, because the warning is expected from the game's constructor.
        engine::ScopedLogCapture log;
        Game game(data);
        game.OnLoaded();
        EXPECT_EQ(log.Contains("Game::Game", engine::LogLevel::WARNING), c.m_warned) << c.m_label;
        // A full set is expected even though the record names one customer or none that is valid:
        // loading fills in the rest.
        EXPECT_EQ(game.GetCustomers().size(), 8u) << c.m_label;
        for (const auto& [key, customer] : game.GetCustomers()) EXPECT_EQ(customer.GetChar(), key) << c.m_label;
        const Game::Customer& ravinia = game.GetCustomers().at(Characters::RAVINIA);
        EXPECT_EQ(ravinia.GetState(), dropped ? CustomerState::UNINTRODUCED : CustomerState::ACTIVE) << c.m_label;
        if (dropped) continue;
        // Her working copy is her own, and finishing her visit removes that one only.
        EXPECT_TRUE(SaveExists("ravinia_customer.json")) << c.m_label;
        // Gives SEAMORA a working copy too. In the case where the member wrongly names her,
        // finishing RAVINIA's visit by that member would delete this file instead.
        game.GetCustomers().at(Characters::SEAMORA).LoadCharacter();
        ASSERT_TRUE(SaveExists("seamora_customer.json")) << c.m_label;
        EXPECT_TRUE(game.CompleteCustomer()) << c.m_label;
        EXPECT_FALSE(SaveExists("ravinia_customer.json")) << c.m_label;
        EXPECT_TRUE(SaveExists("seamora_customer.json")) << c.m_label;
    }
}

} // namespace
} // namespace game::testing

namespace game::testing {
namespace {

// Her working files are the last copy of her look when the archive fails, so they have to outlive
// the visit.
TEST_F(CharacterStoreTest, AFailedArchiveKeepsTheWorkingFiles) {
    Game game = NewGame();
    ASSERT_TRUE(game.ActivateNextCustomer());
    ASSERT_TRUE(SaveExists("seamora_customer.json"));
    // A folder where the archive file should go: the write cannot replace it.
    std::filesystem::create_directory(SaveFolder() / "Archive0.json");
    engine::ScopedLogCapture log;
    // The visit still counts as completed. The failure is reported through the log and not through
    // this result.
    EXPECT_TRUE(game.CompleteCustomer());
    EXPECT_TRUE(log.Contains("her working files are kept", engine::LogLevel::ERROR)) << log.GetText();
    EXPECT_TRUE(SaveExists("seamora_customer.json"));
}

} // namespace
} // namespace game::testing
