/*
 * Collects analytics lines in memory under one mutex and appends them to a file from a single
 * writer thread. Write numbers each line as it queues it, and Flush waits until the writer's count
 * reaches the last number queued. Run swaps the pending text out, releases the mutex for the slow
 * file work, then publishes how far it got. Destruction sets the stop flag and joins once the
 * remaining lines have been handled.
 */
#include "platform/sdk/AnalyticsLog.h"

#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <fmt/format.h>
#include <system_error>

namespace platform {

namespace {
constexpr std::size_t k_reserve = 64 * 1024;
constexpr auto k_batchInterval = std::chrono::seconds(1);
} // namespace

AnalyticsLog::AnalyticsLog(std::filesystem::path in_file) : m_file(std::move(in_file)) {
    m_pending.reserve(k_reserve);
    m_batch.reserve(k_reserve);
    // Started after both reserves, because Run uses these buffers from the new thread at once.
    m_thread = std::thread([this] { Run(); });
}

AnalyticsLog::~AnalyticsLog() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void AnalyticsLog::AppendJsonString(std::string& io_out, std::string_view in_text) {
    io_out += '"';
    for (const char c : in_text) {
        switch (c) {
        case '"': io_out += "\\\""; break;
        case '\\': io_out += "\\\\"; break;
        case '\n': io_out += "\\n"; break;
        case '\r': io_out += "\\r"; break;
        case '\t': io_out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                fmt::format_to(std::back_inserter(io_out), "\\u{:04x}", static_cast<unsigned>(c));
            } else {
                io_out += c;
            }
        }
    }
    io_out += '"';
}

void AnalyticsLog::Write(std::string_view in_kind, std::string_view in_name, std::string_view in_paramsJson) {
    std::lock_guard lock(m_mutex);
    const std::uint64_t seq = ++m_seq;
    fmt::format_to(std::back_inserter(m_pending), "{{\"seq\":{},\"kind\":", seq);
    AppendJsonString(m_pending, in_kind);
    m_pending += ",\"name\":";
    AppendJsonString(m_pending, in_name);
    m_pending += ",\"params\":";
    m_pending += in_paramsJson.empty() ? std::string_view("{}") : in_paramsJson;
    m_pending += "}\n";
    m_queuedUpTo = seq;
}

void AnalyticsLog::Flush() {
    std::unique_lock lock(m_mutex);
    const std::uint64_t target = m_queuedUpTo;
    // The flag outlasts a notify sent while the writer is busy in Append: its next wait sees the
    // flag and returns at once.
    m_flushRequested = true;
    m_wake.notify_one();
    m_written.wait(lock, [&] { return m_writtenUpTo >= target; });
}

void AnalyticsLog::Run() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait_for(lock, k_batchInterval, [&] { return m_stop || m_flushRequested; });
        m_flushRequested = false;
        // Read before the unlock. If stop is set during Append, the loop goes round once more and
        // writes what was queued meanwhile.
        const bool stop = m_stop;
        if (!m_pending.empty()) {
            m_batch.clear();
            std::swap(m_batch, m_pending);
            const std::uint64_t upTo = m_queuedUpTo;
            lock.unlock();
            Append(m_batch);
            lock.lock();
            // Advances even when Append failed, otherwise Flush would wait forever.
            m_writtenUpTo = upTo;
        }
        m_written.notify_all();
        if (stop) return;
    }
}

void AnalyticsLog::Append(const std::string& in_batch) {
    std::error_code error;
    std::filesystem::create_directories(m_file.parent_path(), error);
    // On failure, such as a file not made yet, file_size returns the largest value, so the size
    // test passes and only the error check prevents the rename.
    if (std::filesystem::file_size(m_file, error) >= k_rotateBytes && !error) {
        std::filesystem::path aside = m_file;
        aside += ".1";
        std::filesystem::rename(m_file, aside, error);
    }
    std::FILE* file = std::fopen(m_file.c_str(), "ab");
    const bool written = file != nullptr && std::fwrite(in_batch.data(), 1, in_batch.size(), file) == in_batch.size();
    if (file != nullptr) std::fclose(file);
    if (!written && !m_failed) {
        m_failed = true;  // one line, not one a batch
        engine::Log::Warning("AnalyticsLog::Append", "cannot write '{}'; analytics events are dropped", m_file.string());
    }
}

} // namespace platform
