#include "framework/data/RuntimeFileUtils.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "framework/data/Application.h"
#include "framework/data/EncryptionUtils.h"

#include <algorithm>
#include <regex>
#include <system_error>

namespace game {
namespace {

namespace fs = std::filesystem;

std::span<const uint8_t> AsBytes(std::string_view in_text) {
    return {reinterpret_cast<const uint8_t*>(in_text.data()), in_text.size()};
}

fs::path Full(FileLocation in_location, std::string_view in_filePath) {
    return fs::path(RuntimeFileUtils::BuildLocationFilePath(in_location, {in_filePath}));
}

bool IsFile(const fs::path& in_path) {
    std::error_code error;
    return !in_path.empty() && fs::is_regular_file(in_path, error);
}

} // namespace

std::string RuntimeFileUtils::BuildLocationFilePath(Location in_location, std::initializer_list<std::string_view> in_args) {
    std::string relative;
    for (std::string_view arg : in_args) relative += arg;
    if (in_location == Location::ABSOLUTE) {
        if (relative.find('\0') != std::string::npos) {
            engine::Log::Error("RuntimeFileUtils::BuildLocationFilePath", "refused a path holding NUL");
            return {};
        }
        return relative;
    }
    if (!relative.empty() && !engine::Files::IsSafeRelativePath(relative)) {
        engine::Log::Error("RuntimeFileUtils::BuildLocationFilePath",
                           "refused '{}': absolute, '..' or NUL in a saved-data path; nothing read or written",
                           relative.substr(0, relative.find('\0')));
        return {};
    }
    const bool persistent = in_location == Location::PERSISTENT;
    const fs::path root = persistent ? Application::persistentDataPath() : Application::temporaryCachePath();
    const std::string folder = (root / (persistent ? k_persistentSaveDataPath : k_cacheDataPath)).string();
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        engine::Log::Error("RuntimeFileUtils::BuildLocationFilePath", "cannot create '{}' ({})", folder, error.message());
    }
    return folder + relative;
}

bool RuntimeFileUtils::DoesFileExist(std::string_view in_filePath, Location in_location) {
    return IsFile(Full(in_location, in_filePath));
}

bool RuntimeFileUtils::SaveToFile(std::string_view in_data, std::string_view in_filePath, Location in_location) {
    return SaveToFile(AsBytes(in_data), in_filePath, in_location);
}

bool RuntimeFileUtils::SaveToFile(std::span<const uint8_t> in_data, std::string_view in_filePath, Location in_location) {
    const fs::path path = Full(in_location, in_filePath);
    if (path.empty()) return false;
    return engine::Files::WriteAtomic(path, in_data);
}

bool RuntimeFileUtils::SaveToFileEncrypted(std::string_view in_data, std::string_view in_filePath, Location in_location) {
    const std::vector<uint8_t> body = EncryptionUtils::Encrypt(AsBytes(in_data), EncryptionUtils::GetSavePassPhrase());
    if (body.empty()) {
        engine::Log::Error("RuntimeFileUtils::SaveToFileEncrypted", "'{}' not written: enciphering failed", in_filePath);
        return false;
    }
    std::vector<uint8_t> file;
    file.reserve(EncryptionUtils::k_encryptionHeader.size() + body.size());
    const std::span<const uint8_t> marker = AsBytes(EncryptionUtils::k_encryptionHeader);
    file.insert(file.end(), marker.begin(), marker.end());
    file.insert(file.end(), body.begin(), body.end());
    return SaveToFile(file, in_filePath, in_location);
}

bool RuntimeFileUtils::SaveToFilePossiblyEncrypted(std::string_view in_data, std::string_view in_filePath,
                                                   Location in_location) {
    return SaveToFileEncrypted(in_data, in_filePath, in_location);
}

std::optional<std::string> RuntimeFileUtils::ReadFromFile(std::string_view in_filePath, Location in_location) {
    const fs::path path = Full(in_location, in_filePath);
    if (path.empty()) return std::nullopt;
    return engine::Files::ReadText(path);
}

std::optional<std::vector<uint8_t>> RuntimeFileUtils::ReadFromBinaryFile(std::string_view in_filePath, Location in_location) {
    const fs::path path = Full(in_location, in_filePath);
    if (path.empty()) return std::nullopt;
    return engine::Files::ReadBytes(path);
}

std::optional<std::string> RuntimeFileUtils::ReadFromBytesPossiblyEncrypted(std::span<const uint8_t> in_data) {
    if (!EncryptionUtils::IsMarked(in_data)) return std::string(reinterpret_cast<const char*>(in_data.data()), in_data.size());
    const std::size_t marker = EncryptionUtils::k_encryptionHeader.size();
    std::optional<std::vector<uint8_t>> plain =
        EncryptionUtils::Decrypt(in_data.subspan(marker), EncryptionUtils::GetSavePassPhrase());
    if (!plain) return std::nullopt;
    return std::string(plain->begin(), plain->end());
}

