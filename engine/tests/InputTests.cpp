/*
 * Feeds Input with pointer, finger, key and script events and checks what a game would read from
 * it in each frame. Events are queued first and become visible when the world steps, and down, up
 * and phase values describe that one frame, so the tests step between events and query straight
 * after. The later tests send SDL events for the right button and the wheel, which Input turns
 * into a pair of touches. Touches, the mouse button and the pointer position are checked together
 * because the first touch drives the pointer.
 */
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
    // Declared before m_input, which is built from its world and has to be destroyed before it.
    testing::TestWorld m_test;
    Input m_input;
};

TEST_F(InputTests, TheMouseIsTouchZeroThroughItsPhases) {
    struct Step { int m_action; glm::vec2 m_at; bool m_down, m_held, m_up; int m_touches; TouchPhase m_phase; };
    enum { NONE, PRESS, MOVE, RELEASE };
    // One row per frame. The press frame counts as both down and held. The release frame is no
    // longer held but still shows its touch, as ENDED. The touch is gone one frame later, so the
    // phase in the last row is not compared.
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
        // An assertion that stops the test, because the lines below index touch 0 and need the
        // count to be right.
        ASSERT_EQ(m_input.GetTouchCount(), step.m_touches);
        if (step.m_touches > 0) {
            EXPECT_EQ(m_input.GetTouch(0).m_phase, step.m_phase);
            EXPECT_EQ(m_input.GetTouch(0).m_position, step.m_at);
        }
    }
}

// The developer overlay takes presses on its windows only; the game never sees them.
TEST_F(InputTests, ACaptureTakesOnlyThePressesItClaims) {
    // The callback claims presses left of x = 100. It decides at the press, and the whole gesture
    // up to the release then follows that decision.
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

    // A whole tap within one step. The press at x = 40 is claimed, so the game sees no touch, and
    // the release in the same step has already ended the capture.
    m_input.PressFinger(3, {40, 10});
    m_input.ReleaseFinger(3, {40, 10});
    m_test.Step();
    EXPECT_EQ(m_input.GetTouchCount(), 0);
    EXPECT_FALSE(m_input.IsPointerCaptured());

    // At x = 200 the callback declines, so the game gets this press even though earlier ones were
    // claimed.
    m_input.PressPointer({200, 50});
    m_test.Step();
    EXPECT_FALSE(m_input.IsPointerCaptured());
    EXPECT_TRUE(m_input.GetMouseButtonDown(0));
}

TEST_F(InputTests, FingersDriveThePointerAndMultiTouchCanBeOff) {
    // The first finger down becomes the primary one and drives the mouse button and position. The
    // ids are arbitrary and need not start at zero.
    m_input.PressFinger(7, {100, 100});
    m_input.PressFinger(8, {200, 100});
    m_test.Step();
    EXPECT_TRUE(m_input.GetMouseButtonDown(0));
    EXPECT_EQ(m_input.GetMousePosition(), glm::vec2(100, 100));
    EXPECT_EQ(m_input.GetTouchCount(), 2);
    // Both fingers are still down at this point. Turning multi-touch off hides finger 8 and keeps
    // the primary finger 7.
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
    // Zero-initialised, so the repeat count starts at 0 and the first event is a fresh press.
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
    // No key-up event was sent, so the key still counts as held although the back press lasted a
    // single frame.
    EXPECT_TRUE(m_input.GetKey(KeyCode::ESCAPE));
    EXPECT_TRUE(m_input.GetAccelerationEvents().empty());
}

