// The packaged banks as the game ships them: they load cleanly and hold the names the

#include "progress/banks/GlobalConstants.h"
#include "progress/game/Game.h"
#include "progress/tests/ProgressFixture.h"
#include "progress/tutorial/UITutorialMessage.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

namespace game::testing {
namespace {

class ContentTest : public ProgressTest {
protected:
    ContentTest() {
        const char* data = std::getenv("MAKEOVER_DATA_DIR");
        EXPECT_NE(data, nullptr) << "MAKEOVER_DATA_DIR names the built data tree (ctest sets it)";
        for (const char* bank : {"Metadata/Locks", "Metadata/Rewards", "Metadata/Customers", "Metadata/GameSettings",
                                 "Metadata/EventRewards", "Tutorial/Tutorials"}) {
            std::ifstream file(std::string(data != nullptr ? data : ".") + "/" + bank + ".json");
            WritePackaged(bank, std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
        }
    }
    engine::ScopedLogCapture m_log;
};

TEST_F(ContentTest, BanksLoadWithoutComplaint) {
    LockBank::GetInstance();
    RewardBank::GetInstance();
    TutorialBank::GetInstance();
    GameSettingsBank::GetInstance();
    EXPECT_NE(CustomerRequestMetaData::GetInstance().GetCustomer(0), Characters::NONE);
    EXPECT_EQ(m_log.Count(engine::LogLevel::WARNING) + m_log.Count(engine::LogLevel::ERROR), 0) << m_log.GetText();
    for (const char* setting : {"SharesPerAd", "SelfiesPerAd", "SceneChangesPerAd"}) {
        EXPECT_GT(GameSettingsBank::GetInstance().GetValue<int>(setting), 0) << setting;
    }
}

TEST_F(ContentTest, ScriptBringsEveryCharacterAndEveryActivity) {
    const CustomerRequestMetaData& script = CustomerRequestMetaData::GetInstance();
    std::set<Characters> characters;
    std::set<ActivityType> activities;
    for (int visit = 0; visit < 16; ++visit) {
        characters.insert(script.GetCustomer(visit));
        for (ActivityType type : script.GetRequestInfo(visit).Activities) activities.insert(type);
    }
    EXPECT_EQ(characters.size(), 8u);
    EXPECT_EQ(activities.size(), 5u);  // every activity but the closing event, which always follows
    Game game;
    game.OnLoaded();
    ASSERT_TRUE(game.ActivateNextCustomer());
    ASSERT_FALSE(script.GetRequestInfo(0).Activities.empty());
    EXPECT_EQ(game.GetActiveCustomer()->GetRequestedActivity(), script.GetRequestInfo(0).Activities.front());
}

TEST_F(ContentTest, NamesTheScenesLookUp) {
    const LockBank& locks = LockBank::GetInstance();
    for (int type = 0; type < static_cast<int>(ActivityType::COUNT); ++type) {
        const std::string lock = Game::Activity::GetActivityLockName(static_cast<ActivityType>(type));
        EXPECT_TRUE(locks.DoesLockExist(lock) && !locks.IsLocked(lock)) << lock;
    }
    const RewardBank& rewards = RewardBank::GetInstance();
    std::vector<std::string> keys{"ValidateActivity_Salon", "ValidateActivity_MakeUp", "ValidateActivity_Nails",
                                  "ValidateActivity_DressUp", "Selfie_PHOTO", "HairTool_Cut", "HairTool_Camera",
                                  "MakeUp_LIPS", "MakeUp_STICKERS", "MakeUp_CONTACTS", "DressUp_TOP", "DressUp_EARRINGS",
                                  "Nails_Rings"};
    for (const char* nail : {"_thumb", "_index_finger", "_middle_finger", "_ring_finger", "_little_finger"}) {
        for (const char* task : {"Nails_Colour", "Nails_Tips", "Nails_Shape", "Nails_Stickers"}) keys.push_back(std::string(task) + nail);
    }
    for (const std::string& key : keys) EXPECT_TRUE(rewards.DoesRewardExist(key)) << key;
    // The new-item badges mark event rewards.
    for (std::string_view item : GlobalConstants::NewImtes) {
        EXPECT_EQ(locks.GetLockType(item), LockBank::LockType::GENERIC) << item;
    }
}

TEST_F(ContentTest, TutorialsDependOnTutorialsThatExist) {
    TutorialBank& tutorials = TutorialBank::GetInstance();
    EXPECT_NE(tutorials.GetTutorialState("SeamoraSelect"), Tutorial::TutorialState::COUNT);
    const engine::Json saved = ReadSave("Tutorials");
    for (const engine::Json& tutorial : saved) {
        for (const engine::Json& dependency : tutorial["Dependencies"]) {
            EXPECT_NE(tutorials.GetTutorialState(dependency.get<std::string>()), Tutorial::TutorialState::COUNT) << tutorial["Name"];
        }
    }
    tutorials.ProcessMessage("FSLobbyStart");
    ASSERT_NE(tutorials.GetVisibleTutorial(), nullptr);
    EXPECT_EQ(tutorials.GetVisibleTutorial()->Name, "LobbyWelcome");

    // Every bubble's text is in the master table (the tables of the other languages hold every
    // key it holds), and its pivot is a corner.
    const char* data = std::getenv("MAKEOVER_DATA_DIR");
    std::ifstream file(std::string(data != nullptr ? data : ".") + "/Text/MasterText.English.json");
    const engine::Json english = engine::Json::parse(std::string(std::istreambuf_iterator<char>(file), {}), nullptr, false);
    ASSERT_TRUE(english.is_object());
    for (const engine::Json& tutorial : saved) {
        const engine::Json& presentation = tutorial["Presentation"];
        if (!presentation.is_object()) continue;
        if (presentation.contains("Message")) {
            EXPECT_TRUE(english["Text"].contains(presentation["Message"].get<std::string>())) << tutorial["Name"];
        }
        if (presentation.contains("MessagePivot")) {
            const std::string pivot = presentation["MessagePivot"].get<std::string>();
            EXPECT_TRUE(engine::EnumFromName<UITutorialMessage::Pivot>(pivot).has_value()) << tutorial["Name"];
        }
    }
}

// The welcome waits while the first start's age gate shows, comes back over the start screen,
// and ends with the tap on Go; a hub that opens on a customer ends it without showing it.
TEST_F(ContentTest, TheWelcomeWaitsForTheAgeGateAndEndsWithGo) {
    TutorialBank& tutorials = TutorialBank::GetInstance();
    using State = Tutorial::TutorialState;
    struct Step { const char* m_message; State m_expected; };
    for (const Step& step : {Step{"FSLobbyStart", State::ACTIVE}, Step{"FSLobbyAge", State::WAITING_FOR_TRIGGER},
                             Step{"FSLobbyStart", State::ACTIVE}, Step{"StartButton", State::COMPLETED}}) {
        tutorials.ProcessMessage(step.m_message);
        EXPECT_EQ(tutorials.GetTutorialState("LobbyWelcome"), step.m_expected) << step.m_message;
    }
}

// The activity scenes carry what their tutorials find: each validate button sends the message
// that completes the validate tutorials and has the point their finger touches, the bubbles'
// anchor is there, and the salon has everything its own tutorials name. The trackers come from the scenes' writers, so a
// rewrite must keep them.
TEST_F(ContentTest, ActivityScenesCarryTheTrackersTheirTutorialsName) {
    const std::string data = std::getenv("MAKEOVER_DATA_DIR") != nullptr ? std::getenv("MAKEOVER_DATA_DIR") : ".";
    const auto trackersOf = [&data](const char* in_scene) {
        std::set<std::string> trackers;
        const auto collect = [&trackers](const auto& in_self, const engine::Json& in_node) -> void {
            if (in_node.is_object() && in_node.value("type", "") == "TutorialTrackerMono") trackers.insert(in_node.value("TrackerName", ""));
            if (in_node.is_structured()) {
                for (const engine::Json& value : in_node) in_self(in_self, value);
            }
        };
        collect(collect, engine::Json::parse(std::ifstream(data + "/Scenes/" + in_scene + ".json"), nullptr, false));
        return trackers;
    };
    struct Case { const char* m_scene; bool m_messageAnchor; };
    for (const Case& c : {Case{"Salon", true}, Case{"Makeup", true}, Case{"Dressup", false}, Case{"Nails", true}}) {
        const std::set<std::string> trackers = trackersOf(c.m_scene);
        for (const char* tracker : {"ValidateButton", "ValidatePoint"}) EXPECT_EQ(trackers.count(tracker), 1u) << c.m_scene << " " << tracker;
        // Where its bubbles hang clear of what she works with (the dress-up's fall in the middle).
        EXPECT_EQ(trackers.count("ActivityMessageAnchor"), c.m_messageAnchor ? 1u : 0u) << c.m_scene;
    }

    const std::set<std::string> salon = trackersOf("Salon");
    int named = 0;
    const engine::Json tutorials = engine::Json::parse(std::ifstream(data + "/Tutorial/Tutorials.json"), nullptr, false);
    ASSERT_TRUE(tutorials.is_array());
    for (const engine::Json& tutorial : tutorials) {
        if (tutorial.value("Name", "").find("Salon") == std::string::npos) continue;
        for (const char* key : {"PointerTracker", "MessageTracker"}) {
            if (!tutorial["Presentation"].contains(key)) continue;
            EXPECT_EQ(salon.count(tutorial["Presentation"][key].get<std::string>()), 1u) << tutorial["Name"] << " " << key;
            ++named;
        }
    }
    EXPECT_GE(named, 4);
}

} // namespace
} // namespace game::testing
