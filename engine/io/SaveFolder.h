#pragma once
// The persistent folder of one run and what may be written in it. The World takes an exclusive
// lock on the folder at start: a second game process on the same folder is told so and runs
// without saving, rather than tearing the first one's files. It also remembers the files that
// must not be written this run: a file that exists but cannot be read, and a damaged file that
// could not be kept aside, stay as they are. Owned by the World; main thread only.

#include <filesystem>
#include <set>
#include <string_view>

namespace engine {

class SaveFolder {
public:
    // Creates the folder when missing and locks it; logs when another process holds it. Left-over
    // temporary files of an earlier run's interrupted writes are removed once the lock is held.
    explicit SaveFolder(std::filesystem::path in_root);
    ~SaveFolder();
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;

    const std::filesystem::path& GetRoot() const { return m_root; }
    // Whether this run holds the folder; when not, nothing below it is written.
    bool IsHeld() const { return m_lock >= 0; }

    // Whether a file may be written, moved or deleted this run: never a refused file, and below
    // the root only while the folder is held. Paths outside the root are only checked for refusal.
    bool MayChange(const std::filesystem::path& in_file) const;
    // No more changes to the file this run (logged once, with the reason).
    void Refuse(const std::filesystem::path& in_file, std::string_view in_reason);

    // Keeps a damaged file aside (Files::KeepAside: earlier copies stay). When that fails the
    // file is refused, so that nothing is saved over it. Answers the kept copy, or empty.
    std::filesystem::path KeepAside(const std::filesystem::path& in_file);

private:
    std::filesystem::path m_root;
    int m_lock = -1;
    std::set<std::filesystem::path> m_refused;
};

} // namespace engine
