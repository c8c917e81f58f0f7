/*
 * Checks the save game from the customer script down to its JSON record. The script gives a visit
 * its list of requested activities, UpdateProgress on a customer picks the one to ask for next,
 * and completing the visit archives the character and clears activity rewards. GameTest puts a
 * NotingStore into the world's context, so the calls a game makes for its characters end up in
 * m_calls in order. The store and the packaged script have to be in place before a game activates
 * a customer.
 */
#include "progress/banks/RewardBank.h"

#include "progress/game/CharacterStore.h"
#include "progress/game/Game.h"
#include "progress/tests/ProgressFixture.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace game::testing {
namespace {

using AT = ActivityType;
using AS = ActivityState;

TEST(CustomerScriptTests, LoopIndex) {
    struct Case { int m_visit, m_length, m_loopStart, m_index; };
    // A visit inside the list is its own index; past the end it cycles through the part from the
    // loop start. For visit 13 in 8 from 2 the loop has 6 entries and (13 - 8) % 6 = 5, so the
    // index is 2 + 5 = 7; visit 14 comes back to 2.
    const Case k_cases[] = {{0, 8, 2, 0}, {7, 8, 2, 7}, {8, 8, 2, 2}, {13, 8, 2, 7}, {14, 8, 2, 2},
                            {9, 8, 0, 1}, {0, 1, 0, 0}, {5, 1, 0, 0}, {3, 3, 2, 2}, {4, 3, 2, 2}};
    for (const Case& c : k_cases) {
        EXPECT_EQ(CustomerRequestMetaData::LoopIndex(c.m_visit, c.m_length, c.m_loopStart), c.m_index)
            << c.m_visit << " in " << c.m_length << " from " << c.m_loopStart;
    }
}

TEST(CustomerScriptTests, RejectsDataThatBreaksTheInvariants) {
    using Data = CustomerRequestMetaData::Data;
    const Data::RequestData request{{AT::SALON}};
    struct Case { const char* m_label; Data m_data; bool m_ok; };
    // The fields are customers, their loop start, requests, their loop start. A loop start has to
    // be an index into its list, so 1 is already too large for a single customer.
    const Case k_cases[] = {
        {"valid", {{Characters::SEAMORA}, 0, {request}, 0}, true},
        {"empty customers", {{}, 0, {request}, 0}, false},
        {"empty requests", {{Characters::SEAMORA}, 0, {}, 0}, false},
        {"loop start at the end", {{Characters::SEAMORA}, 1, {request}, 0}, false},
        {"negative loop start", {{Characters::SEAMORA}, 0, {request}, -1}, false},
        {"no character", {{Characters::NONE}, 0, {request}, 0}, false},
        {"no activity", {{Characters::SEAMORA}, 0, {{{AT::COUNT}}}, 0}, false},
    };
    engine::ScopedLogCapture log;
    for (const Case& c : k_cases) {
        CustomerRequestMetaData script;
        EXPECT_EQ(script.Load(c.m_data), c.m_ok) << c.m_label;
        // A rejected script must answer NONE for the first visit, so no customer from the refused
        // data remains in use.
        EXPECT_EQ(script.GetCustomer(0), c.m_ok ? Characters::SEAMORA : Characters::NONE) << c.m_label;
    }
}

// Two customers, the second repeating; three visits, the last two repeating.
constexpr const char* k_script = R"({
  "Customers": ["SEAMORA", "MORVELLA", "CORALIND"], "CustomerLoopStart": 1,
  "Requests": [{"Activities": ["SALON", "NAILS"]}, {"Activities": []}, {"Activities": ["EVENT", "MAKEUP"]}],
  "RequestLoopStart": 1
})";

// A character store that notes what the save game asks of it.
class NotingStore final : public ICharacterStore {
public:
    // Holds its number in memory; the starting -1 makes it visible whether the game has set one.
    struct Record final : public CustomerCharacter {
        int m_number = -1;
        int GetCustomerNumber() const override { return m_number; }
        void SetCustomerNumber(int in_number) override { m_number = in_number; }
        bool Save() override { return true; }
    };
    // Keeps a reference to the caller's vector, so the test can read the notes while the world
    // owns the store.
    explicit NotingStore(std::vector<std::string>& io_calls) : m_calls(io_calls) {}
    std::shared_ptr<CustomerCharacter> LoadCustomer(Characters in_character) override {
        m_calls.push_back(fmt::format("load {}", engine::EnumToName(in_character)));
        // A record is created on the first load and shared by later ones, so a number set before a
        // reload is still there, as it would be in a file.
        std::shared_ptr<Record>& record = m_records[in_character];
        if (record == nullptr) record = std::make_shared<Record>();
        return record;
    }
    bool Archive(const std::string& in_archiveName, CustomerCharacter& in_character) override {
        m_calls.push_back(fmt::format("archive {} as {}", in_character.GetCustomerNumber(), in_archiveName));
        return true;
    }
    // Notes the call but keeps the record, so a later load would still find it.
    void Delete(Characters in_character) override { m_calls.push_back(fmt::format("delete {}", engine::EnumToName(in_character))); }

private:
    std::vector<std::string>& m_calls;
    std::map<Characters, std::shared_ptr<Record>> m_records;  // her "files"
};

