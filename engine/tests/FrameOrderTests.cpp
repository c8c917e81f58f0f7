#include "Recorder.h"

#include "engine/core/World.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine::testing {
namespace {

using Lines = std::vector<std::string>;

TEST(FrameOrderTests, PersistentObjectsFirstThenSceneDepthFirst) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    TestWorld test(0.02);
    SceneObject& scene = test->CreateObject("scene");
    SceneObject& child = test->CreateObject("child", &scene);
    SceneObject& persistent = test->CreateObject("persistent");
    test->MakePersistent(persistent);
    scene.AddComponent<Recorder>()->Set(journal, "scene");
    child.AddComponent<Recorder>()->Set(journal, "child");
    persistent.AddComponent<Recorder>()->Set(journal, "persistent");
    SceneObject& sibling = test->CreateObject("sibling");
    sibling.AddComponent<Recorder>()->Set(journal, "sibling");

    journal.m_lines.clear();
    test.Step();  // first frame of the clock: no delta, so no fixed step yet
    EXPECT_EQ(journal.m_lines, (Lines{"scene:first", "child:first", "persistent:first", "sibling:first",
                                      "persistent:frame", "scene:frame", "child:frame", "sibling:frame",
                                      "persistent:late", "scene:late", "child:late", "sibling:late"}));

    journal.m_lines.clear();
    test.Step();  // 0.02 s: one fixed step, before the frame
    EXPECT_EQ(journal.m_lines, (Lines{"persistent:fixed", "scene:fixed", "child:fixed", "sibling:fixed",
                                      "persistent:frame", "scene:frame", "child:frame", "sibling:frame",
                                      "persistent:late", "scene:late", "child:late", "sibling:late"}));
}

TEST(FrameOrderTests, StageHandlersAddedOrRemovedDuringTheStageWaitForItsEnd) {
    TestWorld test(0.02);
    Lines calls;
    int added = 0;
    int self = 0;
    // Many adds from inside a handler would move the vector that holds the running handler.
    self = test->AddStageHandler(World::Stage::ANIMATE, [&] {
        calls.push_back("self");
        for (int i = 0; i < 64; ++i) added = test->AddStageHandler(World::Stage::ANIMATE, [&] { calls.push_back("added"); });
        test->RemoveStageHandler(self);
    });
    test.Step();
    EXPECT_EQ(calls, (Lines{"self"}));  // the new handlers start with the next stage
    calls.clear();
    test->RemoveStageHandler(added);
    test.Step();
    EXPECT_EQ(calls.size(), 63u);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "self"), 0);
}

TEST(FrameOrderTests, ComponentAddedDuringFrameStartsBeforeItsFirstFrame) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    TestWorld test;
    SceneObject& object = test->CreateObject("spawner");
    Recorder* spawner = object.AddComponent<Recorder>();
    spawner->Set(journal, "spawner");
    spawner->m_onFrame = [&journal](Recorder& in_self) {
        if (in_self.GetObject().GetComponents().size() == 1) {
            auto lateComer = std::make_unique<Recorder>();
            lateComer->Set(journal, "late-comer");
            in_self.GetObject().AddComponent(std::move(lateComer));
        }
    };
    test.Step();
    // Created and enabled at once, but not run in the frame it was added in.
    EXPECT_EQ(journal.Only("late-comer"), (Lines{"late-comer:create", "late-comer:enabled"}));
    journal.m_lines.clear();
    test.Step();
    EXPECT_EQ(journal.Only("late-comer"), (Lines{"late-comer:first", "late-comer:frame", "late-comer:late"}));
}

TEST(FrameOrderTests, FixedStepsFollowGameTimeAndAreCapped) {
    struct Case { double m_delta; float m_timeScale; int m_steps; };
    const Case k_cases[] = {
        {0.02, 1.0f, 1}, {0.05, 1.0f, 2}, {0.5, 1.0f, 5},  // 0.1 s cap: five steps at most
        {0.04, 0.5f, 1}, {0.04, 0.0f, 0},
    };
    for (const Case& c : k_cases) {
        Journal journal;  // outlives the world, whose teardown still writes to it
        TestWorld test(c.m_delta);
        test->CreateObject("o").AddComponent<Recorder>()->Set(journal, "o");
        test.Step();  // started, no delta yet
        test->GetClock().SetTimeScale(c.m_timeScale);
        journal.m_lines.clear();
        test.Step();
        EXPECT_EQ(static_cast<int>(journal.Only("fixed").size()), c.m_steps) << c.m_delta << " x" << c.m_timeScale;
    }
}

TEST(FrameOrderTests, InactiveAndDisabledGetNoFrames) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    TestWorld test;
    SceneObject& parent = test->CreateObject("parent");
    SceneObject& child = test->CreateObject("child", &parent);
    Recorder* recorder = child.AddComponent<Recorder>();
    recorder->Set(journal, "child");
    test.Step();
    parent.SetActive(false);
    EXPECT_FALSE(child.IsActiveInHierarchy());
    EXPECT_TRUE(child.IsActiveSelf());
    journal.m_lines.clear();
    test.Step();
    EXPECT_TRUE(journal.Only("frame").empty());
    parent.SetActive(true);
    recorder->SetEnabled(false);
    test.Step();
    EXPECT_TRUE(journal.Only("frame").empty());
    EXPECT_EQ(journal.m_lines, (Lines{"child:enabled", "child:disabled"}));
}

TEST(FrameOrderTests, CreateWaitsForFirstActivation) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    TestWorld test;
    SceneObject& object = test->CreateObject("o");
    object.SetActive(false);
    object.AddComponent<Recorder>()->Set(journal, "o");
    EXPECT_TRUE(journal.m_lines.empty());
    object.SetActive(true);
    EXPECT_EQ(journal.m_lines, (Lines{"o:create", "o:enabled"}));
}

TEST(FrameOrderTests, PauseAndQuitReachLiveComponents) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    TestWorld test;
    test->CreateObject("o").AddComponent<Recorder>()->Set(journal, "o");
    test.Step();
    journal.m_lines.clear();
    test->SendAppPause(true);
    test->SendAppPause(false);
    test->SendAppQuit();
    test->SendAppQuit();
    EXPECT_EQ(journal.m_lines, (Lines{"o:pause", "o:resume", "o:quit"}));
}

} // namespace
} // namespace engine::testing
