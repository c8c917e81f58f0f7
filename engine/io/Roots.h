#pragma once
// The folders the game reads from and writes to. Each can be moved by an environment variable
// so that tests and CI run in a temporary folder:
//   MAKEOVER_DATA_DIR        packaged data tree (default: "data" beside the executable)
//   MAKEOVER_PERSISTENT_DIR  saves (default: $XDG_DATA_HOME/makeover, ~/.local/share/makeover)
//   MAKEOVER_CACHE_DIR       cache (default: $XDG_CACHE_HOME/makeover, ~/.cache/makeover)
//   MAKEOVER_PICTURES_DIR    gallery (default: $XDG_PICTURES_DIR/makeover, ~/Pictures/makeover)

#include <filesystem>

namespace engine {

struct Roots {
    std::filesystem::path m_data;
    std::filesystem::path m_persistent;
    std::filesystem::path m_cache;
    std::filesystem::path m_pictures;

    // From the environment, with the data tree defaulting to in_defaultData.
    static Roots FromEnvironment(const std::filesystem::path& in_defaultData);
    // All four under one folder (tests).
    static Roots Under(const std::filesystem::path& in_base, const std::filesystem::path& in_data);
};

} // namespace engine
