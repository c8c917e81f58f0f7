// Ads: the queue of due ads, the ad state in front of a scene change, rewarded videos.

#include "publisher/FAChangeSceneWithAd.h"
#include "publisher/FSAd.h"
#include "publisher/tests/PublisherFixture.h"

#include "flow/FlowTransaction.h"
#include "flow/UICurtain.h"
#include "framework/media/AudioService.h"
#include "progress/banks/LockBank.h"
#include "publisher/sdk/VantixEventSystem.h"

namespace game::testing {
namespace {

using Source = AdService::AdSource;

TEST_F(PublisherTest, EveryThirdSceneChangeQueuesAnAdAndDueAdsGoOldestFirst) {
    Start();
    StatService& stats = *GlobalDirector::Service<StatService>();
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(m_ads->GetAdQueue().size(), 0u) << i;
        stats.HandleEvent(AdService::k_sceneChangesKey);
    }
    ASSERT_EQ(m_ads->GetAdQueue().size(), 1u);
    stats.HandleEvent(AdService::k_sharesKey);
    stats.HandleEvent(AdService::k_sharesKey);
    EXPECT_EQ(m_ads->GetAdQueue(), (std::deque<Source>{Source::SCENETRANSITION, Source::SHARE}));
    EXPECT_TRUE(m_ads->DeQueueAd(Source::SHARE));
    EXPECT_FALSE(m_ads->DeQueueAd(Source::SHARE));
}

TEST_F(PublisherTest, AnAdSettingOfZeroOrMissingQueuesNothing) {
    Start("{}", R"([{"Name": "SharesPerAd", "Value": 0}])");
    StatService& stats = *GlobalDirector::Service<StatService>();
    for (int i = 0; i < 5; ++i) {
        stats.HandleEvent(AdService::k_sharesKey);
        stats.HandleEvent(AdService::k_sceneChangesKey);
    }
    EXPECT_TRUE(m_ads->GetAdQueue().empty());
    EXPECT_TRUE(m_log.Contains("'SharesPerAd' is not above 0"));
    EXPECT_TRUE(m_log.Contains("'SceneChangesPerAd' is missing"));
}

// A due scene-transition ad: the break card shows, the music goes quiet, and the follow-up
// runs once, after the card closes; a refused show still runs it, at once and without sound loss.
TEST_F(PublisherTest, ASceneTransitionAdRunsItsFollowUpOnceWhetherShownOrRefused) {
    struct Case { const char* m_sdk; bool m_shown; };
    const Case k_cases[] = {{R"({"interstitialSeconds": 0.5})", true}, {R"({"refuseShow": true})", false}};
    for (const Case& c : k_cases) {
        SCOPED_TRACE(c.m_sdk);
        m_world.Restart();
        m_flow = nullptr;
        m_base = std::make_shared<BaseState>();
        Start(c.m_sdk);
        AudioService& audio = *GlobalDirector::Service<AudioService>();
        audio.SetGlobalVolume(0.8f);
        m_ads->QueueSceneChangeAd();
        const int impressions = CountEvents("Interstital_Impression");
        int runs = 0;
        ASSERT_TRUE(m_ads->AdTransitionTriggerPoint(std::make_unique<CountingCommand>(runs)));
        for (int i = 0; i < 6 && FindAd() == nullptr && runs == 0; ++i) m_world.Step();
        const FSAd* ad = FindAd();
        if (c.m_shown) {
            ASSERT_NE(ad, nullptr);
            EXPECT_EQ(ad->GetAdState(), FSAd::AdState::SHOWING);
            EXPECT_EQ(audio.GetGlobalVolume(), 0.0f);
            EXPECT_EQ(runs, 0);
        }
        for (int i = 0; i < 40 && runs == 0; ++i) m_world.Step();
        EXPECT_EQ(runs, 1);
        m_world.Step(5);
        EXPECT_EQ(runs, 1);
        EXPECT_FLOAT_EQ(audio.GetGlobalVolume(), 0.8f);
        EXPECT_EQ(CountEvents("Interstital_Impression") - impressions, c.m_shown ? 1 : 0);
    }
}

// Before a scene change the curtain closes first, the card shows over it, and the curtain stays
// closed until the follow-up (the scene change) runs: the scene being left is not seen again.
TEST_F(PublisherTest, ASceneTransitionCardShowsOverTheClosedCurtainAndLeavesItClosed) {
    Start(R"({"interstitialSeconds": 0.5})");
    m_world.WriteData("Prefabs/UI/UICurtain.json", R"({"name": "CurtainCanvas", "children": [
        {"name": "UICurtain", "components": [{"type": "UICurtain"}], "children": [
            {"name": "UI", "active": false, "children": [{"name": "ContainerLeft", "rect": true}, {"name": "ContainerRight", "rect": true}]}]}]})");
    m_world->Instantiate("Prefabs/UI/UICurtain");
    UICurtain* curtain = UICurtain::Find();
    ASSERT_NE(curtain, nullptr);
    curtain->Initialize(nullptr);
    m_world.Step(2);
    m_flow->SetCurtainUI(curtain);
    m_ads->QueueSceneChangeAd();
    int runs = 0;
    ASSERT_TRUE(m_ads->AdTransitionTriggerPoint(std::make_unique<CountingCommand>(runs)));
    // What each frame shows, in order, until the follow-up runs: the curtain closing, then the card.
    std::vector<std::string> order;
    for (int i = 0; i < 120 && runs == 0; ++i) {
        m_world.Step();
        const FSAd* ad = FindAd();
        std::string seen;
        if (ad != nullptr && ad->GetAdState() == FSAd::AdState::SHOWING) {
            seen = curtain->GetFSMState() == FlowStateFSM::State::PRESENTED ? "card over closed curtain" : "card over open curtain";
        } else if (ad != nullptr && ad->IsClosingCurtain()) {
            seen = curtain->GetFSMState() == FlowStateFSM::State::PRESENTING ? "curtain closing" : "curtain waiting";
        }
        if (!seen.empty() && (order.empty() || order.back() != seen)) order.push_back(seen);
    }
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"curtain closing", "card over closed curtain"}));
    EXPECT_EQ(curtain->GetFSMState(), FlowStateFSM::State::PRESENTED) << "closed when the scene change starts";
}

