#pragma once
// Whole-file reads and crash-safe writes, on bytes; no policy of what to do with a bad file.
// Reads take regular files only, up to a size limit. Every write goes to a temporary file of
// its own beside the target (so two writers never share one), is flushed, renamed over the
// target, and the folder is synced: a crash or power cut leaves either the old or the new file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Files {

// The largest file the whole-file reads take (fonts and textures stay far below).
inline constexpr std::size_t k_maximumReadSize = std::size_t{256} << 20;
// How many copies KeepAside keeps of one file: "<name>.bad", "<name>.bad.1", "<name>.bad.2".
inline constexpr int k_keptCopies = 3;

enum class ReadStatus {
    OK,
    MISSING,     // nothing at the path
    NOT_A_FILE,  // a folder, device or pipe where a file is expected
    TOO_LARGE,   // longer than the limit
    FAILED,      // exists but cannot be read (permission, I/O error)
};

struct ReadResult {
    ReadStatus m_status = ReadStatus::MISSING;
    std::vector<uint8_t> m_bytes;  // the whole file when OK
    std::string m_error;           // why, for a log line, when neither OK nor MISSING
};

// The whole regular file at the path, at most in_limit bytes. Logs nothing: the caller says
// what it does next.
ReadResult Read(const std::filesystem::path& in_path, std::size_t in_limit = k_maximumReadSize);

// The whole file, or nothing when it is missing or cannot be read (logged unless missing).
std::optional<std::string> ReadText(const std::filesystem::path& in_path);
std::optional<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& in_path);

// Atomic replace (own temporary file, flush, rename, folder sync). Creates missing folders.
// False on failure (logged; the old file stays).
bool WriteAtomic(const std::filesystem::path& in_path, std::span<const uint8_t> in_bytes);
bool WriteAtomic(const std::filesystem::path& in_path, std::string_view in_text);

// Renames a file to "<name>.bad", first moving earlier copies one place on ("<name>.bad" to
// "<name>.bad.1" ...), the oldest dropped beyond k_keptCopies. Answers the new path, or empty
// when there was no file or a rename failed (logged; the file is then where it was).
std::filesystem::path KeepAside(const std::filesystem::path& in_path);

// Whether a relative path stays inside its root: not absolute, no "..", no NUL, not empty.
bool IsSafeRelativePath(std::string_view in_path);

// Test hook: makes the next WriteAtomic fail just before its rename (simulates a crash mid-save).
void FailNextWriteForTesting();

} // namespace engine::Files
