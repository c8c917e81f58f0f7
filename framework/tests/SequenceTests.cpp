/*
 * Checks how sequences group and advance their steps, how transform steps find and move their
 * target, and how step data loads from JSON. The sequence tests use fake steps whose finished flag
 * is set by hand, so each change of group can be tied to one Update call. The transform tests use
 * real steps in a world with 0.1 second frames, where expected values follow from the frame count.
 * The world must be stepped before each update, as that is where the frame time comes from.
 */
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"
#include "framework/tween/Sequence.h"
#include "framework/tween/SequenceData.h"
#include "framework/tween/TransformStep.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

using Mode = SequenceStepData::StepStartMode;
using Target = TransformStepData::Target;

// A step that finishes when the test says so and counts what it was told.
class FakeStep final : public SequenceStep {
public:
    explicit FakeStep(Mode in_mode) : m_mode(in_mode) {}
    Mode GetStartMode() const override { return m_mode; }
    // Starting clears the finished flag, so a test has to set it after the step has started, and
    // again after every restart.
    void Start() override { ++m_starts; m_finished = false; }
    void Stop() override {}
    void Skip() override { ++m_skips; m_finished = true; }
    void Update() override { ++m_updates; }
    bool HasFinished() const override { return m_finished; }

    Mode m_mode;
    bool m_finished = true;
    // The counters are never reset, so later expectations in a test are totals over all restarts
    // of the sequence.
    int m_starts = 0, m_skips = 0, m_updates = 0;
};

// AFTER_PREVIOUS opens a new group and WITH_PREVIOUS joins the one before it, so A and B run
// together and C follows.
struct Abc {
    std::shared_ptr<FakeStep> a = std::make_shared<FakeStep>(Mode::AFTER_PREVIOUS);
    std::shared_ptr<FakeStep> b = std::make_shared<FakeStep>(Mode::WITH_PREVIOUS);
    std::shared_ptr<FakeStep> c = std::make_shared<FakeStep>(Mode::AFTER_PREVIOUS);
    Sequence sequence;
    Abc() {
        sequence.AddStep(a);
        // A null step is ignored and must not come between A and B, which still have to start
        // together.
        sequence.AddStep(nullptr);
        sequence.AddStep(b);
        sequence.AddStep(c);
    }
};

TEST(SequenceTests, OnlyTheGroupsLastStepGatesTheNextGroup) {
    Abc s;
    s.sequence.Start();
    EXPECT_EQ(s.a->m_starts, 1);
    EXPECT_EQ(s.b->m_starts, 1);
    EXPECT_EQ(s.c->m_starts, 0);
    // A and B are both unfinished here, so each gets its first update and the next group stays
    // closed.
    s.sequence.Update();
    EXPECT_EQ(s.c->m_starts, 0);
    s.b->m_finished = true;  // the last of the group starts C while A still runs
    s.sequence.Update();
    EXPECT_EQ(s.c->m_starts, 1);
    EXPECT_EQ(s.c->m_updates, 1);  // updated in the frame it started
    // A ran in both updates, one before and one after B finished. B counts only the first, because
    // it had left before the second reached the running steps.
    EXPECT_EQ(s.a->m_updates, 2);
    EXPECT_EQ(s.b->m_updates, 1);  // finished steps leave before the updates
    EXPECT_FALSE(s.sequence.HasFinished());
    s.a->m_finished = s.c->m_finished = true;  // two finishing in one frame both leave
    s.sequence.Update();
    EXPECT_TRUE(s.sequence.HasFinished());
    EXPECT_EQ(s.a->m_updates, 2);
}

