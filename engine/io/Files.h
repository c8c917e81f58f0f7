#pragma once
// Whole-file reads and crash-safe writes. Every write goes to a temporary file beside the
// target, is flushed, then renamed over it: a crash leaves either the old or the new file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Files {

// The whole file, or nothing when it is missing or unreadable.
std::optional<std::string> ReadText(const std::filesystem::path& in_path);
std::optional<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& in_path);

// Atomic replace (temporary file, flush, rename). Creates missing folders. False on failure (logged).
bool WriteAtomic(const std::filesystem::path& in_path, std::span<const uint8_t> in_bytes);
bool WriteAtomic(const std::filesystem::path& in_path, std::string_view in_text);

// Renames an unreadable file to "<name>.bad" (replacing an older one) so that nothing the player
// made is overwritten unseen. Answers the new path, or empty when nothing was moved.
std::filesystem::path KeepAside(const std::filesystem::path& in_path);

// Whether a relative path stays inside its root: not absolute, no "..", no NUL, not empty.
bool IsSafeRelativePath(std::string_view in_path);

// Test hook: makes the next WriteAtomic fail just before its rename (simulates a crash mid-save).
void FailNextWriteForTesting();

} // namespace engine::Files
