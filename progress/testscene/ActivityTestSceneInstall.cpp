/*
 * Registers the director in the world's component registry under the string by which scene data
 * can refer to it.
 */
#include "progress/testscene/ActivityTestSceneInstall.h"

#include "progress/testscene/ActivityTestDirector.h"

#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"

namespace game {

void InstallActivityTestScene(engine::World& io_world) {
    io_world.GetComponentRegistry().Register<ActivityTestDirector>("ActivityTestDirector");
}

} // namespace game
