#pragma once
// Fills the global director's registration slots that the publisher services own (called once
// at start-up, before the first scene loads).

namespace engine {
class World;
}

namespace game {

void InstallPublisher(engine::World& io_world);

} // namespace game
