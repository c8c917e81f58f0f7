/*
 * These tests drive a TestWorld through object and component lifetimes: deferred destruction,
 * scene changes, reparenting, lookups and activation. Destroy and LoadScene only queue their work,
 * so a test calls Step before it checks the outcome, whereas LoadSceneNow acts at once. Ref
 * handles are the way to ask about something that may be gone, because plain pointers and
 * references dangle after that step. Where the order of callbacks matters, a Recorder writes them
 * as lines into a Journal, which has to be declared before the world.
 */
#include "Recorder.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

using Lines = std::vector<std::string>;

TEST(LifetimeTests, DestroyIsDeferredAndRefsGoNone) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    TestWorld test(0.0);  // no fixed steps in the journal
    SceneObject& parent = test->CreateObject("parent");
    SceneObject& child = test->CreateObject("child", &parent);
    Recorder* recorder = child.AddComponent<Recorder>();
    recorder->Set(journal, "child");
    Ref<SceneObject> parentRef(&parent);
    Ref<Recorder> recorderRef(recorder);
    test.Step();

    // The parent is destroyed from inside its own child's frame callback, the hardest moment for
    // it: the child must survive until its callbacks for this frame are done, then go with its
    // parent.
    recorder->m_onFrame = [&](Recorder& in_self) { in_self.GetWorld().Destroy(parent); };
    // Lines from the first step are dropped, so the comparison covers only the frame that
    // destroys.
    journal.m_lines.clear();
    test.Step();
    // The rest of the frame still runs; the object goes after the late frame.
    EXPECT_EQ(journal.m_lines, (Lines{"child:frame", "child:late", "child:disabled", "child:destroyed"}));
    // From here on parent, child and recorder dangle; only the refs may be asked.
    EXPECT_FALSE(parentRef);
    EXPECT_EQ(recorderRef.Get(), nullptr);
    EXPECT_TRUE(test->GetSceneRoots().empty());
}

TEST(LifetimeTests, DestroyingAComponentLeavesItsObject) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    TestWorld test;
    SceneObject& object = test->CreateObject("o");
    Recorder* recorder = object.AddComponent<Recorder>();
    recorder->Set(journal, "o");
    Ref<Recorder> ref(recorder);
    test->Destroy(*recorder);
    EXPECT_TRUE(ref);  // still there until the frame ends
    test.Step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(object.GetComponents().empty());
}

TEST(LifetimeTests, RefSlotReuseDoesNotResurrect) {
    TestWorld test;
    Ref<SceneObject> old(&test->CreateObject("old"));
    test->Destroy(*old);
    test.Step();
    SceneObject& fresh = test->CreateObject("fresh");  // may take the freed slot
    // Even if the new object sits in the same slot, the old ref must not resolve to it. A ref
    // therefore has to tell apart successive users of a slot.
    EXPECT_FALSE(old);
    EXPECT_TRUE(Ref<SceneObject>(&fresh));
}

TEST(LifetimeTests, PersistentObjectsSurviveSceneLoads) {
    TestWorld test;
    test.WriteData("Scenes/A.json", R"({"objects": [{"name": "a1"}, {"name": "keeper", "persistent": true}]})");
    test.WriteData("Scenes/B.json", R"({"objects": [{"name": "b1"}]})");
    ASSERT_TRUE(test->LoadSceneNow("A"));
    // Both refs are taken while scene A is live, so they can show afterwards which object
    // outlasted the switch.
    Ref<SceneObject> a1(test->FindObject("a1"));
    Ref<SceneObject> keeper(test->FindObject("keeper"));
    ASSERT_TRUE(a1 && keeper);
    EXPECT_TRUE(keeper->IsPersistent());

    test->LoadScene("B");
    EXPECT_EQ(test->GetActiveSceneName(), "A");  // after the frame
    test.Step();
    EXPECT_EQ(test->GetActiveSceneName(), "B");
    EXPECT_FALSE(a1);
    EXPECT_TRUE(keeper);
    EXPECT_NE(test->FindObject("b1"), nullptr);
}

