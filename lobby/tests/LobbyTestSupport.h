#pragma once
// Shared set-up of the lobby's tests: a test World over the whole packaged data tree with the
// modules registered as the executable registers them.

#include "engine/testing/TestWorld.h"

namespace game::testing {

// Copies the packaged data tree (templates, scenes, banks, atlases, fonts, clips) into the
// test World, so scenes start exactly as they do in the game.
void CopyPackagedData(engine::testing::TestWorld& io_test);
// Installs the modules as the executable does (components and registration slots).
void InstallModules(engine::testing::TestWorld& io_test);
// Installs the modules, loads the packaged boot scene and steps until the global director is ON.
void StartGlobalDirector(engine::testing::TestWorld& io_test);

} // namespace game::testing
