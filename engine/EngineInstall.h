#pragma once
// The engine's install: names every engine component type for templates and scenes.
// Called once per World at start-up, before the first scene loads (app/main.cpp; tests that
// run the module as the game does).

namespace engine {
class World;
}

namespace engine {

void InstallEngine(engine::World& io_world);

} // namespace engine
