// The input script of headless runs ("--input FILE"): parsed, then fed frame by frame to the
// input state of a World, as a run would.

#include "FuzzSupport.h"

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/testing/TestWorld.h"

#include <vector>

namespace {

struct Target {
    Target() { fuzz::SilenceLog(); }
    engine::testing::TestWorld m_test;
    engine::Input m_input{m_test.GetWorld()};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in_data, std::size_t in_size) {
    static Target s_target;  // for the whole run; its folder goes at exit
    std::string error;
    std::optional<engine::InputScript> script = engine::InputScript::Parse(fuzz::AsText(in_data, in_size), error);
    if (!script || script->GetEvents().empty()) return 0;
    // Only the frames that hold events, and the one after the last (keys and taps release then).
    std::vector<int64_t> frames;
    for (const engine::InputScript::Event& event : script->GetEvents()) frames.push_back(event.m_frame);
    frames.push_back(frames.back() + 1);
    for (const int64_t frame : frames) {
        script->Feed(frame, s_target.m_input);
        s_target.m_input.Update();
    }
    return 0;
}
