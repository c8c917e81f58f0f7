/*
 * Passes a format string and its arguments on to the engine's logger at one of three severities,
 * under the one source name "LogUtils", so a log line does not tell which class wrote it.
 */
#pragma once
// Log shortcuts over the engine's logger. Assert and LogToScreen deliberately do nothing.

#include "engine/core/Log.h"

namespace game {

struct LogUtils {
    template <class... A> static void DebugLog(fmt::format_string<A...> in_format, A&&... in_args) {
        engine::Log::Info("LogUtils", in_format, std::forward<A>(in_args)...);
    }
    template <class... A> static void WarningLog(fmt::format_string<A...> in_format, A&&... in_args) {
        engine::Log::Warning("LogUtils", in_format, std::forward<A>(in_args)...);
    }
    template <class... A> static void ErrorLog(fmt::format_string<A...> in_format, A&&... in_args) {
        engine::Log::Error("LogUtils", in_format, std::forward<A>(in_args)...);
    }
    // Callers still evaluate the arguments, side effects included; a false condition changes
    // nothing.
    template <class... A> static void Assert(bool, fmt::format_string<A...>, A&&...) {}
    template <class... A> static void LogToScreen(fmt::format_string<A...>, A&&...) {}
};

} // namespace game
