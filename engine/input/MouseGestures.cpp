/*
 * Plays a mouse as two touches on an Input: one stays where the gesture began, the other turns
 * about it or slides along a line from it. The mode says which gesture holds the pair, and both
 * gestures share one press and one release, so the touches go down and up together. Update has to
 * be called regularly, as the wheel gives a pinch no release of its own.
 */
#include "engine/input/MouseGestures.h"

#include "engine/input/Input.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

glm::vec2 MouseGestures::SecondTouch(float in_degrees, float in_distance) const {
    const float radians = glm::radians(in_degrees);
    return m_press + in_distance * glm::vec2(std::cos(radians), std::sin(radians));
}

void MouseGestures::Press(glm::vec2 in_position, Input& io_input) {
    m_press = in_position;
    m_distance = k_spread;
    io_input.PressFinger(k_firstFinger, m_press);
    m_second = SecondTouch(0.0f, m_distance);
    io_input.PressFinger(k_secondFinger, m_second);
}

void MouseGestures::Release(Input& io_input) {
    io_input.ReleaseFinger(k_secondFinger, m_second);
    io_input.ReleaseFinger(k_firstFinger, m_press);
    m_mode = Mode::NONE;
}

void MouseGestures::PressTwist(glm::vec2 in_position, Input& io_input) {
    // A twist takes over from a pinch; the pair is released first, so that Press does not press
    // touches already down.
    if (m_mode == Mode::PINCH) Release(io_input);
    if (m_mode != Mode::NONE) return;
    Press(in_position, io_input);
    m_mode = Mode::TWIST;
}

// The angle comes from the whole offset since the press, not from the last move: 90 px to the
// right gives -45°, whatever the path.
void MouseGestures::MoveTwist(glm::vec2 in_position, Input& io_input) {
    if (m_mode != Mode::TWIST) return;
    // Moving right turns clockwise, as a hand turning a knob would.
    m_second = SecondTouch(-(in_position.x - m_press.x) * k_degreesPerPixel, m_distance);
    io_input.MoveFinger(k_secondFinger, m_second);
}

void MouseGestures::ReleaseTwist(Input& io_input) {
    if (m_mode == Mode::TWIST) Release(io_input);
}

void MouseGestures::Notch(float in_notches, glm::vec2 in_pointer, double in_now, Input& io_input) {
    if (m_mode == Mode::TWIST || in_notches == 0.0f) return;
    if (m_mode == Mode::NONE) {
        Press(in_pointer, io_input);
        m_mode = Mode::PINCH;
    }
    // From 120 px, nine notches down reach the 12 px floor, which keeps touch 1 from crossing
    // touch 0.
    m_distance = std::max(k_closestPixels, m_distance + in_notches * k_notchPixels);
    m_second = SecondTouch(0.0f, m_distance);
    io_input.MoveFinger(k_secondFinger, m_second);
    m_lastNotch = in_now;
}

void MouseGestures::Update(double in_now, Input& io_input) {
    if (m_mode == Mode::PINCH && in_now - m_lastNotch >= k_pinchHold) Release(io_input);
}

} // namespace engine
