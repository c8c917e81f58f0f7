/*
 * Hands the world's component registry to RegisterFrameworkComponents, which is the whole install.
 */
#include "framework/FrameworkInstall.h"

#include "engine/core/World.h"
#include "framework/FrameworkComponents.h"

namespace game {

void InstallFramework(engine::World& io_world) {
    RegisterFrameworkComponents(io_world.GetComponentRegistry());
}

} // namespace game
