#pragma once
// Sets up the device stand-ins of a World (called once at start-up): the native message queue,
// drained at the start of every frame before input reaches the game, and the stand-in SDK's
// timed reports after it.

namespace engine {
class World;
}

namespace platform {

void InstallPlatform(engine::World& io_world);

} // namespace platform
