/*
 * Works out the folders from the environment, each falling through in turn: its own MAKEOVER_
 * variable used as it stands, then an XDG base or a folder under Home with makeover appended,
 * while the data folder falls back to the caller's path.
 */
#include "engine/io/Roots.h"

#include <cstdlib>

namespace engine {
namespace {

std::filesystem::path FromVariable(const char* in_name) {
    const char* value = std::getenv(in_name);
    // A variable set to nothing counts as unset, so it leads to the default.
    return (value != nullptr && *value != '\0') ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path Home() {
    std::filesystem::path home = FromVariable("HOME");
    return home.empty() ? std::filesystem::temp_directory_path() : home;
}

// $XDG_x/makeover, else ~/fallback/makeover.
std::filesystem::path XdgFolder(const char* in_variable, const char* in_fallback) {
    // With HOME=/h and XDG_CACHE_HOME unset, the result is /h/.cache/makeover.
    std::filesystem::path base = FromVariable(in_variable);
    if (base.empty()) base = Home() / in_fallback;
    return base / "makeover";
}

} // namespace

Roots Roots::FromEnvironment(const std::filesystem::path& in_defaultData) {
    Roots roots;
    roots.m_data = FromVariable("MAKEOVER_DATA_DIR");
    if (roots.m_data.empty()) roots.m_data = in_defaultData;
    roots.m_persistent = FromVariable("MAKEOVER_PERSISTENT_DIR");
    if (roots.m_persistent.empty()) roots.m_persistent = XdgFolder("XDG_DATA_HOME", ".local/share");
    roots.m_cache = FromVariable("MAKEOVER_CACHE_DIR");
    if (roots.m_cache.empty()) roots.m_cache = XdgFolder("XDG_CACHE_HOME", ".cache");
    roots.m_pictures = FromVariable("MAKEOVER_PICTURES_DIR");
    if (roots.m_pictures.empty()) roots.m_pictures = XdgFolder("XDG_PICTURES_DIR", "Pictures");
    return roots;
}

Roots Roots::Under(const std::filesystem::path& in_base, const std::filesystem::path& in_data) {
    // The order must match the fields in the header; all four are paths, so swapping two would
    // still compile.
    return Roots{in_data, in_base / "persistent", in_base / "cache", in_base / "pictures"};
}

} // namespace engine
