#include "engine/io/Files.h"

#include "engine/core/Log.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::Files {
namespace {

namespace fs = std::filesystem;

std::atomic<bool> s_failNextWrite = false;
std::atomic<uint64_t> s_temporaryCount = 0;

std::string ErrorText(int in_errno) { return std::error_code(in_errno, std::generic_category()).message(); }

// Closes a descriptor when it leaves scope.
class Descriptor {
public:
    explicit Descriptor(int in_fd) : m_fd(in_fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }
    // Closes now; false when closing reported an error (a write that did not reach the disk).
    bool Close() {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Reads into a string or a byte vector. The size is read from the open file, never by seeking
// (a folder "seeks" to a huge size), and the read goes on to the end in case the file grew.
template <class Container>
ReadStatus ReadInto(const fs::path& in_path, std::size_t in_limit, Container& out_data, std::string& out_error) {
    // Non-blocking, so that a pipe without a writer answers at once; a regular file ignores it.
    Descriptor file(::open(in_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::MISSING;
        out_error = ErrorText(errno);
        return ReadStatus::FAILED;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        out_error = ErrorText(errno);
        return ReadStatus::FAILED;
    }
    if (!S_ISREG(info.st_mode)) {
        out_error = S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file";
        return ReadStatus::NOT_A_FILE;
    }
    const auto tooLarge = [&] {
        out_error = fmt::format("longer than {} bytes", in_limit);
        return ReadStatus::TOO_LARGE;
    };
    if (static_cast<uint64_t>(info.st_size) > in_limit) return tooLarge();
    const auto readSome = [&](void* out_buffer, std::size_t in_size) {
        ssize_t got;
        do {
            got = ::read(file.Get(), out_buffer, in_size);
        } while (got < 0 && errno == EINTR);
        if (got < 0) out_error = ErrorText(errno);
        return got;
    };
    out_data.assign(static_cast<std::size_t>(info.st_size), 0);
    std::size_t filled = 0;
    while (filled < out_data.size()) {
        const ssize_t got = readSome(out_data.data() + filled, out_data.size() - filled);
        if (got < 0) return ReadStatus::FAILED;
        if (got == 0) break;  // shorter than it was
        filled += static_cast<std::size_t>(got);
    }
    out_data.resize(filled);
    // Longer than it was (or a file whose size the system does not know): the rest, to the limit.
    char chunk[4096];
    for (;;) {
        const ssize_t got = readSome(chunk, sizeof(chunk));
        if (got < 0) return ReadStatus::FAILED;
        if (got == 0) return ReadStatus::OK;
        if (out_data.size() + static_cast<std::size_t>(got) > in_limit) return tooLarge();
        out_data.insert(out_data.end(), chunk, chunk + got);
    }
}

template <class Container> std::optional<Container> ReadOrLog(const fs::path& in_path) {
    Container data;
    std::string error;
    const ReadStatus status = ReadInto(in_path, k_maximumReadSize, data, error);
    if (status == ReadStatus::OK) return data;
    if (status != ReadStatus::MISSING) Log::Error("Files::Read", "cannot read '{}': {}", in_path.string(), error);
    return std::nullopt;
}

// Makes a rename in the folder durable: without it a power cut can bring the old file back.
void SyncFolder(const fs::path& in_file) {
    const fs::path folder = in_file.has_parent_path() ? in_file.parent_path() : fs::path(".");
    Descriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor.Get() < 0 || ::fsync(descriptor.Get()) != 0) {
        Log::Warning("Files::SyncFolder", "cannot sync '{}' ({}); the change is made but may not survive a power cut",
                     folder.string(), ErrorText(errno));
    }
}

// A new temporary file beside in_path that no other writer uses: the process id and a counter,
// created exclusively (a stale one of the same name from a dead process is stepped over).
int OpenTemporary(const fs::path& in_path, fs::path& out_temporary) {
    for (int attempt = 0; attempt < 64; ++attempt) {
        out_temporary = in_path;
        out_temporary += fmt::format(".{}.{}.tmp", ::getpid(), s_temporaryCount++);
        const int fd = ::open(out_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int in_fd, std::span<const uint8_t> in_bytes) {
    while (!in_bytes.empty()) {
        const ssize_t put = ::write(in_fd, in_bytes.data(), in_bytes.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        in_bytes = in_bytes.subspan(static_cast<std::size_t>(put));
    }
    return true;
}

fs::path KeptCopy(const fs::path& in_path, int in_index) {
    fs::path copy = in_path;
    copy += in_index == 0 ? std::string(".bad") : fmt::format(".bad.{}", in_index);
    return copy;
}

} // namespace

ReadResult Read(const fs::path& in_path, std::size_t in_limit) {
    ReadResult result;
    result.m_status = ReadInto(in_path, in_limit, result.m_bytes, result.m_error);
    if (result.m_status != ReadStatus::OK) result.m_bytes.clear();
    return result;
}

std::optional<std::string> ReadText(const fs::path& in_path) { return ReadOrLog<std::string>(in_path); }

std::optional<std::vector<uint8_t>> ReadBytes(const fs::path& in_path) {
    return ReadOrLog<std::vector<uint8_t>>(in_path);
}

bool WriteAtomic(const fs::path& in_path, std::span<const uint8_t> in_bytes) {
    std::error_code error;
    if (in_path.has_parent_path()) fs::create_directories(in_path.parent_path(), error);
    fs::path temporary;
    Descriptor file(OpenTemporary(in_path, temporary));
    if (file.Get() < 0) {
        Log::Error("Files::WriteAtomic", "cannot create a temporary file for '{}' ({}); it is left as it was",
                   in_path.string(), ErrorText(errno));
        return false;
    }
    std::string failure;
    if (!WriteAll(file.Get(), in_bytes) || ::fsync(file.Get()) != 0) failure = ErrorText(errno);
    if (!file.Close() && failure.empty()) failure = ErrorText(errno);
    if (failure.empty() && s_failNextWrite.exchange(false)) failure = "failure injected by a test";
    if (!failure.empty()) {
        Log::Error("Files::WriteAtomic", "writing '{}' failed ({}); '{}' left as it was", temporary.string(), failure,
                   in_path.string());
        fs::remove(temporary, error);
        return false;
    }
    fs::rename(temporary, in_path, error);
    if (error) {
        Log::Error("Files::WriteAtomic", "cannot move '{}' over '{}' ({}); old file kept", temporary.string(),
                   in_path.string(), error.message());
        fs::remove(temporary, error);
        return false;
    }
    SyncFolder(in_path);
    return true;
}

bool WriteAtomic(const fs::path& in_path, std::string_view in_text) {
    return WriteAtomic(in_path, std::span(reinterpret_cast<const uint8_t*>(in_text.data()), in_text.size()));
}

fs::path KeepAside(const fs::path& in_path) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(in_path, error))) return {};
    // Oldest first, so that each rename lands on a free place or on the copy that is dropped.
    for (int index = k_keptCopies - 1; index > 0; --index) {
        const fs::path older = KeptCopy(in_path, index - 1);
        if (!fs::exists(fs::symlink_status(older, error))) continue;
        fs::rename(older, KeptCopy(in_path, index), error);
        if (error) {
            Log::Error("Files::KeepAside", "cannot move the earlier copy '{}' on ({}); '{}' not kept aside",
                       older.string(), error.message(), in_path.string());
            return {};
        }
    }
    const fs::path aside = KeptCopy(in_path, 0);
    fs::rename(in_path, aside, error);
    if (error) {
        Log::Error("Files::KeepAside", "cannot move '{}' aside ({})", in_path.string(), error.message());
        return {};
    }
    SyncFolder(in_path);
    Log::Warning("Files::KeepAside", "unreadable '{}' kept as '{}'", in_path.string(), aside.string());
    return aside;
}

bool IsSafeRelativePath(std::string_view in_path) {
    if (in_path.empty() || in_path.find('\0') != std::string_view::npos) return false;
    const fs::path path{std::string(in_path)};
    if (path.is_absolute() || in_path.front() == '/' || in_path.front() == '\\') return false;
    for (const fs::path& part : path) {
        if (part == "..") return false;
    }
    return true;
}

void FailNextWriteForTesting() { s_failNextWrite = true; }

} // namespace engine::Files
