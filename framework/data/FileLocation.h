#pragma once
// The base folder of a relative path (RuntimeFileUtils::Location).

namespace game {

enum class FileLocation {
    PERSISTENT = 0,  // the save folder: persistent root + "/ShriekSaveData/"
    CACHE = 1,       // the cache folder: cache root + "/ShriekCacheData/"
    ABSOLUTE = 2,    // none: the path is used as given
};

} // namespace game