TEST_F(PublisherTest, TheSceneChangeActionCountsAndLeavesTheSceneOrWaitsForTheAd) {
    Start(R"({"interstitialSeconds": 0.3})");
    Game& game = *GlobalDirector::Service<GameService>()->GetGame();
    // Busy: a push in flight; nothing counted.
    m_flow->PushState(std::make_shared<FSAd>(FlowStateType::AD_INSCENE));
    EXPECT_EQ(FAChangeSceneWithAdStatic::Execute(*m_base, "AdScene"), FlowActionResult::NOT_EXECUTED);
    EXPECT_EQ(game.GetPersistentInt(AdService::k_sceneChangesKey), 0);
    Settle();  // the in-scene state shows nothing and pops itself
    EXPECT_EQ(Top(), m_base.get());
    StatService& stats = *GlobalDirector::Service<StatService>();
    stats.HandleEvent(AdService::k_sceneChangesKey);
    stats.HandleEvent(AdService::k_sceneChangesKey);
    // The third change: the ad state takes the change over.
    EXPECT_EQ(FAChangeSceneWithAdStatic::Execute(*m_base, "AdScene"), FlowActionResult::EXECUTED);
    EXPECT_EQ(game.GetPersistentInt(AdService::k_sceneChangesKey), 3);
    for (int i = 0; i < 6 && FindAd() == nullptr; ++i) m_world.Step();
    EXPECT_NE(FindAd(), nullptr);
    EXPECT_FALSE(m_world->IsSceneLoadPending());
}

// The three kinds that show nothing end at once and run their follow-up.
TEST_F(PublisherTest, SessionStartInSceneAndMoreAppsStatesEndAtOnce) {
    Start();
    for (const FlowStateType type : {FlowStateType::AD_SESSIONSTART, FlowStateType::AD_INSCENE, FlowStateType::AD_MOREAPPS}) {
        int runs = 0;
        m_flow->PushState(std::make_shared<FSAd>(type, std::make_unique<CountingCommand>(runs)));
        for (int i = 0; i < 20 && runs == 0; ++i) m_world.Step();
        EXPECT_EQ(runs, 1) << static_cast<int>(type);
        m_flow->PopState();
        Settle();
    }
    EXPECT_EQ(CountEvents("Interstital_Impression"), 0);
}

