#pragma once
// The one logger of the program: plain lines "LEVEL Class::Method: message" to stderr,
// optionally to a file, and to a replaceable sink (tests capture lines through it).
// Main thread and worker threads alike: writes are serialised.

#include <fmt/core.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { INFO, WARNING, ERROR };

class Log {
public:
    using Sink = std::function<void(LogLevel in_level, std::string_view in_where, std::string_view in_message)>;

    template <class... A>
    static void Info(std::string_view in_where, fmt::format_string<A...> in_format, A&&... in_args) {
        Write(LogLevel::INFO, in_where, fmt::format(in_format, std::forward<A>(in_args)...));
    }
    template <class... A>
    static void Warning(std::string_view in_where, fmt::format_string<A...> in_format, A&&... in_args) {
        Write(LogLevel::WARNING, in_where, fmt::format(in_format, std::forward<A>(in_args)...));
    }
    template <class... A>
    static void Error(std::string_view in_where, fmt::format_string<A...> in_format, A&&... in_args) {
        Write(LogLevel::ERROR, in_where, fmt::format(in_format, std::forward<A>(in_args)...));
    }

    static void Write(LogLevel in_level, std::string_view in_where, std::string_view in_message);

    // Also append every line to this file (empty path: stop). Answers false if it cannot be opened.
    static bool SetFile(const std::filesystem::path& in_path);
    // Replaces the extra sink; pass an empty function to remove it. Answers the previous sink.
    static Sink SetSink(Sink in_sink);
    // Lines below this level are dropped (INFO by default).
    static void SetMinimumLevel(LogLevel in_level);
    // Whether lines still go to stderr while a sink is installed (on by default).
    static void SetEchoToStderr(bool in_echo);
};

// Installs a capturing sink for its lifetime (tests check expected lines instead of letting them leak).
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    // Whether a captured line of at least this level contains the text (in its "where" or message).
    bool Contains(std::string_view in_text, LogLevel in_minimum = LogLevel::INFO) const;
    int Count(LogLevel in_level) const;
    const std::string& GetText() const { return m_text; }

private:
    struct Line { LogLevel m_level; std::string m_text; };
    std::vector<Line> m_lines;
    std::string m_text;
    Log::Sink m_previous;
};

} // namespace engine

// Programmer errors: assert in debug builds, log and return a safe value in release.
#include <cassert>
#define ENGINE_CHECK_OR_RETURN(cond, where, ...)                                   \
    do {                                                                            \
        if (!(cond)) {                                                              \
            ::engine::Log::Error(where, "check failed: {}", #cond);                 \
            assert(false && #cond);                                                 \
            return __VA_ARGS__;                                                     \
        }                                                                           \
    } while (0)
