#include "publisher/sdk/VantixUtils.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"

namespace game::VantixUtils {

std::optional<std::string> ReadStreamingAssetsFile(engine::World& io_world, std::string_view in_relativePath) {
    const std::filesystem::path path = io_world.GetRoots().m_data / "StreamingAssets" / in_relativePath;
    std::optional<std::string> text = engine::Files::ReadText(path);
    if (!text) engine::Log::Warning("VantixUtils::ReadStreamingAssetsFile", "cannot read '{}'", path.string());
    return text;
}

} // namespace game::VantixUtils
