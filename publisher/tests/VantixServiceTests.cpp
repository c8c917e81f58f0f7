/*
 * Runs VantixService inside a small simulated world and checks what its callers see: age growth,
 * banners, the rate-us question, rewarded videos and sound. Except for the age table, the tests go
 * through the fixture's Start(), which writes the data files, brings up a director that registers
 * the service and takes one step. Time moves only through m_world.Step, at 0.03 s a step, so step
 * counts stand for durations. Results are read from return values, SDK events, captured log text
 * or the state of cameras and audio sources.
 */
#include "publisher/VantixService.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/testing/TestWorld.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/ServiceProvider.h"
#include "platform/PlatformInstall.h"
#include "publisher/PublisherInstall.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class SdkGlobalDirector final : public GlobalDirector {
protected:
    // The base registers its own services first; VantixService then joins the same provider, so
    // GlobalDirector::Service can find it.
    void OnStartAddServicesState() override {
        GlobalDirector::OnStartAddServicesState();
        m_serviceProvider->RegisterService<VantixService>();
    }
};

struct VantixServiceFixture : ::testing::Test {
    engine::testing::TestWorld m_world{0.03};
    engine::ScopedLogCapture m_log;

    VantixService& Start(const char* in_settings = "{}") {
        m_world.WriteData("GlobalDirector.json", R"({"components": [{"type": "SdkGlobalDirector"}]})");
        m_world.WriteData("StreamingAssets/vantix_google.json", R"({"locationMgr": {"locations": {"inScene": {}}}})");
        m_world.WriteData("Vantix/StandInSdkSettings.json", in_settings);
        platform::InstallPlatform(m_world.GetWorld());
        InstallPublisher(m_world.GetWorld());
        RegisterFrameworkComponents(m_world->GetComponentRegistry());
        m_world->GetComponentRegistry().Register<SdkGlobalDirector>("SdkGlobalDirector");
        GlobalDirector::GetInstance();
        m_world.Step();
        return *GlobalDirector::Service<VantixService>();
    }
};

TEST(VantixAgeTest, GrowsByWholeYearsOfDaysAndKeepsTheDayStamp) {
    using Stamp = VantixService::AgeStamp;
    // The year stamp moves by the years credited, not to the current year. From 2025/354 to 2027/5
    // the years differ by 2, but day 5 is before day 354, so 1 is added and the stamp becomes
    // 2026; the next read then adds 0.
    struct Case { Stamp m_stored; int m_year; int m_day; Stamp m_expected; };
    const Case k_cases[] = {
        {{8, 2025, 69}, 2026, 68, {8, 2025, 69}},     // 9 March 2026: a day short of a year
        {{8, 2025, 69}, 2026, 69, {9, 2026, 69}},     // 10 March 2026
        {{8, 2024, 70}, 2025, 69, {8, 2024, 70}},     // across the leap day one day later
        {{8, 2024, 70}, 2025, 70, {9, 2025, 70}},
        {{8, 2025, 354}, 2027, 5, {9, 2026, 354}},    // 20 Dec 2025 -> 5 Jan 2027: one year, not two
        {{9, 2026, 354}, 2027, 5, {9, 2026, 354}},    // read again the same day: nothing more
        {{8, 2020, 100}, 2025, 100, {13, 2025, 100}}, // five years unread
        {{8, 2025, 100}, 2024, 100, {8, 2025, 100}},  // clock set back
    };
    for (const Case& c : k_cases) {
        EXPECT_EQ(VantixService::GrowAge(c.m_stored, c.m_year, c.m_day), c.m_expected)
            << c.m_stored.m_yearStamp << "/" << c.m_stored.m_dayStamp << " -> " << c.m_year << "/" << c.m_day;
    }
}

TEST_F(VantixServiceFixture, BannerRequestedBeforeReadyShowsAtTheReadyEvent) {
    VantixService& service = Start(R"({"bannerHeight": 100})");
    int shown = 0;
    VantixEventSystem::Instance(m_world.GetWorld()).onBannerShownEvent.AddListener([&] { ++shown; });
    service.ShowBannerAds();
    // With the step in Start() this makes 0.12 s, still before ready, so the request has to be
    // held.
    m_world.Step(3);
    EXPECT_FALSE(service.IsVantixReady());
    EXPECT_EQ(shown, 0);
    m_world.Step(20);
    EXPECT_TRUE(service.IsVantixReady());
    EXPECT_EQ(shown, 1);  // the gate raises ready twice; the request shows once
}

