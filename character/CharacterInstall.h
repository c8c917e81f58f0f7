#pragma once
// Fills the global director's registration slot of the customisable-texture service and the
// save game's character store (called once at start-up, before the first scene loads).

namespace engine {
class World;
}

namespace game {

void InstallCharacter(engine::World& io_world);

} // namespace game