TEST(SequenceTests, SkipAndStop) {
    Abc s;
    Sequence empty;
    // With no steps to wait for, a sequence is finished as soon as it starts, without any update.
    empty.Start();
    EXPECT_TRUE(empty.HasFinished());

    s.sequence.Start();
    // Skipping covers the whole running group, A and B, and leaves C alone. It only marks them
    // finished, so it takes an update to remove them and start C.
    s.sequence.SkipActiveStep();
    EXPECT_EQ(s.a->m_skips, 1);
    EXPECT_EQ(s.c->m_skips, 0);
    EXPECT_FALSE(s.sequence.HasFinished());  // they leave at the next update
    s.sequence.Update();
    EXPECT_EQ(s.c->m_starts, 1);

    // Starting again while C is running goes back to the first group.
    s.sequence.Start();
    s.sequence.SkipAll();
    // One skip came from SkipActiveStep and one from SkipAll. Unlike the former, SkipAll ends the
    // sequence at once, with no further update.
    EXPECT_EQ(s.b->m_skips, 2);
    EXPECT_EQ(s.c->m_skips, 1);  // the steps not yet started are skipped too
    EXPECT_TRUE(s.sequence.HasFinished());

    s.sequence.Start();
    s.sequence.Stop();  // the steps are not told
    EXPECT_TRUE(s.sequence.HasFinished());
    // The count is still 2 from the two skips above, so Stop has added none.
    EXPECT_EQ(s.a->m_skips, 2);
}

TEST(SequenceTests, AddSequenceAppendsTheSameSteps) {
    Abc s;
    Sequence twice;
    // The steps are shared, not cloned, which is why the counters in s show what the other
    // sequence does.
    twice.AddSequence(s.sequence);
    // The source list is also the one that grows. The result must be exactly A B C A B C, with no
    // endless appending and no reading from storage that has moved.
    twice.AddSequence(twice);
    twice.Start();
    EXPECT_EQ(s.a->m_starts, 1);
    // Each update can finish one group and start the next, so the four groups need four updates:
    // C, then A and B again, then C again, then the end. The remaining four are slack.
    for (int frame = 0; frame < 8; ++frame) {
        // The flags are set in every frame because a step that starts again clears its own.
        s.a->m_finished = s.b->m_finished = s.c->m_finished = true;
        twice.Update();
    }
    EXPECT_EQ(s.a->m_starts, 2);
    EXPECT_EQ(s.c->m_starts, 2);
    EXPECT_TRUE(twice.HasFinished());
}

// Root / Middle / Lower / Target, with a second "Target" beside the first.
struct Tree {
    engine::testing::TestWorld test{0.1};
    engine::ScopedLogCapture log;  // no global director here: frame times come from the engine
    // The order of these members matters: every object needs its parent, and the world, to be
    // initialised before it.
    engine::SceneObject& root = test->CreateObject("Root");
    engine::SceneObject& middle = test->CreateObject("Middle", &root);
    engine::SceneObject& lower = test->CreateObject("Lower", &middle);
    engine::SceneObject& first = test->CreateObject("Target", &lower);
    engine::SceneObject& second = test->CreateObject("Target", &lower);
};

TEST(TransformStepTests, NamePathsFindTheirTargetAgain) {
    Tree tree;
    TransformStepData data;
    data.SetTransform(&tree.second.GetTransform(), &tree.root.GetTransform());
    EXPECT_EQ(data.m_namePath, "Root/Middle/Lower/Target");
    // Both targets give the same path, so only the sibling index tells the second from the first.
    EXPECT_EQ(data.m_siblingIndex, 1);
    data.SetTransform(&tree.second.GetTransform(), nullptr);
    // Even with no root given, the sibling index is still recorded.
    EXPECT_EQ(data.m_siblingIndex, 1);

    const engine::Transform* root = &tree.root.GetTransform();
    struct Case { const engine::Transform* m_root; const char* m_path; int m_index; engine::SceneObject* m_found; };
    // The index applies to the last name of the path, so 1 picks the second Target while its
    // parents sit at 0. An index that does not fit finds nothing, as with 3 for Lower. The root
    // itself ignores the index, so 5 still returns it. A wrong first name, a missing child or a
    // null root gives null.
    const Case k_cases[] = {
        {root, "Root/Middle/Lower/Target", 1, &tree.second}, {root, "Root/Middle/Lower/Target", 0, &tree.first},
        {root, "Root/Middle/Lower/Target", 2, nullptr},      {root, "Root/Middle/Lower", 0, &tree.lower},
        {root, "Root/Middle/Lower", 3, nullptr},             {root, "Root", 5, &tree.root},
        {root, "Other", 0, nullptr},                         {root, "Root/Missing", 0, nullptr},
        {nullptr, "Root", 0, nullptr},
    };
    for (const Case& c : k_cases) {
        engine::Transform* found = TransformStep::GetTranform(c.m_root, c.m_path, c.m_index);
        EXPECT_EQ(found != nullptr ? &found->GetObject() : nullptr, c.m_found) << c.m_path << " #" << c.m_index;
    }
}

