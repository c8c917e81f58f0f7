#include "camera/feed/Radadazadur.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <chrono>
#include <filesystem>
#include <system_error>

namespace game {

std::optional<std::string> Radadazadur::GenerateFilePath(engine::World& in_world, std::string_view in_extension) {
    constexpr int64_t k_fileTimeEpochOffset = 116444736000000000;  // 1601 to 1970 in 100 ns units
    const auto sinceEpoch = in_world.GetClock().GetUtcNow().time_since_epoch();
    const int64_t fileTime =
        std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100 + k_fileTimeEpochOffset;
    const std::filesystem::path folder = in_world.GetRoots().m_persistent / "Radadazadur";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::filesystem::path path = folder / (std::to_string(fileTime + attempt) + std::string(in_extension));
        if (!std::filesystem::exists(path, error)) return path.string();
    }
    engine::Log::Warning("Radadazadur::GenerateFilePath", "five names after {} are taken in '{}'; no file is made",
                         fileTime, folder.string());
    return std::nullopt;
}

} // namespace game
