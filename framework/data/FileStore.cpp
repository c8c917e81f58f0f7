/*
 * Joins path building, the cipher container and the engine's file calls, and turns each read
 * outcome into one FileState. A load runs through FullPath, ReadAt, Decipher and the caller's
 * parser, and stops at the first state other than READ. A write is enciphered when asked, then
 * passes FullPath and MayChange before the atomic write. No state is kept here: refusals are
 * handed to the World's save folder, and writes ask that same folder for permission.
 */
#include "framework/data/FileStore.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/SaveFolder.h"
#include "framework/data/Application.h"
#include "framework/data/EncryptionUtils.h"

#include <system_error>

namespace game {
namespace {

namespace fs = std::filesystem;
using FileState = FileStore::FileState;

// A view of the same memory, not a copy, so the text must outlive the span.
std::span<const uint8_t> AsBytes(std::string_view in_text) {
    return {reinterpret_cast<const uint8_t*>(in_text.data()), in_text.size()};
}

// The save folder of the running World; none outside a World (tools), where nothing is locked.
engine::SaveFolder* CurrentSaveFolder() {
    engine::World* world = engine::World::Current();
    return world != nullptr ? &world->GetSaveFolder() : nullptr;
}

// A file that is there but cannot be read: neither replaced nor kept aside.
FileState RefuseUnreadable(const fs::path& in_path, const std::string& in_error) {
    const std::string reason = fmt::format("exists but cannot be read ({})", in_error);
    // Within a World the save folder takes the refusal, and MayChange later asks it; without one
    // there is only the log line.
    if (engine::SaveFolder* folder = CurrentSaveFolder()) {
        folder->Refuse(in_path, reason);
    } else {
        engine::Log::Error("FileStore::Read", "'{}' {}; it is left as it is", in_path.string(), reason);
    }
    return FileState::REFUSED;
}

// Moves a damaged file out of the way. An empty answer from either route means that failed, and
// the state becomes REFUSED so the caller does not start afresh over the file.
FileState KeepAsideAt(const fs::path& in_path) {
    engine::SaveFolder* folder = CurrentSaveFolder();
    const fs::path aside = folder != nullptr ? folder->KeepAside(in_path) : engine::Files::KeepAside(in_path);
    return aside.empty() ? FileState::REFUSED : FileState::KEPT_ASIDE;
}

// Reads the file at a full path; in_path empty (an unsafe path, already logged) is refused.
FileState ReadAt(const fs::path& in_path, std::vector<uint8_t>& out_bytes) {
    // Cleared first, so a reused buffer never shows old bytes beside a state other than READ.
    out_bytes.clear();
    if (in_path.empty()) return FileState::REFUSED;
    engine::Files::ReadResult read = engine::Files::Read(in_path);
    switch (read.m_status) {
    case engine::Files::ReadStatus::OK:
        out_bytes = std::move(read.m_bytes);
        return FileState::READ;
    case engine::Files::ReadStatus::MISSING:
        return FileState::MISSING;
    // Every status but OK and MISSING lands here, so an I/O error is never taken for an absent
    // file.
    default:
        return RefuseUnreadable(in_path, read.m_error);
    }
}

} // namespace

fs::path FileStore::FullPath(FileLocation in_location, std::string_view in_relativePath) {
    if (in_location == FileLocation::ABSOLUTE) {
        // System calls end a path at NUL, so such a path would name a different, shorter file.
        if (in_relativePath.find('\0') != std::string_view::npos) {
            engine::Log::Error("FileStore::FullPath", "refused a path holding NUL");
            return {};
        }
        return fs::path(std::string(in_relativePath));
    }
    // An empty relative path is let through and gives the folder itself. ABSOLUTE has already
    // returned, so ".." is refused only for the two managed folders.
    if (!in_relativePath.empty() && !engine::Files::IsSafeRelativePath(in_relativePath)) {
        engine::Log::Error("FileStore::FullPath", "refused '{}': absolute, '..' or NUL in a saved-data path; nothing read or written",
                           in_relativePath.substr(0, in_relativePath.find('\0')));
        return {};
    }
    const bool persistent = in_location == FileLocation::PERSISTENT;
    const fs::path root = persistent ? Application::persistentDataPath() : Application::temporaryCachePath();
    const std::string folder = (root / (persistent ? k_persistentFolder : k_cacheFolder)).string();
    // With an error_code a failure is reported instead of thrown, and an existing folder is no
    // error. The path is returned even after a failure, leaving the following read or write to
    // give its own result.
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) engine::Log::Error("FileStore::FullPath", "cannot create '{}' ({})", folder, error.message());
    // Plain joining works because both folder constants end in a slash; without it "a.json" would
    // become "ShriekSaveDataa.json" beside the folder.
    return fs::path(folder + std::string(in_relativePath));
}

