#pragma once
// The stand-in SDK's analytics sink: one JSON object a line ({"seq", "kind", "name", "params"})
// appended to a file (the SDK uses "analytics/events.jsonl" under the cache root). Write formats
// the line on the calling thread into a pending buffer; a writer thread appends the batch about
// once a second, at Flush (pause, quit) and at destruction. A file that passes 4 MB moves aside to
// "<name>.1" before the next batch. A folder that cannot be written gives one log line and the
// events are dropped; play goes on. Write and Flush from the main thread.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace platform {

class AnalyticsLog {
public:
    static constexpr std::uintmax_t k_rotateBytes = 4u * 1024u * 1024u;

    explicit AnalyticsLog(std::filesystem::path in_file);
    ~AnalyticsLog();
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    // in_paramsJson: a JSON object's text written by a JSON writer (empty: {}). in_name is escaped.
    void Write(std::string_view in_kind, std::string_view in_name, std::string_view in_paramsJson);
    // Blocks until every line written so far is in the file.
    void Flush();
    const std::filesystem::path& GetFile() const { return m_file; }

    // Appends in_text to io_out as a JSON string (quotes, backslashes and control characters escaped).
    static void AppendJsonString(std::string& io_out, std::string_view in_text);

private:
    void Run();
    void Append(const std::string& in_batch);

    const std::filesystem::path m_file;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_written;
    std::string m_pending;   // lines not yet handed to the writer
    std::string m_batch;     // the writer's buffer, swapped with m_pending
    std::uint64_t m_seq = 0;
    std::uint64_t m_queuedUpTo = 0;   // seq of the last line put in m_pending
    std::uint64_t m_writtenUpTo = 0;  // seq of the last line in the file (or dropped)
    bool m_flushRequested = false;
    bool m_stop = false;
    bool m_failed = false;
    std::thread m_thread;
};

} // namespace platform
