/*
 * Turns off the logger's stderr echo and installs a sink that discards what it receives.
 */
#include "FuzzSupport.h"

#include "engine/core/Log.h"

namespace fuzz {

void SilenceLog() {
    engine::Log::SetEchoToStderr(false);
    engine::Log::SetSink([](engine::LogLevel, std::string_view, std::string_view) {});
}

} // namespace fuzz