// The save game with a character store that notes its calls.
class GameTest : public ProgressTest {
protected:
    GameTest() {
        WritePackaged("Metadata/Customers", k_script);
        m_world->GetContext().Get<CharacterStoreSlot>().m_store = std::make_unique<NotingStore>(m_calls);
    }
    // The tests take a new game through OnLoaded, just as they do a game read from a record,
    // before they look at its customers.
    static Game NewGame() {
        Game game;
        game.OnLoaded();
        return game;
    }
    std::vector<std::string> m_calls;
};

TEST_F(GameTest, NewGame) {
    Game game = NewGame();
    EXPECT_EQ(game.GetState(), GameState::VACANT);
    EXPECT_EQ(game.GetCustomersServed(), 0);
    EXPECT_EQ(game.GetActiveCustomer(), nullptr);
    EXPECT_FALSE(game.IsCharacterSelectAllowed());
    ASSERT_EQ(game.GetCustomers().size(), 8u);
    for (auto& [character, customer] : game.GetCustomers()) {
        EXPECT_EQ(customer.GetState(), CustomerState::UNINTRODUCED);
        EXPECT_EQ(customer.GetRequestedActivity(), AT::SALON);
        ASSERT_EQ(customer.GetActivities().size(), 6u);
        for (const auto& [type, activity] : customer.GetActivities()) {
            // The event starts closed and is opened later by UpdateProgress; the other five
            // activities are open from the start.
            EXPECT_EQ(activity.GetState(), type == AT::EVENT ? AS::UNAVAILABLE : AS::AVAILABLE);
        }
    }
    const engine::Json json = engine::WriteRecord(game.ToData());
    EXPECT_EQ(json["State"], "VACANT");
    EXPECT_EQ(json["ActiveCustomer"], "NONE");
    EXPECT_EQ(json["Customers"]["SYLPHINE"]["RequestedActivity"], "SALON");
    EXPECT_EQ(json["Customers"]["UMBRINE"]["Activities"]["EVENT"]["State"], "UNAVAILABLE");
    // The lock name joins a fixed prefix with the activity's name in lower case, and the packaged
    // locks have to use the same spelling.
    EXPECT_EQ(Game::Activity::GetActivityLockName(AT::SALON), "Activity_salon");
    EXPECT_EQ(Game::Activity::GetActivityLockName(AT::DRESSUP), "Activity_dressup");
}

TEST_F(GameTest, RequestedActivityWalk) {
    struct Case {
        const char* m_label;
        std::vector<AT> m_requests;
        std::set<AT> m_completed;
        AT m_requested;
        AS m_event;
    };
    // The first request not yet completed wins: with SALON done out of SALON and NAILS, NAILS is
    // next. With none left, EVENT is asked for and made available. A completed event ends the
    // requests even with SALON still open, and COUNT stands for nothing to ask.
    const Case k_cases[] = {
        {"first open request", {AT::SALON, AT::NAILS}, {}, AT::SALON, AS::UNAVAILABLE},
        {"skips done ones", {AT::SALON, AT::NAILS}, {AT::SALON}, AT::NAILS, AS::UNAVAILABLE},
        {"all done asks for the event", {AT::SALON, AT::NAILS}, {AT::SALON, AT::NAILS}, AT::EVENT, AS::AVAILABLE},
        {"empty list asks for the event", {}, {}, AT::EVENT, AS::AVAILABLE},
        {"script asks for the event early", {AT::EVENT, AT::MAKEUP}, {}, AT::EVENT, AS::AVAILABLE},
        {"event done asks for nothing", {AT::SALON}, {AT::EVENT}, AT::COUNT, AS::COMPLETED},
    };
    for (const Case& c : k_cases) {
        Game::Customer customer(Characters::LUPETTA);
        for (AT type : c.m_completed) customer.GetActivity(type)->SetState(AS::COMPLETED);
        customer.SetRequests({c.m_requests});
        customer.UpdateProgress();
        EXPECT_EQ(customer.GetRequestedActivity(), c.m_requested) << c.m_label;
        EXPECT_EQ(customer.GetActivity(AT::EVENT)->GetState(), c.m_event) << c.m_label;
    }
    // A customer that was never given requests differs from one given an empty list: it asks for
    // nothing instead of the event.
    Game::Customer unscripted(Characters::LUPETTA);
    unscripted.UpdateProgress();
    EXPECT_EQ(unscripted.GetRequestedActivity(), AT::COUNT);
}

