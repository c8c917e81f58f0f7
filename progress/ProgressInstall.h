#pragma once
// Progress's install: registers its scene components and fills the flow's scene-change counter
// (flow actions that leave a scene count it in the saved game).
// Called once per World at start-up, before the first scene loads (app/main.cpp; tests that
// run the module as the game does).

namespace engine {
class World;
}

namespace game {

void InstallProgress(engine::World& io_world);

} // namespace game
