#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/testing/TestWorld.h"
#include "platform/PlatformInstall.h"
#include "platform/sdk/NativeMessageQueue.h"
#include "platform/sdk/StandInSdk.h"
#include "platform/sdk/StandInSdkSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using platform::NativeMessageQueue;

TEST(NativeMessageQueueTests, DeliversInOrderAtTheNextDrainAndDefersPostsMadeWhileDraining) {
    NativeMessageQueue queue;
    std::vector<std::string> got;
    queue.SetReceiver("Target", [&](std::string_view in_method, std::string_view in_argument) {
        got.push_back(std::string(in_method) + ":" + std::string(in_argument));
        // The receiver posts from inside a drain; the reply must wait for the next one, or a
        // receiver that answers itself could keep a drain running forever.
        if (in_method == "first") queue.Post("Target", "reply");
    });
    // The last argument holds the message back for one drain, so it arrives after two messages
    // that were posted later.
    queue.Post("Target", "later", "x", 1);
    queue.Post("Target", "first", "a");
    queue.Post("Target", "second");
    EXPECT_TRUE(got.empty());  // nothing runs inside Post

    queue.Drain();
    EXPECT_EQ(got, (std::vector<std::string>{"first:a", "second:"}));
    queue.Drain();
    // "later" was posted before "reply", and both fall due in the second drain, so posting order
    // decides between them.
    EXPECT_EQ(got, (std::vector<std::string>{"first:a", "second:", "later:x", "reply:"}));
    EXPECT_EQ(queue.GetPendingCount(), 0);
}

TEST(NativeMessageQueueTests, MessageWithoutReceiverIsLoggedAndDropped) {
    engine::ScopedLogCapture log;
    NativeMessageQueue queue;
    queue.Post("Nobody", "Hello");
    queue.Drain();
    EXPECT_TRUE(log.Contains("no receiver 'Nobody' for 'Hello'", engine::LogLevel::WARNING));
    EXPECT_EQ(queue.GetPendingCount(), 0);
}

struct SettingsFixture : ::testing::Test {
    engine::ScopedLogCapture m_log;
    engine::testing::TestWorld m_world;
    // Built from m_world, so it must stay declared after it: members are initialised in
    // declaration order.
    std::string m_overridePath = (m_world.GetBase() / "sdk-override.json").string();
    void WriteOverride(const std::string& in_text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // anything loads it.
        std::ofstream(m_overridePath) << in_text;
        ::setenv("MAKEOVER_SDK_SETTINGS", m_overridePath.c_str(), 1);
    }
    // The environment belongs to the whole process; a variable left set would change the settings
    // of later tests.
    ~SettingsFixture() override { ::unsetenv("MAKEOVER_SDK_SETTINGS"); }
};

TEST_F(SettingsFixture, OverrideReplacesNamedMembersAndBadTextKeepsThePackagedOnes) {
    engine::ScopedLogCapture& log = m_log;
    m_world.WriteData("Vantix/StandInSdkSettings.json", R"({"rewardedSeconds": 2, "bannerHeight": 100})");
    // The members cover three cases: refuseShow is new, bannerHeight replaces the packaged 100
    // with 50, and grantReward has the wrong type. The packaged rewardedSeconds is not named and
    // stays 2.
    WriteOverride(R"({"refuseShow": true, "bannerHeight": 50, "grantReward": "no"})");
    platform::StandInSdkSettings settings = platform::StandInSdkSettings::Load(m_world->GetResources());
    EXPECT_EQ(settings.m_rewardedSeconds, 2.0f);
    EXPECT_EQ(settings.m_bannerHeight, 50.0f);
    EXPECT_TRUE(settings.m_refuseShow);
    EXPECT_TRUE(settings.m_grantReward);  // wrong type: kept, logged
    EXPECT_TRUE(log.Contains("'grantReward' has the wrong type", engine::LogLevel::WARNING));

    WriteOverride("{ not json");
    settings = platform::StandInSdkSettings::Load(m_world->GetResources());
    // Each load starts again from the packaged file, so the 50 of the earlier override does not
    // linger.
    EXPECT_EQ(settings.m_bannerHeight, 100.0f);
    EXPECT_FALSE(settings.m_refuseShow);
    EXPECT_TRUE(log.Contains("is not valid JSON; keeping the packaged settings", engine::LogLevel::WARNING));
}

