#pragma once
// The developers' test scenes kept beside the executable ("--scene MovieTest"): registers their
// directors. Linked by the executable and its e2e tests only; called once per World, last.

namespace engine {
class World;
}

namespace game {

void InstallTestScenes(engine::World& io_world);

} // namespace game
