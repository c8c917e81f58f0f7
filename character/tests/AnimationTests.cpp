// The animation behaviour: seeded weighted picks and tolerance draws, reactions that wait for
// their tolerance, attract picks over every character, eyes following the target, the intro's
// placement, timers and the controller's name lookup.

#include "character/animation/CharacterAnimationController.h"
#include "character/tests/AvatarFixture.h"

#include "engine/core/Log.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

using Settings = CharacterAnimationSettings;
using Trigger = CharacterAnimationService::EventTrigger;

// Each case draws twenty times, since a single draw could fall inside its range by luck. The
// bounds hold for whatever the generator yields; the fixed seed only makes a failure repeat.
TEST(AnimationSettingsTests, ToleranceAndTimerDraws) {
    std::mt19937 random(11);
    // m_min and m_max are both inclusive, while the draw's own upper bound is exclusive: {10, 4,
    // 2} spans 10 - 4/2 = 8 up to but not including 12, so 11 is the largest result.
    struct Case { Settings::AnimationTolerance m_tolerance; int m_min; int m_max; };
    const Case k_cases[] = {
        {{3, 0, 1}, 3, 3},    // no variance
        {{5, 4, 0}, 1, 1},    // no predictability: every event reacts
        {{5, 4, -2}, 1, 1},
        {{4, 1, 3}, 4, 4},    // half a variance of 1 is 0: equal bounds give the lower
        {{10, 4, 2}, 8, 11},  // [8, 12) averaged
    };
    for (const Case& c : k_cases) {
        for (int i = 0; i < 20; ++i) {
            const int drawn = Settings::CalculateRandomTolerance(c.m_tolerance, random);
            EXPECT_GE(drawn, c.m_min) << c.m_tolerance.Tolerance;
            EXPECT_LE(drawn, c.m_max) << c.m_tolerance.Tolerance;
        }
    }
    // With a last value of zero or less the variance of 4 is ignored and the timer comes back
    // untouched, which is why an exact float comparison holds.
    EXPECT_EQ(Settings::CalculateRandomTimer({7.0f, 4.0f, 0}, random), 7.0f);  // the plain timer
    EXPECT_EQ(Settings::CalculateRandomTimer({7.0f, 4.0f, -1}, random), 7.0f);
    for (int i = 0; i < 20; ++i) {
        // Half the variance goes to each side: 7 - 4/2 = 5 and 7 + 4/2 = 9. Unlike the
        // whole-number tolerance, the range is checked with its upper end included.
        const float timer = Settings::CalculateRandomTimer({7.0f, 4.0f, 3}, random);
        EXPECT_GE(timer, 5.0f);
        EXPECT_LE(timer, 9.0f);
    }
    // An empty list has nothing to pick, so callers must be ready for null.
    EXPECT_EQ(Settings::GetRandomAnimation({}, random), nullptr);
}

// The weights add up to 4, so "heavy" should take 3/4 of 4000 picks, or 3000. The standard
// deviation is about 27, so the margin of 150 is more than five of them. A weight of zero must
// rule an entry out entirely, not merely make it rare.
TEST(AnimationSettingsTests, WeightedPickFollowsTheWeights) {
    const Settings::Animations animations{{"light", 1.0f, ""}, {"heavy", 3.0f, ""}, {"never", 0.0f, ""}};
    std::mt19937 random(7);
    int heavy = 0;
    int never = 0;
    for (int i = 0; i < 4000; ++i) {
        const std::string* name = Settings::GetRandomAnimation(animations, random);
        ASSERT_NE(name, nullptr);
        heavy += *name == "heavy" ? 1 : 0;
        never += *name == "never" ? 1 : 0;
    }
    EXPECT_NEAR(heavy, 3000, 150);
    EXPECT_EQ(never, 0);
}

