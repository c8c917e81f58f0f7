#pragma once
// The framework's install: registers its component types. Its slots (the global director's
// service slots) are filled by the modules above.
// Called once per World at start-up, before the first scene loads (app/main.cpp; tests that
// run the module as the game does).

namespace engine {
class World;
}

namespace game {

void InstallFramework(engine::World& io_world);

} // namespace game