TEST_F(VantixServiceFixture, RateUsAsksAfterTwoPointsOnceAndNeverAfterRating) {
    VantixService& service = Start();
    EXPECT_FALSE(service.IsUserOverCoppaLimit());  // no age set: unknown, under the limit
    service.OnRateUsSmallSatisfactionPointReached();
    EXPECT_FALSE(service.ShouldAskToRateUs());
    service.OnRateUsSmallSatisfactionPointReached();
    EXPECT_TRUE(service.ShouldAskToRateUs());
    // A true answer uses up the question, so asking again without new points gives false.
    EXPECT_FALSE(service.ShouldAskToRateUs());
    service.Rate();
    EXPECT_TRUE(m_log.Contains("market://details?id="));
    // Two fresh points would be enough to ask again; only the earlier Rate() keeps the answer
    // false.
    service.OnRateUsSmallSatisfactionPointReached();
    service.OnRateUsSmallSatisfactionPointReached();
    EXPECT_FALSE(service.ShouldAskToRateUs());
}

TEST_F(VantixServiceFixture, RewardedVideoOnlyWhenReady) {
    VantixService& service = Start(R"({"rewardedSeconds": 0.05})");
    // One step after start the video is not loaded yet, and the call refuses instead of waiting.
    EXPECT_FALSE(service.ShowRewardedAd());
    m_world.Step(20);
    EXPECT_TRUE(service.IsAdReady());
    EXPECT_TRUE(service.ShowRewardedAd());
}

// A banner 100 px high on a 2000 px screen: the three cameras keep the top 0.95 after 0.2 s,
// and get the whole screen back once it is hidden.
TEST_F(VantixServiceFixture, TheBannerShrinksTheCamerasToLeaveItsRoom) {
    // The banner takes 100 / 2000 = 0.05 of the height, which gives the expected y of 0.05 and
    // height of 0.95. In m_rect, w is the height.
    engine::Screen::SetSize(1000, 2000);
    VantixService& service = Start(R"({"bannerHeight": 100})");
    engine::SceneObject& cameras = m_world->CreateObject("Cameras");
    std::vector<engine::Camera*> adjusted;
    for (const char* name : {"BackgroundUICamera", "CharacterCamera", "ForegroundUICamera"}) {
        adjusted.push_back(m_world->CreateObject(name, &cameras).AddComponent<engine::Camera>());
    }
    // Shares the parent of the other three but not their names, so it shows that only the named
    // cameras are adjusted.
    engine::Camera* other = m_world->CreateObject("OtherCamera", &cameras).AddComponent<engine::Camera>();
    // Gets the service ready first; otherwise the banner would wait and the steps below would not
    // measure the camera movement alone.
    m_world.Step(20);
    service.ShowBannerAds();
    m_world.Step(3);  // 0.09 s: on the way
    EXPECT_GT(adjusted[0]->m_rect.w, 0.95f);
    EXPECT_LT(adjusted[0]->m_rect.w, 1.0f);
    m_world.Step(10);
    for (engine::Camera* camera : adjusted) {
        EXPECT_FLOAT_EQ(camera->m_rect.w, 0.95f);
        EXPECT_FLOAT_EQ(camera->m_rect.y, 0.05f);
    }
    EXPECT_EQ(other->m_rect, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
    service.HideBannerAds();
    // The height is back at once, without a step; the whole rectangle is compared only after 0.36
    // s.
    EXPECT_FLOAT_EQ(adjusted[0]->m_rect.w, 1.0f);
    m_world.Step(12);
    for (engine::Camera* camera : adjusted) EXPECT_EQ(camera->m_rect, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
    // An interstitial closing without a banner on screen makes no room for one.
    VantixEventSystem::Instance(m_world.GetWorld()).Call("OnClosed", R"({"location": "inScene", "attributes": 2})");
    // Longer than the 0.2 s a shrink takes, so a wrongly started one would show in the rectangles.
    m_world.Step(12);
    for (engine::Camera* camera : adjusted) EXPECT_EQ(camera->m_rect, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
    // The screen size is static and outlasts this test, so it is put back for the ones that
    // follow. An ASSERT that returned early above would skip this line.
    engine::Screen::SetSize(1280, 720);
}

// The first sound the SDK hands over finds the scene's audio source and is played, not dropped.
TEST_F(VantixServiceFixture, TheFirstSdkSoundIsPlayed) {
    Start();
    const std::vector<float> samples(44100, 0.1f);
    const std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::FromSamples(samples, 1, 44100, "chime");
    VantixEventSystem& events = VantixEventSystem::Instance(m_world.GetWorld());
    // Without a source the sound is only logged. The second Invoke shows that this failed search
    // is not remembered and a source created later is found.
    events.onPlaySoundEvent.Invoke(clip);
    EXPECT_TRUE(m_log.Contains("no audio source in the scene"));
    engine::AudioSource* source = m_world->CreateObject("Speaker").AddComponent<engine::AudioSource>();
    events.onPlaySoundEvent.Invoke(clip);
    EXPECT_EQ(source->GetClip(), clip);
    EXPECT_TRUE(source->IsPlaying());
}

} // namespace
} // namespace game