// Gives every test its own world, settings and seeded generator. The tolerances and the attract
// timer have zero variance, so tests can count events and steps exactly; only the choice among
// several animations stays random.
class AnimationServiceTest : public ::testing::Test {
protected:
    AnimationServiceTest() {
        auto settings = std::make_shared<Settings>();
        settings->Body_IdleAnimations = {{"idle", 1.0f, ""}};
        settings->SuccessAnimations = {{"happy", 1.0f, ""}};
        // With no variance this is exactly 3: two successes are merely counted and the third
        // reacts.
        settings->SuccessTolerance = {3, 0, 1};
        settings->SelectionTolerance = {5, 0, 1};
        settings->PoseAnimations = {{"wave", 1.0f, ""}, {"blink", 1.0f, ""}};
        settings->IntroAnimations = {{"hairscene_entrance01", 1.0f, ""}};
        settings->AttractAnimations = {{"blink", 1.0f, ""}};
        settings->AttractTimer = {1.0f, 0.0f, 1};
        // Both pointers share one settings object. The world sees it as const, while a test can
        // still change it through the fixture's own pointer, as the attract test does.
        m_settings = settings;
        m_world.m_settings = m_settings;
        m_world.Animation().SetRandomSeed(5);
    }
    // Reads track 0 only, and gives an empty name when nothing plays there. The name is a copy, so
    // it stays valid after the track changes.
    static std::string Playing(CharacterAvatar& in_avatar) {
        const engine::TrackEntry* entry = in_avatar.GetSkeletonAnim()->GetAnimationState()->GetCurrent(0);
        return entry != nullptr ? entry->GetAnimation().m_name : std::string();
    }
    // Counts the starts of in_name on the avatar's state from now on.
    std::shared_ptr<int> CountStarts(CharacterAvatar& in_avatar, std::string in_name) {
        // The count is shared with the listener, which stays on the animation state after this
        // method returns; capturing a local by reference would leave it dangling.
        auto count = std::make_shared<int>(0);
        in_avatar.GetSkeletonAnim()->GetAnimationState()->m_start.AddListener([count, in_name](engine::TrackEntry& in_entry) {
            *count += in_entry.GetAnimation().m_name == in_name ? 1 : 0;
        });
        return count;
    }

    // Declared before m_world, so it is built first and destroyed last, and the capture spans the
    // world's whole life.
    engine::ScopedLogCapture m_log;
    AvatarWorld m_world;
    std::shared_ptr<Settings> m_settings;
};

TEST_F(AnimationServiceTest, ReactionsWaitForTheirToleranceAndPreferTheCharactersOwnAnimation) {
    CharacterAvatar* avatar = m_world.Create(AvatarWorld::Record("SYLPHINE", "sylphine"));
    ASSERT_NE(avatar, nullptr);
    CharacterAnimationService& service = m_world.Animation();
    EXPECT_EQ(Playing(*avatar), "idle");

    service.HandleEvent(Trigger::SELECTION);  // only counts
    EXPECT_EQ(service.GetEventCounter(Trigger::SELECTION), 1);
    service.HandleEvent(Trigger::SUCCESS);
    service.HandleEvent(Trigger::SUCCESS);
    EXPECT_EQ(Playing(*avatar), "idle");
    // The third success reaches the tolerance of 3. The settings list only "happy", but this
    // character has a "sylphine-happy" of her own, and that is the one expected to play.
    service.HandleEvent(Trigger::SUCCESS);
    EXPECT_EQ(Playing(*avatar), "sylphine-happy");
    EXPECT_EQ(avatar->GetSkeletonAnim()->GetAnimationState()->GetCurrent(0)->GetMixDuration(), CharacterAnimationService::k_mixDuration);
    // Reacting puts the count back to zero, so the next reaction again needs a full tolerance of
    // events.
    EXPECT_EQ(service.GetEventCounter(Trigger::SUCCESS), 0);
    EXPECT_EQ(service.GetEventTolerance(Trigger::SUCCESS), 3);

    // Poses play on every event, each once before any repeats.
    service.HandleEvent(Trigger::POSE);
    const std::string first = Playing(*avatar);
    service.HandleEvent(Trigger::POSENOMIX);
    const std::string second = Playing(*avatar);
    // The poses must differ although they came from different triggers, so the rule against
    // repeats has to span POSE and POSENOMIX.
    EXPECT_NE(first, second);
    EXPECT_TRUE((first == "wave" || first == "blink") && (second == "wave" || second == "blink"));
}

