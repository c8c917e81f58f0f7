#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/testing/TestWorld.h"
#include "platform/PlatformInstall.h"
#include "platform/sdk/NativeMessageQueue.h"
#include "platform/sdk/StandInSdk.h"
#include "publisher/sdk/VantixAppLifeCycleMgrStub.h"
#include "publisher/sdk/VantixEventSystem.h"
#include "publisher/sdk/VantixLocationManagerService.h"
#include "publisher/sdk/VantixMgr.h"
#include "publisher/sdk/VantixRewardedAds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::VantixEventSystem;
using game::VantixMgr;

// The locations stand here in another order than GetLocations returns them, so the first test also
// shows that the service uses its own order.
constexpr const char* k_config =
    R"({"locationMgr": {"locations": {"sessionStart": {}, "moreApps": {}, "inScene": {}, "sceneTransitions": {}}}})";

struct SdkFixture : ::testing::Test {
    // 0.03 s frames: a readiness check (0.2 s) lands seven frames after its trigger.
    engine::testing::TestWorld m_world{0.03};
    engine::ScopedLogCapture m_log;

    SdkFixture() {
        m_world.WriteData("StreamingAssets/vantix_google.json", k_config);
        platform::InstallPlatform(m_world.GetWorld());
    }
    // Takes effect even after InstallPlatform, which the constructor has already run, but has to
    // come before Setup.
    void WriteSettings(const char* in_json) { m_world.WriteData("Vantix/StandInSdkSettings.json", in_json); }
    // Looked up at each call and not kept, because a Restart replaces the world they belong to.
    VantixMgr& Manager() { return VantixMgr::Instance(m_world.GetWorld()); }
    VantixEventSystem& Events() { return VantixEventSystem::Instance(m_world.GetWorld()); }
    platform::NativeMessageQueue& Queue() { return m_world->GetContext().Get<platform::NativeMessageQueue>(); }
};

TEST_F(SdkFixture, LookupsBeforeSetupAnswerNullThenTheSameObject) {
    // Before Setup a lookup is an error in the log and a null result, so callers that run early
    // have to check for null.
    EXPECT_EQ(Manager().GetRewardedAdsService(), nullptr);
    EXPECT_TRUE(m_log.Contains("vantix setup was not finished yet, vantix services are not registered !",
                               engine::LogLevel::ERROR));
    ASSERT_TRUE(Manager().Setup("en", ""));
    game::VantixRewardedAds* rewarded = Manager().GetRewardedAdsService();
    ASSERT_NE(rewarded, nullptr);
    // The service is made once, so a caller may compare or keep the pointer within the same world.
    EXPECT_EQ(Manager().GetRewardedAdsService(), rewarded);
    EXPECT_EQ(Manager().GetLocationManagerService()->GetLocations(), "inScene,sceneTransitions,sessionStart,moreApps");
}

TEST_F(SdkFixture, SecondSetupReportsNothingTwice) {
    int loaded = 0;
    int ready = 0;
    // Added before Setup, so that no early report is missed.
    Events().onLocationLoadedEvent.AddListener([&](const std::string&, long) { ++loaded; });
    Events().onRewardedAdIsReadyEvent.AddListener([&] { ++ready; });
    Manager().Setup("en", "");
    // Setup is repeated both through the manager and on the services themselves; each of these
    // paths has to leave the first setup as it was.
    Manager().Setup("en", "");
    Manager().GetRewardedAdsService()->Setup();
    Manager().GetLocationManagerService()->Setup();
    // Eight steps are 0.24 s, long enough for the load reports to arrive.
    m_world.Step(8);
    EXPECT_EQ(loaded, 2);  // inScene and sceneTransitions, once each
    EXPECT_EQ(ready, 1);
    // The second Setup must not count as another session, since session numbers decide whether
    // sessionStart may show.
    EXPECT_EQ(platform::StandInSdk::Of(m_world.GetWorld()).GetSessionNumber(), 1);
}

