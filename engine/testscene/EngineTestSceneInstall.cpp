/*
 * Adds SkeletonViewerMono to the component registry of the given world, under a string equal to
 * its class name.
 */
#include "engine/testscene/EngineTestSceneInstall.h"

#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/testscene/SkeletonViewerMono.h"

namespace engine {

void InstallEngineTestScene(World& io_world) {
    io_world.GetComponentRegistry().Register<SkeletonViewerMono>("SkeletonViewerMono");
}

} // namespace engine
