#pragma once
// Two-finger gestures from a mouse, so that a desktop player can do what two fingers do on a
// touch screen (only while multi-touch is on). A right press puts touch 0 at the pointer and
// touch 1 120 px to its right; horizontal motion then turns touch 1 about the press, 0.5° a
// pixel (a twist), until the button is released. A wheel notch puts the same pair at the
// pointer and moves touch 1 12 px out (wheel up) or in (down); the pair is released 0.25 s
// after the last notch (a pinch). Gestures read touches only, so nothing else needs to know.
// Owned by Input. Main thread.

#include <glm/vec2.hpp>

namespace engine {

class Input;

class MouseGestures {
public:
    static constexpr float k_spread = 120.0f;         // pixels from touch 0 to touch 1
    static constexpr float k_degreesPerPixel = 0.5f;  // of horizontal motion, while twisting
    static constexpr float k_notchPixels = 12.0f;     // touch 1 moves this much a wheel notch
    static constexpr float k_closestPixels = 12.0f;   // a pinch never brings the touches closer
    static constexpr double k_pinchHold = 0.25;       // seconds after the last notch
    static constexpr int k_firstFinger = 0;
    static constexpr int k_secondFinger = 1;

    bool IsTwisting() const { return m_mode == Mode::TWIST; }

    void PressTwist(glm::vec2 in_position, Input& io_input);
    void MoveTwist(glm::vec2 in_position, Input& io_input);
    void ReleaseTwist(Input& io_input);
    // in_notches > 0 spreads the touches, < 0 brings them closer.
    void Notch(float in_notches, glm::vec2 in_pointer, double in_now, Input& io_input);
    // Releases a pinch once its hold has passed.
    void Update(double in_now, Input& io_input);

private:
    enum class Mode { NONE, TWIST, PINCH };
    void Press(glm::vec2 in_position, Input& io_input);
    void Release(Input& io_input);
    glm::vec2 SecondTouch(float in_degrees, float in_distance) const;

    Mode m_mode = Mode::NONE;
    glm::vec2 m_press{0.0f};
    glm::vec2 m_second{0.0f};  // where touch 1 is now
    float m_distance = k_spread;
    double m_lastNotch = 0.0;
};

} // namespace engine