TEST_F(SdkFixture, ReadinessGateWaitsForConsentAndRaisesAgainAfterAResume) {
    struct Case {
        const char* m_settings;
        int m_readyFrame;  // -1: never
        int m_readyCount;  // every check after all three conditions raises again
    };
    // Consent is the last start report, frame 6 (frame 3 with ads off): before the check of the
    // start's resume (frame 7), so ready at 7, and again at the consent's own check.
    const Case k_cases[] = {{"{}", 7, 2}, {R"({"adsEnabled": false})", 7, 2}, {R"({"noConsent": true})", -1, 0}};
    for (const Case& c : k_cases) {
        // A fresh world for each case, so that no listener or readiness from the previous one
        // carries over.
        m_world.Restart();
        WriteSettings(c.m_settings);
        platform::InstallPlatform(m_world.GetWorld());
        int frame = 0;
        int readyCount = 0;
        int readyFrame = -1;
        std::vector<game::AppLifeCycleResumeState> resumes;
        Events().onVantixReady.AddListener([&] {
            // The post-increment counts every raise, but only the first one records its frame.
            if (readyCount++ == 0) readyFrame = frame;
        });
        Events().onResumeEvent.AddListener([&](game::AppLifeCycleResumeState in_state) { resumes.push_back(in_state); });
        Manager().Setup("en", "");
        // Uses the outer variable, which the listener captured by reference; a new loop variable
        // would leave the listener reading 0. Counting from 1 makes frame 7 the seventh step, the
        // first at or past 0.2 s (7 * 0.03 = 0.21).
        for (frame = 1; frame <= 20; ++frame) m_world.Step();
        EXPECT_EQ(readyFrame, c.m_readyFrame) << c.m_settings;
        EXPECT_EQ(readyCount, c.m_readyCount) << c.m_settings;
        ASSERT_EQ(resumes.size(), 1u);
        EXPECT_EQ(resumes[0], game::AppLifeCycleResumeState::ALCRS_NEW_SESSION);

        // Goes through the queue, as a message from the native side does, and is therefore
        // delivered in a later frame.
        Queue().Post(VantixEventSystem::k_objectName, "OnNativeAndroidResume");
        m_world.Step(10);
        // Ten steps are 0.3 s and include the resume's 0.2 s check, which raises the event once
        // more: 2 becomes 3. Without consent the count stays 0.
        EXPECT_EQ(readyCount, c.m_readyFrame < 0 ? 0 : c.m_readyCount + 1) << c.m_settings;
        // The first resume opened a new session; this one continues it, so the state differs.
        EXPECT_EQ(resumes.back(), game::AppLifeCycleResumeState::ALCRS_RESUME);
    }
}

TEST_F(SdkFixture, RewardedHandshakeRaisesOnceInEitherOrder) {
    std::vector<bool> results;
    Events().onRewardedAdDidClosedWithResultEvent.AddListener([&](bool in_reward) { results.push_back(in_reward); });
    // A result is raised only when both halves are in, the verdict and the close. Verdict then
    // close gives true. The next close waits until the "not reward" verdict completes it and gives
    // false. The last close has no verdict and raises nothing.
    Events().Call("OnRewardedAdShouldReward");
    Events().Call("OnRewardedAdDidClose");
    Events().Call("OnRewardedAdDidClose");
    Events().Call("OnRewardedAdShouldNotReward");
    Events().Call("OnRewardedAdDidClose");  // no result follows: nothing
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
}

TEST_F(SdkFixture, HandlersReadDefaultsFromBadJson) {
    std::string location;
    // Starts at -1, so that the default of 0 can be told from a handler that did not run.
    long attributes = -1;
    game::ConsentFormType form = game::ConsentFormType::NONE;
    Events().onLocationLoadedEvent.AddListener([&](const std::string& in_location, long in_attributes) {
        location = in_location;
        attributes = in_attributes;
    });
    Events().OnRemoteConsentModeReadyEvent.AddListener([&](game::ConsentFormType in_form) { form = in_form; });
    // Text that cannot be parsed still raises the event, with a placeholder location and 0, so
    // listeners have to expect that name.
    Events().Call("OnLocationLoaded", "not json");
    EXPECT_EQ(location, "ErrorLocation");
    EXPECT_EQ(attributes, 0);
    Events().Call("OnRemoteConsentModeReady", R"({"consentFormType": "any"})");
    EXPECT_EQ(form, game::ConsentFormType::ANY);
    // Each field falls back on its own: the wrong type of "attributes" gives 0, while the valid
    // location is kept.
    Events().Call("OnLocationLoaded", R"({"location": "inScene", "attributes": "two"})");
    EXPECT_EQ(location, "inScene");
    EXPECT_EQ(attributes, 0);
}

