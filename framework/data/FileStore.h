#pragma once
// The one place that finds, enciphers and judges the game's files: the PERSISTENT and CACHE
// folders on the engine's roots, reads that accept plain and enciphered files alike, crash-safe
// writes, and what becomes of a file that cannot be used:
//  - damaged (it cannot be deciphered, or its reader refuses the text): kept aside as
//    "<file>.bad", earlier copies kept as "<file>.bad.1" ...; when that fails it is left as it
//    is and not written for the rest of the run;
//  - there but unreadable (a folder in its place, an I/O error): left as it is, not kept aside
//    and not written for the rest of the run.
// Nothing below the save folder is changed while another game process holds it (see
// engine/io/SaveFolder.h). RuntimeFileUtils and JsonUtils are thin layers over this class, and
// engine::Files below it moves the bytes. Static; main thread.

#include "framework/data/FileLocation.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class FileStore {
public:
    // What a read found.
    enum class FileState {
        READ,        // read (and deciphered)
        MISSING,     // no file: the caller starts afresh
        EMPTY,       // an empty file where text was expected: nothing to keep, the caller starts afresh
        KEPT_ASIDE,  // damaged and kept aside: the caller starts afresh
        REFUSED,     // unreadable, damaged but not kept aside, or an unsafe path: not written this run
    };
    // Handed the plain text of a file; false when the text is damaged.
    using Parse = std::function<bool(std::string_view in_plainText)>;

    static constexpr std::string_view k_persistentFolder = "ShriekSaveData/";
    static constexpr std::string_view k_cacheFolder = "ShriekCacheData/";

    // The location's folder (created when missing) followed by the relative path; the path as
    // given for ABSOLUTE. Empty when the path is unsafe (logged): absolute, "..", NUL.
    static std::filesystem::path FullPath(FileLocation in_location, std::string_view in_relativePath);

    // The whole file (bytes as they are on disk).
    static FileState ReadBytes(std::string_view in_filePath, FileLocation in_location, std::vector<uint8_t>& out_bytes);
    // The plain text of the file, deciphered when marked; a marked file that cannot be
    // deciphered is damaged.
    static FileState ReadText(std::string_view in_filePath, FileLocation in_location, std::string& out_text);
    // ReadText, then in_parse on a text that is not empty; a text in_parse refuses is damaged.
    static FileState Load(std::string_view in_filePath, FileLocation in_location, const Parse& in_parse);
    // The caller found the file damaged (an image that does not decode): KEPT_ASIDE or REFUSED.
    static FileState KeepAside(std::string_view in_filePath, FileLocation in_location);

    // Atomic writes; false (the old file stays) when the write failed (logged) or the file may
    // not be changed this run.
    static bool Write(std::span<const uint8_t> in_bytes, std::string_view in_filePath, FileLocation in_location);
    static bool WriteText(std::string_view in_text, std::string_view in_filePath, FileLocation in_location, bool in_encrypt);
    // Whether the file may be written, moved or deleted this run.
    static bool MayChange(const std::filesystem::path& in_fullPath);

    // The marker followed by the enciphered UTF-8 bytes; empty when enciphering failed.
    static std::vector<uint8_t> Encipher(std::string_view in_text);
    // Marked bytes deciphered, others as they are; nothing when marked bytes cannot be deciphered.
    static std::optional<std::string> Decipher(std::span<const uint8_t> in_bytes);
};

} // namespace game
