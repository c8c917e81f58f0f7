#pragma once
// Registers the framework's component types with the engine (called once at start-up by the
// executable and by tests that build templates naming them).

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterFrameworkComponents(engine::ComponentRegistry& io_registry);

} // namespace game
