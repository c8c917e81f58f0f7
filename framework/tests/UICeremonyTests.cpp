/*
 * Plays timed UI effects through a ceremony at 60 frames a second and checks where the animated
 * objects end up. Each test queues items with a start time and a duration, calls Play, then
 * alternates a world step with an Update, because the ceremony takes its frame time from the
 * world. The shared struct owns the world, one badge object to animate and the ceremony, and its
 * RunToEnd helper counts the frames a ceremony takes.
 */
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"
#include "framework/data/TextLocalisationMono.h"
#include "framework/tween/UICeremony.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using Type = UICeremonyUpdateType;

struct CeremonyWorld {
    engine::testing::TestWorld test{1.0 / 60.0};
    engine::ScopedLogCapture log;  // no global director: frame times come from the engine
    engine::SceneObject& badge = test->CreateObject("Badge");
    UICeremony ceremony{TimeChannel::APP, "Ceremony"};
    CeremonyWorld() { test.Step(); }  // the first frame has no delta

    // Frames until the ceremony finishes (at most in_limit).
    int RunToEnd(int in_limit) {
        // A ceremony that never finishes returns in_limit, so callers compare the result with the
        // limit to tell an end from a timeout.
        int frames = 0;
        while (!ceremony.IsFinished() && frames < in_limit) {
            test.Step();
            ceremony.Update();
            ++frames;
        }
        return frames;
    }
};

TEST(UICeremonyTests, ItemsStartWhenDueAndTheCeremonyEndsWithTheLastAnimation) {
    CeremonyWorld w;
    w.ceremony.AddTransformCeremony(&w.badge, 0.5f, glm::vec3(0.0f), glm::vec3(10, 0, 0), 1.0f, EasingType::LINEAR, Type::MOVE);
    w.ceremony.AddSoundCeremony("UI_Coin", 0.0f);
    w.ceremony.Play();
    EXPECT_FALSE(w.ceremony.IsFinished());
    int frame = 0;
    // The update that brings the counter to 0.5 is still checked for no movement, so the item
    // first moves one update after it falls due.
    while (w.ceremony.GetTimeCounter() < 0.5f) {
        w.test.Step();
        w.ceremony.Update();
        ++frame;
        EXPECT_EQ(w.badge.GetTransform().GetPosition(), glm::vec3(0.0f)) << "frame " << frame;
    }
    w.test.Step();
    w.ceremony.Update();  // the move starts at its own beginning
    // One frame of a one second linear move over 10 units is 10 / 60, about 0.167.
    EXPECT_NEAR(w.badge.GetTransform().GetPosition().x, 10.0f / 60.0f, 1e-3f);
    const int frames = frame + 1 + w.RunToEnd(200);
    // A wait of 0.5 s plus a move of 1 s is about 90 frames; the tolerance accepts two frames
    // either way.
    EXPECT_NEAR(frames / 60.0f, 1.5f, 2.5f / 60.0f);
    EXPECT_TRUE(w.ceremony.IsFinished());
    EXPECT_NEAR(w.badge.GetTransform().GetPosition().x, 10.0f, 1e-4f);
}

TEST(UICeremonyTests, EmptyFinishesAtOnceAndAFinishedCeremonyIsEmpty) {
    CeremonyWorld w;
    w.ceremony.Play();
    // Play alone does not finish an empty ceremony; it takes one Update to notice that nothing is
    // left.
    EXPECT_EQ(w.RunToEnd(10), 1);
    w.ceremony.AddTransformCeremony(&w.badge, 0.0f, glm::vec3(1.0f), glm::vec3(2.0f), 0.1f, EasingType::LINEAR, Type::SCALE);
    w.ceremony.Play();
    // 0.1 s is 6 frames, which leaves two for starting and ending.
    EXPECT_LE(w.RunToEnd(20), 8);
    EXPECT_EQ(w.badge.GetTransform().GetLocalScale(), glm::vec3(2.0f));
    w.ceremony.Play();  // nothing left to perform
    EXPECT_EQ(w.RunToEnd(10), 1);
}

TEST(UICeremonyTests, CancelStopsWhereItStands) {
    struct Case { Type m_type; int m_framesBeforeCancel; };
    // A transform item given COLOUR never advances: only Cancel ends it.
    const Case k_cases[] = {{Type::SCALE, 20}, {Type::COLOUR, 200}};
    for (const Case& c : k_cases) {
        CeremonyWorld w;
        w.ceremony.AddTransformCeremony(&w.badge, 0.0f, glm::vec3(0.0f), glm::vec3(6.0f), 1.0f, EasingType::LINEAR, c.m_type);
        w.ceremony.Play();
        // The 1 s item needs about 60 frames, so 20 cancels the scale part way, while 200 shows
        // that the colour case is stuck and not just slow.
        EXPECT_EQ(w.RunToEnd(c.m_framesBeforeCancel), c.m_framesBeforeCancel) << engine::EnumToName(c.m_type);
        w.ceremony.Cancel();
        const glm::vec3 scale = w.badge.GetTransform().GetLocalScale();
        w.RunToEnd(30);
        EXPECT_EQ(w.badge.GetTransform().GetLocalScale(), scale);
        // A cancelled ceremony does not report itself finished even after 30 more updates, so code
        // waiting on IsFinished must not expect Cancel to release it.
        EXPECT_FALSE(w.ceremony.IsFinished());
    }
}

TEST(UICeremonyTests, ColoursAndLabels) {
    CeremonyWorld w;
    engine::SceneObject& panel = w.test->CreateObject("Panel", nullptr, true);
    engine::Image* image = panel.AddComponent<engine::Image>();
    TextLocalisationMono* label = panel.AddComponent<TextLocalisationMono>();
    w.ceremony.AddColourCeremony(image, 0.2f, glm::vec4(1.0f), glm::vec4(1, 0, 0, 0.5f), 0.2f, EasingType::LINEAR, Type::MOVE);
    w.ceremony.AddTextCeremony(label, "250", 0.1f);
    w.ceremony.Play();
    EXPECT_LT(w.RunToEnd(100), 100);
    EXPECT_EQ(image->GetColor(), glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(label->m_key, UITextCeremonyItem::k_textKey);
}

} // namespace
} // namespace game