FileState FileStore::ReadBytes(std::string_view in_filePath, FileLocation in_location, std::vector<uint8_t>& out_bytes) {
    return ReadAt(FullPath(in_location, in_filePath), out_bytes);
}

FileState FileStore::ReadText(std::string_view in_filePath, FileLocation in_location, std::string& out_text) {
    out_text.clear();
    const fs::path path = FullPath(in_location, in_filePath);
    std::vector<uint8_t> bytes;
    const FileState state = ReadAt(path, bytes);
    if (state != FileState::READ) return state;
    // Unmarked bytes come back unchanged, so nothing here can only mean a marked file that failed.
    std::optional<std::string> text = Decipher(bytes);
    if (!text) {
        engine::Log::Warning("FileStore::ReadText", "'{}' is marked as enciphered but cannot be deciphered; read as no data",
                             path.string());
        return KeepAsideAt(path);
    }
    out_text = std::move(*text);
    return FileState::READ;
}

FileState FileStore::Load(std::string_view in_filePath, FileLocation in_location, const Parse& in_parse) {
    std::string text;
    const FileState state = ReadText(in_filePath, in_location, text);
    if (state != FileState::READ) return state;
    // Tested before the parser, which therefore never sees an empty text. An enciphered file whose
    // plain text is empty also ends here.
    if (text.empty()) {
        engine::Log::Warning("FileStore::Load", "'{}' is empty; nothing to keep, read as no data", in_filePath);
        return FileState::EMPTY;
    }
    if (in_parse(text)) return FileState::READ;
    // ReadText does not hand out its full path, so it is built again from the same arguments.
    return KeepAsideAt(FullPath(in_location, in_filePath));
}

FileState FileStore::KeepAside(std::string_view in_filePath, FileLocation in_location) {
    const fs::path path = FullPath(in_location, in_filePath);
    return path.empty() ? FileState::REFUSED : KeepAsideAt(path);
}

bool FileStore::Write(std::span<const uint8_t> in_bytes, std::string_view in_filePath, FileLocation in_location) {
    const fs::path path = FullPath(in_location, in_filePath);
    // An empty path is FullPath's refusal and must not reach the engine. Permission is asked right
    // before writing, since an earlier read in this run may have barred the file.
    if (path.empty() || !MayChange(path)) return false;
    return engine::Files::WriteAtomic(path, in_bytes);
}

bool FileStore::WriteText(std::string_view in_text, std::string_view in_filePath, FileLocation in_location, bool in_encrypt) {
    if (!in_encrypt) return Write(AsBytes(in_text), in_filePath, in_location);
    const std::vector<uint8_t> file = Encipher(in_text);
    // Even an empty text enciphers to 26 + 33 = 59 bytes, so an empty result can only mean
    // failure. The text is then not written at all, rather than written plain.
    if (file.empty()) {
        engine::Log::Error("FileStore::WriteText", "'{}' not written: enciphering failed", in_filePath);
        return false;
    }
    return Write(file, in_filePath, in_location);
}

bool FileStore::MayChange(const fs::path& in_fullPath) {
    const engine::SaveFolder* folder = CurrentSaveFolder();
    // Without a save folder there is nothing to ask, so the answer is yes.
    return folder == nullptr || folder->MayChange(in_fullPath);
}

std::vector<uint8_t> FileStore::Encipher(std::string_view in_text) {
    const std::vector<uint8_t> body = EncryptionUtils::Encrypt(AsBytes(in_text), EncryptionUtils::GetSavePassPhrase());
    if (body.empty()) return {};
    std::vector<uint8_t> file;
    // Reserving the exact total lets both inserts share one allocation.
    file.reserve(EncryptionUtils::k_encryptionHeader.size() + body.size());
    const std::span<const uint8_t> marker = AsBytes(EncryptionUtils::k_encryptionHeader);
    file.insert(file.end(), marker.begin(), marker.end());
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

std::optional<std::string> FileStore::Decipher(std::span<const uint8_t> in_bytes) {
    // Bytes without the marker are taken as plain text, so files from both modes of WriteText are
    // read the same way.
    if (!EncryptionUtils::IsMarked(in_bytes)) return std::string(reinterpret_cast<const char*>(in_bytes.data()), in_bytes.size());
    const std::size_t marker = EncryptionUtils::k_encryptionHeader.size();
    // The marker is cut off first because Decrypt expects the IV length in its first byte.
    std::optional<std::vector<uint8_t>> plain =
        EncryptionUtils::Decrypt(in_bytes.subspan(marker), EncryptionUtils::GetSavePassPhrase());
    if (!plain) return std::nullopt;
    return std::string(plain->begin(), plain->end());
}

} // namespace game
