#pragma once
// Sets up the selfie camera in a World at start-up: its shaders and its component types.

namespace engine {
class World;
}

namespace game {

void InstallCamera(engine::World& io_world);

} // namespace game