TEST_F(PublisherTest, ShowLocationAdAnswersWhatTheSdkDid) {
    Start(R"({"refuseShow": true})");
    EXPECT_FALSE(m_vantix->ShowLocationAd(VantixService::VantixLocation::inScene));  // refused: not shown
    EXPECT_FALSE(m_vantix->ShowLocationAd(VantixService::VantixLocation::moreApps));  // no promotion here
    EXPECT_FALSE(m_vantix->ShowLocationAd(VantixService::VantixLocation::postLevel));
    EXPECT_FALSE(m_ads->ShowImmediateAd(Source::SHARE));  // the share condition is not met
}

// A rewarded video: paid out, the temporary category opens and the locked press is approved;
// denied or refused, nothing opens and the state still ends.
TEST_F(PublisherTest, ARewardedVideoPaysOnlyWhenGrantedAndNeverHangs) {
    struct Case { const char* m_sdk; bool m_paid; };
    const Case k_cases[] = {{R"({"rewardedSeconds": 0.3})", true},
                            {R"({"rewardedSeconds": 0.3, "grantReward": false})", false},
                            {R"({"refuseShow": true})", false}};
    for (const Case& c : k_cases) {
        SCOPED_TRACE(c.m_sdk);
        m_world.Restart();
        m_flow = nullptr;
        m_base = std::make_shared<BaseState>();
        Start(c.m_sdk);
        LockBank::GetInstance().SetTempCategory("Video", "Chairs");
        auto ad = std::make_shared<FSAd>(FlowStateType::AD_REWARDVIDEO, "Video", "Chairs");
        auto transaction = std::make_shared<FlowTransaction>();
        m_base->AddTransaction(transaction);
        ad->SetInvocationTransaction(transaction);
        m_flow->PushState(ad);
        const int completed = CountEvents("AdScene_rv_item_completed");
        Settle();
        EXPECT_EQ(Top(), m_base.get());
        EXPECT_EQ(LockBank::GetInstance().IsLocked("Video"), !c.m_paid);
        EXPECT_EQ(CountEvents("AdScene_rv_item_completed") - completed, c.m_paid ? 1 : 0);
        EXPECT_EQ(transaction->GetState() == FlowTransaction::State::APPROVED, c.m_paid);
    }
}

// Reports that reach an ad state after it ended change nothing: no approval, no silence.
TEST_F(PublisherTest, ReportsAfterTheAdStateEndedAreIgnored) {
    Start(R"({"refuseShow": true})");
    VantixEventSystem& events = VantixEventSystem::Instance(m_world.GetWorld());
    const int listeners = events.onShownEvent.GetListenerCount() + events.onClosedEvent.GetListenerCount() +
                          events.onRewardedAdDidClosedWithResultEvent.GetListenerCount();
    LockBank::GetInstance().SetTempCategory("Video", "Chairs");
    auto ad = std::make_shared<FSAd>(FlowStateType::AD_REWARDVIDEO, "Video", "Chairs");
    m_flow->PushState(ad);
    Settle();
    auto transition = std::make_shared<FSAd>(FlowStateType::AD_SCENETRANSITIONS);
    m_flow->PushState(transition);
    Settle();
    AudioService& audio = *GlobalDirector::Service<AudioService>();
    const float volume = audio.GetGlobalVolume();
    events.onRewardedAdDidClosedWithResultEvent.Invoke(true);
    events.onShownEvent.Invoke("sceneTransitions", 2);
    EXPECT_TRUE(LockBank::GetInstance().IsLocked("Video"));
    EXPECT_EQ(audio.GetGlobalVolume(), volume);
    EXPECT_EQ(transition->GetAdState(), FSAd::AdState::NONE);
    EXPECT_EQ(events.onShownEvent.GetListenerCount() + events.onClosedEvent.GetListenerCount() +
                  events.onRewardedAdDidClosedWithResultEvent.GetListenerCount(),
              listeners);
}

} // namespace
} // namespace game::testing
