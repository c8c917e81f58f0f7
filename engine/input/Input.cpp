/*
 * Collects platform, script and gesture input as it arrives and turns it once a frame into a
 * stable state for the game to read. HandleEvent converts SDL events to screen pixels and passes
 * them to the Press, Move, Release and Key calls or to m_gestures. Those calls write the pending
 * and held-now fields; Update, run in the INPUT stage, copies them to the fields behind the
 * getters and clears the one-frame edges. A press claimed by the capture callback sets m_captured
 * instead of a button or touch.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/render/Screen.h"

#include <SDL_events.h>
#include <SDL_video.h>

#include <algorithm>

namespace engine {
namespace {

// SDL window coordinates (top-left origin, window units) to screen pixels (bottom-left origin).
glm::vec2 FromWindow(uint32_t in_windowId, int in_x, int in_y) {
    // An unknown or zero-sized window keeps a scale of 1, which also avoids dividing by zero.
    float scaleX = 1.0f, scaleY = 1.0f;
    if (SDL_Window* window = SDL_GetWindowFromID(in_windowId)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0) {
            scaleX = static_cast<float>(Screen::GetWidth()) / w;
            scaleY = static_cast<float>(Screen::GetHeight()) / h;
        }
    }
    // The half unit aims at the middle of the window unit. With a 640 by 360 window on a 1280 by
    // 720 screen, (0, 0) becomes (1, 719).
    return {(in_x + 0.5f) * scaleX, Screen::GetHeight() - (in_y + 0.5f) * scaleY};
}

// SDL gives finger positions from 0 to 1 with y down: (0.25, 0.25) on a 1280 by 720 screen becomes
// (320, 540).
glm::vec2 FromNormalised(float in_x, float in_y) {
    return {in_x * Screen::GetWidth(), (1.0f - in_y) * Screen::GetHeight()};
}

// On false out_key is left unset, so callers must test the answer before reading it.
bool ToKeyCode(SDL_Keycode in_key, KeyCode& out_key) {
    switch (in_key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: out_key = KeyCode::ESCAPE; return true;
    case SDLK_RETURN: out_key = KeyCode::RETURN; return true;
    case SDLK_SPACE: out_key = KeyCode::SPACE; return true;
    case SDLK_BACKSPACE: out_key = KeyCode::BACKSPACE; return true;
    default: return false;
    }
}

} // namespace

Input::Input(World& in_world) : m_world(in_world) {
    m_world.GetContext().Attach(*this);
    m_pendingAcceleration.reserve(16);
    m_acceleration.reserve(16);
    m_stageHandler = m_world.AddStageHandler(World::Stage::INPUT, [this] { Update(); });
}

Input::~Input() {
    m_world.RemoveStageHandler(m_stageHandler);
    m_world.GetContext().Detach(*this);
}

Input* Input::Current() { return World::FindCurrent<Input>(); }

bool Input::GetMouseButton(int in_button) const { return in_button >= 0 && in_button < k_buttons && m_held[in_button]; }
bool Input::GetMouseButtonDown(int in_button) const { return in_button >= 0 && in_button < k_buttons && m_down[in_button]; }
bool Input::GetMouseButtonUp(int in_button) const { return in_button >= 0 && in_button < k_buttons && m_up[in_button]; }

// The reference points into this frame's table, or to a shared empty touch when the index is out
// of range. Update overwrites the table.
const Touch& Input::GetTouch(int in_index) const {
    static const Touch s_none{};
    if (in_index < 0 || in_index >= GetTouchCount()) {
        Log::Error("Input::GetTouch", "touch {} asked, {} present; answered an empty touch", in_index, m_touchCount);
        return s_none;
    }
    return m_touches[in_index];
}

// ---------------------------------------------------------------------------------------------
// Feeding

void Input::HandleEvent(const SDL_Event& in_event) {
    switch (in_event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // SDL also reports touches as mouse events under this id; taking both would press twice.
        if (in_event.button.which == SDL_TOUCH_MOUSEID) break;  // fingers come as finger events
        // Left is 0, right is 1, and the middle and extra buttons share 2.
        const int button = in_event.button.button == SDL_BUTTON_LEFT ? 0 : in_event.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        const glm::vec2 position = FromWindow(in_event.button.windowID, in_event.button.x, in_event.button.y);
        const bool down = in_event.type == SDL_MOUSEBUTTONDOWN;
        // IsTwisting is tested as well so that a twist begun with multi-touch on still gets its
        // release after multi-touch is switched off.
        if (button == 1 && (m_multiTouch || m_gestures.IsTwisting())) {
            if (down) m_gestures.PressTwist(position, *this); else m_gestures.ReleaseTwist(*this);
        } else if (down) {
            PressPointer(position, button);
        } else {
            ReleasePointer(position, button);
        }
        break;
    }
    case SDL_MOUSEMOTION: {
        if (in_event.motion.which == SDL_TOUCH_MOUSEID) break;
        const glm::vec2 position = FromWindow(in_event.motion.windowID, in_event.motion.x, in_event.motion.y);
        if (m_gestures.IsTwisting()) m_gestures.MoveTwist(position, *this); else MovePointer(position);
        break;
    }
    case SDL_MOUSEWHEEL:
        if (in_event.wheel.which == SDL_TOUCH_MOUSEID || !m_multiTouch) break;
        // A flipped wheel reports the opposite sign, so it is turned back: -1 flipped counts as 1.
        m_gestures.Notch(in_event.wheel.preciseY * (in_event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f),
                         m_positionNow, m_world.GetClock().GetRealtimeSinceStartupAsDouble(), *this);
        break;
    case SDL_FINGERDOWN: PressFinger(static_cast<int>(in_event.tfinger.fingerId), FromNormalised(in_event.tfinger.x, in_event.tfinger.y)); break;
    case SDL_FINGERMOTION: MoveFinger(static_cast<int>(in_event.tfinger.fingerId), FromNormalised(in_event.tfinger.x, in_event.tfinger.y)); break;
    case SDL_FINGERUP: ReleaseFinger(static_cast<int>(in_event.tfinger.fingerId), FromNormalised(in_event.tfinger.x, in_event.tfinger.y)); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        KeyCode key;
        // Key repeats are dropped, and the order of the tests keeps an unset key from being used.
        if (in_event.key.repeat == 0 && ToKeyCode(in_event.key.keysym.sym, key)) Key(key, in_event.type == SDL_KEYDOWN);
        break;
    }
    default: break;
    }
}

void Input::PressPointer(glm::vec2 in_position, int in_button) {
    if (in_button < 0 || in_button >= k_buttons) return;
    m_positionNow = in_position;
    // The position is stored before this test because the overlay reads the pointer from here too.
    // A captured press leaves the button fields alone, so the game sees neither down nor held.
    if (in_button == 0 && m_pointerCapture && m_pointerCapture(in_position)) {
        m_captured = true;
        return;
    }
    // Down and held are kept apart so that a click pressed and released between two Updates still
    // shows both its down and its up, with held false.
    m_pendingDown[in_button] = true;
    m_heldNow[in_button] = true;
}

void Input::MovePointer(glm::vec2 in_position) { m_positionNow = in_position; }

void Input::ReleasePointer(glm::vec2 in_position, int in_button) {
    if (in_button < 0 || in_button >= k_buttons) return;
    m_positionNow = in_position;
    if (in_button == 0 && m_captured) {
        m_captured = false;
        return;
    }
    // A release without a recorded press gives no up.
    if (m_heldNow[in_button]) m_pendingUp[in_button] = true;
    m_heldNow[in_button] = false;
}

// Free slots have id -1, so asking for -1 finds one. PressFinger refuses negative ids for the same
// reason.
Input::Finger* Input::FindFinger(int in_id) {
    for (Finger& finger : m_fingers) {
        if (finger.m_id == in_id) return &finger;
    }
    return nullptr;
}

void Input::PressFinger(int in_finger, glm::vec2 in_position) {
    if (m_pointerCapture && m_pointerCapture(in_position)) {
        m_positionNow = in_position;
        m_captured = true;
        return;
    }
    // Worked out before the new finger takes its slot. Lifted fingers still waiting for Update do
    // not count as down.
    const bool first = std::none_of(m_fingers.begin(), m_fingers.end(), [](const Finger& in_f) { return in_f.m_id >= 0 && !in_f.m_ended; });
    Finger* finger = FindFinger(-1);
    if (finger == nullptr || in_finger < 0) return;  // more fingers than we track
    *finger = Finger{in_finger, in_position, in_position, true, false};
    if (first) {
        m_primaryFinger = in_finger;
        PressPointer(in_position, 0);
    }
}

void Input::MoveFinger(int in_finger, glm::vec2 in_position) {
    Finger* finger = FindFinger(in_finger);
    if (finger == nullptr) return;
    finger->m_position = in_position;
    if (in_finger == m_primaryFinger) MovePointer(in_position);
}

void Input::ReleaseFinger(int in_finger, glm::vec2 in_position) {
    Finger* finger = FindFinger(in_finger);
    if (finger == nullptr) {
        m_captured = false;  // a finger the overlay took, or one we do not track
        return;
    }
    finger->m_position = in_position;
    // The slot stays taken until Update has reported the finger as ENDED.
    finger->m_ended = true;
    if (in_finger == m_primaryFinger) {
        // No other finger takes over the pointer. If fingers 1 and 2 are down and 1 lifts, the
        // pointer stays up until 2 has lifted too and a new finger lands.
        m_primaryFinger = -1;
        ReleasePointer(in_position, 0);
    }
}

// Records changes only: a second down without an up between them sets no new edge, nor does an up
// for a key that is not held.
void Input::Key(KeyCode in_key, bool in_down) {
    const int index = Index(in_key);
    if (index < 0 || index >= static_cast<int>(KeyCode::COUNT)) return;
    if (in_down) {
        if (!m_keyHeldNow[index]) m_pendingKeyDown[index] = true;
        m_keyHeldNow[index] = true;
    } else {
        if (m_keyHeldNow[index]) m_pendingKeyUp[index] = true;
        m_keyHeldNow[index] = false;
    }
}

void Input::AddAcceleration(const glm::vec3& in_acceleration) {
    m_pendingAcceleration.push_back({in_acceleration, 0.0f});
}

void Input::SetScript(std::unique_ptr<InputScript> in_script) { m_script = std::move(in_script); }

// ---------------------------------------------------------------------------------------------
// The frame

void Input::Update() {
    // The script and the gestures run before the copies below, so what they feed counts in this
    // same frame. m_frame counts Updates since construction, not since SetScript: a script set
    // after 100 Updates is first fed 100.
    if (m_script != nullptr) m_script->Feed(m_frame, *this);
    m_gestures.Update(m_world.GetClock().GetRealtimeSinceStartupAsDouble(), *this);
    ++m_frame;

    m_down = m_pendingDown;
    m_up = m_pendingUp;
    m_held = m_heldNow;
    // The edges last a single frame, while the held-now fields carry over until a release.
    m_pendingDown = {};
    m_pendingUp = {};
    const glm::vec2 previousPosition = m_position;
    m_position = m_positionNow;

    m_keyDown = m_pendingKeyDown;
    m_keyUp = m_pendingKeyUp;
    m_keyHeld = m_keyHeldNow;
    m_pendingKeyDown = {};
    m_pendingKeyUp = {};

    // Swapping keeps the memory of both vectors in use. The clear drops the previous frame's
    // readings, which the swap moved into the pending vector.
    m_acceleration.swap(m_pendingAcceleration);
    m_pendingAcceleration.clear();
    // A frame without readings keeps the last known acceleration.
    if (!m_acceleration.empty()) m_lastAcceleration = m_acceleration.back().m_acceleration;

    // Touches: real fingers, else the mouse as touch 0.
    m_touchCount = 0;
    for (Finger& finger : m_fingers) {
        if (finger.m_id < 0) continue;
        // With multi-touch off, just the first occupied slot is reported; the others still advance
        // and free their slots below.
        if (m_multiTouch || m_touchCount == 0) {
            Touch& touch = m_touches[m_touchCount++];
            touch.m_fingerId = finger.m_id;
            touch.m_position = finger.m_position;
            // Measured from the last reported position, which starts at the press point. A finger
            // pressed at x 100 and moved to 130 before Update is BEGAN with a delta of 30.
            touch.m_deltaPosition = finger.m_position - finger.m_reported;
            touch.m_phase = finger.m_ended ? TouchPhase::ENDED
                            : finger.m_began ? TouchPhase::BEGAN
                            : touch.m_deltaPosition != glm::vec2(0.0f) ? TouchPhase::MOVED : TouchPhase::STATIONARY;
        }
        finger.m_reported = finger.m_position;
        finger.m_began = false;
        // Freed after the touch was filled in, so the ENDED frame is still seen.
        if (finger.m_ended) finger = Finger{};
    }
    // The up edge is included so the mouse touch gets its ENDED frame. When a finger drives the
    // pointer, its own touch is already counted and this is skipped.
    if (m_touchCount == 0 && (m_held[0] || m_down[0] || m_up[0])) {
        Touch& touch = m_touches[m_touchCount++];
        touch.m_fingerId = 0;
        touch.m_position = m_position;
        // The first frame has no delta; otherwise the mouse's travel before the press would look
        // like a drag.
        touch.m_deltaPosition = m_mouseTouchActive ? m_position - previousPosition : glm::vec2(0.0f);
        // Release is tested first, so a click that fits between two Updates is a single ENDED
        // touch.
        touch.m_phase = m_up[0] ? TouchPhase::ENDED
                        : m_down[0] ? TouchPhase::BEGAN
                        : touch.m_deltaPosition != glm::vec2(0.0f) ? TouchPhase::MOVED : TouchPhase::STATIONARY;
        m_mouseTouchActive = m_held[0];
    } else {
        m_mouseTouchActive = false;
    }
}

} // namespace engine
