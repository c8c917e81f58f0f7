#pragma once
// The flow's install: registers its component types (UI kit, flow actions, dialogs).
// Called once per World at start-up, before the first scene loads (app/main.cpp; tests that
// run the module as the game does).

namespace engine {
class World;
}

namespace game {

void InstallFlow(engine::World& io_world);

} // namespace game
