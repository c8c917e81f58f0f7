#include "engine/io/Files.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace engine::Files {
namespace {

bool s_failNextWrite = false;

template <class Container>
std::optional<Container> ReadWhole(const std::filesystem::path& in_path) {
    std::ifstream stream(in_path, std::ios::binary);
    if (!stream) return std::nullopt;
    stream.seekg(0, std::ios::end);
    const std::streamoff size = stream.tellg();
    if (size < 0) return std::nullopt;
    stream.seekg(0, std::ios::beg);
    Container data(static_cast<std::size_t>(size), 0);
    if (size > 0 && !stream.read(reinterpret_cast<char*>(data.data()), size)) return std::nullopt;
    return data;
}

} // namespace

std::optional<std::string> ReadText(const std::filesystem::path& in_path) { return ReadWhole<std::string>(in_path); }

std::optional<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& in_path) {
    return ReadWhole<std::vector<uint8_t>>(in_path);
}

bool WriteAtomic(const std::filesystem::path& in_path, std::span<const uint8_t> in_bytes) {
    std::error_code error;
    if (in_path.has_parent_path()) std::filesystem::create_directories(in_path.parent_path(), error);
    std::filesystem::path temporary = in_path;
    temporary += ".tmp";

    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        Log::Error("Files::WriteAtomic", "cannot open '{}' for writing; '{}' left as it was", temporary.string(),
                   in_path.string());
        return false;
    }
    const bool written = in_bytes.empty() || std::fwrite(in_bytes.data(), 1, in_bytes.size(), file) == in_bytes.size();
    const bool flushed = std::fflush(file) == 0 && ::fsync(fileno(file)) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed || s_failNextWrite) {
        s_failNextWrite = false;
        Log::Error("Files::WriteAtomic", "writing '{}' failed; '{}' left as it was", temporary.string(),
                   in_path.string());
        std::filesystem::remove(temporary, error);
        return false;
    }
    std::filesystem::rename(temporary, in_path, error);
    if (error) {
        Log::Error("Files::WriteAtomic", "cannot move '{}' over '{}' ({}); old file kept", temporary.string(),
                   in_path.string(), error.message());
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

bool WriteAtomic(const std::filesystem::path& in_path, std::string_view in_text) {
    return WriteAtomic(in_path, std::span(reinterpret_cast<const uint8_t*>(in_text.data()), in_text.size()));
}

std::filesystem::path KeepAside(const std::filesystem::path& in_path) {
    std::error_code error;
    if (!std::filesystem::exists(in_path, error)) return {};
    std::filesystem::path aside = in_path;
    aside += ".bad";
    std::filesystem::rename(in_path, aside, error);
    if (error) {
        Log::Error("Files::KeepAside", "cannot move unreadable '{}' aside ({})", in_path.string(), error.message());
        return {};
    }
    Log::Warning("Files::KeepAside", "unreadable '{}' kept as '{}'", in_path.string(), aside.string());
    return aside;
}

bool IsSafeRelativePath(std::string_view in_path) {
    if (in_path.empty() || in_path.find('\0') != std::string_view::npos) return false;
    const std::filesystem::path path{std::string(in_path)};
    if (path.is_absolute() || in_path.front() == '/' || in_path.front() == '\\') return false;
    for (const std::filesystem::path& part : path) {
        if (part == "..") return false;
    }
    return true;
}

void FailNextWriteForTesting() { s_failNextWrite = true; }

} // namespace engine::Files