TEST(LifetimeTests, MissingSceneKeepsTheCurrentOne) {
    TestWorld test;
    test.WriteData("Scenes/A.json", R"({"objects": [{"name": "a1"}]})");
    // This scene file exists and is valid JSON, but names an unknown component type. It covers a
    // load that fails after the file was found, unlike "Nowhere", which has no file.
    test.WriteData("Scenes/Broken.json", R"({"objects": [{"components": [{"type": "NoSuchType"}]}]})");
    ASSERT_TRUE(test->LoadSceneNow("A"));
    ScopedLogCapture log;
    EXPECT_FALSE(test->LoadSceneNow("Nowhere"));
    EXPECT_FALSE(test->LoadSceneNow("Broken"));
    EXPECT_EQ(test->GetActiveSceneName(), "A");
    EXPECT_NE(test->FindObject("a1"), nullptr);
    EXPECT_TRUE(log.Contains("NoSuchType", LogLevel::ERROR));
}

TEST(LifetimeTests, ReparentingKeepsWorldPlacement) {
    TestWorld test;
    SceneObject& a = test->CreateObject("a");
    SceneObject& b = test->CreateObject("b");
    a.GetTransform().SetLocalPosition({10, 0, 0});
    a.GetTransform().SetLocalScale({2, 2, 1});
    b.GetTransform().SetLocalPosition({4, 6, 0});
    // Passing true keeps the world placement, so the local values are recomputed: x becomes (4 -
    // 10) / 2 = -3, and the local scale halves to offset the parent's 2.
    b.GetTransform().SetParent(&a.GetTransform(), true);
    EXPECT_NEAR(b.GetTransform().GetPosition().x, 4.0f, 1e-5f);
    EXPECT_NEAR(b.GetTransform().GetLocalPosition().x, -3.0f, 1e-5f);
    EXPECT_NEAR(b.GetTransform().GetLossyScale().x, 1.0f, 1e-5f);
    // Passing false keeps the local values instead, so the local x of -3 becomes the world x. The
    // object is a root again, placed after a.
    b.GetTransform().SetParent(nullptr, false);
    EXPECT_NEAR(b.GetTransform().GetPosition().x, -3.0f, 1e-5f);
    EXPECT_EQ(test->GetSceneRoots().size(), 2u);
    EXPECT_EQ(b.GetTransform().GetSiblingIndex(), 1u);

    // A cycle is refused.
    b.GetTransform().SetParent(&a.GetTransform());
    ScopedLogCapture log;
    a.GetTransform().SetParent(&b.GetTransform());
    EXPECT_EQ(b.GetParent(), &a);
    EXPECT_EQ(a.GetParent(), nullptr);
    EXPECT_TRUE(log.Contains("descendant", LogLevel::ERROR));
}

TEST(LifetimeTests, FindAndLookups) {
    TestWorld test;
    SceneObject& root = test->CreateObject("root");
    SceneObject& a = test->CreateObject("a", &root);
    SceneObject& b = test->CreateObject("b", &a);
    b.AddComponent<Recorder>();
    EXPECT_EQ(root.GetTransform().Find("a/b"), &b.GetTransform());
    EXPECT_EQ(root.GetTransform().Find("a/c"), nullptr);
    EXPECT_NE(root.GetComponentInChildren<Recorder>(), nullptr);
    // Only a is switched off, yet b below it counts as inactive too. The searches skip it unless
    // they are passed true.
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(root.GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(test->FindComponent<Recorder>(), nullptr);
    EXPECT_EQ(test->FindComponents<Recorder>(true).size(), 1u);
    // The upward search begins at the object itself, so b's own component is found before any
    // ancestor is looked at.
    EXPECT_EQ(b.GetComponentInParent<Component>(), b.GetComponent<Component>());
}

// A component created with its object's activation already sees its active descendants.
TEST(LifetimeTests, ActivationSetsTheSubtreeFlagsBeforeCallbacks) {
    // OnCreate reads child 0, so the child must exist by the time the callback runs.
    struct Probe final : Component {
        bool m_childActiveAtCreate = false;
        void OnCreate() override { m_childActiveAtCreate = GetObject().GetChild(0).IsActiveInHierarchy(); }
    };
    TestWorld world;
    SceneObject& parent = world->CreateObject("Parent");
    // Switching the parent off first holds back OnCreate until SetActive(true) below. On an active
    // parent it would run before the child was created.
    parent.SetActive(false);
    Probe* probe = parent.AddComponent<Probe>();
    world->CreateObject("Child", &parent);
    parent.SetActive(true);
    EXPECT_TRUE(probe->m_childActiveAtCreate);
}

} // namespace
} // namespace engine::testing