TEST_F(InputTests, ScriptsReplayOnTheirFrames) {
    std::string error;
    // Each line starts with its frame number. Comment lines and blank lines are skipped.
    std::optional<InputScript> script = InputScript::Parse("# a tap and the back key\n1 tap 50 60\n\n3 key escape\n", error);
    ASSERT_TRUE(script) << error;
    m_input.SetScript(std::make_unique<InputScript>(std::move(*script)));
    struct Expect { bool m_down, m_up, m_back; };
    // Frames count from 0, so the first step does nothing. The tap goes down in frame 1 and up in
    // frame 2, and the key follows in frame 3.
    const Expect k_frames[] = {{false, false, false}, {true, false, false}, {false, true, false}, {false, false, true},
                               {false, false, false}};
    for (const Expect& frame : k_frames) {
        m_test.Step();
        EXPECT_EQ(m_input.GetMouseButtonDown(0), frame.m_down);
        EXPECT_EQ(m_input.GetMouseButtonUp(0), frame.m_up);
        EXPECT_EQ(m_input.IsBackPressed(), frame.m_back);
    }
    // The pointer stays where the tap left it after the script has run out.
    EXPECT_EQ(m_input.GetMousePosition(), glm::vec2(50, 60));
}

TEST_F(InputTests, MalformedScriptsAreRefused) {
    // A tap is released one frame after its press, so the largest 64-bit frame number leaves no
    // room for it; a key is refused there too. Other rows hold touch ids that are too large,
    // negative or fractional, an id given to tap, which takes none, and missing or extra values.
    const char* k_bad[] = {"x down 1 2", "1 down 1", "1 jump 1 2", "1 key f13", "-1 up 1 2",
                            "9223372036854775807 tap 1 2", "9223372036854775807 key escape",
                            "1 down 10 1 2", "1 move -1 1 2", "1 up 1.5 1 2", "1 tap 1 2 3", "1 down 1 2 3 4", "1 down 1 2 x"};
    for (const char* text : k_bad) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(text, error)) << text;
        // The message has to name the line, so that the writer of a longer script can find the
        // mistake.
        EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }
}

TEST_F(InputTests, ScriptedTouchIdsPressMoveAndReleaseFingers) {
    std::string error;
    std::optional<InputScript> script =
        InputScript::Parse("1 down 0 100 100\n1 down 1 220 100\n2 move 1 230 110\n3 up 1 230 110\n3 up 0 100 100\n", error);
    ASSERT_TRUE(script) << error;
    m_input.SetScript(std::make_unique<InputScript>(std::move(*script)));
    // Two steps, because frame 0 is empty and both presses belong to frame 1. With an extra value
    // before the position, that value is the touch id.
    m_test.Step(2);
    ASSERT_EQ(m_input.GetTouchCount(), 2);
    EXPECT_EQ(m_input.GetTouch(1).m_fingerId, 1);
    EXPECT_EQ(m_input.GetTouch(1).m_phase, TouchPhase::BEGAN);
    EXPECT_TRUE(m_input.GetMouseButtonDown(0));  // touch 0 drives the pointer
    m_test.Step();
    EXPECT_EQ(m_input.GetTouch(1).m_phase, TouchPhase::MOVED);
    // From (220, 100) to (230, 110). Touch 0 has no line in this frame and so stays STATIONARY.
    EXPECT_EQ(m_input.GetTouch(1).m_deltaPosition, glm::vec2(10, 10));
    EXPECT_EQ(m_input.GetTouch(0).m_phase, TouchPhase::STATIONARY);
    m_test.Step();
    // Both touches were released in frame 3 but still count for that frame. They are gone in the
    // next.
    ASSERT_EQ(m_input.GetTouchCount(), 2);
    EXPECT_EQ(m_input.GetTouch(0).m_phase, TouchPhase::ENDED);
    EXPECT_TRUE(m_input.GetMouseButtonUp(0));
    m_test.Step();
    EXPECT_EQ(m_input.GetTouchCount(), 0);
}

// The right button and the wheel as two fingers, through the window's own events.
class MouseGestureTests : public InputTests {
protected:
    void Mouse(uint32_t in_type, int in_x, int in_y, uint8_t in_button = SDL_BUTTON_RIGHT) {
        SDL_Event event{};
        event.type = in_type;
        // SDL_Event is a union, so the position must be written to the member that matches the
        // event type. The button applies only to presses and releases.
        if (in_type == SDL_MOUSEMOTION) {
            event.motion.x = in_x;
            event.motion.y = in_y;
        } else {
            event.button.button = in_button;
            event.button.x = in_x;
            event.button.y = in_y;
        }
        m_input.HandleEvent(event);
    }
    // Positive notches widen the pair of touches and negative ones narrow it. The event carries no
    // position of its own.
    void Wheel(float in_notches) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.preciseY = in_notches;
        m_input.HandleEvent(event);
    }
    // Reads touches 0 and 1, so the caller has to make sure first that two touches exist.
    float Spread() const { return glm::length(m_input.GetTouch(1).m_position - m_input.GetTouch(0).m_position); }
};