TEST_F(SdkFixture, ShowsReportInLaterFramesAndARefusedShowClosesFirst) {
    // At 0.03 s a frame, an ad of 0.1 s ends in the fourth frame, so the six steps below are
    // enough to see it close.
    WriteSettings(R"({"interstitialSeconds": 0.1, "rewardedSeconds": 0.1})");
    Manager().Setup("en", "");
    // The ads have to be loaded before they can be shown.
    m_world.Step(8);
    std::vector<std::string> seen;
    Events().onShownEvent.AddListener([&](const std::string& in_location, long) { seen.push_back("shown " + in_location); });
    Events().onClosedEvent.AddListener([&](const std::string& in_location, long) { seen.push_back("closed " + in_location); });
    Events().onRewardedAdDidClosedWithResultEvent.AddListener([&](bool in_reward) {
        seen.push_back(in_reward ? "rewarded" : "not rewarded");
    });

    game::VantixLocationManagerService& locations = *Manager().GetLocationManagerService();
    EXPECT_EQ(locations.Show("inScene"), 2);
    EXPECT_TRUE(locations.IsViewVisible());
    // No step runs after Show, so the shown event came during the call; the closed event follows
    // in a later frame.
    EXPECT_EQ(seen, (std::vector<std::string>{"shown inScene"}));
    m_world.Step(6);
    EXPECT_EQ(seen.back(), "closed inScene");
    EXPECT_FALSE(locations.IsViewVisible());
    EXPECT_FALSE(Events().AreTouchesBlocked());

    seen.clear();
    EXPECT_TRUE(Manager().GetRewardedAdsService()->ShowAd());
    // A rewarded ad differs from a location: the caller gets true first and hears the outcome only
    // in later frames.
    EXPECT_TRUE(seen.empty());  // no callback inside the call
    m_world.Step(6);
    // The full list is compared, which also shows that the rewarded ad raised no shown or closed
    // event for a location.
    EXPECT_EQ(seen, (std::vector<std::string>{"rewarded"}));

    // A refused show: the location is reported closed before Show answers 0.
    m_world.Restart();
    m_world.WriteData("Vantix/StandInSdkSettings.json", R"({"refuseShow": true})");
    platform::InstallPlatform(m_world.GetWorld());
    Manager().Setup("en", "");
    m_world.Step(8);
    seen.clear();
    // The restart dropped the earlier listeners, so they are added again; there is none for the
    // shown event this time.
    Events().onClosedEvent.AddListener([&](const std::string& in_location, long) { seen.push_back("closed " + in_location); });
    Events().onRewardedAdDidClosedWithResultEvent.AddListener([&](bool in_reward) {
        seen.push_back(in_reward ? "rewarded" : "not rewarded");
    });
    EXPECT_EQ(Manager().GetLocationManagerService()->Show("inScene"), 0);
    // The closed event comes although nothing was shown, so code that waits for a close is not
    // left hanging.
    EXPECT_EQ(seen, (std::vector<std::string>{"closed inScene"}));
    EXPECT_FALSE(Manager().GetRewardedAdsService()->ShowAd());
    // A refusal gives its result within the call, without a step. Listeners must be in place
    // before ShowAd.
    EXPECT_EQ(seen.back(), "not rewarded");
    EXPECT_FALSE(Manager().GetRewardedAdsService()->IsAdPlaying());
}

TEST_F(SdkFixture, SessionStartIsBlockedInTheSessionItWasShown) {
    // Stores session 1 as the last one that showed sessionStart. The start below is session 1 as
    // well, so the two match and the show is blocked with 0.
    m_world->GetPreferences().SetFloat(game::VantixLocationManagerService::k_sessionKey, 1.0f);
    Manager().Setup("en", "");  // the first start: plug-in session 1
    EXPECT_EQ(Manager().GetLocationManagerService()->Show("sessionStart"), 0);
    EXPECT_TRUE(m_log.Contains("Show called for sessionStart but session hasnt pass. Blocking show."));
}

// While an ad covers the game no canvas takes presses, also in a scene loaded under the ad;
// at the close every canvas is as it was (a group made for the block goes again).
TEST_F(SdkFixture, TouchesStayBlockedOverASceneLoadAndComeBackAsTheyWere) {
    // The canvas has no CanvasGroup of its own, so the block has to add one and take it away
    // again.
    const char* k_scene = R"({"objects": [{"name": "Ui", "rect": true, "components": [{"type": "Canvas"}]}]})";
    m_world.WriteData("Scenes/One.json", k_scene);
    m_world.WriteData("Scenes/Two.json", k_scene);
    ASSERT_TRUE(m_world->LoadSceneNow("One"));
    Manager().Setup("en", "");
    engine::SceneObject& own = m_world->CreateObject("Own", nullptr, true);
    own.AddComponent<engine::Canvas>();
    // This canvas already has a group that is switched off. Restoring has to bring back that state
    // and not just switch everything on.
    own.AddComponent<engine::CanvasGroup>()->m_interactable = false;  // was off before the ad
    m_world->MakePersistent(own);
    // Searches again at each call, because groups come and go with the block and with the scene;
    // hidden ones are included.
    const auto groups = [&] { return m_world->FindComponents<engine::CanvasGroup>(true); };

    Events().Call("OnShown", R"({"location": "inScene", "attributes": 2})");
    // One group belongs to "Own", the other was made for the canvas of scene One.
    ASSERT_EQ(groups().size(), 2u);
    for (engine::CanvasGroup* group : groups()) EXPECT_FALSE(group->m_blocksRaycasts);
    m_world->LoadScene("Two");
    m_world.Step(2);
    // Still two: the group of scene One went with its scene, "Own" is persistent, and the canvas
    // of scene Two was blocked although it loaded after the ad had opened.
    ASSERT_EQ(groups().size(), 2u);  // with the new scene's canvas
    for (engine::CanvasGroup* group : groups()) EXPECT_FALSE(group->m_blocksRaycasts);

    Events().Call("OnClosed", R"({"location": "inScene", "attributes": 2})");
    // The added group is gone only after a step, so the count is taken in the next frame.
    m_world.Step();
    ASSERT_EQ(groups().size(), 1u);
    // The one group left is that of "Own": still not interactable, as before the ad, but taking
    // raycasts again.
    EXPECT_FALSE(groups()[0]->m_interactable);
    EXPECT_TRUE(groups()[0]->m_blocksRaycasts);
    EXPECT_FALSE(Events().AreTouchesBlocked());
}

} // namespace
