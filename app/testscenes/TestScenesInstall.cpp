/*
 * Registers the three test-scene directors with the World's component registry, each under a
 * string equal to its class name, which scene data must use to name it.
 */
#include "app/testscenes/TestScenesInstall.h"

#include "app/testscenes/AnimationCaptureDirectors.h"
#include "app/testscenes/MovieTestDirector.h"
#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"

namespace game {

void InstallTestScenes(engine::World& io_world) {
    io_world.GetComponentRegistry().Register<MovieTestDirector>("MovieTestDirector");
    io_world.GetComponentRegistry().Register<AnimationRecording>("AnimationRecording");
    io_world.GetComponentRegistry().Register<AnimationRender>("AnimationRender");
}

} // namespace game
