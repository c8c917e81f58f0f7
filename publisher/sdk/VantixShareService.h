#pragma once
// The SDK's share service over the plug-in facade: pictures and videos go to the device's
// share outbox; links are not shared (no parental gate). Owned by VantixMgr. Main thread only.

#include <filesystem>
#include <string_view>

namespace engine {
class World;
}

namespace game {

class VantixShareService {
public:
    explicit VantixShareService(engine::World& io_world) : m_world(io_world) {}
    bool ShareImage(const std::filesystem::path& in_pathToImage);
    bool ShareVideo(const std::filesystem::path& in_pathToVideo);
    void ShareLink(std::string_view in_link);

private:
    engine::World& m_world;
};

} // namespace game
