#include "engine/core/Log.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/tests/SkeletonTestData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// A skeleton and its animation state, stepped by hand, with every callback written down.
class AnimationStateTests : public ::testing::Test {
protected:
    AnimationStateTests()
        : m_asset(testing::MakeTestSkeletonAsset()),
          m_skeleton(m_asset->m_data),
          m_data(std::make_shared<AnimationStateData>(m_asset->m_data)),
          m_state(m_data) {
        auto note = [this](const char* in_kind) {
            return [this, in_kind](TrackEntry& in_entry) { m_log.push_back(std::string(in_kind) + " " + in_entry.GetAnimation().m_name); };
        };
        m_state.m_start.AddListener(note("start"));
        m_state.m_interrupt.AddListener(note("interrupt"));
        m_state.m_end.AddListener(note("end"));
        m_state.m_complete.AddListener(note("complete"));
        m_state.m_event.AddListener([this](TrackEntry&, const Event& in_event) { m_log.push_back("event " + in_event.m_string); });
    }
    // Frames of in_delta: update, apply, world, then the callbacks (as the components do).
    void Step(float in_delta, int in_frames = 1) {
        for (int i = 0; i < in_frames; ++i) {
            m_state.Update(in_delta);
            m_state.Apply(m_skeleton);
            m_skeleton.UpdateWorldTransform();
            m_state.DeliverEvents();
        }
    }
    int Count(const std::string& in_line) const { return static_cast<int>(std::count(m_log.begin(), m_log.end(), in_line)); }
    float ChestRotation() { return m_skeleton.FindBone("chest")->m_rotation; }
    float HipX() { return m_skeleton.FindBone("hip")->m_x; }

    std::shared_ptr<SkeletonDataAsset> m_asset;
    Skeleton m_skeleton;
    std::shared_ptr<AnimationStateData> m_data;
    AnimationState m_state;
    std::vector<std::string> m_log;
};

TEST_F(AnimationStateTests, MixesFromOneAnimationToAnotherAtItsHalfTime) {
    m_data->m_defaultMix = 0.2f;
    ASSERT_TRUE(m_data->SetMix("spin", "move", 0.4f));
    m_state.SetAnimation(0, "spin", true);
    Step(0.5f);
    EXPECT_NEAR(ChestRotation(), 45.0f, 1e-3f);
    TrackEntry* move = m_state.SetAnimation(0, "move", true);
    ASSERT_NE(move, nullptr);
    EXPECT_FLOAT_EQ(move->GetMixDuration(), 0.4f);
    Step(0.2f);  // half of the mix: spin at 0.7 s (63 degrees), fading out; move at 0.2 s (x 0.4), fading in
    EXPECT_NEAR(ChestRotation(), 63.0f * 0.5f, 1e-2f);
    EXPECT_NEAR(HipX(), 0.4f * 0.5f, 1e-3f);
    EXPECT_EQ(move->GetMixingFrom()->GetAnimation().m_name, "spin");
    Step(0.2f);  // the mix is over: spin ended and its bone is back in the setup pose
    EXPECT_EQ(move->GetMixingFrom(), nullptr);
    EXPECT_NEAR(HipX(), 0.8f, 1e-3f);
    EXPECT_NEAR(ChestRotation(), 0.0f, 1e-3f);
    EXPECT_EQ(Count("interrupt spin"), 1);
    EXPECT_EQ(Count("end spin"), 1);
    EXPECT_EQ(m_data->GetMix(&move->GetAnimation(), &move->GetAnimation()), 0.2f);  // the default
}

TEST_F(AnimationStateTests, QueuedEntryStartsAfterTheCurrentEndsPlusItsDelay) {
    TrackEntry* spin = m_state.SetAnimation(0, "spin", false);
    TrackEntry* move = m_state.AddAnimation(0, "move", false, 0.5f);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(spin->GetNext(), move);
    Step(0.25f, 5);  // 1.25 s: spin completed and holds its last pose
    EXPECT_EQ(m_state.GetCurrent(0), spin);
    EXPECT_EQ(Count("complete spin"), 1);
    EXPECT_NEAR(ChestRotation(), 90.0f, 1e-3f);
    Step(0.35f);  // 1.6 s: move started at 1.5 s, carrying the 0.1 s past its start
    EXPECT_EQ(m_state.GetCurrent(0), move);
    EXPECT_NEAR(move->GetTrackTime(), 0.1f, 1e-4f);
    EXPECT_NEAR(HipX(), 0.2f, 1e-3f);
    EXPECT_EQ(m_log, (std::vector<std::string>{"start spin", "event mid", "complete spin", "interrupt spin",
                                               "start move", "end spin"}));

    // A delay on an empty track holds the first entry back.
    TrackEntry* later = m_state.AddAnimation(1, "curves", false, 1.0f);
    Step(0.5f);
    EXPECT_LT(later->GetTrackTime(), 0.0f);
    ScopedLogCapture log;
    EXPECT_EQ(m_state.AddAnimation(0, "missing", false, 0.0f), nullptr);
    EXPECT_TRUE(log.Contains("no animation 'missing'", LogLevel::ERROR));
}

