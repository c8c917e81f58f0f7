#pragma once
// What every fuzz target shares: a silent logger (the readers log every refusal, and a fuzzer
// feeds them thousands of bad inputs a second) and the input as text. Main thread.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

// Drops every log line from now on; call once, before the first input.
void SilenceLog();
inline std::string_view AsText(const uint8_t* in_data, std::size_t in_size) {
    return {reinterpret_cast<const char*>(in_data), in_size};
}

} // namespace fuzz

// The entry point libFuzzer calls, and FuzzReplay.cpp in test builds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in_data, std::size_t in_size);
