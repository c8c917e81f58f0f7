// The sprite animator's play modes over a stepped clock, and the segment streamer's windows.
// Steps are powers of two so that frame times add up exactly.

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestWorld.h"
#include "framework/anim/SegmentStreamer.h"
#include "framework/anim/SpriteAnimator.h"
#include "framework/data/UIAtlasResource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::testing {
namespace {

using Mode = SpriteAnimator::PlayMode;

// A world stepped by 1/16 s with an object showing frames of a four-sprite atlas at 8 fps
// (two steps a frame). Test worlds have no global director; the line saying so is captured.
class SpriteAnimatorTest : public ::testing::Test {
protected:
    static constexpr double k_step = 1.0 / 16.0;

    SpriteAnimatorTest() {
        std::vector<std::shared_ptr<engine::Sprite>> sprites;
        for (int i = 0; i < 4; ++i) {
            sprites.push_back(engine::Sprite::Create(m_texture));
            sprites.back()->m_name = "f" + std::to_string(i);
            m_names.push_back(sprites.back()->m_name);
        }
        m_atlas = std::make_unique<UIAtlasResource>(sprites);
        m_renderer = m_object.AddComponent<engine::SpriteRenderer>();
        m_world.Step();
    }
    SpriteAnimator Make(Mode in_mode, int in_frames = 4) {
        return SpriteAnimator(m_object, m_atlas.get(), std::span(m_names).first(static_cast<std::size_t>(in_frames)), in_mode,
                              TimeChannel::GAME, 8);
    }
    // The frame shown after each of in_steps steps (-1 while hidden).
    std::vector<int> Run(SpriteAnimator& io_animator, int in_steps) {
        std::vector<int> shown;
        for (int i = 0; i < in_steps; ++i) {
            m_world.Step();
            io_animator.Update();
            shown.push_back(m_renderer->IsEnabled() && io_animator.IsPlaying() ? io_animator.GetShownFrame() : -1);
        }
        return shown;
    }