TEST_F(SettingsFixture, HostStartReportsAFrameApartAndCountsSessions) {
    platform::InstallPlatform(m_world.GetWorld());
    std::vector<std::string> got;
    m_world->GetContext().Get<NativeMessageQueue>().SetReceiver(
        platform::StandInSdk::k_hostObject,
        [&](std::string_view in_method, std::string_view) { got.emplace_back(in_method); });
    platform::StandInSdk& sdk = platform::StandInSdk::Of(m_world.GetWorld());
    sdk.HostStart("{}");
    EXPECT_EQ(sdk.GetSessionNumber(), 1);
    EXPECT_EQ(sdk.GetConsent(), "npa");
    EXPECT_FALSE(sdk.IsConnectedToTheInternet());
    const std::vector<std::string> k_order{"OnInterstitialLoaded", "OnRewardedAdsReady", "OnBannersReady",
                                           "OnPromotionLoaded", "OnCrossPromotionReady", "OnConsentProcessDone"};
    // Each step may deliver exactly one report. The size check comes first and is an assertion, so
    // back() is not called on an empty list.
    for (std::size_t frame = 0; frame < k_order.size(); ++frame) {
        m_world.Step();
        ASSERT_EQ(got.size(), frame + 1);
        EXPECT_EQ(got.back(), k_order[frame]);
    }
    m_world.Restart();
    // The restarted world has not started its host yet, so it reports 0; the following start gives
    // 2, which shows that the count outlives the world.
    EXPECT_EQ(platform::StandInSdk::Of(m_world.GetWorld()).GetSessionNumber(), 0);
    platform::StandInSdk::Of(m_world.GetWorld()).HostStart("{}");
    EXPECT_EQ(platform::StandInSdk::Of(m_world.GetWorld()).GetSessionNumber(), 2);
}

// The stand-in's cards: a tap closes a break card only once it has been up a second; a rewarded
// card ignores taps, runs its time and then reports its reward. The ring fills with the time.
TEST_F(SettingsFixture, AdCardsCloseByTimeOrByALateTapOnABreak) {
    for (const char* card : {"Vantix/AdCards/BreakCard.json", "Vantix/AdCards/RewardedCard.json"}) {
        // Both cards share one small template: a ring image to fill and a close mark that starts
        // inactive.
        m_world.WriteData(card, R"({"name": "Card", "rect": true, "children": [
            {"name": "Ring", "rect": true, "components": [{"type": "Image"}]}, {"name": "Close", "active": false}]})");
    }
    m_world.WriteData("Vantix/StandInSdkSettings.json", R"({"interstitialSeconds": 3, "rewardedSeconds": 3, "grantReward": false})");
    engine::Input input(m_world.GetWorld());  // before the platform: the card reads this frame's pointer
    platform::InstallPlatform(m_world.GetWorld());
    std::vector<std::string> got;
    m_world->GetContext().Get<NativeMessageQueue>().SetReceiver(
        platform::StandInSdk::k_hostObject,
        [&](std::string_view in_method, std::string_view in_argument) { got.push_back(std::string(in_method) + std::string(in_argument)); });
    platform::StandInSdk& sdk = platform::StandInSdk::Of(m_world.GetWorld());
    sdk.HostStart("{}");
    // Eight steps are enough for the six start-up reports, one a frame, which are then cleared
    // from the list.
    m_world.Step(8);
    got.clear();
    // Press and release fall in separate frames, so a tap takes two steps, or 0.04 s of the card's
    // time.
    const auto tap = [&] {
        input.PressPointer({10, 10});
        m_world.Step();
        input.ReleasePointer({10, 10});
        m_world.Step();
    };

    ASSERT_TRUE(sdk.ShowInterstitial("sceneTransitions"));
    EXPECT_FALSE(sdk.ShowRewarded("vantix"));  // one ad at a time
    m_world.Step(10);  // 0.2 s
    tap();
    EXPECT_TRUE(sdk.IsShowing());
    ASSERT_NE(m_world->FindObject("Card"), nullptr);
    // The object exists in the template but is inactive, and the lookup does not return inactive
    // objects.
    EXPECT_EQ(m_world->FindObject("Close"), nullptr);  // not closable yet
    // 10 steps, 2 for the tap and these 50 make 62, or 1.24 s. That is past the one-second limit
    // but well short of the 3 seconds at which the card would close by itself.
    m_world.Step(50);  // past one second: the close mark is up
    EXPECT_NE(m_world->FindObject("Close"), nullptr);
    tap();
    EXPECT_FALSE(sdk.IsShowing());
    // The callbacks and the removal of the card are checked one frame after the close.
    m_world.Step();
    EXPECT_EQ(m_world->FindObject("Card"), nullptr);
    EXPECT_EQ(got, (std::vector<std::string>{"OnInterstitialShown", "OnInterstitialClosed"}));

    got.clear();
    ASSERT_TRUE(sdk.ShowRewarded("vantix"));
    m_world.Step(75);  // 1.5 s, tapped along the way
    tap();
    EXPECT_TRUE(sdk.IsShowing());
    // 75 steps and 2 for the tap are 1.54 s of 3, a fill of about 0.513, which lies within the
    // tolerance.
    EXPECT_NEAR(m_world->FindObject("Ring")->GetComponent<engine::Image>()->GetFillAmount(), 0.52f, 0.02f);
    // 77 + 80 steps are 3.14 s, just past the card's 3 seconds, so it closes by time.
    m_world.Step(80);
    EXPECT_FALSE(sdk.IsShowing());
    m_world.Step();
    // The reward flag is false because the settings file turned grantReward off, although the card
    // ran its full time.
    EXPECT_EQ(got, (std::vector<std::string>{"OnRewardedAdsShown", R"(OnRewardedAdsClosed{"shouldReward":false})"}));
}

} // namespace
