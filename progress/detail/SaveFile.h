#pragma once
// How the progress module reads its packaged banks and keeps a record in the save folder: "<name>.json", compact,
// without type hints, enciphered. Reading goes through JsonUtils::ParseJsonFileFromLocation,
// which keeps an unreadable file aside before anything replaces it. Used inside progress/.

#include "engine/core/Log.h"
#include "framework/data/JsonUtils.h"
#include "framework/data/RuntimeFileUtils.h"

#include <optional>

#include <string>
#include <string_view>

namespace game::detail {

inline bool DoesSaveExist(std::string_view in_name) {
    return RuntimeFileUtils::DoesFileExist(std::string(in_name) + ".json", FileLocation::PERSISTENT);
}

// False when the write failed (the previous file stays).
template <class T> bool SaveEnciphered(std::string_view in_name, const T& in_record) {
    return RuntimeFileUtils::SaveDataToJsonFile(in_name, FileLocation::PERSISTENT, in_record, false, false, {}, true);
}

// A packaged bank; nothing (logged: the bank starts without it) when missing or unreadable.
template <class T> std::optional<T> LoadPackaged(std::string_view in_path) {
    std::optional<T> bank = JsonUtils::ParseJsonFileFromAsset<T>(in_path);
    if (!bank) engine::Log::Warning("SaveFile::LoadPackaged", "packaged bank '{}' is missing or unreadable; it adds nothing", in_path);
    return bank;
}

} // namespace game::detail