    engine::ScopedLogCapture m_log;
    engine::testing::TestWorld m_world{k_step};
    std::shared_ptr<engine::Texture> m_texture = std::make_shared<engine::Texture>(4, 4);
    std::vector<std::string> m_names;
    std::unique_ptr<UIAtlasResource> m_atlas;
    engine::SceneObject& m_object = m_world->CreateObject("Flipbook");
    engine::SpriteRenderer* m_renderer = nullptr;
};

TEST_F(SpriteAnimatorTest, PlayModesStepThroughTheirFrames) {
    struct Case {
        Mode m_mode;
        int m_frames;
        float m_delay;
        float m_pause;
        std::vector<int> m_shown;
    };
    const Case k_cases[] = {
        // Once: frames 0..3 each 1/8 s, then it stops and hides at 0.5 s.
        // (The first update shows frame 0 at once; each later frame is due every two steps.)
        {Mode::ONCE, 4, 0.0f, 0.0f, {0, 1, 1, 2, 2, 3, 3, -1, -1}},
        // A start delay of 1/4 s hides it for four steps (the step that ends the delay shows nothing).
        {Mode::ONCE, 4, 0.25f, 0.0f, {-1, -1, -1, -1, 0, 1, 1, 2, 2, 3}},
        {Mode::LOOP, 3, 0.0f, 0.0f, {0, 1, 1, 2, 2, 0, 0, 1, 1, 2}},
        // A loop pause of 1/4 s keeps frame 0 shown, then the pass restarts.
        {Mode::LOOP, 2, 0.0f, 0.25f, {0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0}},
        {Mode::PING_PONG, 4, 0.0f, 0.0f, {0, 1, 1, 2, 2, 3, 3, 2, 2, 1, 1, 0, 0, 1, 1, 2}},
        // A single frame cannot bounce: it stays.
        {Mode::PING_PONG, 1, 0.0f, 0.0f, {0, 0, 0, 0}},
    };
    for (const Case& c : k_cases) {
        SpriteAnimator animator = Make(c.m_mode, c.m_frames);
        EXPECT_FALSE(m_renderer->IsEnabled()) << "hidden until played";
        animator.Play(c.m_delay, c.m_pause);
        EXPECT_EQ(Run(animator, static_cast<int>(c.m_shown.size())), c.m_shown)
            << engine::EnumToName(c.m_mode) << " of " << c.m_frames << " delay " << c.m_delay << " pause " << c.m_pause;
    }
}

TEST_F(SpriteAnimatorTest, ALongFrameSkipsToTheFrameDueAndPauseKeepsThePlace) {
    SpriteAnimator animator = Make(Mode::LOOP);
    animator.Play();
    Run(animator, 1);
    m_world.GetClock().Advance(0.1875);  // a frame of 1/4 s: from frame 0 straight to frame 2
    m_world.Step();
    animator.Update();
    EXPECT_EQ(animator.GetShownFrame(), 2);
    EXPECT_EQ(m_renderer->GetSprite(), m_atlas->GetSprite("f2"));
    animator.Pause();
    Run(animator, 6);
    EXPECT_EQ(animator.GetShownFrame(), 2);
    animator.Play();
    Run(animator, 1);
    EXPECT_EQ(animator.GetShownFrame(), 3) << "resumes where it was";
}

TEST_F(SpriteAnimatorTest, NoFramesAnimateNothing) {
    SpriteAnimator animator(m_object, nullptr, std::span<const std::string>(), Mode::LOOP, TimeChannel::GAME, 0);
    EXPECT_TRUE(m_log.Contains("asks for 0 frames per second", engine::LogLevel::WARNING));
    EXPECT_TRUE(m_log.Contains("has no frames", engine::LogLevel::WARNING));
    animator.Play();
    Run(animator, 4);
    EXPECT_EQ(animator.GetShownFrame(), -1);
}

// ---------------------------------------------------------------------------------------------
// Segment streaming

std::vector<int> Items(const std::deque<int>& in_queue) { return {in_queue.begin(), in_queue.end()}; }

TEST(SegmentStreamerTests, WindowsLoadAndUnloadAroundTheFocus) {
    struct Step {
        int m_focus;
        std::vector<int> m_loads;
        std::vector<int> m_unloads;
    };
    const Step k_steps[] = {{5, {4, 5, 6}, {}}, {7, {7, 8}, {4, 5}}, {5, {4, 5}, {7, 8}}, {5, {}, {}}};
    SegmentStreamer streamer;
    std::deque<int> load;
    std::deque<int> unload;
    for (const Step& step : k_steps) {
        streamer.RegisterSegmentForLoad(step.m_focus, load, unload);
        EXPECT_EQ(Items(load), step.m_loads) << "focus " << step.m_focus;
        EXPECT_EQ(Items(unload), step.m_unloads) << "focus " << step.m_focus;
    }
    streamer.ClearAllSegments(unload);
    EXPECT_EQ(Items(unload), (std::vector<int>{4, 5, 6}));
    EXPECT_FALSE(streamer.IsSegmentLoaded(5));
}

TEST(SegmentStreamerTests, NeverLoadsOutsideTheTrack) {
    SegmentStreamer streamer;
    streamer.SetMaximumBackwardsNeighbours(2);
    streamer.SetMaximumNumberSegments(3);
    std::deque<int> load;
    std::deque<int> unload;
    streamer.RegisterSegmentForLoad(0, load, unload);
    EXPECT_EQ(Items(load), (std::vector<int>{0, 1}));
    streamer.RegisterSegmentForLoad(3, load, unload);
    EXPECT_EQ(Items(load), (std::vector<int>{2, 3}));
    EXPECT_EQ(Items(unload), (std::vector<int>{0}));
    streamer.SetMaximumNumberSegments(INT_MAX);
    streamer.RegisterSegmentForLoad(INT_MAX, load, unload);
    EXPECT_EQ(Items(load), (std::vector<int>{INT_MAX - 2, INT_MAX - 1, INT_MAX})) << "no overflow at the end";
}

// Journals its loads and unloads; answers its distances only once constructed.
class JournalStreamer final : public SegmentContentStreamer {
public:
    std::vector<std::string> m_journal;

protected:
    void LoadSegmentVisualObject(int in_index) override { m_journal.push_back("load " + std::to_string(in_index)); }
    void UnloadSegmentVisuals(int in_index) override { m_journal.push_back("unload " + std::to_string(in_index)); }
    void OnSegmentContentDispose() override { m_journal.push_back("dispose"); }
    int ForwardNeighbours() const override { return 2; }
    int BackwardsNeighbours() const override { return 0; }
};

TEST(SegmentStreamerTests, ContentStreamerLoadsBeforeItUnloads) {
    engine::testing::TestWorld world;
    JournalStreamer streamer;
    EXPECT_NE(world->FindObject(SegmentContentStreamer::k_segmentContainerName), nullptr);
    streamer.UpdateStreaming(0);
    streamer.UpdateStreaming(2);
    streamer.ClearTrackVisuals();
    streamer.Dispose();
    const std::vector<std::string> k_expected = {"load 0", "load 1", "load 2", "load 3",   "load 4",
                                                 "unload 0", "unload 1", "unload 2", "unload 3", "unload 4", "dispose"};
    EXPECT_EQ(streamer.m_journal, k_expected);
}

} // namespace
} // namespace game::testing
