/*
 * Ties the name "FlowTestDirector" to its class in the world's component registry, so scene data
 * can name it.
 */
#include "flow/testscene/FlowTestSceneInstall.h"

#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"
#include "flow/testscene/FlowTestDirector.h"

namespace game {

void InstallFlowTestScene(engine::World& io_world) {
    io_world.GetComponentRegistry().Register<FlowTestDirector>("FlowTestDirector");
}

} // namespace game
