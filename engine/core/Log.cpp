/*
 * Formats log lines and hands them to stderr, the file and the sink, in that order. All settings
 * sit in one LogState behind one mutex, which every Log function here takes first.
 * ScopedLogCapture is built on top: it swaps its own sink in and puts the earlier one back when it
 * ends.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex m_mutex;
    std::ofstream m_file;
    Log::Sink m_sink;
    LogLevel m_minimum = LogLevel::INFO;
    bool m_echo = true;
};

LogState& State() {
    // Built on first use, so logging works even from the initialisers of other statics.
    static LogState s_state;
    return s_state;
}

const char* LevelName(LogLevel in_level) {
    switch (in_level) {
    case LogLevel::INFO: return "INFO";
    case LogLevel::WARNING: return "WARNING";
    case LogLevel::ERROR: return "ERROR";
    }
    return "?";
}

} // namespace

void Log::Write(LogLevel in_level, std::string_view in_where, std::string_view in_message) {
    LogState& state = State();
    std::lock_guard lock(state.m_mutex);
    if (in_level < state.m_minimum) return;
    const std::string line = fmt::format("{} {}: {}\n", LevelName(in_level), in_where, in_message);
    // With echo off, stderr is skipped only while a sink is installed; without one the line still
    // goes there.
    if (state.m_echo || !state.m_sink) {
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    if (state.m_file.is_open()) {
        state.m_file << line;
        // Flushed line by line, so the file is up to date if the program stops abruptly.
        state.m_file.flush();
    }
    // Runs with the mutex held, which is not recursive: a sink must not call Log itself.
    if (state.m_sink) state.m_sink(in_level, in_where, in_message);
}

bool Log::SetFile(const std::filesystem::path& in_path) {
    LogState& state = State();
    std::lock_guard lock(state.m_mutex);
    // An open stream refuses a second open, so the old file is closed first.
    state.m_file.close();
    if (in_path.empty()) return true;
    state.m_file.open(in_path, std::ios::app);
    return state.m_file.is_open();
}

Log::Sink Log::SetSink(Sink in_sink) {
    LogState& state = State();
    std::lock_guard lock(state.m_mutex);
    Sink previous = std::move(state.m_sink);
    state.m_sink = std::move(in_sink);
    return previous;
}

void Log::SetMinimumLevel(LogLevel in_level) {
    LogState& state = State();
    std::lock_guard lock(state.m_mutex);
    state.m_minimum = in_level;
}

void Log::SetEchoToStderr(bool in_echo) {
    LogState& state = State();
    std::lock_guard lock(state.m_mutex);
    state.m_echo = in_echo;
}

ScopedLogCapture::ScopedLogCapture() {
    // The sink captures this, so the object must stay in place while installed; copying is
    // deleted.
    m_previous = Log::SetSink([this](LogLevel in_level, std::string_view in_where, std::string_view in_message) {
        std::string text = fmt::format("{}: {}", in_where, in_message);
        m_text += text;
        m_text += '\n';
        m_lines.push_back({in_level, std::move(text)});
    });
}

// Nested captures must end in reverse order, or an outdated sink would come back.
ScopedLogCapture::~ScopedLogCapture() { Log::SetSink(std::move(m_previous)); }

bool ScopedLogCapture::Contains(std::string_view in_text, LogLevel in_minimum) const {
    for (const Line& line : m_lines) {
        // Relies on LogLevel being declared in rising severity. Count, by contrast, matches one
        // level exactly.
        if (line.m_level >= in_minimum && line.m_text.find(in_text) != std::string::npos) return true;
    }
    return false;
}

int ScopedLogCapture::Count(LogLevel in_level) const {
    int count = 0;
    for (const Line& line : m_lines) count += line.m_level == in_level ? 1 : 0;
    return count;
}

} // namespace engine
