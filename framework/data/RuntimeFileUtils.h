#pragma once
// File locations, crash-safe writes, reads that accept plain and enciphered files alike, and
// the JSON save entry point: thin named forms over FileStore, which decides paths, the cipher
// and what becomes of a file that cannot be used, plus the folder utilities. Paths under
// PERSISTENT and CACHE are relative to their folder and are checked: an absolute path, a ".."
// component or a NUL is refused with a log line. Enciphered files use the build's pass phrase.
// Static; main thread.

#include "framework/data/FileLocation.h"
#include "framework/data/FileStore.h"
#include "framework/data/JsonUtils.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class RuntimeFileUtils {
public:
    using Location = FileLocation;
    // Asked with the file name (without ".json") before an existing file is replaced; false keeps it.
    using OverwriteCheck = std::function<bool(std::string_view in_name)>;

    static constexpr std::string_view k_persistentSaveDataPath = FileStore::k_persistentFolder;
    static constexpr std::string_view k_cacheDataPath = FileStore::k_cacheFolder;

    // How SaveDataToJsonFile writes a record.
    struct JsonSaveOptions {
        bool m_saveDataTypes = false;         // "__type" hints
        bool m_prettyPrint = false;           // two-space indentation
        bool m_encrypt = false;               // the enciphered container
        OverwriteCheck m_onOverwriteDelegate; // asked before an existing file is replaced
    };

    // The location's folder (created when missing) followed by every argument, without
    // separators. Empty when the relative part is unsafe (logged).
    static std::string BuildLocationFilePath(Location in_location, std::initializer_list<std::string_view> in_args = {});

    static bool DoesFileExist(std::string_view in_filePath, Location in_location);

    // Atomic writes; false when the file could not be written (logged) or may not be written
    // this run (see FileStore); the old file stays.
    static bool SaveToFile(std::string_view in_data, std::string_view in_filePath, Location in_location);
    static bool SaveToFile(std::span<const uint8_t> in_data, std::string_view in_filePath, Location in_location);
    // The marker followed by the enciphered UTF-8 bytes of the text.
    static bool SaveToFileEncrypted(std::string_view in_data, std::string_view in_filePath, Location in_location);
    // The same as SaveToFileEncrypted: always enciphers.
    static bool SaveToFilePossiblyEncrypted(std::string_view in_data, std::string_view in_filePath, Location in_location);

    // The whole file; nothing when it is missing or cannot be read (an unreadable file is then
    // not written for the rest of the run).
    static std::optional<std::string> ReadFromFile(std::string_view in_filePath, Location in_location);
    static std::optional<std::vector<uint8_t>> ReadFromBinaryFile(std::string_view in_filePath, Location in_location);
    // Deciphers marked bytes, passes others as they are; nothing when marked bytes cannot be deciphered.
    static std::optional<std::string> ReadFromBytesPossiblyEncrypted(std::span<const uint8_t> in_data);
    static std::optional<std::string> ReadFromStringBufferPossiblyEncrypted(std::string_view in_data);
    // Empty text when the file is missing. A marked file that cannot be deciphered answers nothing
    // and is kept aside as "<file>.bad" first, so that no later save overwrites it unseen.
    static std::optional<std::string> ReadFromFilePossiblyEncrypted(std::string_view in_filePath, Location in_location);
    // Keeps a damaged file aside as "<file>.bad" (earlier copies stay; logged); false when
    // nothing was moved, in which case the file is not written for the rest of the run.
    static bool KeepFileAside(std::string_view in_filePath, Location in_location);

    // Deletes a file given by its full path when it exists.
    static void DeleteFile(std::string_view in_fullPath);
    // False when the file is missing (or the path refused); otherwise deletes it.
    static bool DeleteFile(std::string_view in_filePath, Location in_location);
    // Both paths under the one location. Nothing when the source is missing, or when the target
    // exists and in_overwrite is false; otherwise the source replaces the target.
    static bool MoveFile(std::string_view in_oldFilePath, std::string_view in_newFilePath, Location in_location,
                         bool in_overwrite);
    static void DeleteDirectory(std::string_view in_dirPath, Location in_location);
    // Deletes the empty folders below the root (depth first) and their ".meta" files; never the root.
    static void DeleteEmptyDirectories(std::string_view in_root);
    // Full paths below the folder: its own files (not of an excluded extension such as ".meta"),
    // then each subfolder's in turn.
    static std::vector<std::string> GetAllFiles(std::string_view in_src, std::span<const std::string> in_excludeExtensions = {});
    // Copies every file below in_src to in_dst (replacing only with in_overwrite); answers the relative paths.
    static std::vector<std::string> CopyDirectory(std::string_view in_src, std::string_view in_dst, bool in_overwrite);
    // Whether the regular expression finds a match in the text (false for a bad expression, logged).
    static bool IsStringWellFormatted(std::string_view in_stringToCheck, std::string_view in_format);

    // Writes the record as in_relativePathFileName + ".json" under the location. Answers false
    // when the overwrite check refused or the write failed.
    template <class T>
    static bool SaveDataToJsonFile(std::string_view in_relativePathFileName, Location in_location, const T& in_data,
                                   const JsonSaveOptions& in_options = {}) {
        return SaveJsonText(in_relativePathFileName, in_location,
                            JsonUtils::SerialiseDataToJson(in_data, in_options.m_saveDataTypes, in_options.m_prettyPrint),
                            in_options);
    }
    // The same with the options given one by one.
    template <class T>
    static bool SaveDataToJsonFile(std::string_view in_relativePathFileName, Location in_location, const T& in_data,
                                   bool in_saveDataTypes, bool in_prettyPrint = false,
                                   const OverwriteCheck& in_onOverwriteDelegate = {}, bool in_encrypt = false) {
        return SaveDataToJsonFile(in_relativePathFileName, in_location, in_data,
                                  JsonSaveOptions{in_saveDataTypes, in_prettyPrint, in_encrypt, in_onOverwriteDelegate});
    }
    static bool SaveJsonText(std::string_view in_relativePathFileName, Location in_location, std::string_view in_text,
                             const JsonSaveOptions& in_options);
};

} // namespace game