TEST_F(AnimationStateTests, EventsFireOnceAtTheirTimeAndOncePerLoop) {
    m_state.SetAnimation(0, "spin", true);
    Step(0.25f);
    EXPECT_EQ(Count("event mid"), 0);
    Step(0.25f);  // exactly at 0.5 s
    EXPECT_EQ(Count("event mid"), 1);
    Step(0.25f);
    EXPECT_EQ(Count("event mid"), 1);
    Step(0.3f, 10);  // 3.75 s: loops through 1.5, 2.5, 3.5
    EXPECT_EQ(Count("event mid"), 4);
    EXPECT_EQ(Count("complete spin"), 3);
}

TEST_F(AnimationStateTests, AttachmentAndColourTimelinesPoseTheSlot) {
    m_state.SetAnimation(0, "move", false);
    const Slot& face = *m_skeleton.FindSlot("face");
    struct Case { float m_delta; const char* m_attachment; float m_green; };
    const Case k_cases[] = { {0.25f, "face", 0.75f}, {0.5f, "faceWink", 0.25f}, {0.2f, nullptr, 0.05f} };
    for (const Case& c : k_cases) {
        Step(c.m_delta);
        if (c.m_attachment == nullptr) {
            EXPECT_EQ(face.GetAttachment(), nullptr);
        } else {
            ASSERT_NE(face.GetAttachment(), nullptr);
            EXPECT_EQ(face.GetAttachment()->m_name, c.m_attachment);
        }
        EXPECT_NEAR(face.m_color.g, c.m_green, 1e-3f);
        EXPECT_FLOAT_EQ(face.m_color.r, 1.0f);
    }
}

TEST_F(AnimationStateTests, CallbacksComeAfterTheUpdateAndNeverAfterTheEnd) {
    TrackEntry* spin = m_state.SetAnimation(0, "spin", false);
    int completes = 0;
    spin->m_onComplete = [&](TrackEntry& in_entry) {
        ++completes;
        // Changing the state from a callback: what it causes is delivered in the same pass.
        m_state.SetAnimation(in_entry.GetTrackIndex(), "move", true);
    };
    spin->m_onEnd = [&](TrackEntry&) { m_log.push_back("own end"); };
    m_state.Update(1.5f);
    m_state.Apply(m_skeleton);
    EXPECT_TRUE(m_log.empty());  // nothing during the update and apply
    m_state.DeliverEvents();
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(m_log, (std::vector<std::string>{"start spin", "event mid", "complete spin", "interrupt spin",
                                               "start move"}));
    Step(0.1f);  // the interrupted entry is mixed out (over no time) at the next update
    EXPECT_EQ(m_log.size(), 7u);
    EXPECT_EQ(m_log[5], "end spin");
    EXPECT_EQ(m_log[6], "own end");

    // Clearing a track with a queued entry: the queued one never started, so it reports nothing.
    m_log.clear();
    m_state.AddAnimation(0, "spin", false, 0.0f);
    m_state.ClearTracks();
    m_state.SetEmptyAnimation(0, 0.0f);
    Step(0.1f);
    EXPECT_EQ(m_log, (std::vector<std::string>{"end move", "start <empty>", "complete <empty>"}));
    EXPECT_EQ(m_state.GetCurrent(0)->GetAnimation().m_name, "<empty>");
}

TEST_F(AnimationStateTests, EmptyAnimationMixesOutToTheSetupPoseAndTimeScalesMultiply) {
    m_state.SetAnimation(0, "spin", true)->SetTimeScale(2.0f);
    m_state.m_timeScale = 0.5f;
    Step(0.5f);  // 0.5 x 0.5 x 2 = 0.5 s of animation
    EXPECT_NEAR(ChestRotation(), 45.0f, 1e-3f);
    m_state.m_timeScale = 1.0f;
    m_state.SetEmptyAnimation(0, 0.5f);
    Step(0.25f);  // spin at 1.0 s (wraps to 0), half faded
    EXPECT_NEAR(ChestRotation(), 0.0f, 1e-3f);
    Step(0.125f);  // spin at 0.25 s (22.5 degrees), faded to a quarter
    EXPECT_NEAR(ChestRotation(), 22.5f * 0.25f, 1e-2f);
    Step(0.2f);
    EXPECT_NEAR(ChestRotation(), 0.0f, 1e-3f);
    EXPECT_EQ(Count("end spin"), 1);
}

} // namespace
} // namespace engine