TEST_F(GameTest, ValidateOnlyOpensAvailableActivities) {
    Game::Activity event(AT::EVENT, AS::UNAVAILABLE);
    EXPECT_FALSE(event.Validate());
    EXPECT_EQ(event.GetState(), AS::UNAVAILABLE);
    // Validation works once, from AVAILABLE. The second call answers false, yet a validated
    // activity still counts as available.
    Game::Activity salon(AT::SALON, AS::AVAILABLE);
    EXPECT_TRUE(salon.Validate());
    EXPECT_FALSE(salon.Validate());
    EXPECT_TRUE(salon.IsAvailable());
    EXPECT_TRUE(salon.IsValidated());
}

TEST_F(GameTest, CustomersReachTheirCharactersThroughTheWorldsStore) {
    {
        m_world->GetContext().Reset<CharacterStoreSlot>();
        engine::ScopedLogCapture log;  // no store installed: the visit still runs, logged
        Game game = NewGame();
        EXPECT_TRUE(game.ActivateNextCustomer());
        EXPECT_EQ(game.GetActiveCustomer()->GetCharacter(), nullptr);
        EXPECT_TRUE(game.CompleteCustomer());
        // The archive index moves on even with no store to archive into.
        EXPECT_EQ(game.GetPersistentInt("ArchiveIndex"), 1);
        EXPECT_TRUE(log.Contains("no character store is installed", engine::LogLevel::WARNING));
    }
    m_world->GetContext().Get<CharacterStoreSlot>().m_store = std::make_unique<NotingStore>(m_calls);
    Game game = NewGame();
    // 10 lies past the end of the ring, so the archive goes to Archive1 rather than Archive11.
    game.SetPersistentInt("ArchiveIndex", 10);
    EXPECT_TRUE(game.ActivateNextCustomer());
    EXPECT_TRUE(game.CompleteCustomer());
    // The noted 0 is the customer number the game wrote into a record that started at -1. Deletion
    // has to come last, or there would be nothing left to archive.
    EXPECT_EQ(m_calls, (std::vector<std::string>{"load SEAMORA", "load SEAMORA", "archive 0 as Archive1", "delete SEAMORA"}))
        << "reloaded before archiving; the ring index wraps at nine";
}

TEST_F(GameTest, ChosenCharacterGetsTheScriptSlotAndRuntimeFlags) {
    Game game = NewGame();
    game.ActivateNextCustomer();
    game.SetRuntimeFlag("RuntimeLaterEntry", true);
    game.SetRuntimeFlag("LobbyFirstEntry", false);
    game.CompleteCustomer();
    EXPECT_FALSE(game.GetRuntimeFlag("RuntimeLaterEntry"));
    EXPECT_FALSE(game.GetRuntimeFlag("LobbyFirstEntry"));  // completion leaves it
    // With no active customer the update answers false and raises LobbyFirstEntry; after the
    // update with one active, below, the flag is down again.
    EXPECT_FALSE(game.UpdateProgress());
    EXPECT_TRUE(game.GetRuntimeFlag("LobbyFirstEntry"));

    // Visit 1 asks for nothing: the chosen character goes straight to the event.
    EXPECT_TRUE(game.ActivateCustomer(Characters::ZENOBE));
    Game::Customer* customer = game.GetActiveCustomer();
    // The request list goes with the visit number, not with the character: one customer has been
    // served, so ZENOBE gets the empty list at index 1.
    EXPECT_EQ(customer->GetTotalNumRequests(), 0);
    EXPECT_EQ(customer->GetRequestedActivity(), AT::EVENT);
    EXPECT_TRUE(customer->GetActivity(AT::EVENT)->IsAvailable());
    game.UpdateProgress();
    EXPECT_FALSE(game.GetRuntimeFlag("LobbyFirstEntry"));
}

TEST_F(GameTest, CompletingWithoutACustomerChangesNothing) {
    Game game = NewGame();
    engine::ScopedLogCapture log;
    EXPECT_FALSE(game.CompleteCustomer());
    // A refused completion must leave both counters alone; otherwise the next visit would take the
    // wrong script entry or archive name.
    EXPECT_EQ(game.GetCustomersServed(), 0);
    EXPECT_EQ(game.GetPersistentInt("ArchiveIndex"), 0);
    EXPECT_TRUE(log.Contains("Game::CompleteCustomer", engine::LogLevel::WARNING));
}

