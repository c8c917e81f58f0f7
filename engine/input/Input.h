#pragma once
// The player's input as the game reads it each frame: the primary pointer (mouse button 0 or
// the first finger: held, pressed this frame, released this frame, position), touches (the
// mouse reported as touch 0 when no finger is down; only the first finger when multi-touch is
// off), keys (the back key is Escape, and Android's back), and accelerometer events (none on
// a desktop). Platform events arrive through HandleEvent (Application::AddEventHandler) or,
// from a script, through the Press/Move/Release/Key calls; the World's INPUT stage turns what
// arrived since the last frame into this frame's state. Screen positions are pixels with the
// origin at the bottom left. One per World, owned by whoever runs the frames. Main thread.

#include "engine/input/MouseGestures.h"

#include <glm/glm.hpp>

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

union SDL_Event;

namespace engine {

class InputScript;
class World;

enum class TouchPhase { BEGAN, MOVED, STATIONARY, ENDED, CANCELED };
enum class KeyCode { ESCAPE, RETURN, SPACE, BACKSPACE, COUNT };

struct Touch {
    int m_fingerId = 0;
    glm::vec2 m_position{0.0f};
    glm::vec2 m_deltaPosition{0.0f};
    TouchPhase m_phase = TouchPhase::BEGAN;
};

struct AccelerationEvent {
    glm::vec3 m_acceleration{0.0f};
    float m_deltaTime = 0.0f;
};

class Input {
public:
    static constexpr int k_maxTouches = 10;
    static constexpr int k_buttons = 3;

    explicit Input(World& in_world);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The input of the running world, or null.
    static Input* Current();

    // --- This frame's state
    bool GetMouseButton(int in_button) const;
    bool GetMouseButtonDown(int in_button) const;
    bool GetMouseButtonUp(int in_button) const;
    glm::vec2 GetMousePosition() const { return m_position; }
    int GetTouchCount() const { return static_cast<int>(m_touchCount); }
    // Touches of this frame. Valid until the next frame starts; copy what you keep.
    std::span<const Touch> GetTouches() const { return {m_touches.data(), m_touchCount}; }
    const Touch& GetTouch(int in_index) const;
    bool IsMultiTouchEnabled() const { return m_multiTouch; }
    void SetMultiTouchEnabled(bool in_enabled) { m_multiTouch = in_enabled; }
    bool GetKey(KeyCode in_key) const { return m_keyHeld[Index(in_key)]; }
    bool GetKeyDown(KeyCode in_key) const { return m_keyDown[Index(in_key)]; }
    bool GetKeyUp(KeyCode in_key) const { return m_keyUp[Index(in_key)]; }
    // Escape, or the device's back key.
    bool IsBackPressed() const { return GetKeyDown(KeyCode::ESCAPE); }
    // Accelerometer readings of this frame (none on a desktop). Valid until the next frame.
    std::span<const AccelerationEvent> GetAccelerationEvents() const { return m_acceleration; }
    glm::vec3 GetAcceleration() const { return m_lastAcceleration; }

    // --- Feeding
    void HandleEvent(const SDL_Event& in_event);
    // Presses where in_takes answers true go to the developer overlay, not the game, until
    // released (IsPointerCaptured); none: the game gets every press.
    void SetPointerCapture(std::function<bool(glm::vec2)> in_takes) { m_pointerCapture = std::move(in_takes); }
    bool IsPointerCaptured() const { return m_captured; }
    void PressPointer(glm::vec2 in_position, int in_button = 0);
    void MovePointer(glm::vec2 in_position);
    void ReleasePointer(glm::vec2 in_position, int in_button = 0);
    void PressFinger(int in_finger, glm::vec2 in_position);
    void MoveFinger(int in_finger, glm::vec2 in_position);
    void ReleaseFinger(int in_finger, glm::vec2 in_position);
    void Key(KeyCode in_key, bool in_down);
    void AddAcceleration(const glm::vec3& in_acceleration);
    // Replays a script from the next frame on (null: stop).
    void SetScript(std::unique_ptr<InputScript> in_script);

    // Turns what arrived since the last frame into this frame's state (the INPUT stage).
    void Update();

private:
    static int Index(KeyCode in_key) { return static_cast<int>(in_key); }
    struct Finger {
        int m_id = -1;
        glm::vec2 m_position{0.0f};
        glm::vec2 m_reported{0.0f};   // position at the last frame
        bool m_began = false;         // since the last frame
        bool m_ended = false;
    };
    Finger* FindFinger(int in_id);

    World& m_world;
    int m_stageHandler = 0;
    std::unique_ptr<InputScript> m_script;
    int64_t m_frame = 0;

    // Arrived since the last frame.
    std::array<bool, k_buttons> m_pendingDown{};
    std::array<bool, k_buttons> m_pendingUp{};
    std::array<bool, k_buttons> m_heldNow{};
    glm::vec2 m_positionNow{0.0f};
    std::array<Finger, k_maxTouches> m_fingers{};
    std::array<bool, static_cast<int>(KeyCode::COUNT)> m_pendingKeyDown{};
    std::array<bool, static_cast<int>(KeyCode::COUNT)> m_pendingKeyUp{};
    std::array<bool, static_cast<int>(KeyCode::COUNT)> m_keyHeldNow{};
    std::vector<AccelerationEvent> m_pendingAcceleration;

    // This frame.
    std::array<bool, k_buttons> m_down{};
    std::array<bool, k_buttons> m_up{};
    std::array<bool, k_buttons> m_held{};
    glm::vec2 m_position{0.0f};
    std::array<Touch, k_maxTouches> m_touches{};
    std::size_t m_touchCount = 0;
    std::array<bool, static_cast<int>(KeyCode::COUNT)> m_keyDown{};
    std::array<bool, static_cast<int>(KeyCode::COUNT)> m_keyUp{};
    std::array<bool, static_cast<int>(KeyCode::COUNT)> m_keyHeld{};
    std::function<bool(glm::vec2)> m_pointerCapture;
    bool m_captured = false;
    std::vector<AccelerationEvent> m_acceleration;
    glm::vec3 m_lastAcceleration{0.0f};
    bool m_multiTouch = true;
    bool m_mouseTouchActive = false;  // the mouse is being reported as touch 0
    int m_primaryFinger = -1;         // the finger that drives the primary pointer
    MouseGestures m_gestures;         // the right button and the wheel as two fingers
};

} // namespace engine
