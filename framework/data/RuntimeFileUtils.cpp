/*
 * Offers named file operations in two groups. Those that take a location resolve the path through
 * FileStore, and their reads and writes are FileStore's too; deleting and moving ask it for
 * permission before changing the disk. The folder walkers and CopyDirectory take paths as given
 * and work on the file system directly. Most failures are logged or answered with false or nothing
 * rather than thrown.
 */
#include "framework/data/RuntimeFileUtils.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <regex>
#include <system_error>

namespace game {
namespace {

namespace fs = std::filesystem;
using FileState = FileStore::FileState;

fs::path Full(FileLocation in_location, std::string_view in_filePath) { return FileStore::FullPath(in_location, in_filePath); }

// An empty path, which is how a refused relative path arrives here, counts as no file. The
// error_code overload keeps a failed query from throwing; it then answers false.
bool IsFile(const fs::path& in_path) {
    std::error_code error;
    return !in_path.empty() && fs::is_regular_file(in_path, error);
}

} // namespace

std::string RuntimeFileUtils::BuildLocationFilePath(Location in_location, std::initializer_list<std::string_view> in_args) {
    std::string relative;
    for (std::string_view arg : in_args) relative += arg;
    return FileStore::FullPath(in_location, relative).string();
}

bool RuntimeFileUtils::DoesFileExist(std::string_view in_filePath, Location in_location) {
    return IsFile(Full(in_location, in_filePath));
}

bool RuntimeFileUtils::SaveToFile(std::string_view in_data, std::string_view in_filePath, Location in_location) {
    // The last argument selects plain text here and the enciphered form in SaveToFileEncrypted.
    return FileStore::WriteText(in_data, in_filePath, in_location, false);
}

bool RuntimeFileUtils::SaveToFile(std::span<const uint8_t> in_data, std::string_view in_filePath, Location in_location) {
    return FileStore::Write(in_data, in_filePath, in_location);
}

bool RuntimeFileUtils::SaveToFileEncrypted(std::string_view in_data, std::string_view in_filePath, Location in_location) {
    return FileStore::WriteText(in_data, in_filePath, in_location, true);
}

bool RuntimeFileUtils::SaveToFilePossiblyEncrypted(std::string_view in_data, std::string_view in_filePath,
                                                   Location in_location) {
    return SaveToFileEncrypted(in_data, in_filePath, in_location);
}

// Returns the bytes exactly as stored, without deciphering; a file that may be enciphered goes
// through ReadFromFilePossiblyEncrypted.
std::optional<std::string> RuntimeFileUtils::ReadFromFile(std::string_view in_filePath, Location in_location) {
    std::optional<std::vector<uint8_t>> bytes = ReadFromBinaryFile(in_filePath, in_location);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::vector<uint8_t>> RuntimeFileUtils::ReadFromBinaryFile(std::string_view in_filePath, Location in_location) {
    std::vector<uint8_t> bytes;
    if (FileStore::ReadBytes(in_filePath, in_location, bytes) != FileState::READ) return std::nullopt;
    return bytes;
}

std::optional<std::string> RuntimeFileUtils::ReadFromBytesPossiblyEncrypted(std::span<const uint8_t> in_data) {
    return FileStore::Decipher(in_data);
}

std::optional<std::string> RuntimeFileUtils::ReadFromStringBufferPossiblyEncrypted(std::string_view in_data) {
    return FileStore::Decipher({reinterpret_cast<const uint8_t*>(in_data.data()), in_data.size()});
}

std::optional<std::string> RuntimeFileUtils::ReadFromFilePossiblyEncrypted(std::string_view in_filePath, Location in_location) {
    std::string text;
    const FileState state = FileStore::ReadText(in_filePath, in_location, text);
    // Missing and unusable must stay distinct: empty text lets a caller start afresh, while
    // nothing means that a file was there but gave no text.
    if (state == FileState::MISSING) return std::string();
    if (state != FileState::READ) return std::nullopt;
    return text;
}

bool RuntimeFileUtils::KeepFileAside(std::string_view in_filePath, Location in_location) {
    return FileStore::KeepAside(in_filePath, in_location) == FileState::KEPT_ASIDE;
}

void RuntimeFileUtils::DeleteFile(std::string_view in_fullPath) {
    const fs::path path(in_fullPath);
    if (!IsFile(path) || !FileStore::MayChange(path)) return;
    std::error_code error;
    fs::remove(path, error);
    if (error) engine::Log::Error("RuntimeFileUtils::DeleteFile", "cannot delete '{}' ({})", in_fullPath, error.message());
}

bool RuntimeFileUtils::DeleteFile(std::string_view in_filePath, Location in_location) {
    const fs::path path = Full(in_location, in_filePath);
    // The same tests run again inside the other overload, but that one returns nothing, so they
    // are made here to give the caller an answer. A removal that then fails is only logged.
    if (!IsFile(path) || !FileStore::MayChange(path)) return false;
    DeleteFile(path.string());
    return true;
}

bool RuntimeFileUtils::MoveFile(std::string_view in_oldFilePath, std::string_view in_newFilePath, Location in_location,
                                bool in_overwrite) {
    const fs::path source = Full(in_location, in_oldFilePath);
    const fs::path target = Full(in_location, in_newFilePath);
    if (!IsFile(source) || target.empty()) return false;
    if (IsFile(target) && !in_overwrite) return false;
    // Both ends need permission, since a rename takes away the source and may replace the target.
    if (!FileStore::MayChange(source) || !FileStore::MayChange(target)) return false;
    // A rename replaces the target in one step, so there is no moment without either file.
    std::error_code error;
    fs::rename(source, target, error);
    if (error) {
        engine::Log::Error("RuntimeFileUtils::MoveFile", "cannot move '{}' to '{}' ({})", source.string(), target.string(),
                           error.message());
        return false;
    }
    return true;
}

void RuntimeFileUtils::DeleteDirectory(std::string_view in_dirPath, Location in_location) {
    const fs::path path = Full(in_location, in_dirPath);
    std::error_code error;
    // The emptiness test comes first, so a refused path never reaches remove_all, which deletes
    // everything below it.
    if (path.empty() || !fs::is_directory(path, error) || !FileStore::MayChange(path)) return;
    fs::remove_all(path, error);
    if (error) engine::Log::Error("RuntimeFileUtils::DeleteDirectory", "cannot delete '{}' ({})", path.string(), error.message());
}

void RuntimeFileUtils::DeleteEmptyDirectories(std::string_view in_root) {
    std::error_code error;
    // Folders are gathered before any is deleted, so the iteration never runs over a directory
    // that is being changed.
    std::vector<fs::path> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(in_root), error)) {
        if (entry.is_directory(error)) folders.push_back(entry.path());
    }
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
        // Children go first, so a folder that held only empty folders is itself empty by the next
        // line. With "a/b" and "a/b.meta", the inner call removes both, and then "a" can go too.
        DeleteEmptyDirectories(folder.string());
        if (!fs::is_empty(folder, error) || error) continue;
        fs::remove(folder, error);
        fs::path meta = folder;
        // Appends to the name itself, giving "a.meta" beside "a"; the / operator would name a file
        // inside the folder just removed.
        meta += ".meta";
        DeleteFile(meta.string());
    }
}

