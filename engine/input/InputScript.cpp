/*
 * Turns lines of text into a list of timed input events and replays them into an Input, frame by
 * frame. Load reads the file and hands its text to Parse, which checks the lines, builds the
 * events and sorts them by frame; one bad line rejects the whole script. Feed then walks the
 * sorted list with a cursor that only moves forward, so it relies on the sort and on frame numbers
 * that do not go back.
 */
#include "engine/input/InputScript.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"

#include <fmt/format.h>

#include <algorithm>
#include <sstream>

namespace engine {
namespace {

// Frames beyond this (some 190 days at 60 frames a second) are refused, so that an event's
// next frame can be counted without overflow.
constexpr int64_t k_lastFrame = 1'000'000'000;

// Names match exactly, in lower case; "back" is a second name for the escape key. An unknown or
// empty name gives nothing, which Parse reports as an error.
std::optional<KeyCode> KeyByName(const std::string& in_name) {
    if (in_name == "escape" || in_name == "back") return KeyCode::ESCAPE;
    if (in_name == "return") return KeyCode::RETURN;
    if (in_name == "space") return KeyCode::SPACE;
    if (in_name == "backspace") return KeyCode::BACKSPACE;
    return std::nullopt;
}

} // namespace

std::optional<InputScript> InputScript::Parse(std::string_view in_text, std::string& out_error) {
    InputScript script;
    std::istringstream lines{std::string(in_text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        int64_t frame = 0;
        std::string action;
        if (!(words >> frame)) {
            // Blank and comment-only lines are skipped but still counted, so the number in an
            // error matches the file. The \r lets an empty line with a CRLF ending pass.
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            out_error = fmt::format("line {}: expected a frame number first", number);
            return std::nullopt;
        }
        if (frame < 0 || frame > k_lastFrame || !(words >> action)) {
            out_error = fmt::format("line {}: expected a frame in 0..{} and an action", number, k_lastFrame);
            return std::nullopt;
        }
        Event event;
        event.m_frame = frame;
        if (action == "down" || action == "move" || action == "up" || action == "tap") {
            // "ACTION X Y" for the pointer, "ACTION ID X Y" for a touch.
            std::vector<float> numbers;
            for (float value = 0.0f; words >> value;) numbers.push_back(value);
            const bool touch = numbers.size() == 3 && action != "tap";
            // eof is set once the reading has run to the end of the line. In "10 down 640 360
            // left" it stops at "left", so the line is refused although two numbers were read.
            if (!words.eof() || (numbers.size() != 2 && !touch)) {
                out_error = fmt::format("line {}: '{}' wants x and y, or a touch id, x and y", number, action);
                return std::nullopt;
            }
            if (touch) {
                // The range is tested first, so the cast to int only sees values that fit. The
                // cast drops the fraction: 1.5 becomes 1, differs and is refused.
                if (numbers[0] < 0.0f || numbers[0] > k_lastFingerId || numbers[0] != static_cast<float>(static_cast<int>(numbers[0]))) {
                    out_error = fmt::format("line {}: touch id {} is not one of 0..{}", number, numbers[0], k_lastFingerId);
                    return std::nullopt;
                }
                event.m_finger = static_cast<int>(numbers[0]);
                numbers.erase(numbers.begin());
            }
            event.m_position = {numbers[0], numbers[1]};
            event.m_action = action == "move" ? Action::MOVE : action == "up" ? Action::UP : Action::DOWN;
            script.m_events.push_back(event);
            // The press is already queued; the same event goes in again as UP. "20 tap 640 200"
            // gives DOWN at 20 and UP at 21, both at (640, 200).
            if (action == "tap") {
                event.m_action = Action::UP;
                event.m_frame = frame + 1;
                script.m_events.push_back(event);
            }
        } else if (action == "key" || action == "keydown" || action == "keyup") {
            std::string name;
            words >> name;
            std::optional<KeyCode> key = KeyByName(name);
            if (!key) {
                out_error = fmt::format("line {}: unknown key '{}'", number, name);
                return std::nullopt;
            }
            event.m_key = *key;
            event.m_action = action == "keyup" ? Action::KEY_UP : Action::KEY_DOWN;
            script.m_events.push_back(event);
            if (action == "key") {
                event.m_action = Action::KEY_UP;
                event.m_frame = frame + 1;
                script.m_events.push_back(event);
            }
        } else {
            out_error = fmt::format("line {}: unknown action '{}'", number, action);
            return std::nullopt;
        }
    }
    // A tap or key queues its release ahead of later lines, and lines may come in any frame order.
    // A tap and then a key, both at 20, are queued as 20, 21, 20, 21 and sorted to 20, 20, 21, 21;
    // a stable sort keeps file order within a frame.
    std::stable_sort(script.m_events.begin(), script.m_events.end(),
                     [](const Event& in_a, const Event& in_b) { return in_a.m_frame < in_b.m_frame; });
    return script;
}

std::unique_ptr<InputScript> InputScript::Load(const std::filesystem::path& in_file) {
    std::optional<std::string> text = Files::ReadText(in_file);
    if (!text) {
        Log::Error("InputScript::Load", "cannot read '{}'; no input is replayed", in_file.string());
        return nullptr;
    }
    std::string error;
    std::optional<InputScript> script = Parse(*text, error);
    if (!script) {
        Log::Error("InputScript::Load", "'{}' {}; no input is replayed", in_file.string(), error);
        return nullptr;
    }
    return std::make_unique<InputScript>(std::move(*script));
}

void InputScript::Feed(int64_t in_frame, Input& io_input) {
    // With <= rather than ==, events of a skipped frame are fed late instead of blocking the
    // cursor.
    while (m_next < m_events.size() && m_events[m_next].m_frame <= in_frame) {
        const Event& event = m_events[m_next++];
        switch (event.m_action) {
        case Action::DOWN:
            if (event.m_finger < 0) io_input.PressPointer(event.m_position); else io_input.PressFinger(event.m_finger, event.m_position);
            break;
        case Action::MOVE:
            if (event.m_finger < 0) io_input.MovePointer(event.m_position); else io_input.MoveFinger(event.m_finger, event.m_position);
            break;
        case Action::UP:
            if (event.m_finger < 0) io_input.ReleasePointer(event.m_position); else io_input.ReleaseFinger(event.m_finger, event.m_position);
            break;
        case Action::KEY_DOWN: io_input.Key(event.m_key, true); break;
        case Action::KEY_UP: io_input.Key(event.m_key, false); break;
        }
    }
}

} // namespace engine