TEST_F(AnimationServiceTest, AttractPicksReachEveryCharacter) {
    // One step's length, so that picks come often enough in the 300 steps (6 s) below for chance
    // to reach all three characters.
    m_settings->AttractTimer = {0.02f, 0.0f, 1};
    std::vector<std::shared_ptr<int>> counts;
    for (const char* name : {"sylphine", "zenobe", "lupetta"}) {
        std::string upper(name);
        // Works for lower-case ASCII letters only, which is all these names contain.
        for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
        CharacterAvatar* avatar = m_world.Create(AvatarWorld::Record(upper, name));
        ASSERT_NE(avatar, nullptr);
        counts.push_back(CountStarts(*avatar, "blink"));
    }
    m_world.World().Step(300);
    // Starts are counted instead of looking at the current animation, because a blink lasts 0.2 s
    // and may be over by the last step.
    for (std::size_t i = 0; i < counts.size(); ++i) EXPECT_GT(*counts[i], 0) << "character " << i;
}

TEST_F(AnimationServiceTest, AttractTimerCountsQuietGameTimeOnly) {
    CharacterAvatar* avatar = m_world.Create(AvatarWorld::Record("SYLPHINE", "sylphine"));
    ASSERT_NE(avatar, nullptr);
    const std::shared_ptr<int> blinks = CountStarts(*avatar, "blink");
    m_world.World().Step(40);  // 0.8 s
    // The selection tolerance is 5, so this touch plays nothing and still restarts the timer. The
    // 0.9 s that follow bring the total to 1.7 s, past the 1 s timer had it kept running.
    m_world.Animation().HandleEvent(Trigger::SELECTION);  // a touch restarts the quiet spell
    m_world.World().Step(45);
    EXPECT_EQ(*blinks, 0);
    m_world.World().Step(20);
    // Now 1.3 s have passed since the touch: one interval is complete and a second is not.
    EXPECT_EQ(*blinks, 1);
    EXPECT_EQ(m_world.Animation().GetAttractTimer(), 1.0f);
}

TEST_F(AnimationServiceTest, EyesFollowTheTargetByAtMostATenthForTheFrameDrawn) {
    CharacterAvatar* avatar = m_world.Create(AvatarWorld::Record("SYLPHINE", "sylphine"));
    ASSERT_NE(avatar, nullptr);
    engine::SceneObject* target = m_world.Animation().GetEyeTarget();
    ASSERT_NE(target, nullptr);
    engine::Skeleton& skeleton = *avatar->GetSkeletonAnim()->GetSkeleton();
    struct Case { glm::vec3 m_target; glm::vec2 m_offset; };
    // The eyes' midpoint is at (0, 2.3) in skeleton space; the avatar stands at the origin.
    const Case k_cases[] = {{{50.0f, 2.3f, 0.0f}, {0.1f, 0.0f}}, {{0.0f, -40.0f, 0.0f}, {0.0f, -0.1f}}, {{0.05f, 2.34f, 0.0f}, {0.05f, 0.04f}}};
    // The far targets are held to 0.1, while the near one, (0.05, 0.04) from the midpoint, is
    // followed exactly. Both eyes share the offset from the midpoint; measured from the left eye
    // itself, at x -0.2, the near target would be 0.25 away.
    for (const Case& c : k_cases) {
        target->GetTransform().SetPosition(c.m_target);
        m_world.World().Step();
        for (const char* side : {"left", "right"}) {
            // In the setup pose each iris sits exactly on its eye, so the difference between their
            // world positions is the tracking offset alone.
            const engine::Bone& eye = *skeleton.FindBone(std::string("eye_") + side);
            const engine::Bone& iris = *skeleton.FindBone(std::string("iris_") + side);
            EXPECT_NEAR(iris.GetWorldX() - eye.GetWorldX(), c.m_offset.x, 1e-4f) << side;
            EXPECT_NEAR(iris.GetWorldY() - eye.GetWorldY(), c.m_offset.y, 1e-4f) << side;
            EXPECT_EQ(iris.m_x, 0.0f);  // back at its setup position once the frame is posed
        }
    }
    // In pose mode the eyes rest.
    m_world.Animation().SetPoseMode(true);
    m_world.Animation().SetPoseMode(true);
    m_world.World().Step();
    EXPECT_FALSE(avatar->GetAnimController().IsEyeTracking());
    // The target still stands off-centre from the last case, so a zero offset shows that tracking
    // has stopped, not that the eyes look straight ahead at it.
    EXPECT_NEAR(skeleton.FindBone("iris_left")->GetWorldX(), skeleton.FindBone("eye_left")->GetWorldX(), 1e-5f);
}

