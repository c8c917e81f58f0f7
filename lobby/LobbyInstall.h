#pragma once
// The lobby's install: registers its component types.
// Called once per World at start-up, before the first scene loads (app/main.cpp; tests that
// run the module as the game does).

namespace engine {
class World;
}

namespace game {

void InstallLobby(engine::World& io_world);

} // namespace game