TEST(TransformStepTests, TweensFromTheCurrentValueAndSkipsToTheEnd) {
    Tree tree;
    tree.first.GetTransform().SetLocalPosition({1.0f, 2.0f, 0.0f});
    TransformStepData data;
    data.SetTransform(&tree.first.GetTransform(), &tree.root.GetTransform());
    data.m_transformTarget = Target::POSITION_LOCAL;
    // The end value is added to the position at the start: (1, 2, 0) plus (10, 0, 0) makes the
    // goal (11, 2, 0).
    data.m_endAsOffset = true;
    data.m_endVectorValue = {10.0f, 0.0f, 0.0f};
    data.m_easingType = EasingType::LINEAR;
    data.m_easingOption = EasingOption::NORMAL;
    data.m_duration = 1.0f;
    data.m_iterationsCount = 1;
    TransformStep step(data, &tree.root.GetTransform());
    tree.test.Step();  // the first frame has no delta
    step.Start();
    // Five frames are half of the one second duration, so linear easing covers 5 of the 10 units
    // and x goes from 1 to 6.
    for (int frame = 0; frame < 5; ++frame) {
        tree.test.Step();
        step.Update();
    }
    const glm::vec3 halfWay = tree.first.GetTransform().GetLocalPosition();
    EXPECT_TRUE(glm::all(glm::epsilonEqual(halfWay, glm::vec3(6, 2, 0), 1e-4f))) << halfWay.x;
    EXPECT_FALSE(step.HasFinished());
    // Skipping midway must write the exact end value, not leave the object at 6.
    step.Skip();
    EXPECT_TRUE(glm::all(glm::epsilonEqual(tree.first.GetTransform().GetLocalPosition(), glm::vec3(11, 2, 0), 1e-4f)));
    EXPECT_TRUE(step.HasFinished());
    step.Skip();  // without tweens nothing is written
    EXPECT_TRUE(glm::all(glm::epsilonEqual(tree.first.GetTransform().GetLocalPosition(), glm::vec3(11, 2, 0), 1e-4f)));
}

TEST(TransformStepTests, RotationOffsetsApplyInTheCurrentFrame) {
    Tree tree;
    const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    tree.middle.GetTransform().SetLocalRotation(quarter);
    TransformStepData data;
    data.SetTransform(&tree.middle.GetTransform(), &tree.root.GetTransform());
    data.m_transformTarget = Target::ROTATION_LOCAL;
    // Both ends are offsets from the rotation at the start. No start offset is given, so the tween
    // begins at the current 90 degrees and ends 90 degrees further on.
    data.m_hasStartValue = data.m_startAsOffset = data.m_endAsOffset = true;
    data.m_endQuatValue = quarter;
    data.m_easingType = EasingType::LINEAR;
    data.m_easingOption = EasingOption::NORMAL;
    data.m_duration = 0.5f;
    data.m_iterationsCount = 1;
    TransformStep step(data, &tree.root.GetTransform());
    step.Start();
    // No frame passes between start and skip, so the end has to be worked out without any update.
    step.Skip();
    // Two quarter turns about the same axis make 180 degrees.
    const glm::quat half = quarter * quarter;
    // A quaternion and its negative describe the same rotation, so their dot product may be 1 or
    // -1; the absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(tree.middle.GetTransform().GetLocalRotation(), half)), 1.0f, 1e-5f);
}

