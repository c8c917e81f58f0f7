/*
 * Reads packaged files and the application identifier, logging a warning and returning an empty
 * result or a default when the data is not there.
 */
#include "publisher/sdk/VantixUtils.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"

#include <nlohmann/json.hpp>

namespace game::VantixUtils {

std::optional<std::string> ReadStreamingAssetsFile(engine::World& io_world, std::string_view in_relativePath) {
    // The path must be relative: joining an absolute one with / would discard the data root.
    const std::filesystem::path path = io_world.GetRoots().m_data / "StreamingAssets" / in_relativePath;
    std::optional<std::string> text = engine::Files::ReadText(path);
    if (!text) engine::Log::Warning("VantixUtils::ReadStreamingAssetsFile", "cannot read '{}'", path.string());
    return text;
}

std::string BundleIdentifier(engine::World& io_world) {
    if (const auto record = io_world.GetResources().Load<engine::JsonAsset>(k_buildDataPath)) {
        const auto field = record->m_json.find("bundleIdentifier");
        // The type is checked first because get<std::string> throws on other types. An empty
        // string is treated like a missing field and falls through to the default.
        if (field != record->m_json.end() && field->is_string() && !field->get<std::string>().empty()) return field->get<std::string>();
    }
    engine::Log::Warning("VantixUtils::BundleIdentifier", "no bundleIdentifier in '{}'; using '{}'", k_buildDataPath,
                         k_defaultBundleIdentifier);
    return std::string(k_defaultBundleIdentifier);
}

} // namespace game::VantixUtils