// Lists the files of this folder, then recurses into its subfolders. The iterator's order is
// unspecified, so both lists are sorted to give the same result on each run. A folder that cannot
// be opened contributes nothing.
std::vector<std::string> RuntimeFileUtils::GetAllFiles(std::string_view in_src, std::span<const std::string> in_excludeExtensions) {
    std::vector<std::string> files;
    std::vector<fs::path> folders;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(in_src), error)) {
        if (entry.is_directory(error)) {
            // The extension is compared exactly and with its dot: ".meta" excludes such files,
            // "meta" does not.
            folders.push_back(entry.path());
        } else if (std::find(in_excludeExtensions.begin(), in_excludeExtensions.end(), entry.path().extension().string()) ==
                   in_excludeExtensions.end()) {
            files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
        std::vector<std::string> below = GetAllFiles(folder.string(), in_excludeExtensions);
        files.insert(files.end(), below.begin(), below.end());
    }
    return files;
}

std::vector<std::string> RuntimeFileUtils::CopyDirectory(std::string_view in_src, std::string_view in_dst, bool in_overwrite) {
    std::vector<std::string> relatives;
    // The source list is complete before the first copy, so files written during the copy are not
    // picked up, even when the destination lies below the source.
    for (const std::string& file : GetAllFiles(in_src)) {
        // With source "a", the file "a/b/c.txt" becomes "b/c.txt", which is then placed under the
        // destination.
        std::string relative = fs::path(file).lexically_relative(fs::path(in_src)).string();
        const fs::path target = fs::path(in_dst) / relative;
        std::error_code error;
        fs::create_directories(target.parent_path(), error);
        // This test alone decides about replacing, which is why the copy below can always use
        // overwrite_existing.
        if (in_overwrite || !fs::exists(target, error)) {
            fs::copy_file(file, target, fs::copy_options::overwrite_existing, error);
            if (error) engine::Log::Error("RuntimeFileUtils::CopyDirectory", "cannot copy '{}' ({})", file, error.message());
        }
        // Added whether the file was copied, skipped or failed, so the answer lists the source
        // files and not the copies made. The move comes last because target is built from
        // relative.
        relatives.push_back(std::move(relative));
    }
    return relatives;
}

bool RuntimeFileUtils::IsStringWellFormatted(std::string_view in_stringToCheck, std::string_view in_format) {
    try {
        // The constructor throws on a malformed expression, so it has to stay inside the try
        // block.
        const std::regex format{std::string(in_format)};
        // A match anywhere is enough: "[0-9]+" accepts "ab12". To check the whole text, the
        // expression needs its own ^ and $.
        return std::regex_search(in_stringToCheck.begin(), in_stringToCheck.end(), format);
    } catch (const std::regex_error& error) {
        engine::Log::Error("RuntimeFileUtils::IsStringWellFormatted", "bad expression '{}' ({}); answering false", in_format,
                           error.what());
        return false;
    }
}

bool RuntimeFileUtils::SaveJsonText(std::string_view in_relativePathFileName, Location in_location, std::string_view in_text,
                                    const JsonSaveOptions& in_options) {
    const std::string filePath = std::string(in_relativePathFileName) + ".json";
    // The order matters: the delegate is asked only when one is set and the file exists, so a new
    // file is written without a question. It receives the name without ".json", while the
    // existence test uses the full name.
    if (in_options.m_onOverwriteDelegate && DoesFileExist(filePath, in_location) &&
        !in_options.m_onOverwriteDelegate(in_relativePathFileName)) {
        return false;
    }
    return in_options.m_encrypt ? SaveToFilePossiblyEncrypted(in_text, filePath, in_location)
                                : SaveToFile(in_text, filePath, in_location);
}

} // namespace game
