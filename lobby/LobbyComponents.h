#pragma once
// Registers the lobby's component types with the engine (called once at start-up).

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterLobbyComponents(engine::ComponentRegistry& io_registry);

} // namespace game
