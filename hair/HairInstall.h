#pragma once
// Registers the hair components (heads, roots, the test scene's) with the world's component
// registry. Called once at start-up, after the character module's install.

namespace engine {
class World;
}

namespace game {

void InstallHair(engine::World& io_world);

} // namespace game