TEST_F(GameTest, CompletionClearsTheActivityRewards) {
    WritePackaged("Metadata/Rewards", R"({
      "Rewards": [{"Name": "ValidateActivity_Nails", "Category": "Nails", "LevelTarget": [10]},
                  {"Name": "Lifetime", "Category": "", "LevelTarget": [10]}],
      "Validations": [{"Name": "EventPhoto", "Category": "Event"}, {"Name": "Other", "Category": "Misc"}]})");
    RewardBank& rewards = RewardBank::GetInstance();
    rewards.AddScore("ValidateActivity_Nails", 10, false);
    rewards.AddScore("Lifetime", 5, false);
    rewards.Validate("EventPhoto", false);
    rewards.Validate("Other", false);
    Game game = NewGame();
    game.ActivateNextCustomer();
    game.CompleteCustomer();
    // Completion clears by category: the entries in Nails and Event, which belong to activities,
    // go back to their start, while Lifetime keeps its 5 points and Other stays validated.
    EXPECT_FALSE(rewards.IsComplete("ValidateActivity_Nails"));
    EXPECT_FLOAT_EQ(rewards.GetRewardCumulativeScore("Lifetime"), 5);
    EXPECT_FALSE(rewards.IsValidated("EventPhoto"));
    EXPECT_TRUE(rewards.IsValidated("Other"));
    const engine::Json saved = ReadSave("Rewards");
    EXPECT_EQ(saved["Rewards"][0]["Level"], 0);
}

TEST_F(GameTest, RecordRoundTripRestoresTheActiveVisit) {
    Game game = NewGame();
    game.ActivateNextCustomer();
    // A validated activity counts as done, so the update moves the request on from SALON to NAILS.
    game.GetActiveCustomer()->GetActivity(AT::SALON)->Validate();
    game.UpdateProgress();
    game.SetPersistentFlag("preference_audio_mute", true);
    game.SetPersistentInt("shares", 3);
    game.SetPersistentFloat("volume", 0.5f);
    // Runtime values stay out of the record; the loaded game answers 0 for this one.
    game.SetRuntimeInt("not saved", 1);
    const engine::Json json = engine::WriteRecord(game.ToData());

    Game::Data data;
    engine::ReadContext context;
    ASSERT_TRUE(engine::ReadRecord(json, data, context)) << context.GetError();
    // An ACTIVE customer's character is loaded while the record is read.
    m_calls.clear();
    Game loaded(data);
    EXPECT_EQ(m_calls, (std::vector<std::string>{"load SEAMORA"}));
    loaded.OnLoaded();
    EXPECT_EQ(loaded.GetState(), GameState::CUSTOMER);
    Game::Customer* customer = loaded.GetActiveCustomer();
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(customer->GetChar(), Characters::SEAMORA);
    EXPECT_EQ(customer->GetRequestedActivity(), AT::NAILS);
    EXPECT_EQ(customer->GetTotalNumRequests(), 2);
    EXPECT_TRUE(customer->GetActivity(AT::SALON)->IsValidated());
    EXPECT_TRUE(loaded.GetPersistentFlag("preference_audio_mute"));
    EXPECT_EQ(loaded.GetPersistentInt("shares"), 3);
    EXPECT_FLOAT_EQ(loaded.GetPersistentFloat("volume"), 0.5f);
    EXPECT_EQ(loaded.GetRuntimeInt("not saved"), 0);
    // Writing the loaded game again must give the same JSON, which catches a field lost or changed
    // on the way.
    EXPECT_EQ(engine::WriteRecord(loaded.ToData()), json);
}

TEST_F(GameTest, RecordMissingCustomersAndActivitiesIsCompleted) {
    // The record names one customer with one activity. The loaded game must have the other seven
    // customers and five activities as well, without losing what was read.
    Game::Data data;
    engine::ReadContext context;
    ASSERT_TRUE(engine::ReadRecord(engine::Json::parse(R"({"State": "VACANT", "CustomersServed": 2,
        "Customers": {"RAVINIA": {"Character": "RAVINIA", "State": "COMPLETE", "Activities": {"SALON": {"Type": "SALON", "State": "COMPLETED"}},
        "RequestedActivity": "COUNT"}}})"), data, context));
    Game game(data);
    game.OnLoaded();
    EXPECT_EQ(game.GetCustomers().size(), 8u);
    Game::Customer& ravinia = game.GetCustomers().at(Characters::RAVINIA);
    EXPECT_EQ(ravinia.GetActivities().size(), 6u);
    EXPECT_EQ(ravinia.GetActivity(AT::SALON)->GetState(), AS::COMPLETED);
    EXPECT_EQ(ravinia.GetRequestedActivity(), AT::COUNT);
    EXPECT_EQ(ravinia.GetNumActivitiesValidated(), 1);
    EXPECT_EQ(game.GetCustomersWithState(CustomerState::COMPLETE).size(), 1u);
    // Two customers served makes this visit index 2, the third name in the script.
    EXPECT_EQ(game.GetNextCustomerType(), Characters::CORALIND);
}

} // namespace
} // namespace game::testing
