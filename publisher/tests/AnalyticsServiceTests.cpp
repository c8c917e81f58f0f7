#include "publisher/AnalyticsService.h"

#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "engine/testing/TestWorld.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "platform/PlatformInstall.h"
#include "platform/sdk/StandInSdk.h"
#include "publisher/PublisherInstall.h"
#include "publisher/sdk/VantixMgr.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace game {
namespace {

struct AnalyticsFixture : ::testing::Test {
    // Each step is 0.03 s of game time, so the 20 steps after an SDK setup cover 0.6 s.
    engine::testing::TestWorld m_world{0.03};
    engine::ScopedLogCapture m_log;

    AnalyticsFixture() {
        m_world.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
        m_world.WriteData("StreamingAssets/vantix_google.json", R"({"locationMgr": {"locations": {"inScene": {}}}})");
    }

    // Starts the global director (the service registered first) and, when asked, the SDK.
    AnalyticsService& Start(bool in_startSdk) {
        // Installing and registering come before GetInstance, because GlobalDirector.json names
        // its component by type and that name has to be known when the director is built.
        platform::InstallPlatform(m_world.GetWorld());
        InstallPublisher(m_world.GetWorld());
        RegisterFrameworkComponents(m_world->GetComponentRegistry());
        GlobalDirector::GetInstance();
        m_world.Step();
        AnalyticsService* service = GlobalDirector::Service<AnalyticsService>();
        // EXPECT and not ASSERT: the ASSERT macros return without a value and so compile only in
        // void functions.
        EXPECT_NE(service, nullptr);
        if (in_startSdk) {
            VantixMgr::Instance(m_world.GetWorld()).Setup("en", "");
            m_world.Step(20);  // consent and the readiness gate
        }
        return *service;
    }