std::optional<std::string> RuntimeFileUtils::ReadFromStringBufferPossiblyEncrypted(std::string_view in_data) {
    return ReadFromBytesPossiblyEncrypted(AsBytes(in_data));
}

std::optional<std::string> RuntimeFileUtils::ReadFromFilePossiblyEncrypted(std::string_view in_filePath, Location in_location) {
    const fs::path path = Full(in_location, in_filePath);
    if (path.empty()) return std::nullopt;
    if (!IsFile(path)) return std::string();
    std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadBytes(path);
    std::optional<std::string> text = bytes ? ReadFromBytesPossiblyEncrypted(*bytes) : std::nullopt;
    if (!text) {
        engine::Log::Error("RuntimeFileUtils::ReadFromFilePossiblyEncrypted",
                           "'{}' cannot be read or deciphered; keeping it aside and reading it as no data", path.string());
        engine::Files::KeepAside(path);
    }
    return text;
}

bool RuntimeFileUtils::KeepFileAside(std::string_view in_filePath, Location in_location) {
    const fs::path path = Full(in_location, in_filePath);
    return !path.empty() && !engine::Files::KeepAside(path).empty();
}

void RuntimeFileUtils::DeleteFile(std::string_view in_fullPath) {
    std::error_code error;
    if (IsFile(fs::path(in_fullPath))) fs::remove(fs::path(in_fullPath), error);
    if (error) engine::Log::Error("RuntimeFileUtils::DeleteFile", "cannot delete '{}' ({})", in_fullPath, error.message());
}

bool RuntimeFileUtils::DeleteFile(std::string_view in_filePath, Location in_location) {
    const fs::path path = Full(in_location, in_filePath);
    if (!IsFile(path)) return false;
    DeleteFile(path.string());
    return true;
}

bool RuntimeFileUtils::MoveFile(std::string_view in_oldFilePath, std::string_view in_newFilePath, Location in_location,
                                bool in_overwrite) {
    const fs::path source = Full(in_location, in_oldFilePath);
    const fs::path target = Full(in_location, in_newFilePath);
    if (!IsFile(source) || target.empty()) return false;
    if (IsFile(target) && !in_overwrite) return false;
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
    if (path.empty() || !fs::is_directory(path, error)) return;
    fs::remove_all(path, error);
    if (error) engine::Log::Error("RuntimeFileUtils::DeleteDirectory", "cannot delete '{}' ({})", path.string(), error.message());
}

void RuntimeFileUtils::DeleteEmptyDirectories(std::string_view in_root) {
    std::error_code error;
    std::vector<fs::path> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(in_root), error)) {
        if (entry.is_directory(error)) folders.push_back(entry.path());
    }
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
        DeleteEmptyDirectories(folder.string());
        if (!fs::is_empty(folder, error) || error) continue;
        fs::remove(folder, error);
        fs::path meta = folder;
        meta += ".meta";
        DeleteFile(meta.string());
    }
}

std::vector<std::string> RuntimeFileUtils::GetAllFiles(std::string_view in_src, std::span<const std::string> in_excludeExtensions) {
    std::vector<std::string> files;
    std::vector<fs::path> folders;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(in_src), error)) {
        if (entry.is_directory(error)) {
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
    for (const std::string& file : GetAllFiles(in_src)) {
        std::string relative = fs::path(file).lexically_relative(fs::path(in_src)).string();
        const fs::path target = fs::path(in_dst) / relative;
        std::error_code error;
        fs::create_directories(target.parent_path(), error);
        if (in_overwrite || !fs::exists(target, error)) {
            fs::copy_file(file, target, fs::copy_options::overwrite_existing, error);
            if (error) engine::Log::Error("RuntimeFileUtils::CopyDirectory", "cannot copy '{}' ({})", file, error.message());
        }
        relatives.push_back(std::move(relative));
    }
    return relatives;
}

bool RuntimeFileUtils::IsStringWellFormatted(std::string_view in_stringToCheck, std::string_view in_format) {
    try {
        const std::regex format{std::string(in_format)};
        return std::regex_search(in_stringToCheck.begin(), in_stringToCheck.end(), format);
    } catch (const std::regex_error& error) {
        engine::Log::Error("RuntimeFileUtils::IsStringWellFormatted", "bad expression '{}' ({}); answering false", in_format,
                           error.what());
        return false;
    }
}

bool RuntimeFileUtils::SaveJsonText(std::string_view in_relativePathFileName, Location in_location, std::string_view in_text,
                                    const OverwriteCheck& in_onOverwriteDelegate, bool in_encrypt) {
    const std::string filePath = std::string(in_relativePathFileName) + ".json";
    if (in_onOverwriteDelegate && DoesFileExist(filePath, in_location) && !in_onOverwriteDelegate(in_relativePathFileName)) {
        return false;
    }
    return in_encrypt ? SaveToFilePossiblyEncrypted(in_text, filePath, in_location) : SaveToFile(in_text, filePath, in_location);
}

} // namespace game
