#pragma once
// A script of timed input for headless runs and tests ("--input FILE"): one event a line,
// "FRAME ACTION ARGUMENTS", frames counted from 0 (the first frame of the run), positions in
// screen pixels with the origin at the bottom left; "#" starts a comment.
//
//   10 down 640 360      press the primary pointer
//   12 move 700 360      move it
//   14 up 700 360        release it
//   20 tap 640 200       press, and release in the next frame
//   25 down 1 700 360    press touch 1 (ids 0-9); "move 1 X Y" and "up 1 X Y" likewise
//   30 key escape        press a key (escape, return, space, backspace), released next frame
//   40 keydown escape    / 41 keyup escape
//
// Owned by Input, which feeds each frame's events before it reads its state. Main thread.

#include "engine/input/Input.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputScript {
public:
    enum class Action { DOWN, MOVE, UP, KEY_DOWN, KEY_UP };
    static constexpr int k_lastFingerId = 9;
    struct Event {
        int64_t m_frame = 0;
        Action m_action = Action::DOWN;
        glm::vec2 m_position{0.0f};
        KeyCode m_key = KeyCode::ESCAPE;
        int m_finger = -1;  // a touch id, or -1 for the primary pointer
    };

    // None with out_error ("line N: ...") for a line it cannot read.
    static std::optional<InputScript> Parse(std::string_view in_text, std::string& out_error);
    // Null, logged, when the file is missing or malformed.
    static std::unique_ptr<InputScript> Load(const std::filesystem::path& in_file);

    // Feeds the events of one frame.
    void Feed(int64_t in_frame, Input& io_input);
    std::span<const Event> GetEvents() const { return m_events; }

private:
    std::vector<Event> m_events;  // by frame, then file order
    std::size_t m_next = 0;
};

} // namespace engine