    std::vector<nlohmann::json> Events() {
        // Flushed first, so that events still buffered are in the file when it is read. A missing
        // file simply gives an empty list, while a malformed line makes parse throw and fails the
        // test.
        platform::StandInSdk::Of(m_world.GetWorld()).FlushAnalytics();
        std::vector<nlohmann::json> lines;
        std::ifstream in(m_world->GetRoots().m_cache / "analytics" / "events.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
};

TEST(AnalyticsRulesTest, PlayTimeAndLoopStepNumbers) {
    EXPECT_EQ(AnalyticsService::FormatPlayTime(300), "300");
    EXPECT_EQ(AnalyticsService::FormatPlayTime(301), "300+");
    using Step = AnalyticsService::LoopSteps;
    struct Case { Step m_step; int m_index; int m_number; };
    // Three requested activities: 1, then 2i+2 / 2i+3, then 2N+2 .. 2N+6.
    const Case k_cases[] = {{Step::CHAR_SELECT, 0, 1},    {Step::ENTER_REQ_ACT, 0, 2},   {Step::COMPLETED_REQ_ACT, 0, 3},
                            {Step::ENTER_REQ_ACT, 2, 6},  {Step::COMPLETED_REQ_ACT, 2, 7}, {Step::ENTER_EVENT, 0, 8},
                            {Step::COMPLETED_LOOP, 0, 12}};
    // With N = 3, entering activity 2 gives 2*2+2 = 6 and completing it 7; the event then starts
    // at 2*3+2 = 8 and the loop ends at 2*3+6 = 12.
    for (const Case& c : k_cases) {
        EXPECT_EQ(AnalyticsService::CalculateLoopStepNumber(3, c.m_step, c.m_index), c.m_number)
            << static_cast<int>(c.m_step) << " " << c.m_index;
    }
    struct Percent { float m_progress; int m_percent; };
    // Progress goes to the nearest quarter, and a tie goes to the even one: 0.375 is 1.5 quarters
    // and becomes 2 (50), 0.625 is 2.5 and also becomes 2, 0.875 is 3.5 and becomes 4 (100). Plain
    // rounding up would give 75 for 0.625.
    const Percent k_percents[] = {{0.0f, 0}, {0.125f, 0}, {0.375f, 50}, {0.625f, 50}, {0.7f, 75}, {0.875f, 100}, {1.0f, 100}};
    for (const Percent& c : k_percents) EXPECT_EQ(AnalyticsService::ProgressPercent(c.m_progress), c.m_percent) << c.m_progress;
}

// Each listed scene is timed from its load to the next one's; an unlisted scene counts as one
// (build index -1) and ends the timing of the listed scene before it.
TEST_F(AnalyticsFixture, ScenesAreTimedByTheirPlaceInTheSceneList) {
    m_world.WriteData("EngineSettings.json", R"({"scenes": ["Boot", "Salon"]})");
    // All three scenes are packaged and can load, but "Loose" is left out of the scene list, which
    // gives it index -1.
    for (const char* scene : {"Boot", "Salon", "Loose"}) m_world.WriteData(std::string("Scenes/") + scene + ".json", R"({"objects": []})");
    Start(true);
    for (const char* scene : {"Boot", "Salon", "Loose"}) {
        ASSERT_TRUE(m_world->LoadSceneNow(scene));
        m_world.Step(2);
    }
    EXPECT_EQ(m_world->GetActiveSceneBuildIndex(), -1);
    std::vector<std::string> timed;
    for (const nlohmann::json& event : Events()) {
        // Ordinary events are filtered out, so only the timed starts and ends are compared.
        // "Loose" has no end because no scene is loaded after it.
        if (event["kind"] != "event") timed.push_back(event["kind"].get<std::string>() + " " + event["name"].get<std::string>());
    }
    EXPECT_EQ(timed, (std::vector<std::string>{"timedStart Boot_scene_duration", "timedEnd Boot_scene_duration",
                                               "timedStart Salon_scene_duration", "timedEnd Salon_scene_duration",
                                               "timedStart Loose_scene_duration"}));
}

TEST_F(AnalyticsFixture, EventsBeforeReadyAreHeldInOrderThenSentWithEscapedValues) {
    AnalyticsService& analytics = Start(false);
    // The quotes check the escaping of string values on the way to the log, and Count checks that
    // a number stays a number.
    analytics.LogEvent("Early", {{"Item", "say \"hi\""}, {"Count", 3}});
    analytics.StartTimedEvent("Salon_scene_duration");
    // Plain and timed events wait in the same queue; that is what keeps their order when it is
    // sent.
    EXPECT_EQ(analytics.GetHeldEventCount(), 2);
    VantixMgr::Instance(m_world.GetWorld()).Setup("en", "");
    m_world.Step(20);
    EXPECT_EQ(analytics.GetHeldEventCount(), 0);
    analytics.LogEvent("Late");

    const std::vector<nlohmann::json> events = Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["name"], "Early");
    EXPECT_EQ(events[0]["params"]["Item"], "say \"hi\"");
    EXPECT_EQ(events[0]["params"]["Count"], 3);
    // An event logged before the SDK was ready still gets the common parameters.
    EXPECT_EQ(events[0]["params"]["Player_cumulative_game_time"], "0");
    EXPECT_EQ(events[0]["params"]["Scenes_current_percent"], "N/A");
    EXPECT_EQ(events[1]["kind"], "timedStart");
    EXPECT_TRUE(events[1]["params"].empty());  // timed starts carry no common parameters
    EXPECT_EQ(events[2]["name"], "Late");
}

TEST_F(AnalyticsFixture, SplitEventWithoutStartCarriesOnlyTheCommonParameters) {
    AnalyticsService& analytics = Start(true);
    // The start only keeps its parameters. The first end sends them and uses them up; the second
    // finds no start but is still sent, so three calls give two events.
    analytics.StartSplitEvent("Main_Event_Entry", {{"Entry_Source", "guided_from_loop"}});
    analytics.EndSplitEvent("Main_Event_Entry");
    analytics.EndSplitEvent("Main_Event_Entry");
    const std::vector<nlohmann::json> events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["params"]["Entry_Source"], "guided_from_loop");
    EXPECT_FALSE(events[1]["params"].contains("Entry_Source"));
    // Five is the number of common parameters, so adding one to the service changes this count.
    EXPECT_EQ(events[1]["params"].size(), 5u);
}

TEST_F(AnalyticsFixture, LoopStepsAreSentOncePerLoopAcrossRestartsAndAResetIsStored) {
    // A pointer, because the service has to be fetched again from Start after each Restart.
    AnalyticsService* analytics = &Start(true);
    analytics->LogLoopStepEvent(AnalyticsService::LoopSteps::CHAR_SELECT, false);
    analytics->LogLoopStepEvent(AnalyticsService::LoopSteps::CHAR_SELECT, false);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0]["name"], "CoreLoop_Progression_0_Activities_1st");
    EXPECT_EQ(Events()[0]["params"]["Loop_Step"], "1_character_selection");
    m_world->SendAppPause(true);  // stores the loop
    m_world->SendAppPause(false);

    m_world.Restart();
    analytics = &Start(true);
    analytics->LogLoopStepEvent(AnalyticsService::LoopSteps::CHAR_SELECT, false);
    // The log still holds the event from before the restart, so a count of 1 means that nothing
    // new was sent.
    EXPECT_EQ(Events().size(), 1u);  // already reported in this loop
    analytics->ResetLoop();

    m_world.Restart();  // no pause since the reset
    analytics = &Start(true);
    analytics->LogLoopStepEvent(AnalyticsService::LoopSteps::CHAR_SELECT, false);
    // The step is sent again only if ResetLoop stored the reset itself, since no pause came
    // between it and the restart.
    EXPECT_EQ(Events().size(), 2u);
}

} // namespace
} // namespace game
