#pragma once
// Names the activity test scene's components for its scene file.

namespace engine {
class World;
}

namespace game {

void InstallActivityTestScene(engine::World& io_world);

} // namespace game
