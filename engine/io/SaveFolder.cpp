/*
 * Claims the save folder for one process and decides which files may change. The constructor opens
 * the folder and takes a lock on it; the descriptor kept in m_lock stands for that claim until the
 * destructor closes it. MayChange combines the claim with the m_refused set, which Refuse fills,
 * directly or after a failed KeepAside.
 */
#include "engine/io/SaveFolder.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The root and the refused files all pass through here, so different spellings compare equal:
// saves/x/../a becomes the absolute form of saves/a. Links are not resolved.
fs::path Normal(const fs::path& in_path) {
    std::error_code error;
    fs::path normal = fs::absolute(in_path, error).lexically_normal();
    // A trailing slash leaves an empty last component, which would make IsBelow fail for files in
    // the folder.
    if (!normal.has_filename() && normal.has_parent_path()) normal = normal.parent_path();
    return normal;
}

bool IsBelow(const fs::path& in_file, const fs::path& in_root) {
    // Whole components are compared, so /a/saves2/x is not below /a/saves; the root counts as
    // below itself.
    const auto [root, file] = std::mismatch(in_root.begin(), in_root.end(), in_file.begin(), in_file.end());
    return root == in_root.end();
}

// Only the holder of the folder writes in it, so every temporary file found now was left by a
// write that never finished.
void RemoveLeftoverTemporaries(const fs::path& in_root) {
    std::error_code error;
    for (fs::recursive_directory_iterator entry(in_root, fs::directory_options::skip_permission_denied, error), end;
         !error && entry != end; entry.increment(error)) {
        if (entry->is_regular_file(error) && entry->path().filename().string().ends_with(".tmp")) {
            // A separate error code keeps one failed removal from ending the walk, whose loop
            // stops on error.
            std::error_code removeError;
            fs::remove(entry->path(), removeError);
        }
    }
}

} // namespace

SaveFolder::SaveFolder(fs::path in_root) : m_root(Normal(in_root)) {
    std::error_code error;
    fs::create_directories(m_root, error);
    // O_CLOEXEC keeps a program started by exec from inheriting the descriptor and holding the
    // lock through it.
    const int folder = ::open(m_root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        Log::Error("SaveFolder::SaveFolder", "cannot open the save folder '{}' ({}); this run saves nothing",
                   m_root.string(), std::error_code(errno, std::generic_category()).message());
        return;
    }
    if (::flock(folder, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        const int cause = errno;
        ::close(folder);
        if (cause == EWOULDBLOCK) {
            Log::Error("SaveFolder::SaveFolder",
                       "another game is running on the save folder '{}'; this one runs without saving", m_root.string());
        } else {
            Log::Error("SaveFolder::SaveFolder", "cannot lock the save folder '{}' ({}); this run saves nothing",
                       m_root.string(), std::error_code(cause, std::generic_category()).message());
        }
        return;
    }
    m_lock = folder;
    RemoveLeftoverTemporaries(m_root);
}

SaveFolder::~SaveFolder() {
    if (m_lock >= 0) ::close(m_lock);  // closing releases the lock
}

bool SaveFolder::MayChange(const fs::path& in_file) const {
    const fs::path file = Normal(in_file);
    if (m_refused.contains(file)) return false;
    return IsHeld() || !IsBelow(file, m_root);
}

void SaveFolder::Refuse(const fs::path& in_file, std::string_view in_reason) {
    if (!m_refused.insert(Normal(in_file)).second) return;
    Log::Error("SaveFolder::Refuse", "'{}' {}; it is left as it is and not saved this run", in_file.string(), in_reason);
}

fs::path SaveFolder::KeepAside(const fs::path& in_file) {
    if (!MayChange(in_file)) return {};
    fs::path aside = Files::KeepAside(in_file);
    std::error_code error;
    // An empty answer with no file there is not a failure, so the path stays writable.
    // symlink_status also finds a link whose target is gone.
    if (aside.empty() && fs::exists(fs::symlink_status(in_file, error))) {
        Refuse(in_file, "is damaged and could not be kept aside");
    }
    return aside;
}

} // namespace engine
