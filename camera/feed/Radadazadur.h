#pragma once
// Stand-in of the photo feed store until the feed is built: where its media files go. Names
// are the UTC creation time in file-time units (100 ns since 1601) in the "Radadazadur"
// folder under the persistent root. Main thread.

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace game {

class Radadazadur {
public:
    // A fresh path with this extension (".mp4", ".wav", ".png"); none, logged, when five
    // consecutive names are taken.
    static std::optional<std::string> GenerateFilePath(engine::World& in_world, std::string_view in_extension);
};

} // namespace game
