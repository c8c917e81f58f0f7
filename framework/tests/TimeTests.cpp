/*
 * Checks how time requests turn into one scale per channel, and how those scales reach the frame
 * deltas. The first tests own a service and call Blend with chosen step lengths, so every fade can
 * be worked out by hand. Each Blend moves the fades on and recomputes the scales, so a new or
 * withdrawn request shows only after the next one. The later tests step a world's clock and read
 * the deltas, once with the service running under the global director and once without it.
 */
#include "DirectorFixture.h"

#include "framework/core/Time.h"
#include "framework/core/TimeScaleService.h"

namespace game::testing {
namespace {

using Channel = TimeChannel;

// Expected scales in the order app, unscaled game, game; the brace lists below rely on that order.
struct Scales {
    float m_app, m_unscaled, m_game;
};

// The label tells the stages of a test apart when one of the three comparisons fails.
void ExpectScales(const TimeScaleService& in_service, Scales in_expected, const char* in_what) {
    EXPECT_NEAR(in_service.GetActiveScale(Channel::APP), in_expected.m_app, 1e-5f) << in_what;
    EXPECT_NEAR(in_service.GetActiveScale(Channel::GAME_UNSCALED), in_expected.m_unscaled, 1e-5f) << in_what;
    EXPECT_NEAR(in_service.GetActiveScale(Channel::GAME), in_expected.m_game, 1e-5f) << in_what;
}

// A new service reports 0 on all three channels until its first Blend. It already holds one
// request, the normal one, and adding a request that is in the list is refused.
TEST(TimeScaleTests, StartsAtZeroThenNormal) {
    engine::testing::TestWorld test;
    TimeScaleService service;
    ExpectScales(service, {0, 0, 0}, "before the first update");
    service.Blend(0.02f);
    ExpectScales(service, {1, 1, 1}, "normal");
    EXPECT_FALSE(service.AddTimeProfileRequest(service.GetRequests().front()));
}

TEST(TimeScaleTests, SlowMotionFadesInLinearly) {
    engine::testing::TestWorld test;
    TimeScaleService service;
    // The arguments are the fade-in and fade-out times in seconds.
    TimeScaleService::RequestHandle slow = service.CreateSlowMotionTimeProfileRequest(1.0f, 1.0f);
    // Slow motion pulls the game scale from 1 towards 0.1, so at weight w it is 1 - 0.9w: 0.775 at
    // a quarter, 0.55 at half. The last step goes past the end of the fade and the weight stays at
    // 1.
    const struct { float m_step; Scales m_scales; } k_steps[] = {
        {0.25f, {1, 1, 0.775f}}, {0.25f, {1, 1, 0.55f}}, {0.5f, {1, 1, 0.1f}}, {1.0f, {1, 1, 0.1f}}};
    for (const auto& step : k_steps) {
        service.Blend(step.m_step);
        ExpectScales(service, step.m_scales, "fading in");
    }
    // Withdrawing only starts the fade-out. The request stays in the list and still counts: half a
    // second later it has weight 0.5, which gives 0.55 again.
    slow->Unrequest();
    service.Blend(0.5f);
    ExpectScales(service, {1, 1, 0.55f}, "fading out half way");
    service.Blend(0.5f);
    EXPECT_EQ(service.GetRequests().size(), 1u);  // faded out: left the list
    ExpectScales(service, {1, 1, 1}, "normal again");
}

TEST(TimeScaleTests, PauseOverridesSlowMotionAndGivesItBack) {
    engine::testing::TestWorld test;
    TimeScaleService service;
    // The handle is dropped at once; the service's own list keeps the request going.
    service.CreateSlowMotionTimeProfileRequest(0.0f, 0.0f);
    TimeScaleService::RequestHandle pause = service.CreateGamePausedTimeProfileRequest(0.0f, 0.0f);
    service.Blend(0.02f);
    ExpectScales(service, {1, 0, 0}, "paused");
    // With a fade-out of 0 the pause leaves during the very next Blend. The two requests left are
    // the normal one and the slow motion.
    pause->Unrequest();
    service.Blend(0.02f);
    EXPECT_EQ(service.GetRequests().size(), 2u);
    ExpectScales(service, {1, 1, 0.1f}, "slow motion again");
}

TEST(TimeScaleTests, EqualPrioritiesMultiplyAndTheNewestComesFirst) {
    engine::testing::TestWorld test;
    TimeScaleService service;
    TimeScaleService::RequestHandle slow = service.CreateSlowMotionTimeProfileRequest(0.0f, 0.0f);
    // Created second but listed first. It fades in over 2 s while the slow motion is full from the
    // first Blend, so the two weights differ below.
    TimeScaleService::RequestHandle stop = service.CreateTimeStopTimeProfileRequest(2.0f, 0.0f);
    EXPECT_EQ(service.GetRequests()[0], stop);
    EXPECT_EQ(service.GetRequests()[1], slow);
    service.Blend(1.0f);  // stop half in, slow full: 0.1 x (0 x 0.5 + 0.5)
    ExpectScales(service, {1, 1, 0.05f}, "multiplied");
    // The stop is now fully in: 0.1 x 0 = 0.
    service.Blend(1.0f);
    ExpectScales(service, {1, 1, 0}, "stopped");
}

TEST(TimeScaleTests, AnUnrequestedRequestThatNeverFadedInLeavesAtOnce) {
    engine::testing::TestWorld test;
    TimeScaleService service;
    TimeScaleService::RequestHandle slow = service.CreateSlowMotionTimeProfileRequest(1.0f, 1.0f);
    // Withdrawn before any Blend, so its weight is still 0 and the 1 s fade-out has nothing to
    // fade. A Blend of 0.1 s is enough to leave just the normal request.
    slow->Unrequest();
    service.Blend(0.1f);
    EXPECT_EQ(service.GetRequests().size(), 1u);
}

// Through the global director: the cap, the engine's time scale and the fixed step.
TEST_F(DirectorTest, TimeIsCappedScaledAndPushedToTheEngine) {
    m_test.GetClock().Advance(0.0);
    EXPECT_FLOAT_EQ(Time::GetDeltaTime(Channel::APP), 0.0f);
    LoadScene();
    m_test.Step(3);
    TimeScaleService* service = GlobalDirector::Service<TimeScaleService>();
    ASSERT_NE(service, nullptr);

    // A frame of half a second is cut to 0.1 s on both channels, while the fixed step keeps its
    // 0.02 s.
    m_test.GetClock().Advance(0.5);
    m_test.Step();
    EXPECT_FLOAT_EQ(Time::GetDeltaTime(Channel::APP), 0.1f);
    EXPECT_FLOAT_EQ(Time::GetDeltaTime(Channel::GAME), 0.1f);
    EXPECT_FLOAT_EQ(Time::GetFixedDeltaTime(Channel::GAME), 0.02f);

    // Without a fade, the scale of 0.1 holds from the next step on. A frame of 0.05 s gives 0.005
    // s of game time and the fixed step shrinks from 0.02 to 0.002 s, but app time stays at 0.05
    // s.
    service->CreateSlowMotionTimeProfileRequest(0.0f, 0.0f);
    m_test.GetClock().Advance(0.05);
    m_test.Step();
    EXPECT_FLOAT_EQ(m_test->GetClock().GetTimeScale(), 0.1f);
    EXPECT_NEAR(Time::GetDeltaTime(Channel::GAME), 0.005f, 1e-6f);
    EXPECT_NEAR(Time::GetFixedDeltaTime(Channel::GAME), 0.002f, 1e-6f);
    EXPECT_NEAR(Time::GetDeltaTime(Channel::APP), 0.05f, 1e-6f);
}

TEST(TimeTests, WithoutTheServiceEngineDeltasPassThroughUncapped) {
    struct Case { double m_frame; float m_app, m_game; };
    const Case k_cases[] = {{0.04, 0.04f, 0.02f}, {0.5, 0.5f, 0.25f}};
    engine::ScopedLogCapture log;  // no "GlobalDirector" template here: its absence is logged
    // The world's own step is 0, so the frame lengths come from the Advance calls alone.
    engine::testing::TestWorld test(0.0);
    test->GetClock().SetTimeScale(0.5f);
    test.Step();  // the first frame has no delta
    for (const Case& c : k_cases) {
        test.GetClock().Advance(c.m_frame);
        test.Step();
        EXPECT_NEAR(Time::GetDeltaTime(Channel::APP), c.m_app, 1e-6f) << c.m_frame;
        EXPECT_NEAR(Time::GetDeltaTime(Channel::GAME), c.m_game, 1e-6f) << c.m_frame;
        // Without the service, the unscaled game channel follows the engine's time scale just as
        // the game channel does; only app time ignores it.
        EXPECT_NEAR(Time::GetDeltaTime(Channel::GAME_UNSCALED), c.m_game, 1e-6f) << c.m_frame;
    }
    EXPECT_FLOAT_EQ(Time::GetFixedDeltaTime(Channel::GAME), 0.02f);
    // The first step plus one for each of the two cases.
    EXPECT_EQ(Time::GetFrameCount(), 3);
    EXPECT_EQ(Time::k_unixEpochTime.time_since_epoch().count(), 0);
    // Cast to whole seconds, as the timestamp has no fraction.
    const auto sinceEpoch = test->GetClock().GetUtcNow() - Time::k_unixEpochTime;
    EXPECT_EQ(Time::GetUnixTimestamp(), std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count());
    EXPECT_GT(Time::GetUnixTimestamp(), 1'600'000'000);
}

} // namespace
} // namespace game::testing
