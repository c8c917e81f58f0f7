/*
 * Fills the world's own component registry through RegisterEngineComponents; it does nothing else.
 */
#include "engine/EngineInstall.h"

#include "engine/EngineComponents.h"
#include "engine/core/World.h"

namespace engine {

void InstallEngine(engine::World& io_world) {
    RegisterEngineComponents(io_world.GetComponentRegistry());
}

} // namespace engine
