#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/testing/TestWorld.h"

#include <SDL_events.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

class InputTests : public ::testing::Test {
protected:
    InputTests() : m_input(m_test.GetWorld()) {}
    testing::TestWorld m_test;
    Input m_input;
};

TEST_F(InputTests, TheMouseIsTouchZeroThroughItsPhases) {
    struct Step { int m_action; glm::vec2 m_at; bool m_down, m_held, m_up; int m_touches; TouchPhase m_phase; };
    enum { NONE, PRESS, MOVE, RELEASE };
    const Step k_steps[] = {
        {PRESS, {10, 20}, true, true, false, 1, TouchPhase::BEGAN},
        {NONE, {10, 20}, false, true, false, 1, TouchPhase::STATIONARY},
        {MOVE, {15, 20}, false, true, false, 1, TouchPhase::MOVED},
        {RELEASE, {15, 20}, false, false, true, 1, TouchPhase::ENDED},
        {NONE, {15, 20}, false, false, false, 0, TouchPhase::BEGAN},
    };
    for (const Step& step : k_steps) {
        if (step.m_action == PRESS) m_input.PressPointer(step.m_at);
        if (step.m_action == MOVE) m_input.MovePointer(step.m_at);
        if (step.m_action == RELEASE) m_input.ReleasePointer(step.m_at);
        m_test.Step();
        EXPECT_EQ(m_input.GetMouseButtonDown(0), step.m_down);
        EXPECT_EQ(m_input.GetMouseButton(0), step.m_held);
        EXPECT_EQ(m_input.GetMouseButtonUp(0), step.m_up);
        ASSERT_EQ(m_input.GetTouchCount(), step.m_touches);
        if (step.m_touches > 0) {
            EXPECT_EQ(m_input.GetTouch(0).m_phase, step.m_phase);
            EXPECT_EQ(m_input.GetTouch(0).m_position, step.m_at);
        }
    }
}

// The developer overlay takes presses on its windows only; the game never sees them.
TEST_F(InputTests, ACaptureTakesOnlyThePressesItClaims) {
    m_input.SetPointerCapture([](glm::vec2 in_at) { return in_at.x < 100.0f; });
    m_input.PressPointer({50, 50});
    m_test.Step();
    EXPECT_TRUE(m_input.IsPointerCaptured());
    EXPECT_FALSE(m_input.GetMouseButton(0));
    EXPECT_EQ(m_input.GetTouchCount(), 0);
    m_input.ReleasePointer({300, 50});  // released elsewhere: still the overlay's
    m_test.Step();
    EXPECT_FALSE(m_input.IsPointerCaptured());
    EXPECT_FALSE(m_input.GetMouseButtonUp(0));

    m_input.PressFinger(3, {40, 10});
    m_input.ReleaseFinger(3, {40, 10});
    m_test.Step();
    EXPECT_EQ(m_input.GetTouchCount(), 0);
    EXPECT_FALSE(m_input.IsPointerCaptured());

    m_input.PressPointer({200, 50});
    m_test.Step();
    EXPECT_FALSE(m_input.IsPointerCaptured());
    EXPECT_TRUE(m_input.GetMouseButtonDown(0));
}

TEST_F(InputTests, FingersDriveThePointerAndMultiTouchCanBeOff) {
    m_input.PressFinger(7, {100, 100});
    m_input.PressFinger(8, {200, 100});
    m_test.Step();
    EXPECT_TRUE(m_input.GetMouseButtonDown(0));
    EXPECT_EQ(m_input.GetMousePosition(), glm::vec2(100, 100));
    EXPECT_EQ(m_input.GetTouchCount(), 2);
    m_input.SetMultiTouchEnabled(false);
    m_input.MoveFinger(8, {210, 100});  // not the primary finger: the pointer stays
    m_test.Step();
    EXPECT_EQ(m_input.GetTouchCount(), 1);
    EXPECT_EQ(m_input.GetTouch(0).m_fingerId, 7);
    EXPECT_EQ(m_input.GetMousePosition(), glm::vec2(100, 100));
    m_input.ReleaseFinger(7, {100, 100});
    m_test.Step();
    EXPECT_TRUE(m_input.GetMouseButtonUp(0));
}

TEST_F(InputTests, EscapeIsTheBackKeyOnceAPress) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_ESCAPE;
    m_input.HandleEvent(event);
    m_test.Step();
    EXPECT_TRUE(m_input.IsBackPressed());
    event.key.repeat = 1;  // held: repeats are not new presses
    m_input.HandleEvent(event);
    m_test.Step();
    EXPECT_FALSE(m_input.IsBackPressed());
    EXPECT_TRUE(m_input.GetKey(KeyCode::ESCAPE));
    EXPECT_TRUE(m_input.GetAccelerationEvents().empty());
}

TEST_F(InputTests, ScriptsReplayOnTheirFrames) {
    std::string error;
    std::optional<InputScript> script = InputScript::Parse("# a tap and the back key\n1 tap 50 60\n\n3 key escape\n", error);
    ASSERT_TRUE(script) << error;
    m_input.SetScript(std::make_unique<InputScript>(std::move(*script)));
    struct Expect { bool m_down, m_up, m_back; };
    const Expect k_frames[] = {{false, false, false}, {true, false, false}, {false, true, false}, {false, false, true},
                               {false, false, false}};
    for (const Expect& frame : k_frames) {
        m_test.Step();
        EXPECT_EQ(m_input.GetMouseButtonDown(0), frame.m_down);
        EXPECT_EQ(m_input.GetMouseButtonUp(0), frame.m_up);
        EXPECT_EQ(m_input.IsBackPressed(), frame.m_back);
    }
    EXPECT_EQ(m_input.GetMousePosition(), glm::vec2(50, 60));
}

TEST_F(InputTests, MalformedScriptsAreRefused) {
    const char* k_bad[] = {"x down 1 2", "1 down 1", "1 jump 1 2", "1 key f13", "-1 up 1 2",
                            "9223372036854775807 tap 1 2", "9223372036854775807 key escape"};
    for (const char* text : k_bad) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(text, error)) << text;
        EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }
}

} // namespace
} // namespace engine