TEST_F(MouseGestureTests, ARightDragTurnsTheSecondTouchAboutThePress) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    m_test.Step();
    ASSERT_EQ(m_input.GetTouchCount(), 2);
    // The press position is read back from the touch and not assumed to be (100, 100), so the
    // checks below hold whatever mapping lies between window and input coordinates.
    const glm::vec2 press = m_input.GetTouch(0).m_position;
    EXPECT_EQ(m_input.GetTouch(1).m_position, press + glm::vec2(MouseGestures::k_spread, 0));
    // The right press also reads as the main button going down, since touch 0 of the pair drives
    // the pointer.
    EXPECT_TRUE(m_input.GetMouseButtonDown(0));

    Mouse(SDL_MOUSEMOTION, 280, 100);  // 180 px right: a quarter turn clockwise
    m_test.Step();
    EXPECT_EQ(m_input.GetTouch(0).m_position, press);
    // The second touch starts k_spread to the right of the press and ends k_spread below it in y,
    // at the same x. The comparison allows a small error because a rotated position is subject to
    // rounding.
    EXPECT_NEAR(m_input.GetTouch(1).m_position.x, press.x, 1e-3f);
    EXPECT_NEAR(m_input.GetTouch(1).m_position.y, press.y - MouseGestures::k_spread, 1e-3f);

    Mouse(SDL_MOUSEBUTTONUP, 280, 100);
    m_test.Step();
    EXPECT_EQ(m_input.GetTouch(1).m_phase, TouchPhase::ENDED);
    m_test.Step();
    EXPECT_EQ(m_input.GetTouchCount(), 0);
}

TEST_F(MouseGestureTests, WheelNotchesPinchAndThePairLetsGoAQuarterSecondAfterTheLast) {
    // Places the pointer first, because the wheel events sent here say nothing about where they
    // happen.
    Mouse(SDL_MOUSEMOTION, 300, 200);
    Wheel(1.0f);
    m_test.Step();
    ASSERT_EQ(m_input.GetTouchCount(), 2);
    EXPECT_FLOAT_EQ(Spread(), MouseGestures::k_spread + MouseGestures::k_notchPixels);
    Wheel(-2.0f);
    m_test.Step(10);  // 0.2 s: still held
    ASSERT_EQ(m_input.GetTouchCount(), 2);
    // Notches add up while the pair is held: one up and two down leave one down, so the spread is
    // one notch below its starting value.
    EXPECT_FLOAT_EQ(Spread(), MouseGestures::k_spread - MouseGestures::k_notchPixels);
    // Thirteen steps of 0.02 s make 0.26 s since the last notch, just past the quarter second.
    // Counted from the first notch, the pair would have ended one step earlier and be gone by now.
    m_test.Step(3);
    ASSERT_EQ(m_input.GetTouchCount(), 2);
    EXPECT_EQ(m_input.GetTouch(1).m_phase, TouchPhase::ENDED);
    m_test.Step();
    EXPECT_EQ(m_input.GetTouchCount(), 0);
}

TEST_F(MouseGestureTests, WithMultiTouchOffTheRightButtonIsAPlainButton) {
    // The gestures need two touches, so with multi-touch off the right button reports as mouse
    // button 1 and the wheel creates no touches.
    m_input.SetMultiTouchEnabled(false);
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    Wheel(1.0f);
    m_test.Step();
    EXPECT_TRUE(m_input.GetMouseButtonDown(1));
    EXPECT_EQ(m_input.GetTouchCount(), 0);
}

} // namespace
} // namespace engine
