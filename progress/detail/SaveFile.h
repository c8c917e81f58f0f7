#pragma once
// The one way the progress module keeps a record in the save folder: "<name>.json", compact,
// without type hints, enciphered. Reading goes through JsonUtils::ParseJsonFileFromLocation,
// which keeps an unreadable file aside before anything replaces it. Used inside progress/.

#include "framework/data/RuntimeFileUtils.h"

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

} // namespace game::detail