// Her hair follows her head rigidly while she walks in, and swings again once she is in.
TEST_F(AnimationServiceTest, TheIntroStartsOutOfViewThenAtTheStartingPositionWithHerHairHeld) {
    std::vector<std::string> calls;
    // Has to be in place before Create, which is when the avatar gets its hair. The factory keeps
    // a reference to the local calls vector.
    m_world.World()->GetContext().Get<AvatarHairFactory>().m_create = [&calls](auto&&...) -> std::unique_ptr<IAvatarHair> {
        return std::make_unique<NotedHair>(calls);
    };
    const std::shared_ptr<Character> record = AvatarWorld::Record("SYLPHINE", "sylphine");
    CharacterAvatar* avatar = m_world.Create(record);
    ASSERT_NE(avatar, nullptr);
    // Drops what was noted while the avatar was being created, so the lists below hold the intro's
    // calls alone.
    calls.clear();
    m_world.Animation().HandleEvent(Trigger::INTRO);
    EXPECT_EQ(Playing(*avatar), "hairscene_entrance01");
    EXPECT_EQ(calls, std::vector<std::string>{"damping -1"});
    m_world.World().Step();
    EXPECT_EQ(avatar->GetTrans()->GetPosition(), CharacterAnimationService::k_introOutOfView);
    m_world.World().Step();
    EXPECT_EQ(avatar->GetTrans()->GetPosition(), m_world.Animation().m_characterStartingPosition);
    EXPECT_EQ(calls.size(), 1u);
    m_world.World().Step(100);  // the two-second entrance ends
    EXPECT_NE(Playing(*avatar), "hairscene_entrance01");
    EXPECT_EQ(calls, (std::vector<std::string>{"damping -1", "damping 0"}));
    // The fixture's world outlives the local calls vector. Destroying the avatar here lets the
    // hair note its last calls while the vector still exists.
    EXPECT_TRUE(m_world.Avatars().DestroyAvatar(*record));  // while the calls are noted
}

TEST_F(AnimationServiceTest, AnUnknownAnimationLogsOnceAndLeavesTheTrack) {
    CharacterAvatar* avatar = m_world.Create(AvatarWorld::Record("SYLPHINE", "sylphine"));
    ASSERT_NE(avatar, nullptr);
    CharacterAnimationController& controller = avatar->GetAnimController();
    EXPECT_EQ(controller.PlayAnimation("dance", 0, false, false, 0.0f), nullptr);
    // Differs from the first call in one flag, and must still add no second log line for the same
    // name.
    EXPECT_EQ(controller.PlayAnimation("dance", 0, false, true, 0.0f), nullptr);
    EXPECT_EQ(Playing(*avatar), "idle");
    int lines = 0;
    // Searching again from one past each hit counts every occurrence of the message in the
    // captured text.
    for (std::size_t at = m_log.GetText().find("no animation 'dance'"); at != std::string::npos;
         at = m_log.GetText().find("no animation 'dance'", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 1);
}

TEST_F(AnimationServiceTest, ACompletedIdleStartsAnotherAndTheScaleTweenEnds) {
    CharacterAvatar* avatar = m_world.Create(AvatarWorld::Record("SYLPHINE", "sylphine"));
    ASSERT_NE(avatar, nullptr);
    const std::shared_ptr<int> idles = CountStarts(*avatar, "idle");
    // Must exist before ScaleCharacter, which is handed no object; this node is the one whose
    // scale is checked at the end.
    engine::SceneObject& node = m_world.World()->CreateObject("CustomerNode");
    m_world.Animation().ScaleCharacter(0.14f, 0.2f, 1.1f);
    EXPECT_TRUE(m_world.Animation().IsScaling());
    m_world.World().Step(40);
    EXPECT_TRUE(m_world.Animation().IsScaling());
    // Brings the time from 0.8 s to 1.2 s, past both the 1.1 s tween and the 1 s idle.
    m_world.World().Step(20);
    EXPECT_FALSE(m_world.Animation().IsScaling());
    EXPECT_FLOAT_EQ(node.GetTransform().GetLocalScale().x, 0.2f);
    EXPECT_GE(*idles, 1);  // the 1 s idle completed once and chained into another
    EXPECT_EQ(Playing(*avatar), "idle");
}

} // namespace
} // namespace game::testing
