#pragma once
// Shared utilities of the SDK layer: packaged read-only files ("StreamingAssets/" under the data
// root) and the SDK configuration file names.

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace game::VantixUtils {

constexpr std::string_view k_configFile = "vantix_google.json";

constexpr std::string_view k_buildDataPath = "VantixSerializedData";
constexpr std::string_view k_defaultBundleIdentifier = "com.makeover.salon";

// The application's package identifier from the packaged build data "VantixSerializedData";
// the built-in one (and a log line) when the record or its field is missing.
std::string BundleIdentifier(engine::World& io_world);

// The packaged file's text, or nothing (and a log line) when it is missing or unreadable.
std::optional<std::string> ReadStreamingAssetsFile(engine::World& io_world, std::string_view in_relativePath);

} // namespace game::VantixUtils