TEST(TransformStepTests, NoTargetLastsItsDurationAndEndlessNeverEnds) {
    struct Case { Target m_target; int m_iterations; bool m_finishedAfterASecond; };
    // An iteration count of 0 repeats without end, while 1 plays once. A step with no target still
    // takes up its duration and so works as a pause.
    const Case k_cases[] = {{Target::NONE, 1, true}, {Target::SCALE, 0, false}, {Target::SCALE, 1, true}};
    for (const Case& c : k_cases) {
        // A new tree for each case gives a scale of 1 and a clock that no earlier case has moved.
        Tree tree;
        TransformStepData data;
        data.SetTransform(&tree.lower.GetTransform(), &tree.root.GetTransform());
        data.m_transformTarget = c.m_target;
        data.m_endVectorValue = glm::vec3(3.0f);
        data.m_easingType = EasingType::LINEAR;
        data.m_easingOption = EasingOption::NORMAL;
        data.m_duration = 0.5f;
        data.m_iterationsCount = c.m_iterations;
        Sequence sequence;
        sequence.AddStep(std::make_shared<TransformStep>(data, &tree.root.GetTransform()));
        sequence.Start();
        // The first of these frames has no delta, so about 0.2 of the 0.5 seconds have passed and
        // no case may be finished yet.
        for (int frame = 0; frame < 3; ++frame) {
            tree.test.Step();
            sequence.Update();
        }
        EXPECT_FALSE(sequence.HasFinished()) << engine::EnumToName(c.m_target);
        // With these eight frames the total is about one second, twice the duration, so only the
        // endless case is still running.
        for (int frame = 0; frame < 8; ++frame) {
            tree.test.Step();
            sequence.Update();
        }
        EXPECT_EQ(sequence.HasFinished(), c.m_finishedAfterASecond) << engine::EnumToName(c.m_target);
        // The data holds an end value of 3, but with no target it must not reach the object.
        if (c.m_target == Target::NONE) {
            EXPECT_EQ(tree.lower.GetTransform().GetLocalScale(), glm::vec3(1.0f));
        }
    }
}

TEST(SequenceDataTests, LoadsTypedStepsAndRefusesUnknownTypes) {
    engine::testing::TestWorld test;
    // The \"__type\" entry selects the class to create for each step. The second step gives only a
    // start mode, so its other fields keep their defaults.
    test.WriteData("Sequences/Intro.json", R"({"StepsList": [
        {"__type": "TransformStepData", "NamePath": "Root/Arm", "SiblingIndex": 2, "TransformTarget": "SCALE",
         "TimeChannel": "APP", "EndVectorValue": [2, 2, 1], "EasingType": "QUAD_EASE_OUT", "Duration": 0.5},
        {"__type": "TransformStepData", "StartMode": "WITH_PREVIOUS"}]})");
    test.WriteData("Sequences/Bad.json", R"({"StepsList": [{"__type": "ColourStepData"}]})");
    // The name is passed without the extension that the file was written with.
    const std::optional<SequenceData> data = SequenceData::LoadFromFile("Sequences/Intro");
    ASSERT_TRUE(data.has_value());
    ASSERT_EQ(data->m_stepsList.size(), 2u);
    // The list holds steps through their base class, so the cast proves that the right type was
    // created.
    const auto* first = dynamic_cast<const TransformStepData*>(data->m_stepsList[0].get());
    ASSERT_NE(first, nullptr);
    // The file gives no start mode for this step, so this is the default.
    EXPECT_EQ(first->m_startMode, Mode::AFTER_PREVIOUS);
    EXPECT_EQ(first->m_namePath, "Root/Arm");
    EXPECT_EQ(first->m_siblingIndex, 2);
    EXPECT_EQ(first->m_transformTarget, Target::SCALE);
    EXPECT_EQ(first->m_timeChannel, TimeChannel::APP);
    EXPECT_EQ(first->m_endVectorValue, glm::vec3(2, 2, 1));
    EXPECT_EQ(first->m_easingType, EasingType::QUAD_EASE_OUT);
    // A missing option stays at COUNT, which is not a real easing choice and so marks the field as
    // unset.
    EXPECT_EQ(first->m_easingOption, EasingOption::COUNT);
    EXPECT_EQ(data->m_stepsList[1]->m_startMode, Mode::WITH_PREVIOUS);

    engine::ScopedLogCapture capture;
    // One unknown type rejects the whole file instead of returning a shortened list, and a file
    // that does not exist gives the same empty result.
    EXPECT_FALSE(SequenceData::LoadFromFile("Sequences/Bad").has_value());
    EXPECT_FALSE(SequenceData::LoadFromFile("Sequences/Missing").has_value());
}

} // namespace
} // namespace game
