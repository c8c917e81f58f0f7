/*
 * Runs Animator on controllers written as JSON and checks which state it is in, what its clips
 * write and what it logs. The fixture builds one object with a sprite renderer, an event recorder
 * and the animator; its tests set parameters, call Update with a chosen time step and read back
 * state hashes, positions, alpha and event names. Parameters are set before Update, since the
 * update is what takes the transitions. The remaining tests build their own worlds or none, for
 * blending, refused controllers and the stage that advances animators by the world's clock.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/Polymorphic.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

// Counts the entries and exits of the states it is attached to.
class CountingBehaviour final : public StateMachineBehaviour {
public:
    // The counters are static because the behaviour is created from the controller's JSON and the
    // tests hold no pointer to it. They outlive a test, so the fixture sets them back to zero.
    static inline int s_enters = 0;
    static inline int s_exits = 0;
    // Empty, since the controller's JSON gives this behaviour nothing but its "__type".
    static void DescribeFields(FieldList<CountingBehaviour>&) {}
    void OnStateEnter(IAnimatorController&, const AnimatorStateInfo&, int) override { ++s_enters; }
    void OnStateExit(IAnimatorController&, const AnimatorStateInfo&, int) override { ++s_exits; }
};

// Sits on the animator's own object and keeps the function name of each event in order of arrival,
// so a test can check both how often a clip called and with what name.
class EventLog final : public Component, public IAnimationEventHandler {
public:
    void OnAnimationEvent(const AnimationEvent& in_event) override { m_calls.push_back(in_event.m_function); }
    std::vector<std::string> m_calls;
};

// Idle -(isPressed)-> Pressed -(!isPressed)-> Idle; any -(pop)-> Pop, which goes back to Idle
// after one pass; "level" over 2 leads to High.
constexpr const char* k_controller = R"({
  "m_parameters": [{"m_name": "isPressed", "m_type": "BOOL"}, {"m_name": "pop", "m_type": "TRIGGER"},
                   {"m_name": "level", "m_type": "INT"}],
  "m_clips": [
    {"m_name": "Idle", "m_length": 1, "m_loop": true},
    {"m_name": "Pop", "m_length": 0.5,
     "m_curves": [{"m_target": {"m_path": "", "m_component": "Transform", "m_property": "localPosition"},
                   "m_keys": [{"m_time": 0, "m_value": [0, 0, 0]}, {"m_time": 0.5, "m_value": [10, 20, 0]}]},
                  {"m_target": {"m_path": "", "m_component": "SpriteRenderer", "m_property": "alpha"},
                   "m_interpolation": "STEPPED",
                   "m_keys": [{"m_time": 0, "m_value": [1]}, {"m_time": 0.25, "m_value": [0.5]}]},
                  {"m_target": {"m_path": "Child", "m_component": "SceneObject", "m_property": "active"},
                   "m_interpolation": "STEPPED",
                   "m_keys": [{"m_time": 0, "m_value": [1]}, {"m_time": 0.3, "m_value": [0]}]}],
     "m_events": [{"m_time": 0.2, "m_function": "OnPop"}]}],
  "m_layers": [{"m_name": "Base", "m_defaultState": "Idle",
    "m_states": [{"m_name": "Idle", "m_clip": "Idle"},
                 {"m_name": "Pressed", "m_behaviours": [{"__type": "CountingBehaviour"}]},
                 {"m_name": "Pop", "m_clip": "Pop"}, {"m_name": "High"}],
    "m_transitions": [
      {"m_from": "Idle", "m_to": "Pressed", "m_conditions": [{"m_parameter": "isPressed", "m_mode": "IF"}]},
      {"m_from": "Pressed", "m_to": "Idle", "m_conditions": [{"m_parameter": "isPressed", "m_mode": "IF_NOT"}]},
      {"m_from": "*", "m_to": "Pop", "m_conditions": [{"m_parameter": "pop", "m_mode": "IF"}]},
      {"m_from": "Pop", "m_to": "Idle", "m_hasExitTime": true, "m_exitTime": 1},
      {"m_from": "Idle", "m_to": "High", "m_conditions": [{"m_parameter": "level", "m_mode": "GREATER", "m_threshold": 2}]}]}]
})";

// Gives each test a new world with the k_controller animator in Idle. gtest builds a new fixture
// per test, so parameters and clip times do not carry over.
class AnimatorTests : public ::testing::Test {
protected:
    // The behaviour is registered before FromJson, which meets its "__type" in the Pressed state.
    // The child, the renderer and the event log are added before SetController, so the targets of
    // the curves and of OnPop exist by then.
    AnimatorTests() {
        PolymorphicTypes<StateMachineBehaviour>::Register<CountingBehaviour>("CountingBehaviour");
        CountingBehaviour::s_enters = 0;
        CountingBehaviour::s_exits = 0;
        m_object = &m_test->CreateObject("Button");
        m_test->CreateObject("Child", m_object);
        m_renderer = m_object->AddComponent<SpriteRenderer>();
        m_events = m_object->AddComponent<EventLog>();
        m_animator = m_object->AddComponent<Animator>();
        m_animator->SetController(AnimatorController::FromJson(Json::parse(k_controller), "test"));
    }
    // Compares name hashes on layer 0, the only layer. The transitions of k_controller give no
    // m_duration, so the new state is already the current one after the Update that takes them;
    // during a blend it would still be in the next state's info.
    bool InState(const char* in_name) const {
        return m_animator->GetCurrentAnimatorStateInfo(0).m_shortNameHash == Animator::StringToHash(in_name);
    }

    // Owns the object and components that the raw pointers below refer to, so those are valid only
    // while it lives.
    TestWorld m_test;
    SceneObject* m_object = nullptr;
    SpriteRenderer* m_renderer = nullptr;
    EventLog* m_events = nullptr;
    Animator* m_animator = nullptr;
};

TEST_F(AnimatorTests, WalksTransitionsOnParametersTriggersAndExitTimes) {
    ASSERT_TRUE(m_animator->IsInitialized());
    ASSERT_TRUE(InState("Idle"));
    m_animator->Update(0.1f);
    EXPECT_TRUE(InState("Idle")) << "nothing set";
    m_animator->SetBool("isPressed", true);
    m_animator->Update(0.1f);
    EXPECT_TRUE(InState("Pressed"));
    m_animator->SetBool("isPressed", false);
    m_animator->Update(0.1f);
    EXPECT_TRUE(InState("Idle"));

    // The "*" transition applies from whichever state the layer is in, here Idle. GetBool also
    // reads triggers, which lets the test see whether this one is still set.
    m_animator->SetTrigger("pop");
    m_animator->Update(0.1f);
    EXPECT_TRUE(InState("Pop"));
    EXPECT_FALSE(m_animator->GetBool("pop")) << "the transition consumed the trigger";
    m_animator->Update(0.25f);
    EXPECT_TRUE(InState("Pop")) << "before its exit time";
    // The Pop clip lasts 0.5, and an m_exitTime of 1 means one full pass. This step and the one
    // before add up to 0.55, past the end, while the earlier step alone left time to play.
    m_animator->Update(0.3f);
    EXPECT_TRUE(InState("Idle")) << "after one pass";
    m_animator->Update(0.1f);
    EXPECT_TRUE(InState("Idle")) << "a consumed trigger does not fire again";

    // GREATER is strict: with a threshold of 2 a level of 2 stays in Idle, and 3 is the first
    // integer to pass.
    m_animator->SetInteger("level", 2);
    m_animator->Update(0.1f);
    EXPECT_TRUE(InState("Idle")) << "2 is not greater than 2";
    m_animator->SetInteger("level", 3);
    m_animator->Update(0.1f);
    EXPECT_TRUE(InState("High"));
}

TEST_F(AnimatorTests, StateEnterBehaviourFiresOncePerEntry) {
    for (int round = 0; round < 2; ++round) {
        m_animator->SetBool("isPressed", true);
        m_animator->Update(0.1f);
        // Stays in Pressed with isPressed still true. Without this second update the test could
        // not tell one enter call per entry from one per update.
        m_animator->Update(0.1f);
        m_animator->SetBool("isPressed", false);
        m_animator->Update(0.1f);
    }
    EXPECT_EQ(CountingBehaviour::s_enters, 2);
    EXPECT_EQ(CountingBehaviour::s_exits, 2);
}

// Samples Pop at the total times 0, 0.125, 0.25 and 0.35. The expected x is 10 * t / 0.5 and y is
// twice that: 7 and 14 at 0.35. The alpha key at 0.25 is hit exactly, while the event at 0.2 falls
// between two samples, so it has to be found from the span an update covers and not from the time
// it lands on.
TEST_F(AnimatorTests, ClipsSampleAtKeysAndBetweenAndCallEventsOnce) {
    SceneObject& child = m_object->GetChild(0);
    m_animator->Play("Pop");
    // m_step is a delta, but the expected values belong to the running total. m_calls counts from
    // the start as well, so its staying at 1 in the last row shows that the event did not repeat.
    struct Case { float m_step; glm::vec3 m_position; float m_alpha; bool m_childActive; int m_calls; };
    const Case k_cases[] = {
        {0.0f, {0, 0, 0}, 1.0f, true, 0},      // the first key
        {0.125f, {2.5f, 5, 0}, 1.0f, true, 0}, // between: linear; stepped holds
        {0.125f, {5, 10, 0}, 0.5f, true, 1},   // the stepped key; the event at 0.2 fired
        {0.1f, {7, 14, 0}, 0.5f, false, 1},    // the active flag steps off at 0.3
    };
    for (const Case& c : k_cases) {
        m_animator->Update(c.m_step);
        const glm::vec3 position = m_object->GetTransform().GetLocalPosition();
        EXPECT_NEAR(position.x, c.m_position.x, 1e-4f);
        EXPECT_NEAR(position.y, c.m_position.y, 1e-4f);
        EXPECT_FLOAT_EQ(m_renderer->GetColor().a, c.m_alpha);
        EXPECT_EQ(child.IsActiveSelf(), c.m_childActive);
        EXPECT_EQ(m_events->m_calls.size(), static_cast<std::size_t>(c.m_calls));
    }
    EXPECT_EQ(m_events->m_calls.front(), "OnPop");
}

TEST_F(AnimatorTests, UnknownNamesAreLoggedAndIgnored) {
    // Opened once the fixture is ready, so it counts only what this test logs: two SetBool calls
    // and a GetBool with the same unknown name give one warning.
    ScopedLogCapture capture;
    m_animator->SetBool("nope", true);
    m_animator->SetBool("nope", true);
    EXPECT_FALSE(m_animator->GetBool("nope"));
    EXPECT_EQ(capture.Count(LogLevel::WARNING), 1) << "logged once per name";
    // A state that does not exist leaves the layer where it was.
    m_animator->Play("Nowhere");
    EXPECT_TRUE(InState("Idle"));
    EXPECT_TRUE(capture.Contains("no state with hash"));
}

// A component with a float field that clips may animate.
class Gauge final : public Component {
public:
    float m_level = 0.0f;
    // The name given here is what a curve's m_property uses to reach the field; renaming one
    // without the other breaks the binding.
    static void DescribeFields(FieldList<Gauge>& out_fields) { out_fields.Add("m_level", &Gauge::m_level); }
};

// Float fields of registered components and UI colours, on a child, blended over a transition.
TEST(AnimatorBindingTests, FieldsAndColoursOfChildrenBlendOverTransitions) {
    TestWorld test;
    // Registered under the name that m_component uses in the curves below, and before the
    // controller is set.
    test->GetComponentRegistry().Register<Gauge>("Gauge");
    SceneObject& root = test->CreateObject("Root", nullptr, true);
    SceneObject& child = test->CreateObject("Needle", &root, true);
    Gauge* gauge = child.AddComponent<Gauge>();
    Image* image = child.AddComponent<Image>();
    Animator* animator = root.AddComponent<Animator>();
    // Each curve has a single key at time 0 and so holds a constant; a value in between can come
    // only from the blend. The layer names no default state, and the test counts on Low, the first
    // one listed, being the start.
    animator->SetController(AnimatorController::FromJson(Json::parse(R"({
      "m_parameters": [{"m_name": "full", "m_type": "BOOL"}],
      "m_clips": [
        {"m_name": "Low", "m_curves": [
          {"m_target": {"m_path": "Needle", "m_component": "Gauge", "m_property": "m_level"}, "m_keys": [{"m_time": 0, "m_value": [0]}]},
          {"m_target": {"m_path": "Needle", "m_component": "Image", "m_property": "color"}, "m_keys": [{"m_time": 0, "m_value": [1, 0, 0, 1]}]}]},
        {"m_name": "High", "m_curves": [
          {"m_target": {"m_path": "Needle", "m_component": "Gauge", "m_property": "m_level"}, "m_keys": [{"m_time": 0, "m_value": [10]}]},
          {"m_target": {"m_path": "Needle", "m_component": "Image", "m_property": "color"}, "m_keys": [{"m_time": 0, "m_value": [0, 0, 1, 1]}]}]}],
      "m_layers": [{"m_name": "Base", "m_states": [{"m_name": "Low", "m_clip": "Low"}, {"m_name": "High", "m_clip": "High"}],
        "m_transitions": [{"m_from": "Low", "m_to": "High", "m_duration": 0.4, "m_conditions": [{"m_parameter": "full", "m_mode": "IF"}]}]}]
    })"), "gauge"));
    animator->Update(0.1f);
    EXPECT_FLOAT_EQ(gauge->m_level, 0.0f);
    animator->SetBool("full", true);
    animator->Update(0.1f);  // the transition starts
    // The update that starts the transition adds nothing to its progress, so this one reaches 0.2
    // of 0.4. Level goes from 0 to 10 and stands at 5; red falls from 1 to 0.5 while blue rises
    // from 0 to 0.5.
    animator->Update(0.2f);  // halfway
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).m_shortNameHash, Animator::StringToHash("High"));
    EXPECT_NEAR(gauge->m_level, 5.0f, 1e-4f);
    EXPECT_NEAR(image->GetColor().r, 0.5f, 1e-4f);
    EXPECT_NEAR(image->GetColor().b, 0.5f, 1e-4f);
    // 0.2 + 0.3 runs past the duration of 0.4, so the blend is over and High alone sets the level.
    animator->Update(0.3f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_FLOAT_EQ(gauge->m_level, 10.0f);
}

// A controller with one bad part is refused as a whole: FromJson returns null and the log says
// why. Each row breaks one thing: no layers, an undefined clip, an undefined target state, an
// unknown parameter type.
TEST(AnimatorControllerTests, BrokenControllersAreRefused) {
    struct Case { const char* m_json; const char* m_log; };
    const Case k_cases[] = {
        {R"({"m_layers": []})", "no layer"},
        {R"({"m_layers": [{"m_states": [{"m_name": "A", "m_clip": "Missing"}]}]})", "missing clip"},
        {R"({"m_layers": [{"m_states": [{"m_name": "A"}], "m_transitions": [{"m_from": "A", "m_to": "B"}]}]})", "missing state"},
        {R"({"m_parameters": [{"m_name": "p", "m_type": "STRING"}], "m_layers": [{"m_states": [{"m_name": "A"}]}]})", "STRING"},
    };
    for (const Case& c : k_cases) {
        // A new capture for each row, so that a message from an earlier row cannot satisfy this
        // one.
        ScopedLogCapture capture;
        EXPECT_EQ(AnimatorController::FromJson(Json::parse(c.m_json), "broken"), nullptr) << c.m_json;
        EXPECT_TRUE(capture.Contains(c.m_log)) << capture.GetText();
    }
}

// A template names its controller; the animate stage advances it while it is live.
TEST(AnimatorStageTests, AdvancesAtTheAnimateStageOnlyWhileLive) {
    TestWorld test(0.05);
    test.WriteData("Animators/Pop.json", k_controller);
    test.WriteData("Prefabs/Popper.json", R"({"name": "Popper", "components": [
        {"type": "SpriteRenderer"}, {"type": "Animator", "m_controller": "Animators/Pop"}]})");
    SceneObject* object = test->Instantiate("Prefabs/Popper");
    ASSERT_NE(object, nullptr);
    Animator* animator = object->GetComponent<Animator>();
    ASSERT_NE(animator->m_controller, nullptr);
    test.Step();  // the clock's first frame
    // Play comes after the first step, which measures no time, so the next five steps of 0.05 give
    // a full 0.25 of the clip, where x is 5.
    animator->Play("Pop");
    test.Step(5);
    EXPECT_NEAR(object->GetTransform().GetLocalPosition().x, 5.0f, 1e-4f);
    object->SetActive(false);
    test.Step(5);
    // No step runs between this and the check, so the position shows what the five inactive steps
    // did: nothing.
    object->SetActive(true);
    EXPECT_NEAR(object->GetTransform().GetLocalPosition().x, 5.0f, 1e-4f) << "inactive: culled";
    test->GetClock().SetTimeScale(0.0f);
    test.Step(5);
    EXPECT_NEAR(object->GetTransform().GetLocalPosition().x, 5.0f, 1e-4f) << "game time stopped";
    // Unscaled time runs on at a time scale of 0. Four steps add 0.2 to the 0.25 already played,
    // and 0.45 gives x = 9. A fifth would reach the clip's end and the exit transition to Idle.
    animator->m_updateMode = Animator::UpdateMode::UNSCALED_TIME;
    test.Step(4);
    EXPECT_NEAR(object->GetTransform().GetLocalPosition().x, 9.0f, 1e-4f);
}

} // namespace
} // namespace engine::testing
